// SPDX-License-Identifier: GPL-3.0-or-later
// A library of no use, which the library-search test leaves in the working directory as someone
// planting a library under a name the program loads would.
extern "C" __declspec(dllexport) int planted() {
    return 42;
}
