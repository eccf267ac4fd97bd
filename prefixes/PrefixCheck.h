// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace prefixes {

class HeldFolders;

// A folder Wine has made a prefix of.
struct CheckedPrefix {
    // Its registry's device and inode, which the check looks at anyway: the same prefix reached
    // by two paths (a link, or two managers) is one.
    std::pair<unsigned long long, unsigned long long> identity;
    bool holdsSettingsFile = false;
};

// Whether `root` is a Wine prefix: drive_c/windows a folder and system.reg a regular file, each
// on a mount that answered; and whether its Windows directory holds `settingsFileName`, found as
// the settings-file writer finds it, in any case.
std::optional<CheckedPrefix> checkPrefix(HeldFolders& folders, const std::string& root,
                                         const std::string& settingsFileName);

// Whether `path` is a regular file (links followed), looked at the search's way.
bool isRegularFile(HeldFolders& folders, const std::string& path);

} // namespace prefixes
