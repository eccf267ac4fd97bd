// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SearchModule.h"

#include <string>

namespace prefixes {

struct LoadedSearchModule {
    const SearchModuleEntry* entry = nullptr; // nothing when the module was refused
    // Refused for being of another build: the module was upgraded under the running program,
    // which only a restart mends.
    bool ofAnotherBuild = false;
    std::string why; // why it was refused
};

// Loads the search's module `file` (a name, looked for where the system looks for the program's
// own libraries, its run path among them; or a path) and returns its entry; nothing, with the
// reason, when it cannot be loaded, has no entry, or was built by another build. The module
// stays loaded for the program's life.
LoadedSearchModule loadSearchModule(const char* file);

namespace testing {

// For the tests only; the program never sets it. The module searchWinePrefixes loads, until one
// is loaded.
inline const char* searchModuleFile = kSearchModuleFile;

} // namespace testing

} // namespace prefixes
