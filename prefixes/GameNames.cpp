// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameNames.h"

#include <algorithm>

namespace prefixes {

std::string sharedName(const std::vector<std::string>& games) {
    std::string name;
    std::vector<std::string_view> named;
    for (const std::string& game : games) {
        if (game.empty() || std::find(named.begin(), named.end(), game) != named.end())
            continue;
        named.push_back(game);
        name += name.empty() ? game : ", " + game;
    }
    return name;
}

} // namespace prefixes
