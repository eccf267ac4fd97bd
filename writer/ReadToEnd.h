// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// The one loop that reads an open file from where it stands to its end, for the writer and the
// prefix search alike.
namespace readtoend {

enum class Outcome { Read, TooLarge, Failed };

struct Bytes {
    Outcome outcome = Outcome::Failed;
    std::string bytes; // all that was read, when Read
    int error = 0;     // read(2)'s errno, when Failed
};

// Where a read that comes back short ends the file: a regular file, whose short read has reached
// its end, saving the last read that returns nothing; or only a read that returns nothing (a file
// of /proc, which the kernel makes a page at a time).
enum class End { AtShortRead, AtNothingRead };

// Reads at most `cap` bytes (more is TooLarge), into room for `expected` bytes and one more, so
// that a file of the expected size ends without growing it; the room doubles as it fills.
Bytes readToEnd(int fd, std::size_t cap, std::size_t expected, End end);

} // namespace readtoend
