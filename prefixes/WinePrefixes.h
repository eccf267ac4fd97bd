// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace prefixes {

// The programs that make Wine prefixes, in the order the list shows them.
enum class Manager {
    Steam,
    Lutris,
    Bottles,
    Heroic,
    PlayOnLinux,
    Faugus,
    Umu,
    PortProton,
    CrossOver,
    Wine
};

// One Wine prefix of the user's, as a person picks it.
struct WinePrefix {
    Manager manager;
    // The game's name where the manager records one, else the prefix's folder name (for plain
    // Wine's own prefixes, the path, with ~ for the home directory).
    std::string name;
    // The Unix path of the prefix's Windows directory (its drive_c/windows).
    std::string windowsDirectory;
    // Whether that directory already holds the settings file looked for.
    bool holdsSettingsFile = false;

    bool operator==(const WinePrefix&) const = default;
};

// Where the user's files are: the home directory and the XDG base directories.
struct UserDirectories {
    std::string home;
    std::string configHome; // $XDG_CONFIG_HOME, else ~/.config
    std::string dataHome;   // $XDG_DATA_HOME, else ~/.local/share
    std::string winePrefix; // the prefix Wine runs in (winpath::currentWinePrefix), else empty

    // The current user's, from the environment.
    static UserDirectories current();
    // The layout of a plain home directory, without any variable set.
    static UserDirectories ofHome(const std::string& home);
};

class FileCache;
class Reachability;

// Every Wine prefix the game managers and Wine itself know of for that user, each once: first
// those whose Windows directory holds `settingsFileName` (matched as the settings-file writer
// matches names: without regard to case), then by manager and name (among Steam's, the games the
// player added by hand first, then the store's). Only reads: a damaged or unreadable file, a
// missing disk, a place that does not answer or a loop is skipped, never reported. Any name a
// folder has on disk is fine: the prefix is offered as it is. The mounts' answers are the
// program's own (MountProbes::shared()), so that a share gone away costs one wait, not one at
// every search; so are the managers' files parsed by earlier searches (FileCache::shared()).
// The search runs on threads of its own (findWinePrefixesWatched): one stuck on a share gone
// away since it answered is left behind, and the search goes on without that share.
std::vector<WinePrefix> findWinePrefixes(const UserDirectories& user,
                                         const std::string& settingsFileName);
// The same, on this thread, with every place looked at through `reach`.
std::vector<WinePrefix> findWinePrefixes(const UserDirectories& user,
                                         const std::string& settingsFileName, Reachability& reach);
// The same, with the managers' files that earlier searches parsed kept in `cache` instead of the
// program's own (FileCache::shared()).
std::vector<WinePrefix> findWinePrefixes(const UserDirectories& user,
                                         const std::string& settingsFileName, Reachability& reach,
                                         FileCache& cache);

} // namespace prefixes
