#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the pictures scripts/check-game-mode.sh takes of Velandor under gamescope.

Prints each measure, then a PASS or FAIL line for each requirement; exits 1 on any FAIL.

Terms:
  shown area   the part of a picture that is not gamescope's black letterbox: where the windows
               it composites are.
  scale        how many screen pixels gamescope gives one pixel of the main window: the height of
               the main window's shown area over its X window height. 1.00 is pixel for pixel.
  x-height     the height of the short lowercase letters (a, e, n, o...), the smallest letters
               there are; measured on dark components (darker than three quarters of the
               background, so a scaled letter counts with its blurred edge, about a pixel more
               than at half) that sit on a common baseline, and taken
               from the lower of the two groups their heights fall in (the upper group is capitals
               and ascenders: the "cap height" printed beside it). Valve's rule is that no letter
               is under 9 px at 1280x800, so the x-height is what is held to it.
"""

import argparse
import sys

from PIL import Image, ImageChops, ImageFilter

LETTERBOX = 8       # gamescope fills around the windows with black; a window is never that dark
CHANGED = 24        # a pixel differs from the main picture by more than this (noise from scaling)
MIN_LETTER_PX = 9   # Valve's smallest letter at 1280x800
SAME_PLACE_PX = 2   # edges of the main window's shown area may move this much (rounding)

failures = []


def verdict(ok, what):
    print(("PASS " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def load(path):
    return Image.open(path).convert("RGB")


def shown_area(img):
    return img.convert("L").point(lambda v: 255 if v > LETTERBOX else 0).getbbox()


def changed_mask(img, reference):
    diff = ImageChops.difference(img, reference).convert("L")
    return diff.point(lambda v: 255 if v > CHANGED else 0)


def changed_region(img, reference):
    """Bounding box of what changed, without thin changes (a blinking text cursor)."""
    mask = changed_mask(img, reference)
    return mask.filter(ImageFilter.MinFilter(5)).filter(ImageFilter.MaxFilter(5)).getbbox()


def area(box):
    return 0 if box is None else max(0, box[2] - box[0]) * max(0, box[3] - box[1])


def intersect(a, b):
    if a is None or b is None:
        return None
    box = (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
    return box if box[0] < box[2] and box[1] < box[3] else None


def unchanged_fraction(img, reference, region, hole):
    """Share of region's pixels, outside hole, that are as in the reference picture."""
    mask = changed_mask(img, reference).crop(region)
    total = area(region)
    changed = mask.histogram()[255]
    inner = intersect(region, hole)
    if inner is not None:
        total -= area(inner)
        changed -= changed_mask(img, reference).crop(inner).histogram()[255]
    return None if total <= 0.02 * area(region) else 1 - changed / total


def components(img, box):
    """Dark connected components (8-neighbours) in box: (top, bottom, left, right)."""
    grey = img.crop(box).convert("L")
    width, height = grey.size
    histogram = grey.histogram()
    # The background is the commonest light level; ink is anything darker than three quarters
    # of it: at half, the faint middles of strokes that gamescope's scaling blurred split
    # letters in pieces shorter than the letter.
    background = max(range(96, 256), key=lambda level: histogram[level])
    threshold = background * 3 // 4
    pixels = grey.load()
    seen = bytearray(width * height)
    found = []
    for y in range(height):
        for x in range(width):
            if seen[y * width + x] or pixels[x, y] >= threshold:
                continue
            seen[y * width + x] = 1
            stack = [(x, y)]
            top, bottom, left, right = y, y, x, x
            while stack:
                cx, cy = stack.pop()
                top, bottom = min(top, cy), max(bottom, cy)
                left, right = min(left, cx), max(right, cx)
                for ny in (cy - 1, cy, cy + 1):
                    if ny < 0 or ny >= height:
                        continue
                    for nx in (cx - 1, cx, cx + 1):
                        if 0 <= nx < width and not seen[ny * width + nx] and \
                                pixels[nx, ny] < threshold:
                            seen[ny * width + nx] = 1
                            stack.append((nx, ny))
            found.append((top, bottom, left, right))
    return found


def two_groups(values):
    """Splits sorted values in two by 1-D k-means; returns (low, high)."""
    low_centre, high_centre = values[0], values[-1]
    for _ in range(20):
        low = [v for v in values if abs(v - low_centre) <= abs(v - high_centre)]
        high = [v for v in values if abs(v - low_centre) > abs(v - high_centre)]
        if not low or not high:
            break
        low_centre, high_centre = sum(low) / len(low), sum(high) / len(high)
    return low, high


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def letter_heights(img, box):
    """(x-height, cap height, letters measured) of the text in box, or None."""
    letters = []
    for top, bottom, left, right in components(img, box):
        height, width = bottom - top + 1, right - left + 1
        # Letters only: not the letterbox, frames, lines or specks.
        if 3 <= height <= 80 and width <= 80:
            letters.append((top, bottom, height))
    if not letters:
        return None
    # Baselines: rows where many components end (letters without descenders).
    ends = {}
    for _, bottom, _ in letters:
        ends[bottom] = ends.get(bottom, 0) + 1
    smoothed = {row: ends.get(row - 1, 0) + ends.get(row, 0) + ends.get(row + 1, 0)
                for row in ends}
    baselines = []
    for row in sorted(smoothed, key=lambda r: -smoothed[r]):
        if smoothed[row] >= 4 and all(abs(row - b) > 3 for b in baselines):
            baselines.append(row)
    heights = sorted(h for _, bottom, h in letters
                     if any(abs(bottom - b) <= 1 for b in baselines))
    if len(heights) < 8:
        return None
    # Punctuation (full stops, commas' heads, colons' dots) is far shorter than any letter, and
    # letters run together with an underline or a frame far taller.
    typical = median(heights)
    heights = [h for h in heights if 0.4 * typical <= h <= 2 * typical]
    low, high = two_groups(heights)
    x_height = median(low)
    cap_height = median(high) if high and median(high) > 1.15 * x_height else x_height
    return x_height, cap_height, len(heights)


def box_text(box):
    return "none" if box is None else "%dx%d at (%d,%d)" % (
        box[2] - box[0], box[3] - box[1], box[0], box[1])


def contains(outer, inner):
    return outer is not None and inner is not None and \
        outer[0] <= inner[0] + SAME_PLACE_PX and outer[1] <= inner[1] + SAME_PLACE_PX and \
        outer[2] >= inner[2] - SAME_PLACE_PX and outer[3] >= inner[3] - SAME_PLACE_PX


def rect(geometry):
    x, y, w, h = (int(v) for v in geometry.split())
    return (x, y, x + w, y + h)


def union(*boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def placement(shown, windows):
    """How gamescope drew the given X windows: it paints its focus window and the one over it
    with one scale and offset, fitting the two together to the screen. Tries the windows
    together, then each alone; returns (names drawn, scale, x offset, y offset) for the one
    whose extent matches the shown area in both directions, or None."""
    tries = [tuple(windows)] + [(name,) for name in windows]
    best = None
    for names in tries:
        extent = union(*(windows[n] for n in names))
        scale_x = (shown[2] - shown[0]) / (extent[2] - extent[0])
        scale_y = (shown[3] - shown[1]) / (extent[3] - extent[1])
        mismatch = abs(scale_x - scale_y) / max(scale_x, scale_y)
        if mismatch < 0.03 and (best is None or mismatch < best[0]):
            scale = min(scale_x, scale_y)
            best = (mismatch, names, scale,
                    shown[0] - extent[0] * scale, shown[1] - extent[1] * scale)
    return None if best is None else best[1:]


def on_screen(box, scale, dx, dy):
    return tuple(round(v) for v in (dx + box[0] * scale, dy + box[1] * scale,
                                    dx + box[2] * scale, dy + box[3] * scale))


def check_window_over_main(name, picture, geometry, main, main_area, main_window):
    """A window opened over the main one: whether gamescope shows it over the main window,
    without shrinking or moving that one, and the height of its letters as shown."""
    img = load(picture)
    shown = shown_area(img)
    window = rect(geometry)
    print("%s: X window %s; shown area %s" % (name, box_text(window), box_text(shown)))
    drawn = placement(shown, {"main": main_window, name: window}) if shown else None
    if drawn is None:
        print("%s: the picture matches neither window's place" % name)
        verdict(False, "%s legible: not found on the screen" % name)
        verdict(False, "%s in front of the main window" % name)
        verdict(False, "main window not shrunk under %s" % name)
        return
    names, scale, dx, dy = drawn
    print("%s: gamescope draws %s at scale %.2f" % (name, " and ".join(names), scale))
    where = intersect(on_screen(window, scale, dx, dy), (0, 0) + img.size)
    main_where = on_screen(main_window, scale, dx, dy) if "main" in names else None
    print("%s: on the screen %s; main window %s" %
          (name, box_text(where), "not shown" if main_where is None else box_text(main_where)))
    measured = letter_heights(img, where) if name in names and where else None
    if measured is None:
        verdict(False, "%s legible: no text of it on the screen" % name)
    else:
        x_height, cap_height, count = measured
        print("%s: x-height %d px, cap height %d px (%d letters)" %
              (name, x_height, cap_height, count))
        verdict(x_height >= MIN_LETTER_PX, "%s legible: x-height %d px (at least %d)" %
                (name, x_height, MIN_LETTER_PX))
    kept = main_where is not None and all(
        abs(a - b) <= SAME_PLACE_PX for a, b in zip(main_where, main_area))
    if kept:
        around = unchanged_fraction(img, main, main_area, where)
        if around is not None:
            print("%s: %.0f%% of the main window around it unchanged" % (name, 100 * around))
            kept = around >= 0.95
    verdict(kept, "main window not shrunk under %s: %s, as alone %s" %
            (name, "not shown" if main_where is None else box_text(main_where),
             box_text(main_area)))
    in_front = name in names and main_where is not None and measured is not None
    overlap = intersect(where, main_where)
    if in_front and kept and overlap is not None:
        # Where the two meet, the picture is no longer the main window's (both have the same
        # grey background, so only part of it differs: its letters and edges).
        covered = 1 - unchanged_fraction(img, main, overlap, None)
        print("%s: %.0f%% of it over the main window differs from the main window" %
              (name, 100 * covered))
        in_front = covered >= 0.1
    verdict(in_front, "%s in front of the main window, both shown" % name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--screen-height", type=int, required=True)
    parser.add_argument("--design-height", type=int, required=True)
    parser.add_argument("--main", required=True, help="picture of the main window alone")
    parser.add_argument("--main-geometry", required=True, help="X window: x y width height")
    parser.add_argument("--list", required=True, help="picture with the directory list open")
    parser.add_argument("--list-geometry", help="the list's X window: x y width height")
    parser.add_argument("--help-window", required=True, help="picture with the help shown")
    parser.add_argument("--help-geometry", required=True, help="its X window: x y width height")
    parser.add_argument("--help-closed", help="picture after closing the help")
    parser.add_argument("--box", help="picture with the Information box")
    parser.add_argument("--box-geometry", help="its X window: x y width height")
    args = parser.parse_args()

    main_img = load(args.main)
    mx, my, mw, mh = (int(v) for v in args.main_geometry.split())
    main_area = shown_area(main_img)
    if main_area is None:
        verdict(False, "main window on the screen: the picture is black")
        return 1
    shown_w, shown_h = main_area[2] - main_area[0], main_area[3] - main_area[1]
    scale = shown_h / mh
    print("main window: X window %dx%d at (%d,%d); program's own scale %.2f (%d / %d)" %
          (mw, mh, mx, my, mh / args.design_height, mh, args.design_height))
    print("main window: shown %s; gamescope's scale %.2f (%d / %d); fills %.0f%% of the "
          "screen height" % (box_text(main_area), scale, shown_h, mh,
                             100 * shown_h / args.screen_height))
    verdict(abs(scale - 1) < 0.01 and abs(shown_w / mw - 1) < 0.01,
            "main window shown at scale 1.00 (measured %.2f)" % scale)

    # The list, where its X window is once mapped as gamescope maps the main window.
    img = load(args.list)
    print("list: changed region %s" % box_text(changed_region(img, main_img)))
    if args.list_geometry:
        lx, ly, lw, lh = (int(v) for v in args.list_geometry.split())
        x0 = main_area[0] + (lx - mx) * scale
        y0 = main_area[1] + (ly - my) * scale
        where = tuple(round(v) for v in (x0, y0, x0 + lw * scale, y0 + lh * scale))
        drawn = 1 - unchanged_fraction(img, main_img, where, None)
        around = unchanged_fraction(img, main_img, main_area, where)
        print("list: X window %dx%d at (%d,%d), on the screen %s: %.0f%% of it drawn, "
              "%s of the main window around it unchanged" %
              (lw, lh, lx, ly, box_text(where), 100 * drawn,
               "none" if around is None else "%.0f%%" % (100 * around)))
        verdict(drawn >= 0.5 and (around is None or around >= 0.95),
                "list on top of the main window")
    else:
        verdict(False, "list on top of the main window: no list window was mapped")

    main_window = rect(args.main_geometry)
    check_window_over_main("help", args.help_window, args.help_geometry, main_img, main_area,
                           main_window)

    if args.help_closed:
        img = load(args.help_closed)
        back = unchanged_fraction(img, main_img, main_area, None)
        print("help closed: %.0f%% of the main window as before" % (100 * back))
        verdict(back >= 0.95, "main window shown as before once the help is closed")
    else:
        verdict(False, "main window shown as before once the help is closed: it was not closed")

    if args.box:
        check_window_over_main("Information box", args.box, args.box_geometry, main_img,
                               main_area, main_window)
    else:
        verdict(False, "Information box legible and in front: no box was shown")

    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
