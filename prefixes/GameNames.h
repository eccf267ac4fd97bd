// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace prefixes {

// The name of a prefix that several games share: each of their names once, in the order given,
// "Battle.net, Hearthstone, Heroes of the Storm".
std::string sharedName(const std::vector<std::string>& games);

} // namespace prefixes
