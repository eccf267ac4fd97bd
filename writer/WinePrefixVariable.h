// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace winpath {

// The Wine prefix Wine itself takes for a WINEPREFIX of `variable` (null when unset), with the
// home directory `home`: an absolute WINEPREFIX, its trailing slashes dropped; ~/.wine when it
// is unset; nothing for any other value (empty, relative, "~/…": no shell expanded it), with
// which Wine refuses to start. The writer's drives and the list's prefixes both read it so.
std::optional<std::string> winePrefixOf(const char* variable, const std::string& home);

// This process's home directory as Wine reads it: $HOME, or where that is unset or empty the
// user's home from the password database ("" where neither tells).
std::string homeDirectory();

// The same for this process: $WINEPREFIX, and homeDirectory().
std::optional<std::string> currentWinePrefix();

} // namespace winpath
