// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenResolution.h"

#include <QtGlobal>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cmath>
#include <QGuiApplication>
#include <QScreen>
#endif

namespace platform {

namespace {
std::optional<int> overriddenDpi;
}

int screenLogicalDpiX() {
    if (overriddenDpi)
        return *overriddenDpi;
#ifdef Q_OS_WIN
    // The screen's own device context. The program is DPI aware (its manifest), so this is the
    // desktop's setting and not the 96 that Windows reports to programs it scales itself.
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
#else
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return 0;
    // Qt keeps the logical resolution at 96 and scales by the device pixel ratio; the desktop's
    // own setting is their product (120 = 96 x 1.25 with "large fonts").
    return static_cast<int>(
        std::lround(screen->logicalDotsPerInchX() * screen->devicePixelRatio()));
#endif
}

void overrideScreenLogicalDpiX(std::optional<int> dpi) {
    overriddenDpi = dpi;
}

} // namespace platform
