// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibrarySearch.h"

#include <windows.h>

void restrictLibrarySearch() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
}
