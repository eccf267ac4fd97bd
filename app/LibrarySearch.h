// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Libraries that the program or Qt load by name later on (a text shaper the first time a script
// needs it, say) come only from the system's own directory and the program's folder: never from
// the working directory or PATH, where anyone may have left a library of the same name. Called
// first thing in main, before anything is loaded.
void restrictLibrarySearch();
