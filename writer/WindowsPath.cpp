// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsPath.h"

#include "AsciiCase.h"
#include "PathNames.h"
#include "WinePrefixVariable.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace winpath {
namespace {

using ascii::equalNoCase;
using pathnames::isSeparator;
using pathnames::startsWithDrive;

// The prefix Wine would run in; none where Wine would refuse WINEPREFIX.
std::string winePrefix() {
    if (auto prefix = currentWinePrefix())
        return std::move(*prefix);
    throw std::invalid_argument("WINEPREFIX is not an absolute path");
}

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            throw std::invalid_argument("no working directory");
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices in every directory on Windows, also with
// an extension ("nul.ini") or blanks before it: such a path never names a file there.
bool isDeviceName(std::string_view name) {
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    for (const std::string_view device : {"con", "prn", "aux", "nul"})
        if (equalNoCase(name, device))
            return true;
    return name.size() == 4 &&
           (equalNoCase(name.substr(0, 3), "com") || equalNoCase(name.substr(0, 3), "lpt")) &&
           name[3] >= '1' && name[3] <= '9';
}

void checkName(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view(R"(<>:"|?*)").find(c) != std::string_view::npos)
            throw std::invalid_argument("invalid name in path");
    if (isDeviceName(name))
        throw std::invalid_argument("device name in path");
}

// "\\server\share\..." and "\\.\COM1" name a network share or a device on Windows, which
// means nothing here. "//" alone stays a path on this machine, as it is on Linux.
bool isNetworkOrDevicePath(std::string_view path) {
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]) &&
           (path[0] == '\\' || path[1] == '\\');
}

// A name of the path being resolved; `typed` when it comes from the path given, not from the
// working directory that a relative path starts from.
struct Name {
    std::string text;
    bool typed;
};

// Appends the names of `path` to `names`, resolving "." and ".." on the names alone, as Windows
// does (".." never climbs above the root).
void appendNames(std::string_view path, std::vector<Name>& names, bool typed) {
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = pos;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const std::string_view name = path.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
            continue;
        }
        names.push_back({std::string(name), typed});
    }
}

// A name as Windows takes it: refused when Windows would refuse it, without the trailing dots
// and spaces Windows ignores.
std::string windowsName(std::string_view name) {
    checkName(name);
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.remove_suffix(1);
    if (name.empty())
        throw std::invalid_argument("name of dots and spaces in path");
    return std::string(name);
}

std::string joined(const std::string& directory, std::string_view name) {
    return directory + (directory.ends_with('/') ? "" : "/") + std::string(name);
}

// The entry of `directory` that is `name` without regard to ASCII case; the first in byte
// order when several are, so that the choice does not depend on the directory's order.
std::string entryIgnoringCase(const std::string& directory, std::string_view name) {
    std::string found;
    if (DIR* dir = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string_view candidate = entry->d_name;
            if (equalNoCase(candidate, name) && (found.empty() || candidate < found))
                found = candidate;
        }
        closedir(dir);
    }
    return found;
}

// Windows' name rules apply to every name of a Windows path, and to the file's own name.
void applyNameRules(std::vector<Name>& names) {
    for (Name& name : names)
        if (name.typed)
            name.text = windowsName(name.text);
}

// The path of `name` in `directory` as it exists on disk: exactly, else without regard to case;
// nothing when it is not there.
std::optional<std::string> existingEntry(const std::string& directory, std::string_view name) {
    std::string exact = joined(directory, name);
    struct stat info {};
    if (lstat(exact.c_str(), &info) == 0)
        return exact;
    const std::string other = entryIgnoringCase(directory, name);
    if (other.empty())
        return std::nullopt;
    return joined(directory, other);
}

// Each name as it exists on disk, exactly first, else without regard to case; from the first
// name that is not there on, the names as they are.
std::string matchedOnDisk(const std::string& root, const std::vector<Name>& names) {
    // Most often the path exists as typed: one look settles it.
    std::string path = root;
    for (const Name& name : names)
        path = joined(path, name.text);
    struct stat whole {};
    if (lstat(path.c_str(), &whole) == 0)
        return path;

    path = root;
    bool exists = true;
    for (const Name& name : names) {
        const auto found = exists ? existingEntry(path, name.text) : std::nullopt;
        exists = found.has_value();
        path = exists ? *found : joined(path, name.text);
    }
    return path;
}

// The folders of a path on this machine (only "/" separates them), each taken as it exists on
// disk: exactly first, else without regard to case, whatever Windows would make of its name
// ("F.E.A.R.", "Jeu "): the game inside never sees it. A folder not there as typed follows
// Windows' rules: a name Windows refuses is refused, and it is looked for under the name Windows
// gives it; not there either, it and the folders after it stay as typed. "." and ".." are left
// to the system, which follows links before it climbs.
struct FoldersOnDisk {
    std::string path;
    bool exist = true;
};

FoldersOnDisk foldersOnDisk(std::string_view folders) {
    FoldersOnDisk matched{"/"};
    std::size_t pos = 0;
    while (pos < folders.size()) {
        const std::size_t end = std::min(folders.find('/', pos), folders.size());
        const std::string_view name = folders.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty())
            continue;
        if (name == "." || name == "..") {
            matched.path = joined(matched.path, name);
            continue;
        }
        std::optional<std::string> found =
            matched.exist ? existingEntry(matched.path, name) : std::nullopt;
        if (!found && matched.exist)
            found = existingEntry(matched.path, windowsName(name));
        matched.exist = found.has_value();
        matched.path = matched.exist ? *found : joined(matched.path, name);
    }
    return matched;
}

// A path that starts with "/" is a path on this machine, where "\" is an ordinary character of a
// name ("AC\DC" is a folder a Wine prefix may live in): only "/" separates its folders (see
// foldersOnDisk). The file's name follows the last "/" or "\", so that a folder of this machine
// joined to a file name with "\" works as typed. Only a folder that is not there (see
// foldersOnDisk), and the file's own name, follow Windows' rules.
std::string pathOnThisMachine(std::string_view typed) {
    const std::size_t last = typed.find_last_of("/\\");
    const std::string_view file = typed.substr(last + 1);
    std::string_view folders = typed.substr(0, last);
    while (!folders.empty() && folders.back() == '\\')
        folders.remove_suffix(1); // "/jeux\\" + "\\" + file: the names between are empty

    // Most often the folders exist as typed: one look settles them.
    const std::string typedFolders = folders.empty() ? "/" : std::string(folders);
    struct stat info {};
    if (lstat(typedFolders.c_str(), &info) == 0)
        return fileIn(typedFolders, file);

    const FoldersOnDisk matched = foldersOnDisk(folders);
    return matched.exist ? fileIn(matched.path, file) : joined(matched.path, windowsName(file));
}

} // namespace

std::string toLocalPath(std::string_view typed) {
    if (isNetworkOrDevicePath(typed))
        throw std::invalid_argument("network or device path");
    if (!typed.empty() && typed.front() == '/')
        return pathOnThisMachine(typed);
    std::string root = "/";
    std::vector<Name> names;
    if (startsWithDrive(typed)) {
        root = winePrefix() + "/dosdevices/" + ascii::lower(typed[0]) + ":";
        typed.remove_prefix(2);
    } else if (typed.empty() || !isSeparator(typed.front())) {
        appendNames(currentDirectory(), names, false);
    }
    appendNames(typed, names, true);
    applyNameRules(names);
    return matchedOnDisk(root, names);
}

std::string entryFor(const std::vector<std::string>& entries, std::string_view name) {
    const std::string windows = windowsName(name);
    std::string found;
    for (const std::string& entry : entries) {
        if (entry == windows)
            return entry;
        if (equalNoCase(entry, windows) && (found.empty() || entry < found))
            found = entry;
    }
    return found.empty() ? windows : found;
}

std::string fileIn(const std::string& directory, std::string_view name) {
    const std::string windows = windowsName(name);
    return existingEntry(directory, windows).value_or(joined(directory, windows));
}

} // namespace winpath
