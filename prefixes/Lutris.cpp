// SPDX-License-Identifier: GPL-3.0-or-later
// Lutris writes one YAML file per installed game, <slug>-<time>.yml, in its games folder; a Wine
// game's prefix is `game: prefix:` (Lutris updates it there when the user moves the prefix). The
// name Lutris shows is in its database, pga.db: the row of table `games` whose `configpath` is the
// file's name without ".yml".
//
// Where the files are, as Lutris decides it: its configuration folder is
// $XDG_CONFIG_HOME/lutris where that folder exists, else $XDG_DATA_HOME/lutris (newer releases);
// the games are in its "games" folder, the settings in its lutris.conf, whose `pga_path` (section
// [lutris]) may name the database; else the database is $XDG_DATA_HOME/lutris/pga.db. The Flatpak
// sees ~/.var/app/net.lutris.Lutris/config and data as its XDG folders.
#include "AsciiCase.h"
#include "Candidates.h"
#include "Files.h"
#include "GameNames.h"
#include "LutrisDatabase.h"
#include "YamlFile.h"

#include <algorithm>
#include <map>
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

// What the search takes from lutris.conf: the database it names, as written.
struct LutrisSettings {
    std::optional<std::string> databasePath;
    std::size_t bytes() const {
        return sizeof *this + (databasePath ? databasePath->capacity() : 0);
    }
};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// lutris.conf is read by Python's configparser: "[section]" lines, then "key = value" or
// "key: value" lines, keys without regard to case, "#" and ";" starting comments.
LutrisSettings parseSettings(const std::string& text) {
    std::string_view rest = text;
    bool inLutris = false;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view raw = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            inLutris = line == "[lutris]";
            continue;
        }
        const std::size_t separator = line.find_first_of("=:");
        if (!inLutris || separator == std::string_view::npos || raw.front() == ' ' ||
            raw.front() == '\t')
            continue; // another section's, or a value's continuation line
        if (ascii::equalNoCase(trimmed(line.substr(0, separator)), "pga_path")) {
            const std::string_view value = trimmed(line.substr(separator + 1));
            return {value.empty() ? std::nullopt : std::optional<std::string>(value)};
        }
    }
    return {};
}

// One Lutris: where its games' files are, and the database that names them.
struct LutrisPlaces {
    std::vector<std::string> gameFolders;
    std::string database;
};

LutrisPlaces placesOf(const std::string& configHome, const std::string& dataHome,
                      const std::string& home, HeldFolders& folders) {
    const std::string data = dataHome + "/lutris";
    std::string config = configHome + "/lutris";
    if (folders.hold(config) < 0)
        config = data;
    LutrisPlaces lutris{{config + "/games"}, data + "/pga.db"};
    const auto settings = folders.parsed<LutrisSettings>(config + "/lutris.conf", parseSettings);
    if (settings && settings->databasePath) {
        if (auto path = files::absolutePath(*settings->databasePath, home))
            lutris.database = std::move(*path);
    }
    return lutris;
}

// The prefixes the games of one Lutris name. A prefix shared by several games (a launcher's and
// the games installed through it) is named after every game the database names, in its order.
void findLutrisIn(const LutrisPlaces& lutris, const std::string& home, HeldFolders& folders,
                  Candidates& found) {
    const LutrisNames names = lutrisNamesIn(folders, lutris.database);
    struct Prefix {
        std::string fallbackName; // the first game's name where the database names none
        std::vector<const LutrisNames::Game*> games;
    };
    std::vector<std::string> roots; // in the order found
    std::map<std::string, Prefix> prefixes;
    for (const std::string& folder : lutris.gameFolders) {
        for (const files::Entry& file : folders.list(folder).value_or(files::Entries())) {
            if (!files::endsWith(file.name, ".yml"))
                continue;
            const auto game = folders.parsed<LutrisGame>(folder + "/" + file.name, parseGame);
            if (!game || !game->wellFormed)
                continue;
            const auto root =
                game->prefix ? files::absolutePath(*game->prefix, home) : std::nullopt;
            if (!root)
                continue;
            const std::string key(files::withoutTrailingSlashes(*root));
            auto [prefix, isNew] = prefixes.try_emplace(key);
            if (isNew) {
                roots.push_back(key);
                prefix->second.fallbackName = game->name ? *game->name : files::baseName(key);
            }
            const std::string_view configPath =
                std::string_view(file.name).substr(0, file.name.size() - 4);
            if (const LutrisNames::Game* named = names.find(configPath))
                prefix->second.games.push_back(named);
        }
    }
    for (const std::string& root : roots) {
        Prefix& prefix = prefixes[root];
        std::sort(prefix.games.begin(), prefix.games.end(),
                  [](const auto* a, const auto* b) { return a->order < b->order; });
        std::vector<std::string> gameNames;
        for (const LutrisNames::Game* game : prefix.games)
            gameNames.push_back(game->name);
        found.push_back({Manager::Lutris,
                         gameNames.empty() ? prefix.fallbackName : sharedName(gameNames), root});
    }
}

} // namespace

void findLutrisPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    // The native Lutris: both games folders, since releases before and after the move from the
    // configuration folder to the data folder have written there.
    LutrisPlaces native = placesOf(user.configHome, user.dataHome, user.home, folders);
    native.gameFolders = {user.configHome + "/lutris/games", user.dataHome + "/lutris/games"};
    findLutrisIn(native, user.home, folders, found);

    const std::string flatpak = user.home + "/.var/app/net.lutris.Lutris";
    if (folders.hold(flatpak) >= 0)
        findLutrisIn(placesOf(flatpak + "/config", flatpak + "/data", user.home, folders),
                     user.home, folders, found);
}

} // namespace prefixes
