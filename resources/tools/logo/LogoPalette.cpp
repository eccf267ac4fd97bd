// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogoPalette.h"

#include <QColor>

namespace {

// Appends `count` colours going evenly from `from` to `to`, both ends included.
void appendRamp(QList<QRgb>& palette, QColor from, QColor to, int count) {
    for (int i = 0; i < count; ++i) {
        const double t = count > 1 ? double(i) / (count - 1) : 0.0;
        const auto mix = [t](int a, int b) {
            return int(a + (b - a) * t + 0.5);
        };
        palette.append(qRgb(mix(from.red(), to.red()), mix(from.green(), to.green()),
                            mix(from.blue(), to.blue())));
    }
}

} // namespace

QList<QRgb> logoPalette() {
    QList<QRgb> palette;
    appendRamp(palette, QColor(0x0b1638u), QColor(0x2a8fa3u), 64); // night-blue background
    appendRamp(palette, QColor(0x3d2604u), QColor(0xd99a1eu), 32); // gem, shadowed facets
    appendRamp(palette, QColor(0xdb9e24u), QColor(0xfff4c2u), 32); // gem, lit facets
    appendRamp(palette, QColor(0x000000u), QColor(0xffffffu), 64); // greys and the sparkle
    appendRamp(palette, QColor(0x5a0f0fu), QColor(0xe84a3cu), 16); // red tile
    appendRamp(palette, QColor(0x0f4a1eu), QColor(0x4cc35au), 16); // green tile
    appendRamp(palette, QColor(0x0f2a6au), QColor(0x4a8ff0u), 16); // blue tile
    appendRamp(palette, QColor(0x2a8fa3u), QColor(0xbfe9efu), 16); // halo behind the gem
    return palette;
}
