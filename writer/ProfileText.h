// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Splice.h"

#include <string_view>

namespace profile {

// The change to the bytes of an INI file that sets `key` to `value` in `section`, the way the
// Windows profile API does it: names match without regard to ASCII case after trimming blanks, the
// first matching section and key win, a found key's value is replaced on its own line, a new key
// goes right after the last entry of its section, a new section at the end of the file.
// Every other byte of `file` is kept. The encoding follows the file: a UTF-16 BOM (either order)
// means UTF-16, a UTF-8 BOM means UTF-8, anything else is Windows-1252. An empty file becomes a
// Windows-1252 file with CRLF line ends. The three arguments are UTF-8.
// Throws std::invalid_argument for arguments that would not read back as that one value: an
// empty section or key, a line break anywhere, a key that starts with '[' or holds '='.
Splice profileChange(std::string_view file, std::string_view section, std::string_view key,
                     std::string_view value);

} // namespace profile
