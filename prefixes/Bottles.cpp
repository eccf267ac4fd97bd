// SPDX-License-Identifier: GPL-3.0-or-later
// Bottles keeps each bottle in a folder of its bottles directory with its settings in
// bottle.yml (the bottle's name is `Name`). The directory is $XDG_DATA_HOME/bottles/bottles, or
// the one `custom_bottles_path` of $XDG_DATA_HOME/bottles/data.yml names; the Flatpak build has
// its own data directory under ~/.var/app.
#include "Candidates.h"
#include "Files.h"
#include "YamlFile.h"

#include <yaml-cpp/yaml.h>

namespace prefixes {

namespace {

// What the search takes from a bottle.yml: whether it holds a bottle's settings, and its name.
struct BottleSettings {
    bool isBottle = false; // a well-formed mapping
    std::optional<std::string> name;
    std::size_t bytes() const { return sizeof *this + (name ? name->capacity() : 0); }
};

BottleSettings parseBottle(const std::string& text) {
    const std::optional<YAML::Node> bottle = parseYaml(text);
    if (!bottle || !bottle->IsMap())
        return {};
    return {true, yamlString(*bottle, {"Name"})};
}

// What the search takes from data.yml: the custom bottles path, as written.
struct BottlesData {
    std::optional<std::string> customPath;
    std::size_t bytes() const { return sizeof *this + (customPath ? customPath->capacity() : 0); }
};

BottlesData parseData(const std::string& text) {
    const std::optional<YAML::Node> data = parseYaml(text);
    if (!data)
        return {};
    return {yamlString(*data, {"custom_bottles_path"})};
}

void findBottlesIn(const std::string& bottles, HeldFolders& folders, Candidates& found) {
    for (const files::Entry& folder : folders.list(bottles).value_or(files::Entries())) {
        const std::string root = bottles + "/" + folder.name;
        const auto bottle = folders.parsed<BottleSettings>(root + "/bottle.yml", parseBottle);
        if (!bottle || !bottle->isBottle)
            continue; // not a bottle, or its settings are damaged
        found.push_back({Manager::Bottles, bottle->name ? *bottle->name : folder.name, root});
    }
}

void findBottlesOf(const std::string& base, const std::string& home, HeldFolders& folders,
                   Candidates& found) {
    if (folders.hold(base) < 0)
        return;
    findBottlesIn(base + "/bottles", folders, found);
    if (const auto data = folders.parsed<BottlesData>(base + "/data.yml", parseData)) {
        const auto path =
            data->customPath ? files::absolutePath(*data->customPath, home) : std::nullopt;
        if (path)
            findBottlesIn(*path, folders, found);
    }
}

} // namespace

void findBottlesPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    findBottlesOf(user.dataHome + "/bottles", user.home, folders, found);
    findBottlesOf(user.home + "/.var/app/com.usebottles.bottles/data/bottles", user.home, folders,
                  found);
}

} // namespace prefixes
