// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinePrefixVariable.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace winpath {

std::optional<std::string> winePrefixOf(const char* variable, const std::string& home) {
    if (variable == nullptr)
        return home + "/.wine";
    std::string prefix = variable;
    if (!prefix.starts_with('/'))
        return std::nullopt;
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    return prefix;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::optional<std::string> currentWinePrefix() {
    return winePrefixOf(std::getenv("WINEPREFIX"), homeDirectory());
}

} // namespace winpath
