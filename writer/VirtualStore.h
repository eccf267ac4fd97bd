// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Windows runs legacy programs (32-bit, without a manifest, not elevated), such as the games that
// read the settings file, with file virtualisation: a write that the Windows directory, Program
// Files or ProgramData refuses goes to a per-user copy under %LOCALAPPDATA%\VirtualStore, which
// starts as a copy of the real file, and a read sees that copy whenever it exists. Velandor is a
// 64-bit program with a manifest, which Windows never virtualises, so its writer does the same
// itself, and the game reads what the user chose. This is the rule, apart from the system calls.

namespace virtualstore {

// The per-user copy of `fullPath` (an absolute Windows path, "C:\Windows\Quorbel.ini") that a
// virtualised program would see: `localAppData`\VirtualStore\ followed by the path without its
// drive, when the path lies inside one of `namespaces` (absolute directories, on its drive);
// nothing otherwise. `\` and `/` both separate names, empty names are skipped, and names match
// without regard to ASCII case, as Windows compares them.
std::optional<std::string> copyPath(std::string_view fullPath,
                                    const std::vector<std::string>& namespaces,
                                    std::string_view localAppData);

// How the write of the real file went.
enum class RealWrite {
    Written,
    Refused, // access denied: the protection that virtualisation works around
    Failed,  // anything else (a missing directory, an invalid name): no copy helps there
};

struct Facts {
    bool virtualised = false; // the path has a per-user copy (copyPath found one)
    RealWrite real = RealWrite::Failed;
    bool copyExists = false;
    bool realExists = false;
};

struct Plan {
    bool ok = false;        // false: the write failed, the user gets the error
    bool writeCopy = false; // the value goes to the per-user copy too (or only there)
    bool seedCopy = false;  // the copy is first made as a byte copy of the real file
    bool operator==(const Plan&) const = default;
};

// The real file is written whenever Windows allows it; the copy is written when it exists
// already (a virtualised game reads it first, so it must not stay stale) or when the real write
// is refused, starting then as a copy of the real file so that every other key and section is
// kept. A refused write outside the virtualised places, or any other failure, is an error.
Plan plan(const Facts& facts);

} // namespace virtualstore
