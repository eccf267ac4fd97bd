// SPDX-License-Identifier: GPL-3.0-or-later
// Heroic writes each game's settings to GamesConfig/<app>.json in its configuration directory
// ($XDG_CONFIG_HOME/heroic, or the Flatpak's under ~/.var/app): {"<app>": {"winePrefix": …,
// "wineVersion": {"type": "wine" | "proton", …}}}. A Proton prefix is the "pfx" folder inside
// winePrefix. The file holds no title: the game's title is in Heroic's lists of games, and where
// none gives one, the prefix's folder is the name shown (Heroic names a new prefix after the game's
// title). One prefix may serve several games ("default", "shared", Wine's own ~/.wine): its row
// names each of them.
#include "AsciiCase.h"
#include "Candidates.h"
#include "Files.h"
#include "HeroicTitles.h"
#include "YamlFile.h"

#include <algorithm>
#include <set>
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

void findHeroicIn(const std::string& heroic, const std::string& home, HeldFolders& folders,
                  Candidates& found) {
    // Each prefix, in the order first met, with the app names of the games it serves.
    struct Prefix {
        std::string root;
        std::string folderName; // winePrefix's own: the name where no title is found
        std::vector<std::string> apps;
    };
    std::vector<Prefix> prefixes;
    std::set<std::string> apps;
    const std::string folder = heroic + "/GamesConfig";
    for (const files::Entry& file : folders.list(folder).value_or(files::Entries())) {
        if (!files::endsWith(file.name, ".json"))
            continue;
        // The file's settings are under its own app name.
        const std::string app =
            file.name.substr(0, file.name.size() - std::string_view(".json").size());
        const auto game = folders.parsed<HeroicGame>(
            folder + "/" + file.name, [&app](const std::string& text) -> HeroicGame {
                const std::optional<YAML::Node> config = parseYaml(text);
                if (!config)
                    return {};
                return {true, yamlString(*config, {app, "winePrefix"}),
                        yamlString(*config, {app, "wineVersion", "type"}) == "proton"};
            });
        if (!game || !game->wellFormed)
            continue;
        auto root = game->prefix ? files::absolutePath(*game->prefix, home) : std::nullopt;
        if (!root)
            continue;
        while (root->size() > 1 && root->back() == '/')
            root->pop_back();
        const std::string prefix = game->proton ? *root + "/pfx" : *root;
        auto known = std::find_if(prefixes.begin(), prefixes.end(),
                                  [&](const Prefix& each) { return each.root == prefix; });
        if (known == prefixes.end())
            known = prefixes.insert(prefixes.end(), {prefix, files::baseName(*root), {}});
        known->apps.push_back(app);
        apps.insert(app);
    }
    if (prefixes.empty())
        return;

    const std::map<std::string, std::string> titles = findHeroicTitles(heroic, apps, folders);
    for (const Prefix& prefix : prefixes) {
        // Games without a title are named by the prefix's folder, once.
        std::vector<std::string> names;
        for (const std::string& app : prefix.apps) {
            const auto title = titles.find(app);
            const std::string& name = title != titles.end() ? title->second : prefix.folderName;
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        std::sort(names.begin(), names.end(), ascii::lessNoCase);
        std::string name;
        for (const std::string& each : names)
            name += name.empty() ? each : ", " + each;
        found.push_back({Manager::Heroic, std::move(name), prefix.root});
    }
}

} // namespace

void findHeroicPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    findHeroicIn(user.configHome + "/heroic", user.home, folders, found);
    findHeroicIn(user.home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic", user.home,
                 folders, found);
}

} // namespace prefixes
