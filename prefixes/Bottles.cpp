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

void findBottlesIn(const std::string& bottles, Candidates& found) {
    for (const std::string& folder : files::listDirectory(bottles)) {
        const std::string root = bottles + "/" + folder;
        const std::optional<YAML::Node> bottle = loadYamlFile(root + "/bottle.yml");
        if (!bottle || !bottle->IsMap())
            continue; // not a bottle, or its settings are damaged
        const auto name = yamlString(*bottle, {"Name"});
        found.push_back({Manager::Bottles, name ? *name : folder, root});
    }
}

void findBottlesOf(const std::string& base, const std::string& home, Reachability& reach,
                   Candidates& found) {
    if (!reach.answers(base))
        return;
    findBottlesIn(base + "/bottles", found);
    if (const std::optional<YAML::Node> data = loadYamlFile(base + "/data.yml")) {
        const auto custom = yamlString(*data, {"custom_bottles_path"});
        const auto path = custom ? files::absolutePath(*custom, home) : std::nullopt;
        if (path && reach.answers(*path))
            findBottlesIn(*path, found);
    }
}

} // namespace

void findBottlesPrefixes(const UserDirectories& user, Reachability& reach, Candidates& found) {
    findBottlesOf(user.dataHome + "/bottles", user.home, reach, found);
    findBottlesOf(user.home + "/.var/app/com.usebottles.bottles/data/bottles", user.home, reach,
                  found);
}

} // namespace prefixes
