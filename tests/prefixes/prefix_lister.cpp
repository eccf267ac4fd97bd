// SPDX-License-Identifier: GPL-3.0-or-later
// Lists the Wine prefixes found for the home directory given, one "name<TAB>Windows directory"
// line each: the prefix search run as another user by test_prefixes.
// usage: prefix_lister HOME
#include "WinePrefixes.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    for (const auto& prefix :
         prefixes::findWinePrefixes(prefixes::UserDirectories::ofHome(argv[1]), "Quorbel.ini"))
        std::printf("%s\t%s\n", prefix.name.c_str(), prefix.windowsDirectory.c_str());
    return 0;
}
