// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

namespace atomicfile {

// Gives the new file `to` what the old file `from` carries besides its bytes: owner, group,
// extended attributes (POSIX ACLs are among them) and mode, and takes away any attribute `to`
// got that `from` does not have (an ACL inherited from the directory). `info` is `from`'s stat.
// Returns false as soon as one of them cannot be given: a rename would then lose it.
bool copyAttributes(int from, const struct stat& info, int to);

} // namespace atomicfile
