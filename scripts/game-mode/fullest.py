#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Of several screenshots taken a moment apart, prints the path of the one with the most drawn
(not black) pixels among those that another one agrees with; exits 1 when none agree (or, with
--any first, when all are black).

Headless gamescope on software Vulkan leaves some frames black where a window is mapped, now and
then: a picture another one agrees with is a steady state, not a frame caught half-way, and the
fullest of those is the screen as it stays. A blinking text cursor may differ between them."""

import sys

from PIL import Image, ImageChops


def drawn(img):
    return img.convert("L").point(lambda v: 255 if v > 8 else 0).histogram()[255]


def agree(a, b):
    changed = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 24 else 0)
    return changed.histogram()[255] <= 0.002 * a.width * a.height


# With --any, the fullest of all: for when the screen never holds still.
anyone = sys.argv[1] == "--any"
paths = sys.argv[2:] if anyone else sys.argv[1:]
pictures = [Image.open(path).convert("RGB") for path in paths]
steady = [i for i, img in enumerate(pictures)
          if anyone or any(agree(img, other) for j, other in enumerate(pictures) if j != i)]
steady = [i for i in steady if drawn(pictures[i]) > 0]
if not steady:
    sys.exit(1)
print(paths[max(steady, key=lambda i: drawn(pictures[i]))])
