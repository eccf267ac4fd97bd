// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibrarySearch.h"

// The dynamic loader of Linux looks for a library by name only in the system's directories and
// those the program was linked with: never in the working directory. Nothing to restrict.
void restrictLibrarySearch() {}
