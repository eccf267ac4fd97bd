// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the search's module: everything else in it stays hidden, so that its copies of
// the writer's name matching never stand in for the program's own.
#include "SearchModule.h"

namespace {

std::vector<prefixes::WinePrefix> find(const prefixes::UserDirectories& user,
                                       const std::string& settingsFileName) {
    return prefixes::findWinePrefixes(user, settingsFileName);
}

constexpr prefixes::SearchModuleEntry kEntry{prefixes::kSearchModuleIdentity, &find};

} // namespace

extern "C" __attribute__((visibility("default"))) const prefixes::SearchModuleEntry*
velandor_prefix_search() {
    return &kEntry;
}
