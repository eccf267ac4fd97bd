// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace prefixes {

// The names Lutris shows for its games, from its database (pga.db): its table `games` holds a row
// per game, whose `configpath` is the name of the game's YAML file without ".yml".
struct LutrisNames {
    struct Game {
        std::string name;
        std::size_t order = 0; // the game's place among the database's rows
    };
    std::unordered_map<std::string, Game> byConfigPath;

    const Game* find(std::string_view configPath) const {
        const auto found = byConfigPath.find(std::string(configPath));
        return found != byConfigPath.end() ? &found->second : nullptr;
    }
    std::size_t bytes() const;
};

// The names in the Lutris database whose file's bytes are `database`: none where they are no
// SQLite database, a damaged one, or one of another schema. The bytes are opened from memory and
// only read, so that nothing is written anywhere, and nothing waits for Lutris.
LutrisNames readLutrisNames(const std::string& database);

class HeldFolders;

// The names in the Lutris database at `path`, read through `folders`; none where it cannot be read,
// or while another program writes it (before or after the reading): the file may then be half
// old and half new.
LutrisNames lutrisNamesIn(HeldFolders& folders, const std::string& path);

} // namespace prefixes
