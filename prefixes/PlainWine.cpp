// SPDX-License-Identifier: GPL-3.0-or-later
// Wine's own prefixes: the one WINEPREFIX names, the default ~/.wine, and the prefixes winetricks
// makes, one folder each under $XDG_DATA_HOME/wineprefixes.
#include "Candidates.h"
#include "Files.h"

namespace prefixes {

namespace {

// The path as a person reads it: the home directory as "~".
std::string shortPath(const std::string& path, const std::string& home) {
    if (!home.empty() && path.starts_with(home + "/"))
        return "~" + path.substr(home.size());
    return path;
}

} // namespace

void findPlainWinePrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    // Wine takes no relative WINEPREFIX, nor one that starts with "~".
    if (user.winePrefix.starts_with('/'))
        found.push_back({Manager::Wine, shortPath(user.winePrefix, user.home), user.winePrefix});
    const std::string defaultPrefix = user.home + "/.wine";
    found.push_back({Manager::Wine, shortPath(defaultPrefix, user.home), defaultPrefix});
    addEachFolderOf(user.dataHome + "/wineprefixes", Manager::Wine, folders, found);
}

} // namespace prefixes
