// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsPath.h"

#include "PathNames.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace winpath {
namespace {

using pathnames::isSeparator;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool startsWithDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string winePrefix() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
        return prefix;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : "";
    }
    return std::string(home) + "/.wine";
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
        if (sameIgnoringCase(name, device))
            return true;
    return name.size() == 4 &&
           (sameIgnoringCase(name.substr(0, 3), "com") ||
            sameIgnoringCase(name.substr(0, 3), "lpt")) &&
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
            if (sameIgnoringCase(candidate, name) && (found.empty() || candidate < found))
                found = candidate;
        }
        closedir(dir);
    }
    return found;
}

// Windows' name rules apply to what the game sees: every name of a Windows path, and the file's
// own name. A folder of a path on this machine that already exists as typed is taken as it is,
// whatever Windows would make of its name ("F.E.A.R.", "Jeu "): the game inside never sees it.
void applyNameRules(const std::string& root, std::vector<Name>& names, bool windowsPath) {
    if (names.empty())
        return;
    const std::size_t file = names.size() - 1;
    std::string folders = root;
    for (std::size_t i = 0; i < file; ++i)
        folders = joined(folders, names[i].text);
    struct stat info {};
    // Most often every folder exists as typed: one look settles them all.
    const bool foldersExist = !windowsPath && lstat(folders.c_str(), &info) == 0;
    std::string path = root;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Name& name = names[i];
        const bool takenAsItIs =
            !name.typed || (!windowsPath && i != file &&
                            (foldersExist || lstat(joined(path, name.text).c_str(), &info) == 0));
        if (!takenAsItIs)
            name.text = windowsName(name.text);
        path = joined(path, name.text);
    }
}

} // namespace

std::string toLocalPath(std::string_view typed) {
    if (isNetworkOrDevicePath(typed))
        throw std::invalid_argument("network or device path");
    std::string root = "/";
    std::vector<Name> names;
    const bool windowsPath = startsWithDrive(typed);
    if (windowsPath) {
        root = winePrefix() + "/dosdevices/" + lowerAscii(typed[0]) + ":";
        typed.remove_prefix(2);
    } else if (typed.empty() || !isSeparator(typed.front())) {
        appendNames(currentDirectory(), names, false);
    }
    appendNames(typed, names, true);
    applyNameRules(root, names, windowsPath);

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
        const std::string exact = joined(path, name.text);
        struct stat info {};
        if (!exists || lstat(exact.c_str(), &info) == 0) {
            path = exact;
            continue;
        }
        const std::string other = entryIgnoringCase(path, name.text);
        exists = !other.empty();
        path = exists ? joined(path, other) : exact;
    }
    return path;
}

std::string fileIn(const std::string& directory, std::string_view name) {
    const std::string windows = windowsName(name);
    std::string exact = joined(directory, windows);
    struct stat info {};
    if (lstat(exact.c_str(), &info) == 0)
        return exact;
    const std::string other = entryIgnoringCase(directory, windows);
    return other.empty() ? exact : joined(directory, other);
}

} // namespace winpath
