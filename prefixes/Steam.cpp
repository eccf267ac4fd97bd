// SPDX-License-Identifier: GPL-3.0-or-later
// Steam (Proton) gives each Windows game a prefix of its own:
// <library>/steamapps/compatdata/<appid>/pfx. The libraries are the Steam root itself and those
// its steamapps/libraryfolders.vdf lists, in either of its forms:
//   older: "LibraryFolders" { "1" "/path" … }
//   newer: "libraryfolders" { "0" { "path" "/path" "apps" {…} … } … }
// A game's name is in its library's appmanifest_<appid>.acf ("AppState" { "name" … }), which
// may be another library than the one holding its prefix.
#include "Candidates.h"
#include "Files.h"
#include "Vdf.h"

#include <map>
#include <set>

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

std::vector<std::string> listedLibraries(const std::string& root) {
    std::vector<std::string> libraries;
    const auto text = files::readSmallFile(root + "/steamapps/libraryfolders.vdf");
    const auto document = text ? parseVdf(*text) : std::nullopt;
    if (!document)
        return libraries;
    for (const auto& [key, entry] : document->node.children) {
        if (!allDigits(key))
            continue; // the older form's statistics keys
        if (!entry.isBlock)
            libraries.push_back(entry.value);
        else if (auto path = entry.text("path"))
            libraries.push_back(*path);
    }
    return libraries;
}

std::optional<std::string> gameName(const std::string& manifest) {
    const auto text = files::readSmallFile(manifest);
    const auto document = text ? parseVdf(*text) : std::nullopt;
    if (!document)
        return std::nullopt;
    auto name = document->node.text("name");
    if (name && name->empty())
        return std::nullopt;
    return name;
}

} // namespace

void findSteamPrefixes(const UserDirectories& user, Reachability& reach, Candidates& found) {
    // Each library once, however many roots and links lead to it.
    std::vector<std::string> libraries;
    std::set<std::pair<unsigned long long, unsigned long long>> seen;
    auto addLibrary = [&](const std::string& path) {
        const auto id = files::directoryIdentity(path + "/steamapps");
        if (id && seen.insert(*id).second)
            libraries.push_back(path);
    };
    for (const std::string& root : steamRoots(user)) {
        if (!reach.answers(root))
            continue;
        addLibrary(root);
        for (const std::string& library : listedLibraries(root))
            if (library.starts_with('/') && reach.answers(library))
                addLibrary(library);
    }

    std::map<std::string, std::string> manifests;              // app id -> its appmanifest file
    std::vector<std::pair<std::string, std::string>> prefixes; // app id -> prefix root
    for (const std::string& library : libraries) {
        const std::string steamapps = library + "/steamapps";
        for (const std::string& file : files::listDirectory(steamapps)) {
            constexpr std::string_view head = "appmanifest_", tail = ".acf";
            if (file.size() > head.size() + tail.size() && file.starts_with(head) &&
                files::endsWith(file, tail)) {
                const std::string app =
                    file.substr(head.size(), file.size() - head.size() - tail.size());
                if (allDigits(app))
                    manifests.emplace(app, steamapps + "/" + file);
            }
        }
        const std::string compatdata = steamapps + "/compatdata";
        for (const std::string& app : files::listDirectory(compatdata))
            if (allDigits(app))
                prefixes.emplace_back(app, compatdata + "/" + app + "/pfx");
    }

    for (const auto& [app, root] : prefixes) {
        std::optional<std::string> name;
        if (const auto manifest = manifests.find(app); manifest != manifests.end())
            name = gameName(manifest->second);
        found.push_back({Manager::Steam, name ? *name : app, root});
    }
}

} // namespace prefixes
