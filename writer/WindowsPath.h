// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace winpath {

// Turns a path typed the Windows way into a path on this machine. `\` and `/` both separate
// names, and empty names are skipped. A path that starts with a drive ("C:") is looked up the
// way Wine does: the drive through $WINEPREFIX/dosdevices (default ~/.wine), then each name as
// it exists on disk, exactly first, else without regard to ASCII case; a name that does not exist
// keeps the case it was typed in. "." and ".." are resolved on the names themselves and never
// climb above the drive (or "/"). Any other path is a path on this machine, relative ones from
// the working directory.
// Windows' name rules hold for what a Windows program sees: every name of a path on a drive, and
// the last name (the file's) of any path; a folder of a path on this machine that exists as typed
// is taken as it is. Under those rules, trailing dots and spaces of a name are dropped, and
// std::invalid_argument is thrown for what Windows would not take as a file: a name with
// <>:"|?* or a control character, a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
// without an extension), or a network or device path ("\\server\share", "\\.\COM1").
std::string toLocalPath(std::string_view typed);

// The path of one file `name` (a name alone, without separators) in `directory`, an existing
// directory of this machine, as toLocalPath resolves it: under Windows' name rules, the name as
// it exists on disk, exactly first, else without regard to ASCII case; a name that does not exist
// keeps its case. Throws std::invalid_argument as toLocalPath does.
std::string fileIn(const std::string& directory, std::string_view name);

} // namespace winpath
