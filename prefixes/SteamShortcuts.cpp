// SPDX-License-Identifier: GPL-3.0-or-later
// Steam keeps each account's own shortcuts in <root>/userdata/<account>/config/shortcuts.vdf; an
// account's folder is named after its number. Steam's own folders there (0, ac, anonymous) are no
// accounts.
#include "SteamShortcuts.h"

#include "ShortcutsVdf.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace prefixes {

namespace {

bool isAccount(std::string_view name) {
    return !name.empty() && name != "0" &&
           std::all_of(
               name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the search keeps of a shortcuts.vdf.
struct Shortcuts {
    std::vector<SteamShortcut> list;
    std::size_t bytes() const {
        std::size_t total = sizeof *this;
        for (const SteamShortcut& shortcut : list)
            total += sizeof shortcut + shortcut.name.capacity();
        return total;
    }
};

} // namespace

std::map<std::string, std::string>
findSteamShortcutNames(const std::vector<std::string>& steamRoots, HeldFolders& folders) {
    std::map<std::string, std::string> names;
    std::map<std::string, std::set<std::string>> seenNames; // by id
    // Each userdata folder once, however many roots and links lead to it.
    std::set<std::pair<unsigned long long, unsigned long long>> seenFolders;
    for (const std::string& root : steamRoots) {
        const std::string userdata = root + "/userdata";
        const int folder = folders.hold(userdata);
        struct stat info {};
        if (folder < 0 || fstat(folder, &info) != 0 ||
            !seenFolders.insert({info.st_dev, info.st_ino}).second)
            continue;
        std::vector<std::string> accounts;
        for (const files::Entry& entry : folders.list(userdata).value_or(files::Entries()))
            if (isAccount(entry.name))
                accounts.push_back(entry.name);
        std::sort(accounts.begin(), accounts.end());
        for (const std::string& account : accounts) {
            const auto shortcuts = folders.parsed<Shortcuts>(
                userdata + "/" + account + "/config/shortcuts.vdf",
                [](const std::string& bytes) { return Shortcuts{parseShortcutsVdf(bytes)}; });
            if (!shortcuts)
                continue;
            for (const SteamShortcut& shortcut : shortcuts->list) {
                const std::string id = std::to_string(shortcut.id);
                if (!seenNames[id].insert(shortcut.name).second)
                    continue;
                std::string& name = names[id];
                name += name.empty() ? shortcut.name : ", " + shortcut.name;
            }
        }
    }
    return names;
}

} // namespace prefixes
