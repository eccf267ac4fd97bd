// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace desktop {

// The desktop's horizontal logical resolution as this platform reports it; 0 when it cannot be
// read. One implementation a platform, chosen by CMake.
int desktopLogicalDpiX();

} // namespace desktop
