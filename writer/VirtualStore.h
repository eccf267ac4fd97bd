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
    // The path lies in otvdm's Windows directory, whose reader Windows never virtualises: a copy
    // would never be read.
    bool readByOtvdm = false;
    // Velandor runs elevated: Windows lets it write the real file, and never virtualises it.
    bool elevated = false;
    bool usersMayWrite = false; // the real file lets the group of users write it already
    RealWrite real = RealWrite::Failed;
    bool copyExists = false;
    bool realExists = false;
};

struct Plan {
    bool ok = false;         // false: the write failed, the user gets the error
    bool writeCopy = false;  // the value goes to the per-user copy too (or only there)
    bool seedCopy = false;   // the copy is first made as a byte copy of the real file
    bool grantUsers = false; // then the group of users gets the right to write the real file
    bool operator==(const Plan&) const = default;
};

// The real file is written whenever Windows allows it; the copy is written when it exists
// already (a virtualised game reads it first, so it must not stay stale) or when the real write
// is refused, starting then as a copy of the real file so that every other key and section is
// kept. A refused write outside the virtualised places, or in otvdm's Windows directory, or any
// other failure, is an error. An elevated write of the real file in a protected place gives
// the group of users the right to write that file, unless it has it already: every later press,
// elevated or not, then writes the real file and the copy alike, so that a game run elevated
// (which reads only the real file) and a virtualised one read the same choice.
Plan plan(const Facts& facts);

} // namespace virtualstore
