// SPDX-License-Identifier: GPL-3.0-or-later
// Steam (Proton) gives each Windows game a prefix of its own:
// <library>/steamapps/compatdata/<appid>/pfx. The libraries are the Steam root itself and those
// its steamapps/libraryfolders.vdf lists, in either of its forms:
//   older: "LibraryFolders" { "1" "/path" … }
//   newer: "libraryfolders" { "0" { "path" "/path" "apps" {…} … } … }
// A game's name is in its library's appmanifest_<appid>.acf ("AppState" { "name" … }), which
// may be another library than the one holding its prefix. A game the player added by hand has
// its prefix there too, under its shortcut's id, and its name in the account's shortcuts.
#include "Candidates.h"
#include "Files.h"
#include "SteamShortcuts.h"
#include "Vdf.h"

#include <map>
#include <set>
#include <sys/stat.h>

namespace prefixes {

namespace {

bool allDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The Steam roots a user may have: the native one (also reached through ~/.steam's links), the
// Flatpak's and the Snap's.
std::vector<std::string> steamRoots(const UserDirectories& user) {
    return {
        user.dataHome + "/Steam",
        user.home + "/.local/share/Steam",
        user.home + "/.steam/steam",
        user.home + "/.steam/root",
        user.home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
        user.home + "/.var/app/com.valvesoftware.Steam/data/Steam",
        user.home + "/snap/steam/common/.local/share/Steam",
    };
}

// What the search takes from libraryfolders.vdf: the libraries it lists, as written.
struct LibraryList {
    std::vector<std::string> paths;
    std::size_t bytes() const {
        std::size_t total = sizeof *this;
        for (const std::string& path : paths)
            total += sizeof path + path.capacity();
        return total;
    }
};

LibraryList parseLibraryList(const std::string& text) {
    LibraryList libraries;
    const auto document = parseVdf(text);
    if (!document)
        return libraries;
    for (const auto& [key, entry] : document->node.children) {
        if (!allDigits(key))
            continue; // the older form's statistics keys
        if (!entry.isBlock)
            libraries.paths.push_back(entry.value);
        else if (auto path = entry.text("path"))
            libraries.paths.push_back(*path);
    }
    return libraries;
}

// What the search takes from an app manifest: the game's name, where it has one.
struct GameName {
    std::optional<std::string> name;
    std::size_t bytes() const { return sizeof *this + (name ? name->capacity() : 0); }
};

GameName parseGameName(const std::string& text) {
    const auto document = parseVdf(text);
    if (!document)
        return {};
    auto name = document->node.text("name");
    if (name && name->empty())
        return {};
    return {std::move(name)};
}

// The Steam roots that exist, and every library they list, each once however many roots and
// links lead to it.
struct SteamLibraries {
    std::vector<std::string> roots;
    std::vector<std::string> libraries;
};

SteamLibraries steamLibraries(const UserDirectories& user, HeldFolders& folders) {
    SteamLibraries found;
    std::set<std::pair<unsigned long long, unsigned long long>> seen;
    auto addLibrary = [&](const std::string& path) {
        const int steamapps = folders.hold(path + "/steamapps");
        struct stat info {};
        if (steamapps >= 0 && fstat(steamapps, &info) == 0 &&
            seen.insert({info.st_dev, info.st_ino}).second)
            found.libraries.push_back(path);
    };
    for (const std::string& root : steamRoots(user)) {
        if (folders.hold(root) < 0)
            continue;
        found.roots.push_back(root);
        addLibrary(root);
        const auto listed =
            folders.parsed<LibraryList>(root + "/steamapps/libraryfolders.vdf", parseLibraryList);
        if (!listed)
            continue;
        for (const std::string& library : listed->paths)
            if (library.starts_with('/') && folders.hold(library) >= 0)
                addLibrary(library);
    }
    return found;
}

// What the libraries hold: each game's manifest (a game's prefix may be in another library than
// its manifest), and the prefixes, in the order found.
struct LibraryContents {
    std::map<std::string, std::string> manifests;              // app id -> its appmanifest file
    std::vector<std::pair<std::string, std::string>> prefixes; // app id -> prefix root
};

void readLibrary(HeldFolders& folders, const std::string& library, LibraryContents& contents) {
    const std::string steamapps = library + "/steamapps";
    for (const files::Entry& entry : folders.list(steamapps).value_or(files::Entries())) {
        const std::string& file = entry.name;
        constexpr std::string_view head = "appmanifest_", tail = ".acf";
        if (file.size() > head.size() + tail.size() && file.starts_with(head) &&
            files::endsWith(file, tail)) {
            const std::string app =
                file.substr(head.size(), file.size() - head.size() - tail.size());
            if (allDigits(app))
                contents.manifests.emplace(app, steamapps + "/" + file);
        }
    }
    const std::string compatdata = steamapps + "/compatdata";
    for (const files::Entry& entry : folders.list(compatdata).value_or(files::Entries()))
        if (allDigits(entry.name))
            contents.prefixes.emplace_back(entry.name, compatdata + "/" + entry.name + "/pfx");
}

} // namespace

void findSteamPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    const SteamLibraries steam = steamLibraries(user, folders);
    LibraryContents contents;
    for (const std::string& library : steam.libraries)
        readLibrary(folders, library, contents);

    // The player's own shortcuts come first among Steam's rows, then the store's games.
    const std::map<std::string, std::string> shortcuts =
        findSteamShortcutNames(steam.roots, folders);
    constexpr unsigned kShortcutGroup = 0, kStoreGroup = 1;
    for (const auto& [app, root] : contents.prefixes) {
        if (const auto shortcut = shortcuts.find(app); shortcut != shortcuts.end()) {
            found.push_back({Manager::Steam, shortcut->second, root, kShortcutGroup});
            continue;
        }
        std::optional<std::string> name;
        if (const auto manifest = contents.manifests.find(app);
            manifest != contents.manifests.end()) {
            if (auto game = folders.parsed<GameName>(manifest->second, parseGameName))
                name = std::move(game->name);
        }
        found.push_back({Manager::Steam, name ? *name : app, root, kStoreGroup});
    }
}

} // namespace prefixes
