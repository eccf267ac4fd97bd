// SPDX-License-Identifier: GPL-3.0-or-later
// Where the desktop has no reading of its own, Qt's: the same on X11, Wayland or any other.
#include "ScreenResolution_p.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>

namespace desktop {

// Qt keeps the logical resolution at 96 and scales by the device pixel ratio; the desktop's own
// setting is their product (120 = 96 x 1.25 with "large fonts").
int desktopLogicalDpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return 0;
    return static_cast<int>(
        std::lround(screen->logicalDotsPerInchX() * screen->devicePixelRatio()));
}

} // namespace desktop
