// SPDX-License-Identifier: GPL-3.0-or-later
// Faugus Launcher keeps its games in one games.json: an array of objects, each with the game's
// `title` and its `prefix` (a folder umu-launcher runs the game in, and the prefix itself). It is
// in $XDG_DATA_HOME/faugus-launcher since release 2, $XDG_CONFIG_HOME/faugus-launcher before, and
// the same under the Flatpak's ~/.var/app folder. The other fields change type from one release
// to the next (a flag is "", true or a command): only these two are read, and a game whose title
// is not text is named after its prefix's folder.
#include "Candidates.h"
#include "Files.h"
#include "GameNames.h"
#include "YamlFile.h"

#include <exception>
#include <map>
#include <yaml-cpp/yaml.h>

namespace prefixes {

namespace {

// What the search takes from games.json: each game's title and prefix as written, in its order.
struct FaugusGames {
    struct Game {
        std::optional<std::string> title;
        std::string prefix;
    };
    std::vector<Game> games;
    std::size_t bytes() const {
        std::size_t total = sizeof *this;
        for (const Game& game : games)
            total +=
                sizeof game + (game.title ? game.title->capacity() : 0) + game.prefix.capacity();
        return total;
    }
};

FaugusGames parseGames(const std::string& text) {
    FaugusGames list;
    const std::optional<YAML::Node> document = parseYaml(text);
    if (!document || !document->IsSequence())
        return list;
    try {
        for (const auto& entry : *document) {
            auto prefix = yamlString(entry, {"prefix"});
            if (prefix)
                list.games.push_back({yamlString(entry, {"title"}), std::move(*prefix)});
        }
    } catch (const std::exception&) {
        return {};
    }
    return list;
}

void findFaugusIn(const std::string& folder, const std::string& home, HeldFolders& folders,
                  Candidates& found) {
    const auto list = folders.parsed<FaugusGames>(folder + "/games.json", parseGames);
    if (!list)
        return;
    // Games that share a prefix give it one row, named after them all.
    std::vector<std::string> roots;
    std::map<std::string, std::vector<std::string>> titles;
    for (const FaugusGames::Game& game : list->games) {
        auto root = files::absolutePath(game.prefix, home);
        if (!root)
            continue;
        while (root->size() > 1 && root->back() == '/')
            root->pop_back();
        auto [named, isNew] = titles.try_emplace(*root);
        if (isNew)
            roots.push_back(*root);
        named->second.push_back(game.title ? *game.title : files::baseName(*root));
    }
    for (const std::string& root : roots)
        found.push_back({Manager::Faugus, sharedName(titles[root]), root});
}

} // namespace

void findFaugusPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    const std::string flatpak = user.home + "/.var/app/io.github.Faugus.faugus-launcher";
    for (const std::string& folder :
         {user.dataHome + "/faugus-launcher", user.configHome + "/faugus-launcher",
          flatpak + "/data/faugus-launcher", flatpak + "/config/faugus-launcher"})
        findFaugusIn(folder, user.home, folders, found);
}

} // namespace prefixes
