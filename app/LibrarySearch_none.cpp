// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibrarySearch.h"

// The dynamic loader of Linux looks for a library by name in LD_LIBRARY_PATH's folders, the
// program's run path and the system's folders: the working directory only where one of those
// lists holds an empty entry, and the run paths the build gives hold none (see
// CMAKE_INSTALL_RPATH). Nothing to restrict.
void restrictLibrarySearch() {}
