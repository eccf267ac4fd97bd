// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WinePrefixes.h"

#include <string>
#include <vector>

namespace prefixes {

// The search for the user's Wine prefixes, as the program reaches it: findWinePrefixes, through
// the search's module where the build makes one (loaded at the first call, which may block on
// the disk: call it off the GUI thread), linked in otherwise. Throws std::runtime_error, with
// the French text the window shows, when the module cannot be loaded or is of another build.
std::vector<WinePrefix> searchWinePrefixes(const UserDirectories& user,
                                           const std::string& settingsFileName);

} // namespace prefixes
