// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>

// The 256 colours of the banner: blues for the background, blue-to-white for the lettering,
// golds for the version line, greys for the shadows, and the
// icon's reds and greens.
QList<QRgb> bannerPalette();

// The 256 colours of the icon; entry 0 is transparent.
QList<QRgb> iconPalette();

// Maps every pixel to the nearest colour of the palette (pixels less than half opaque to the
// palette's transparent entry), without dithering, so that the output depends on nothing but
// the drawing.
QImage toPalette(const QImage& picture, const QList<QRgb>& palette);
