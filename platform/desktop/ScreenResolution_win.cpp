// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenResolution_p.h"

#include <windows.h>

namespace desktop {

// The screen's own device context. The program is DPI aware (its manifest), so this is the
// desktop's setting and not the 96 that Windows reports to programs it scales itself.
int desktopLogicalDpiX() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

} // namespace desktop
