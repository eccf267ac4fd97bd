// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinePrefixes.h"

#include "AsciiCase.h"
#include "Candidates.h"
#include "FileCache.h"
#include "MountProbes.h"
#include "PrefixCheck.h"
#include "Reachability.h"
#include "SearchWatch.h"

#include <algorithm>
#include <set>

namespace prefixes {

std::vector<WinePrefix> findWinePrefixes(const UserDirectories& user,
                                         const std::string& settingsFileName) {
    return findWinePrefixesWatched(user, settingsFileName, MountProbes::shared(), readMountTable(),
                                   FileCache::shared());
}

std::vector<WinePrefix> findWinePrefixes(const UserDirectories& user,
                                         const std::string& settingsFileName, Reachability& reach) {
    return findWinePrefixes(user, settingsFileName, reach, FileCache::shared());
}

std::vector<WinePrefix> findWinePrefixes(const UserDirectories& user,
                                         const std::string& settingsFileName, Reachability& reach,
                                         FileCache& cache) {
    HeldFolders folders(reach, cache);
    if (user.home.empty() || folders.hold(user.home) < 0)
        return {};
    // The game managers first: the same prefix reached through plain Wine as well (WINEPREFIX
    // set to a game's prefix) keeps its game's name.
    Candidates candidates;
    findSteamPrefixes(user, folders, candidates);
    findLutrisPrefixes(user, folders, candidates);
    findBottlesPrefixes(user, folders, candidates);
    findHeroicPrefixes(user, folders, candidates);
    findPlayOnLinuxPrefixes(user, folders, candidates);
    findFaugusPrefixes(user, folders, candidates);
    findUmuPrefixes(user, folders, candidates);
    findPortProtonPrefixes(user, folders, candidates);
    findCrossOverPrefixes(user, folders, candidates);
    findPlainWinePrefixes(user, folders, candidates);

    struct Found {
        WinePrefix prefix;
        unsigned group;
    };
    std::vector<Found> found;
    std::set<std::pair<unsigned long long, unsigned long long>> seen;
    for (Candidate& candidate : candidates) {
        // A directory is a Wine prefix once Wine has made it: its drive C: with the Windows
        // directory, and its registry. The registry's identity tells the same prefix reached by
        // two paths (a link, or two managers) from two prefixes.
        const auto prefix = checkPrefix(folders, candidate.root, settingsFileName);
        if (!prefix || !seen.insert(prefix->identity).second)
            continue;
        found.push_back({{candidate.manager, std::move(candidate.name),
                          candidate.root + "/drive_c/windows", prefix->holdsSettingsFile},
                         candidate.group});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        const WinePrefix& a = x.prefix;
        const WinePrefix& b = y.prefix;
        if (a.holdsSettingsFile != b.holdsSettingsFile)
            return a.holdsSettingsFile;
        if (a.manager != b.manager)
            return a.manager < b.manager;
        if (x.group != y.group)
            return x.group < y.group;
        return ascii::lessNoCase(a.name, b.name);
    });
    std::vector<WinePrefix> prefixes;
    prefixes.reserve(found.size());
    for (Found& each : found)
        prefixes.push_back(std::move(each.prefix));
    return prefixes;
}

} // namespace prefixes
