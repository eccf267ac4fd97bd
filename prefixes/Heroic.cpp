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

// What the search takes from a game's file: its prefix as written, and whether Proton runs it.
struct HeroicGame {
    bool wellFormed = false;
    std::optional<std::string> prefix;
    bool proton = false;
    std::size_t bytes() const { return sizeof *this + (prefix ? prefix->capacity() : 0); }
};

void findHeroicIn(const std::string& heroic, const std::string& home, Places& places,
                  Candidates& found) {
    const std::string folder = heroic + "/GamesConfig";
    for (const files::Entry& file : places.list(folder).value_or(files::Entries())) {
        if (!files::endsWith(file.name, ".json"))
            continue;
        // The file's settings are under its own app name.
        const std::string app =
            file.name.substr(0, file.name.size() - std::string_view(".json").size());
        const auto game = places.parsed<HeroicGame>(
            folder + "/" + file.name, [&app](const std::string& text) -> HeroicGame {
                const std::optional<YAML::Node> config = parseYaml(text);
                if (!config)
                    return {};
                return {true, yamlString(*config, {app, "winePrefix"}),
                        yamlString(*config, {app, "wineVersion", "type"}) == "proton"};
            });
        if (!game || !game->wellFormed)
            continue;
        const auto root = game->prefix ? files::absolutePath(*game->prefix, home) : std::nullopt;
        if (!root)
            continue;
        found.push_back(
            {Manager::Heroic, files::baseName(*root), game->proton ? *root + "/pfx" : *root});
    }
}

} // namespace

void findHeroicPrefixes(const UserDirectories& user, Places& places, Candidates& found) {
    findHeroicIn(user.configHome + "/heroic", user.home, places, found);
    findHeroicIn(user.home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic", user.home,
                 places, found);
}

} // namespace prefixes
