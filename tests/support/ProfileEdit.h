// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProfileText.h"

#include <string>
#include <string_view>

// The whole bytes of a file after the writer's change to it, for checks that compare contents.
// The writer itself never builds them: it writes the bytes it keeps straight from the old file.
inline std::string setProfileString(std::string_view file, std::string_view section,
                                    std::string_view key, std::string_view value) {
    const Splice change = profile::profileChange(file, section, key, value);
    std::string result(file.substr(0, change.begin));
    result.append(change.replacement).append(file.substr(change.end));
    return result;
}
