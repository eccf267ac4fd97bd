#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where a window shown as a part of the main window lies, in the main window's X coordinates.

In Game Mode help, About and the boxes are drawn inside the main window, without a window of
their own to ask the X server about: they are found in the pictures instead, as the region where
dark ink (text, icons, button edges) appears that the main window alone did not have, widened by
a margin. Prints "x y width height", or nothing when no such ink is found.

usage: overlay_place.py MAIN_PICTURE PICTURE MAIN_X MAIN_Y MAIN_WIDTH MAIN_HEIGHT
"""
import sys

from PIL import Image, ImageChops, ImageFilter

DARK = 80          # ink: darker than this on the button face's grey
LETTERBOX = 8      # gamescope's black bars around the shown window
MARGIN = 14        # from the ink to the window's edge, about, at the shown scale (the filters
                   # above leave the ink 2 px narrower on each side)


def main():
    main_picture, picture = (Image.open(p).convert("L") for p in sys.argv[1:3])
    x, y, width, height = (int(v) for v in sys.argv[3:7])
    shown = main_picture.point(lambda v: 255 if v > LETTERBOX else 0).getbbox()
    if shown is None:
        return 1
    # Shown pixel for pixel: the offset from the X window to the screen is all there is.
    dx, dy = shown[0] - x, shown[1] - y
    new_ink = ImageChops.multiply(picture.point(lambda v: 255 if v < DARK else 0),
                                  main_picture.point(lambda v: 0 if v < DARK else 255))
    # Letters merged into lines of text first, so that thin strokes count; then whatever is
    # narrower than a line of text goes (a blinking text cursor, a focus mark's frame).
    found = new_ink.filter(ImageFilter.MaxFilter(5)).filter(ImageFilter.MinFilter(9)).getbbox()
    if found is None:
        return 1
    left = max(shown[0], found[0] - MARGIN)
    top = max(shown[1], found[1] - MARGIN)
    right = min(shown[2], found[2] + MARGIN)
    bottom = min(shown[3], found[3] + MARGIN)
    print(left - dx, top - dy, right - left, bottom - top)
    return 0


if __name__ == "__main__":
    sys.exit(main())
