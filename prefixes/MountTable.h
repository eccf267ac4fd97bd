// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace prefixes {

// One line of the mount table: where a file system is mounted, and which device it is.
struct Mount {
    std::string point;  // absolute, without links, as the table gives it
    std::string device; // "major:minor", as st_dev gives it: binds of one share are one device

    bool operator==(const Mount&) const = default;
};

// The lines of a mount table in the kernel's mountinfo format, in its order (a later mount on the
// same point hides an earlier one); lines it cannot read are skipped.
std::vector<Mount> parseMountTable(std::string_view text);

// This process's mount table, from /proc/self/mountinfo; empty when it cannot be read.
std::vector<Mount> readMountTable();

// The mount `path` (absolute, without links, "." or "..") lies on: the last of the longest mount
// points it is or lies under; nothing when none is.
const Mount* mountOf(const std::vector<Mount>& mounts, std::string_view path);

} // namespace prefixes
