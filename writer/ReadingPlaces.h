// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the games of a Windows machine read a settings file named without a folder: the
// Windows directory for 32-bit games, and for 16-bit games, which 64-bit Windows runs only
// through otvdm, otvdm's own Windows directory. otvdm gives its programs `<folder of
// otvdm.exe>\WINDOWS`, or the folder that `WINDIR=` names in the `[otvdm]` section of the
// `otvdm.ini` beside otvdm.exe (a relative one taken from otvdm's folder); its installer
// records otvdm.exe in the registry's NtVdm64 key, value MappedExeName. otvdm is not
// virtualised: it reads the real file there, never a per-user copy.
//
// This is the rule, apart from the system calls: the Windows side reads the registry and the
// files, and hands them over as the facts below. Paths are UTF-8 Windows paths.
namespace readingplaces {

enum class Reader {
    Windows, // 32-bit games, virtualised where the Windows directory is protected
    Otvdm,   // 16-bit games under otvdm, never virtualised
};

struct Place {
    Reader reader = Reader::Windows;
    std::string directory; // absolute, `\` between names, no trailing `\`
    bool operator==(const Place&) const = default;
};

enum class Kind { Missing, File, Directory };

struct Facts {
    std::string windowsDirectory; // as the system gives it; empty: unknown
    // Every MappedExeName found for otvdm, both registry views, in the order read.
    std::vector<std::string> otvdmExecutables;
    // What the file system holds at a path.
    std::function<Kind(const std::string& path)> kindOf;
    // The text of a small file (UTF-8), nothing when it cannot be read.
    std::function<std::optional<std::string>(const std::string& path)> textOf;
};

// The Windows directory first, then each otvdm's once, in the order found. An otvdm whose
// executable is missing, or whose Windows directory is missing, relative to nothing known, or
// the Windows directory itself, is left out; a damaged otvdm.ini counts for what otvdm reads
// of it.
std::vector<Place> places(const Facts& facts);

// The value of `key` in `section` of an INI text, as the profile API reads it: names without
// regard to ASCII case after trimming blanks, the first section and key that match, the value
// trimmed and without one pair of enclosing quotes. Nothing when the key is not there.
std::optional<std::string> profileValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// `folder` with `name` appended as Windows combines paths: an absolute `name` (a drive and a
// root, or a network path) stands alone, one that starts with `\` starts at the folder's
// drive, and `.` and `..` are resolved. Nothing when the result is not absolute.
std::optional<std::string> combined(std::string_view folder, std::string_view name);

// The two paths name the same file or folder: the same names, without regard to ASCII case,
// `\` and `/` alike, empty names skipped.
bool samePath(std::string_view a, std::string_view b);

} // namespace readingplaces
