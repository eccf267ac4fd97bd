// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrefixCheck.h"

#include "FileDescriptor.h"
#include "Files.h"
#include "Places.h"
#include "Reachability.h"
#include "WindowsPath.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace prefixes {

namespace {

// What a look from a folder held tells: a prefix, none, or nothing yet, for the walk to decide:
// where the way to the prefix enters another mount, or for any other reason (no openat2).
enum class Verdict { Prefix, None, LeavesMount, Undecided };

Verdict noneOrUndecided(int error) {
    if (files::walkMeetsItToo(error))
        return Verdict::None;
    return error == EXDEV ? Verdict::LeavesMount : Verdict::Undecided;
}

using IsRegular = std::function<bool(const files::Entry&)>;

// Whether the Windows directory `windows`, whose entries are `entries`, holds the settings file,
// found the way the writer finds it: the name as typed, else the same name in another case
// ("QUORBEL.INI", as old installers write it).
bool holdsSettingsFile(const std::string& windows, const std::vector<files::Entry>& entries,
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
        return files::isRegularFile(winpath::toLocalPath(windows + "\\" + settingsFileName));
    } catch (const std::invalid_argument&) {
        return false; // a name the writer refuses is in no prefix
    }
}

// The walk's own look at a file of the Windows directory.
bool isRegularByWalk(Reachability& reach, const std::string& windows, const files::Entry& entry) {
    const std::string path = windows + "/" + entry.name;
    return reach.answers(path) && files::isRegularFile(path);
}

// The prefix at `relative` under the folder held `base`, looked at without leaving its mount.
Verdict checkFrom(Reachability& reach, int base, const std::string& relative,
                  const std::string& windowsPath, const std::string& settingsFileName,
                  CheckedPrefix& checked) {
    const std::string root = relative == "." ? std::string() : relative + "/";
    const FileDescriptor windows(
        files::openOnSameMount(base, root + "drive_c/windows", O_RDONLY | O_DIRECTORY | O_NOCTTY));
    if (windows.get() < 0)
        return noneOrUndecided(errno);
    const auto entries = files::readEntries(windows.get());
    if (!entries)
        return Verdict::None;
    // The way to the root is the one the open just took, on this mount; the registry itself, not
    // followed, is on it too unless something is mounted there.
    if (reach.mayBeMountPoint("system.reg"))
        return Verdict::Undecided;
    struct stat registry {};
    if (fstatat(base, (root + "system.reg").c_str(), &registry, AT_SYMLINK_NOFOLLOW) != 0)
        return files::walkMeetsItToo(errno) ? Verdict::None : Verdict::Undecided;
    if (S_ISLNK(registry.st_mode))
        return Verdict::Undecided; // the walk follows it
    if (!S_ISREG(registry.st_mode))
        return Verdict::None;

    checked.identity = {static_cast<unsigned long long>(registry.st_dev),
                        static_cast<unsigned long long>(registry.st_ino)};
    checked.holdsSettingsFile =
        holdsSettingsFile(windowsPath, *entries, settingsFileName, [&](const files::Entry& entry) {
            if (reach.mayBeMountPoint(entry.name))
                return isRegularByWalk(reach, windowsPath, entry);
            if (entry.type == DT_REG)
                return true;
            if (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
                return false;
            const FileDescriptor file(files::openOnSameMount(windows.get(), entry.name, O_PATH));
            struct stat info {};
            if (file.get() >= 0)
                return fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode);
            return !files::walkMeetsItToo(errno) && isRegularByWalk(reach, windowsPath, entry);
        });
    return Verdict::Prefix;
}

// The prefix at `root`, each of its places walked to name by name.
std::optional<CheckedPrefix> checkByWalk(Reachability& reach, const std::string& root,
                                         const std::string& windowsPath,
                                         const std::string& settingsFileName) {
    const std::string registryPath = root + "/system.reg";
    if (!reach.answers(windowsPath) || !reach.answers(registryPath))
        return std::nullopt;
    const FileDescriptor windows(
        ::open(windowsPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
    struct stat registry {};
    if (windows.get() < 0 || stat(registryPath.c_str(), &registry) != 0 ||
        !S_ISREG(registry.st_mode))
        return std::nullopt;
    const auto entries = files::readEntries(windows.get());
    if (!entries)
        return std::nullopt;
    CheckedPrefix checked;
    checked.identity = {static_cast<unsigned long long>(registry.st_dev),
                        static_cast<unsigned long long>(registry.st_ino)};
    checked.holdsSettingsFile =
        holdsSettingsFile(windowsPath, *entries, settingsFileName, [&](const files::Entry& entry) {
            return isRegularByWalk(reach, windowsPath, entry);
        });
    return checked;
}

} // namespace

std::optional<CheckedPrefix> checkPrefix(Places& places, const std::string& root,
                                         const std::string& settingsFileName) {
    Reachability& reach = places.reach();
    const std::string windowsPath = root + "/drive_c/windows";
    CheckedPrefix checked;
    auto decided = [&](Verdict verdict) {
        return verdict == Verdict::Prefix || verdict == Verdict::None;
    };
    auto result = [&](Verdict verdict) {
        return verdict == Verdict::Prefix ? std::optional(checked) : std::nullopt;
    };
    const auto held = places.nearestHeld(root);
    Verdict verdict = Verdict::LeavesMount;
    if (held) {
        verdict =
            checkFrom(reach, held->fd, held->relative, windowsPath, settingsFileName, checked);
        if (decided(verdict))
            return result(verdict);
    }
    // Where the way leaves the folder's mount (or there is no folder held above), from the folder
    // that holds the prefix, held for its siblings as well: a games folder that is a link to
    // another disk costs one walk, not one for each game.
    std::string_view trimmed = root;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.remove_suffix(1);
    const std::size_t slash = trimmed.rfind('/');
    if (verdict == Verdict::LeavesMount && slash != std::string_view::npos &&
        slash > (held ? held->from.size() : 0)) {
        const std::string parent(trimmed.substr(0, slash));
        if (const int fd = places.folder(parent); fd >= 0) {
            verdict = checkFrom(reach, fd, std::string(trimmed.substr(slash + 1)), windowsPath,
                                settingsFileName, checked);
            if (decided(verdict))
                return result(verdict);
        }
    }
    return checkByWalk(reach, root, windowsPath, settingsFileName);
}

} // namespace prefixes
