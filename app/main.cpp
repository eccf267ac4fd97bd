// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibrarySearch.h"
#include "ProcessEnd.h"
#include "Startup.h"

int main(int argc, char** argv) {
    restrictLibrarySearch();
    return forms::endOfProgram(runProgram(argc, argv));
}
