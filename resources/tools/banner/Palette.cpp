// SPDX-License-Identifier: GPL-3.0-or-later
#include "Palette.h"

#include <cstring>
#include <limits>

namespace {

// Appends `count` colours going evenly from `from` to `to`, both ends included.
void appendRamp(QList<QRgb>& palette, QRgb from, QRgb to, int count) {
    for (int i = 0; i < count; ++i) {
        const double t = count > 1 ? double(i) / (count - 1) : 0.0;
        const auto mix = [t](int a, int b) {
            return int(a + (b - a) * t + 0.5);
        };
        palette.append(qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)),
                            mix(qBlue(from), qBlue(to))));
    }
}

int nearest(QRgb colour, const QList<QRgb>& palette) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        if (qAlpha(palette[i]) < 255)
            continue;
        const int dr = qRed(colour) - qRed(palette[i]);
        const int dg = qGreen(colour) - qGreen(palette[i]);
        const int db = qBlue(colour) - qBlue(palette[i]);
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int transparentEntry(const QList<QRgb>& palette) {
    for (int i = 0; i < palette.size(); ++i)
        if (qAlpha(palette[i]) == 0)
            return i;
    return -1;
}

} // namespace

QList<QRgb> bannerPalette() {
    QList<QRgb> palette;
    appendRamp(palette, 0xff041033, 0xff1d5cc4, 96); // night blue to the sky blue of the band
    appendRamp(palette, 0xff2a6ad0, 0xffffffff, 80); // the lettering's edges over the blue
    appendRamp(palette, 0xff6b4a08, 0xffffe9a0, 40); // gold of the version line
    appendRamp(palette, 0xff000000, 0xffc0c0c0, 24); // shadows
    appendRamp(palette, 0xff5a0f0f, 0xffff5a48, 8);  // the icon's colour chips
    appendRamp(palette, 0xff0f4a1e, 0xff5ad86a, 8);
    return palette;
}

QList<QRgb> iconPalette() {
    QList<QRgb> palette{qRgba(0, 0, 0, 0)};
    appendRamp(palette, 0xff041033, 0xff3a86ff, 95);
    appendRamp(palette, 0xff3a86ff, 0xffffffff, 64);
    appendRamp(palette, 0xff6b4a08, 0xffffe9a0, 32);
    appendRamp(palette, 0xff5a0f0f, 0xffff5a48, 16); // the three colour chips
    appendRamp(palette, 0xff0f4a1e, 0xff5ad86a, 16);
    appendRamp(palette, 0xff000000, 0xffc0c0c0, 32);
    return palette;
}

QImage toPalette(const QImage& picture, const QList<QRgb>& palette) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(source.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    // Rows are padded to 4 bytes and the bitmap writer writes the padding too: clear it, so that
    // the file does not hold whatever the memory held (QImage::fill() leaves the padding alone).
    std::memset(indexed.bits(), 0, size_t(indexed.sizeInBytes()));
    const int transparent = transparentEntry(palette);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const bool clear = transparent >= 0 && qAlpha(in[x]) < 128;
            out[x] = static_cast<uchar>(clear ? transparent : nearest(in[x], palette));
        }
    }
    return indexed;
}
