// SPDX-License-Identifier: GPL-3.0-or-later
// Lutris writes one YAML file per installed game, <slug>-<time>.yml, in its games folder
// ($XDG_CONFIG_HOME/lutris/games, or $XDG_DATA_HOME/lutris/games in newer releases); a Wine
// game's prefix is `game: prefix:`. The game's name lives in Lutris's database, not in that file,
// so the prefix is named after the file's own `name` when one is there, else its folder.
#include "Candidates.h"
#include "Files.h"
#include "YamlFile.h"

#include <yaml-cpp/yaml.h>

namespace prefixes {

namespace {

// What the search takes from a game's file.
struct LutrisGame {
    bool wellFormed = false;
    std::optional<std::string> prefix; // as written
    std::optional<std::string> name;
    std::size_t bytes() const {
        return sizeof *this + (prefix ? prefix->capacity() : 0) + (name ? name->capacity() : 0);
    }
};

LutrisGame parseGame(const std::string& text) {
    const std::optional<YAML::Node> game = parseYaml(text);
    if (!game)
        return {};
    return {true, yamlString(*game, {"game", "prefix"}), yamlString(*game, {"name"})};
}

} // namespace

void findLutrisPrefixes(const UserDirectories& user, Places& places, Candidates& found) {
    for (const std::string& folder :
         {user.configHome + "/lutris/games", user.dataHome + "/lutris/games"}) {
        for (const files::Entry& file : places.list(folder).value_or(files::Entries())) {
            if (!files::endsWith(file.name, ".yml"))
                continue;
            const auto game = places.parsed<LutrisGame>(folder + "/" + file.name, parseGame);
            if (!game || !game->wellFormed)
                continue;
            const auto root =
                game->prefix ? files::absolutePath(*game->prefix, user.home) : std::nullopt;
            if (!root)
                continue;
            found.push_back(
                {Manager::Lutris, game->name ? *game->name : files::baseName(*root), *root});
        }
    }
}

} // namespace prefixes
