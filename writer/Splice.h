// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// One change to a run of bytes: the bytes [begin, end) replaced by `replacement`, every other byte
// kept. A change is carried this way, rather than as the whole new content, so that the bytes it
// keeps are never copied before they are written.
struct Splice {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string replacement;
};
