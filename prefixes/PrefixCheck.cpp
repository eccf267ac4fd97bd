// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrefixCheck.h"

#include "FileDescriptor.h"
#include "Files.h"
#include "HeldFolders.h"
#include "Reachability.h"
#include "WindowsPath.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace prefixes {

namespace {

using IsRegular = std::function<bool(const files::Entry&)>;

// Whether the Windows directory `windows`, whose entries are `entries`, holds the settings file,
// found the way the writer finds it: the name as typed, else the same name in another case
// ("QUORBEL.INI", as old installers write it).
bool holdsSettingsFile(HeldFolders& folders, const std::string& windows,
                       const std::vector<files::Entry>& entries,
                       const std::string& settingsFileName, const IsRegular& isRegular) {
    if (settingsFileName.empty())
        return false;
    try {
        // A name alone, as the field holds it, is looked up in the one directory.
        if (settingsFileName.find_first_of("/\\") == std::string::npos) {
            std::vector<std::string> names;
            names.reserve(entries.size());
            for (const files::Entry& entry : entries)
                names.push_back(entry.name);
            const std::string name = winpath::entryFor(names, settingsFileName);
            const auto found = std::find_if(entries.begin(), entries.end(),
                                            [&](const files::Entry& e) { return e.name == name; });
            return found != entries.end() && isRegular(*found);
        }
        return isRegularFile(folders, winpath::toLocalPath(windows + "\\" + settingsFileName));
    } catch (const std::invalid_argument&) {
        return false; // a name the writer refuses is in no prefix
    }
}

} // namespace

bool isRegularFile(HeldFolders& folders, const std::string& path) {
    const FileDescriptor file(folders.open(path, O_PATH));
    struct stat info {};
    return file.get() >= 0 && fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<CheckedPrefix> checkPrefix(HeldFolders& folders, const std::string& root,
                                         const std::string& settingsFileName) {
    const std::string windowsPath = root + "/drive_c/windows";
    // Held for its siblings as well where the way to it enters another mount: a games folder
    // that is a link to another disk costs one walk, not one for each game.
    const FileDescriptor windows(
        folders.open(windowsPath, O_RDONLY | O_DIRECTORY | O_NOCTTY, files::parentOf(root)));
    if (windows.get() < 0)
        return std::nullopt;
    const auto entries = files::readEntries(windows.get());
    if (!entries)
        return std::nullopt;
    const FileDescriptor registryFile(folders.open(root + "/system.reg", O_PATH));
    struct stat registry {};
    if (registryFile.get() < 0 || fstat(registryFile.get(), &registry) != 0 ||
        !S_ISREG(registry.st_mode))
        return std::nullopt;

    CheckedPrefix checked;
    checked.identity = {static_cast<unsigned long long>(registry.st_dev),
                        static_cast<unsigned long long>(registry.st_ino)};
    const Reachability& reach = folders.reachability();
    checked.holdsSettingsFile = holdsSettingsFile(
        folders, windowsPath, *entries, settingsFileName, [&](const files::Entry& entry) {
            // The listing's type settles it, but for a link, a file system that does not tell,
            // and a name something may be mounted on.
            if (!reach.isMountPointName(entry.name)) {
                if (entry.type == DT_REG)
                    return true;
                if (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
                    return false;
            }
            return isRegularFile(folders, windowsPath + "/" + entry.name);
        });
    return checked;
}

} // namespace prefixes
