// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenResolution.h"

#include "ScreenResolution_p.h"

namespace desktop {

namespace {
std::optional<int> overriddenDpi;
}

int screenLogicalDpiX() {
    return overriddenDpi ? *overriddenDpi : desktopLogicalDpiX();
}

void overrideScreenLogicalDpiX(std::optional<int> dpi) {
    overriddenDpi = dpi;
}

} // namespace desktop
