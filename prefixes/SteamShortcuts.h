// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HeldFolders.h"

#include <map>
#include <string>
#include <vector>

namespace prefixes {

// The names of the games the player added to Steam by hand, by app id (as their compatdata
// folders are named), from the shortcuts.vdf of every account under each of `steamRoots`. Where
// several shortcuts have one id, the name holds each of theirs once, in the order read.
std::map<std::string, std::string>
findSteamShortcutNames(const std::vector<std::string>& steamRoots, HeldFolders& folders);

} // namespace prefixes
