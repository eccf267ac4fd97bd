// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user's files are. Read on the GUI thread when the list opens, apart from the search
// itself, which may be a module loaded at its first use.
#include "WinePrefixes.h"
#include "WinePrefixVariable.h"

#include <cstdlib>

namespace prefixes {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An XDG base directory: the variable when it holds an absolute path (XDG has a relative one
// ignored), else its default under the home directory.
std::string baseDirectory(const char* name, const std::string& fallback) {
    const std::string value = variable(name);
    return value.starts_with('/') ? value : fallback;
}

} // namespace

UserDirectories UserDirectories::ofHome(const std::string& home) {
    return {home, home + "/.config", home + "/.local/share", ""};
}

UserDirectories UserDirectories::current() {
    const std::string home = winpath::homeDirectory();
    // Wine's own reading of WINEPREFIX, the writer's: one Wine refuses names no prefix.
    return {home, baseDirectory("XDG_CONFIG_HOME", home + "/.config"),
            baseDirectory("XDG_DATA_HOME", home + "/.local/share"),
            winpath::currentWinePrefix().value_or("")};
}

} // namespace prefixes
