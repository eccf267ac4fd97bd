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

void findLutrisPrefixes(const UserDirectories& user, Reachability& reach, Candidates& found) {
    for (const std::string& folder :
         {user.configHome + "/lutris/games", user.dataHome + "/lutris/games"}) {
        if (!reach.answers(folder))
            continue;
        for (const std::string& file : files::listDirectory(folder)) {
            if (!files::endsWith(file, ".yml"))
                continue;
            const std::optional<YAML::Node> game = loadYamlFile(folder + "/" + file);
            if (!game)
                continue;
            const auto prefix = yamlString(*game, {"game", "prefix"});
            const auto root = prefix ? files::absolutePath(*prefix, user.home) : std::nullopt;
            if (!root)
                continue;
            const auto name = yamlString(*game, {"name"});
            found.push_back({Manager::Lutris, name ? *name : files::baseName(*root), *root});
        }
    }
}

} // namespace prefixes
