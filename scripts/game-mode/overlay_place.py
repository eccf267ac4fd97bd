#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where a window shown as a part of the main window lies, in the main window's X coordinates.

In Game Mode help, About and the boxes are drawn inside the main window, without a window of
their own to ask the X server about: they are found in the pictures instead, as the region where
dark ink (text, icons, button edges) appears that the main window alone did not have, out to the
window's raised edge around it (lines along most of that region's side that differ from the
main window), or widened by a margin where no edge shows. Prints "x y width height", or nothing
when no such ink is found.

usage: overlay_place.py MAIN_PICTURE PICTURE MAIN_X MAIN_Y MAIN_WIDTH MAIN_HEIGHT
"""
import sys

from PIL import Image, ImageChops, ImageFilter

DARK = 80          # ink: darker than this on the button face's grey
LETTERBOX = 8      # gamescope's black bars around the shown window
MARGIN = 14        # from the ink to the window's edge, about, at the shown scale (the filters
                   # below leave the ink 2 px narrower on each side)
REACH = 40         # how far past the ink the window's edge is looked for
CHANGED = 24       # a grey level this far from the main window's differs from it
EDGE = 0.8         # an edge line differs from the main window along this share of the side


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
    changed = ImageChops.difference(picture, main_picture).point(
        lambda v: 255 if v > CHANGED else 0)

    def differs(box):
        """Whether most of the line `box` (one pixel thick) differs from the main window."""
        line = changed.crop(box)
        return line.histogram()[255] >= EDGE * line.width * line.height

    # The outermost line within reach on each side, else the margin.
    left, top, right, bottom = found
    outer = [max(shown[0], left - MARGIN), max(shown[1], top - MARGIN),
             min(shown[2], right + MARGIN), min(shown[3], bottom + MARGIN)]
    for at in range(max(shown[0], left - REACH), left):
        if differs((at, top, at + 1, bottom)):
            outer[0] = at
            break
    for at in range(max(shown[1], top - REACH), top):
        if differs((left, at, right, at + 1)):
            outer[1] = at
            break
    for at in range(min(shown[2], right + REACH) - 1, right - 1, -1):
        if differs((at, top, at + 1, bottom)):
            outer[2] = at + 1
            break
    for at in range(min(shown[3], bottom + REACH) - 1, bottom - 1, -1):
        if differs((left, at, right, at + 1)):
            outer[3] = at + 1
            break
    left, top, right, bottom = outer
    print(left - dx, top - dy, right - left, bottom - top)
    return 0


if __name__ == "__main__":
    sys.exit(main())
