// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace winpath {

// Turns a path typed the Windows way into a path on this machine. `\` and `/` both separate
// names, and empty names are skipped. A path that starts with a drive ("C:") is looked up the
// way Wine does: the drive through $WINEPREFIX/dosdevices (default ~/.wine), then each name as
// it exists on disk, exactly first, else without regard to ASCII case; a name that does not exist
// keeps the case it was typed in. Trailing dots and spaces of a name are dropped, "." and ".."
// are resolved on the names themselves and never climb above the drive (or "/"). Any other path
// is a path on this machine, relative ones from the working directory.
// Throws std::invalid_argument for what Windows would not take as a file: a name with <>:"|?* or
// a control character, a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an
// extension), or a network or device path ("\\server\share", "\\.\COM1").
std::string toLocalPath(std::string_view typed);

} // namespace winpath
