// SPDX-License-Identifier: GPL-3.0-or-later
// PlayOnLinux keeps one prefix per folder of ~/.PlayOnLinux/wineprefix, named as the user named
// it.
#include "Candidates.h"
#include "Files.h"

namespace prefixes {

void findPlayOnLinuxPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    const std::string folder = user.home + "/.PlayOnLinux/wineprefix";
    for (const files::Entry& entry : folders.list(folder).value_or(files::Entries()))
        found.push_back({Manager::PlayOnLinux, entry.name, folder + "/" + entry.name});
}

} // namespace prefixes
