// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinePrefixes.h"

#include "Candidates.h"
#include "Files.h"
#include "MountProbes.h"
#include "Reachability.h"
#include "WindowsPath.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace prefixes {

namespace {

bool lessByNameNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) {
            auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            };
            return lower(x) < lower(y);
        });
}

// Whether `windows`, whose names are `entries`, holds the settings file, found the way the writer
// finds it: the name as typed, else the same name in another case ("QUORBEL.INI", as old
// installers write it).
bool holdsSettingsFile(const std::string& windows, const std::vector<std::string>& entries,
                       const std::string& settingsFileName) {
    if (settingsFileName.empty())
        return false;
    try {
        // A name alone, as the field holds it, is looked up in the one directory.
        if (settingsFileName.find_first_of("/\\") == std::string::npos) {
            const std::string entry = winpath::entryFor(entries, settingsFileName);
            return std::find(entries.begin(), entries.end(), entry) != entries.end() &&
                   files::isRegularFile(windows + "/" + entry);
        }
        return files::isRegularFile(winpath::toLocalPath(windows + "\\" + settingsFileName));
    } catch (const std::invalid_argument&) {
        return false; // a name the writer refuses is in no prefix
    }
}

} // namespace

std::vector<WinePrefix> findWinePrefixes(const UserDirectories& user,
                                         const std::string& settingsFileName) {
    Reachability reach(MountProbes::shared(), readMountTable());
    return findWinePrefixes(user, settingsFileName, reach);
}

std::vector<WinePrefix> findWinePrefixes(const UserDirectories& user,
                                         const std::string& settingsFileName, Reachability& reach) {
    if (user.home.empty() || !reach.answers(user.home))
        return {};
    // The game managers first: the same prefix reached through plain Wine as well (WINEPREFIX
    // set to a game's prefix) keeps its game's name.
    Candidates candidates;
    findSteamPrefixes(user, reach, candidates);
    findLutrisPrefixes(user, reach, candidates);
    findBottlesPrefixes(user, reach, candidates);
    findHeroicPrefixes(user, reach, candidates);
    findPlayOnLinuxPrefixes(user, reach, candidates);
    findPlainWinePrefixes(user, reach, candidates);

    std::vector<WinePrefix> found;
    std::set<std::pair<unsigned long long, unsigned long long>> seen;
    for (Candidate& candidate : candidates) {
        // A directory is a Wine prefix once Wine has made it: its drive C: with the Windows
        // directory, and its registry. The Windows directory's identity tells the same prefix
        // reached by two paths (a link, or two managers) from two prefixes.
        if (!reach.answers(candidate.root))
            continue;
        const std::string windows = candidate.root + "/drive_c/windows";
        const auto directory = files::readDirectory(windows);
        if (!directory || !files::isRegularFile(candidate.root + "/system.reg") ||
            !seen.insert(directory->identity).second)
            continue;
        const bool holds = holdsSettingsFile(windows, directory->names, settingsFileName);
        found.push_back({candidate.manager, std::move(candidate.name), windows, holds});
    }
    std::stable_sort(found.begin(), found.end(), [](const WinePrefix& a, const WinePrefix& b) {
        if (a.holdsSettingsFile != b.holdsSettingsFile)
            return a.holdsSettingsFile;
        if (a.manager != b.manager)
            return a.manager < b.manager;
        return lessByNameNoCase(a.name, b.name);
    });
    return found;
}

} // namespace prefixes
