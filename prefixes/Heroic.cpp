// SPDX-License-Identifier: GPL-3.0-or-later
// Heroic writes each game's settings to GamesConfig/<app>.json in its configuration directory
// ($XDG_CONFIG_HOME/heroic, or the Flatpak's under ~/.var/app): {"<app>": {"winePrefix": …,
// "wineVersion": {"type": "wine" | "proton", …}}}. A Proton prefix is the "pfx" folder inside
// winePrefix. The file holds no title; Heroic names a new prefix after the game's title, so the
// prefix's folder is the name shown.
#include "Candidates.h"
#include "Files.h"
#include "YamlFile.h"

#include <yaml-cpp/yaml.h>

namespace prefixes {

namespace {

void findHeroicIn(const std::string& heroic, const std::string& home, Reachability& reach,
                  Candidates& found) {
    const std::string folder = heroic + "/GamesConfig";
    if (!reach.answers(folder))
        return;
    for (const std::string& file : files::listDirectory(folder)) {
        if (!files::endsWith(file, ".json"))
            continue;
        const std::optional<YAML::Node> config = loadYamlFile(folder + "/" + file);
        if (!config)
            continue;
        const std::string app = file.substr(0, file.size() - std::string_view(".json").size());
        const auto prefix = yamlString(*config, {app, "winePrefix"});
        const auto root = prefix ? files::absolutePath(*prefix, home) : std::nullopt;
        if (!root)
            continue;
        const bool proton = yamlString(*config, {app, "wineVersion", "type"}) == "proton";
        found.push_back({Manager::Heroic, files::baseName(*root), proton ? *root + "/pfx" : *root});
    }
}

} // namespace

void findHeroicPrefixes(const UserDirectories& user, Reachability& reach, Candidates& found) {
    findHeroicIn(user.configHome + "/heroic", user.home, reach, found);
    findHeroicIn(user.home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic", user.home,
                 reach, found);
}

} // namespace prefixes
