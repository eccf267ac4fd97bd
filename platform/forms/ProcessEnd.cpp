// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessEnd.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

// Whether one was started, rather than whether one is still running: a search given up on a
// share leaves its thread behind where the program does not count it (inside the search's
// module), and one that has just come back may be about to run again.
std::atomic<bool> threadsStarted{false};

} // namespace

void threadsMayOutliveTheWindows() {
    threadsStarted = true;
}

int endOfProgram(int status) {
    if (!threadsStarted)
        return status;
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace forms
