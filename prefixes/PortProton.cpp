// SPDX-License-Identifier: GPL-3.0-or-later
// PortProton keeps its prefixes in data/prefixes/<name> of its own folder (DEFAULT, and those the
// user named). That folder is the first line of ~/.config/PortProton.conf, which its installer
// writes, else ~/PortProton; the Flatpak's is ~/.var/app/ru.linux_gaming.PortProton.
#include "Candidates.h"
#include "Files.h"

namespace prefixes {

namespace {

// What the search takes from PortProton.conf: its first line.
struct PortProtonSettings {
    std::string folder;
    std::size_t bytes() const { return sizeof *this + folder.capacity(); }
};

PortProtonSettings parseSettings(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return {line};
}

void findPortProtonIn(const std::string& folder, HeldFolders& folders, Candidates& found) {
    addEachFolderOf(folder + "/data/prefixes", Manager::PortProton, folders, found);
}

} // namespace

void findPortProtonPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    std::string folder = user.home + "/PortProton";
    if (const auto settings = folders.parsed<PortProtonSettings>(
            user.home + "/.config/PortProton.conf", parseSettings)) {
        if (const auto named = files::absolutePath(settings->folder, user.home))
            folder = *named;
    }
    findPortProtonIn(folder, folders, found);
    findPortProtonIn(user.home + "/.var/app/ru.linux_gaming.PortProton", folders, found);
}

} // namespace prefixes
