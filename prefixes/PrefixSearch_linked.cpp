// SPDX-License-Identifier: GPL-3.0-or-later
// The portable program is one file: the search is linked into it.
#include "PrefixSearch.h"

namespace prefixes {

std::vector<WinePrefix> searchWinePrefixes(const UserDirectories& user,
                                           const std::string& settingsFileName) {
    return findWinePrefixes(user, settingsFileName);
}

} // namespace prefixes
