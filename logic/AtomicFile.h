// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Splice.h"

#include <functional>
#include <string>
#include <string_view>

namespace atomicfile {

// Applies `change(old content)` to the file at `path` ("" for a file that does not exist yet), so
// that a reader, or a crash, sees either the old file or the new one.
// A symbolic link is followed and stays a link. The new file is written beside the old one and
// renamed over it, keeping its mode, owner and group; where the directory allows no new file
// but the file itself is writable, the file is rewritten in place. Writers in the same process
// or in other processes take turns, so that no update is lost.
// Throws std::system_error when the file cannot be written; the old file is then unchanged
// and no temporary file is left.
void rewrite(const std::string& path, const std::function<Splice(std::string_view)>& change);

// Temporary files of a write are named this + 6 random characters: short and of fixed length,
// so that the name fits wherever the file's own name does.
inline constexpr std::string_view kTemporaryMarker = ".velandor-";

} // namespace atomicfile
