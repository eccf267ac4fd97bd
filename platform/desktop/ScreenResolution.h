// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace desktop {

// The horizontal logical resolution of the primary screen in pixels per inch, as the desktop is
// set (96 normally, 120 with "large fonts"); 0 when it cannot be read.
int screenLogicalDpiX();

// Lets a test pretend the screen has another resolution; std::nullopt goes back to the screen.
void overrideScreenLogicalDpiX(std::optional<int> dpi);

} // namespace desktop
