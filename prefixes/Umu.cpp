// SPDX-License-Identifier: GPL-3.0-or-later
// umu-launcher, run by itself without WINEPREFIX, makes each game's prefix in ~/Games/umu/<game
// id> (umu-default without one), named as the folder is.
#include "Candidates.h"
#include "Files.h"

namespace prefixes {

void findUmuPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    addEachFolderOf(user.home + "/Games/umu", Manager::Umu, folders, found);
}

} // namespace prefixes
