// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HeldFolders.h"

#include <map>
#include <set>
#include <string>

namespace prefixes {

// Heroic's titles of the games of `wanted` (app names), from the files of its configuration
// folder `heroic`, read in turn only while some wanted name has none yet: the games added by hand
// (sideload_apps/library.json), the Epic games legendary installed
// (legendaryConfig/legendary/installed.json), and the store caches of GOG and Amazon
// (store_cache/gog_library.json, nile_library.json).
std::map<std::string, std::string> findHeroicTitles(const std::string& heroic,
                                                    const std::set<std::string>& wanted,
                                                    HeldFolders& folders);

} // namespace prefixes
