// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SearchModule.h"

#include <string>

namespace prefixes {

// Loads the search's module `file` (a name looked for along the program's run path, or a path)
// and returns its entry; nothing, with the reason in `why`, when it cannot be loaded, has no
// entry, or was built for another release. The module stays loaded for the program's life.
const SearchModuleEntry* loadSearchModule(const char* file, std::string& why);

} // namespace prefixes
