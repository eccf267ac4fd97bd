// SPDX-License-Identifier: GPL-3.0-or-later
// Heroic's lists of games are JSON: {"games": [{"app_name": …, "title": …}, …]} (sideloaded apps,
// GOG's cache), {"library": […]} (Amazon's cache), or legendary's {"<app_name>": {"app_name": …,
// "title": …}, …}: each game an object with both. Epic's own store cache
// (store_cache/legendary_library.json) is left alone: it holds every game of the account, with
// megabytes of descriptions, and legendary's list of installed games has the titles of those that
// have a prefix.
#include "HeroicTitles.h"

#include "Json.h"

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

Titles parseTitles(const std::string& text) {
    Titles titles;
    const bool whole = visitJsonObjects(text, [&titles](const JsonStrings& members) {
        const std::string* app = jsonString(members, "app_name");
        const std::string* title = jsonString(members, "title");
        if (app != nullptr && title != nullptr && !app->empty() && !title->empty())
            titles.byApp.emplace(*app, *title);
    });
    if (!whole)
        return {}; // damaged or half-written: skipped
    return titles;
}

} // namespace

std::map<std::string, std::string> findHeroicTitles(const std::string& heroic,
                                                    const std::set<std::string>& wanted,
                                                    HeldFolders& folders) {
    std::map<std::string, std::string> found;
    for (const char* file :
         {"/sideload_apps/library.json", "/legendaryConfig/legendary/installed.json",
          "/store_cache/gog_library.json", "/store_cache/nile_library.json"}) {
        if (found.size() == wanted.size())
            break;
        const auto titles = folders.parsed<Titles>(heroic + file, parseTitles);
        if (!titles)
            continue;
        for (const std::string& app : wanted)
            if (const auto title = titles->byApp.find(app); title != titles->byApp.end())
                found.emplace(app, title->second);
    }
    return found;
}

} // namespace prefixes
