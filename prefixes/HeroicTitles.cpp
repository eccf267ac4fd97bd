// SPDX-License-Identifier: GPL-3.0-or-later
// Heroic's lists of games are JSON: {"games": [{"app_name": …, "title": …}, …]} (sideloaded apps,
// GOG's cache), {"library": […]} (Amazon's cache), or legendary's {"<app_name>": {"app_name": …,
// "title": …}, …}. Epic's own store cache (store_cache/legendary_library.json) is left alone: it
// holds every game of the account, megabytes of descriptions, and legendary's list of installed
// games has the titles of those that have a prefix.
#include "HeroicTitles.h"

#include "YamlFile.h"

#include <exception>
#include <yaml-cpp/yaml.h>

namespace prefixes {

namespace {

// What the search keeps of one of those files: every title it gives, by app name.
struct Titles {
    std::map<std::string, std::string> byApp;
    std::size_t bytes() const {
        std::size_t total = sizeof *this;
        for (const auto& [app, title] : byApp)
            total += 64 + app.capacity() + title.capacity();
        return total;
    }
};

void addTitle(const YAML::Node& game, Titles& titles) {
    const auto app = yamlString(game, {"app_name"});
    const auto title = yamlString(game, {"title"});
    if (app && title)
        titles.byApp.emplace(*app, *title);
}

Titles parseTitles(const std::string& text) {
    Titles titles;
    const std::optional<YAML::Node> document = parseYaml(text);
    if (!document || !document->IsMap())
        return titles;
    try {
        for (const auto& entry : *document) {
            const YAML::Node& value = entry.second;
            const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
            if ((key == "games" || key == "library") && value.IsSequence())
                for (const YAML::Node& game : value)
                    addTitle(game, titles);
            else if (value.IsMap())
                addTitle(value, titles); // legendary's installed games, by app name
        }
    } catch (const std::exception&) {
        // A node of another shape than Heroic writes: what was read stays.
    }
    return titles;
}

} // namespace

std::map<std::string, std::string>
findHeroicTitles(const std::string& heroic, const std::set<std::string>& wanted, Places& places) {
    std::map<std::string, std::string> found;
    for (const char* file :
         {"/sideload_apps/library.json", "/legendaryConfig/legendary/installed.json",
          "/store_cache/gog_library.json", "/store_cache/nile_library.json"}) {
        if (found.size() == wanted.size())
            break;
        const auto titles = places.parsed<Titles>(heroic + file, parseTitles);
        if (!titles)
            continue;
        for (const std::string& app : wanted)
            if (const auto title = titles->byApp.find(app); title != titles->byApp.end())
                found.emplace(app, title->second);
    }
    return found;
}

} // namespace prefixes
