// SPDX-License-Identifier: GPL-3.0-or-later
// PlayOnLinux keeps one prefix per folder of ~/.PlayOnLinux/wineprefix, named as the user named
// it.
#include "Candidates.h"
#include "Files.h"

namespace prefixes {

void findPlayOnLinuxPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    addEachFolderOf(user.home + "/.PlayOnLinux/wineprefix", Manager::PlayOnLinux, folders, found);
}

} // namespace prefixes
