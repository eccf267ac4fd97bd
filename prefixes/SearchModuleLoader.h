// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SearchModule.h"

#include <string>

namespace prefixes {

// Loads the search's module `file` (a name, looked for where the system looks for the program's
// own libraries, its run path among them; or a path)
// and returns its entry; nothing, with the reason in `why`, when it cannot be loaded, has no
// entry, or was built for another release. The module stays loaded for the program's life.
const SearchModuleEntry* loadSearchModule(const char* file, std::string& why);

} // namespace prefixes
