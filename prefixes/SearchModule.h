// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WinePrefixes.h"

#include <string>
#include <vector>

// The prefix search as a module of its own, loaded by the program at the first search (the
// Debian package ships it beside the program): until the list first opens, neither the search
// nor yaml-cpp is mapped, relocated or initialised. The module and the program pass the search's
// own types, so they must come from one build: a module of another build (an upgrade installed
// under a running program) is refused.
namespace prefixes {

struct SearchModuleEntry {
    // The build identity the module was built with, kSearchModuleIdentity. It stays the first
    // member whatever else changes: it is read from modules of other builds.
    const char* identity;
    std::vector<WinePrefix> (*find)(const UserDirectories& user,
                                    const std::string& settingsFileName);
};

// The module's file name, which the system's loader looks for along the program's run path.
inline constexpr const char* kSearchModuleFile = "libvelandor-prefix-search.so";
// The one symbol it exports: `const SearchModuleEntry* velandor_prefix_search()`.
inline constexpr const char* kSearchModuleSymbol = "velandor_prefix_search";
// The release and a hash of what crosses between program and module (this header and those it
// includes, and the compiler that lays them out), made by the build (prefixes/CMakeLists.txt).
inline constexpr const char* kSearchModuleIdentity = VELANDOR_SEARCH_MODULE_IDENTITY;

} // namespace prefixes
