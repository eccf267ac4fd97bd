// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prefixes::files {

namespace {

// The managers' files are a few kilobytes; Steam's library list with every app id stays far
// below the cap.
constexpr std::size_t kReadChunk = 4 * 1024;
constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

} // namespace

std::optional<std::string> readSmallFile(const std::string& path) {
    // Non-blocking, so that a FIFO planted in a file's place neither blocks the open nor the
    // reads. No fstat: the search reads hundreds of small files, and a read that comes back short
    // has reached the end of a regular file; anything else (a device, a FIFO) either ends the
    // same way or runs into the size cap, and the caller's parser refuses what it is not.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> content;
    std::string bytes(kReadChunk, '\0');
    std::size_t filled = 0;
    while (true) {
        const ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        filled += static_cast<std::size_t>(got);
        if (filled < bytes.size()) {
            bytes.resize(filled);
            content = std::move(bytes);
            break;
        }
        if (bytes.size() >= kMaxFileSize)
            break;
        bytes.resize(std::min(bytes.size() * 2, kMaxFileSize));
    }
    close(fd);
    return content;
}

std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<Directory> readDirectory(const std::string& path) {
    // One open, one fstat and the reads of the entries: the search does this for every prefix.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<Directory> directory;
    struct stat info {};
    if (fstat(fd, &info) == 0) {
        directory.emplace();
        directory->identity = {static_cast<unsigned long long>(info.st_dev),
                               static_cast<unsigned long long>(info.st_ino)};
        alignas(dirent64) char entries[32 * 1024];
        for (;;) {
            const ssize_t got = getdents64(fd, entries, sizeof entries);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got < 0)
                    directory.reset();
                break;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..")
                    directory->names.emplace_back(name);
                at += entry->d_reclen;
            }
        }
    }
    close(fd);
    return directory;
}

std::optional<std::pair<unsigned long long, unsigned long long>>
directoryIdentity(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return std::make_pair(static_cast<unsigned long long>(info.st_dev),
                          static_cast<unsigned long long>(info.st_ino));
}

std::string baseName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::optional<std::string> absolutePath(const std::string& path, const std::string& home) {
    if (path.starts_with('/'))
        return path;
    if (path == "~" || path.starts_with("~/"))
        return home + path.substr(1);
    return std::nullopt;
}

} // namespace prefixes::files
