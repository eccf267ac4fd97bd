// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WinePrefixes.h"

#include <string>
#include <vector>

// The prefix search as a module of its own, loaded by the program at the first search (the
// Debian package ships it beside the program): until the list first opens, neither the search
// nor yaml-cpp is mapped, relocated or initialised. The module and the program come from one
// build, and pass the search's own types; a module of another release is refused.
namespace prefixes {

struct SearchModuleEntry {
    const char* release; // the release the module was built for, kSearchModuleRelease
    std::vector<WinePrefix> (*find)(const UserDirectories& user,
                                    const std::string& settingsFileName);
};

// The module's file name, which the system's loader looks for along the program's run path.
inline constexpr const char* kSearchModuleFile = "libvelandor-prefix-search.so";
// The one symbol it exports: `const SearchModuleEntry* velandor_prefix_search()`.
inline constexpr const char* kSearchModuleSymbol = "velandor_prefix_search";
inline constexpr const char* kSearchModuleRelease = VELANDOR_SEARCH_MODULE_RELEASE;

} // namespace prefixes
