// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the search's module as the program does at the first search, and says whether it did:
// "loaded", or why not. A program of its own, which links no library that the module needs, so
// that the module's own run path decides where those come from.
#include "SearchModuleLoader.h"

#include <cstdio>

int main() {
    const prefixes::LoadedSearchModule loaded =
        prefixes::loadSearchModule(prefixes::kSearchModuleFile);
    std::puts(loaded.entry != nullptr ? "loaded" : loaded.why.c_str());
    return loaded.entry != nullptr ? 0 : 1;
}
