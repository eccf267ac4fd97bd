// SPDX-License-Identifier: GPL-3.0-or-later
// PlayOnLinux keeps one prefix per folder of ~/.PlayOnLinux/wineprefix, named as the user named
// it.
#include "Candidates.h"
#include "Files.h"

namespace prefixes {

void findPlayOnLinuxPrefixes(const UserDirectories& user, Reachability& reach, Candidates& found) {
    const std::string folder = user.home + "/.PlayOnLinux/wineprefix";
    if (!reach.answers(folder))
        return;
    for (const std::string& name : files::listDirectory(folder))
        found.push_back({Manager::PlayOnLinux, name, folder + "/" + name});
}

} // namespace prefixes
