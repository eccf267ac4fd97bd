// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace winpath {

// Turns a path typed the Windows way into a path on this machine.
//
// A path that starts with a drive ("C:") is looked up the way Wine does: the drive through
// $WINEPREFIX/dosdevices (default ~/.wine; std::invalid_argument where Wine refuses WINEPREFIX,
// see WinePrefixVariable.h); `\` and `/` both separate names, empty names are
// skipped, "." and ".." are resolved on the names themselves and never climb above the drive;
// then each name as it exists on disk, exactly first, else without regard to ASCII case; a name
// that does not exist keeps the case it was typed in. A path without a drive that does not start
// with `/` (relative ones from the working directory, or `\Windows\…` from "/") is read the same
// way.
//
// A path that starts with `/` is a path on this machine, read as this machine reads it, so that
// it lands exactly where a listing of the disk found it: only `/` separates its folders (`\` is
// an ordinary character there, as in a folder named "AC\DC"), and "." and ".." are left to the
// system. Only the file's name may follow a `\` ("/home/me/jeux\Quorbel.ini"). Each folder is
// taken as it exists on disk, exactly first, else without regard to ASCII case, whatever Windows
// would make of its name ("F.E.A.R.", "Jeu ").
//
// Windows' name rules hold for what a Windows program sees: every name of a path read the
// Windows way, the file's own name, and a folder of this machine that is not there as typed.
// Under those rules, trailing dots and spaces of a name are dropped, and std::invalid_argument is
// thrown for what Windows would not take as a file: a name with <>:"|?* or a control character, a
// device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension), or a network or
// device path ("\\server\share", "\\.\COM1").
std::string toLocalPath(std::string_view typed);

// The path of one file `name` (a name alone, without separators) in `directory`, an existing
// directory of this machine, as toLocalPath resolves it: under Windows' name rules, the name as
// it exists on disk, exactly first, else without regard to ASCII case; a name that does not exist
// keeps its case. Throws std::invalid_argument as toLocalPath does.
std::string fileIn(const std::string& directory, std::string_view name);

// The same choice made on a listing of the directory instead of the disk: the entry of `entries`
// (the directory's names) that fileIn would take for `name`, or the name as Windows takes it when
// none is. For a caller that reads the directory anyway.
std::string entryFor(const std::vector<std::string>& entries, std::string_view name);

} // namespace winpath
