// SPDX-License-Identifier: GPL-3.0-or-later
#include "Places.h"

#include "Reachability.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace prefixes {

Places::Places(Reachability& reach) : reach_(reach) {}

Places::~Places() {
    for (const auto& [path, folder] : folders_)
        if (folder.fd >= 0)
            close(folder.fd);
}

std::optional<Places::Held> Places::nearestHeld(std::string_view path) const {
    // The path itself, then each leading part that ends before a '/', longest first.
    for (std::size_t end = path.size(); end != std::string_view::npos && end > 0;
         end = path.rfind('/', end - 1)) {
        const auto found = folders_.find(path.substr(0, end));
        if (found == folders_.end() || found->second.fd < 0)
            continue;
        std::string_view rest = path.substr(end);
        rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));
        return Held{found->second.fd, path.substr(0, end),
                    rest.empty() ? std::string(".") : std::string(rest)};
    }
    return std::nullopt;
}

int Places::folder(const std::string& path) {
    if (const auto known = folders_.find(path); known != folders_.end())
        return known->second.fd;
    // Listable where the user may read it; else held all the same to look up what lies under
    // it, as a folder one may pass through but not list.
    constexpr int kListable = O_RDONLY | O_DIRECTORY | O_NOCTTY;
    constexpr int kPassable = O_PATH | O_DIRECTORY;
    int fd = -1;
    int flags = kListable;
    bool decided = false;
    if (const auto held = nearestHeld(path)) {
        fd = files::openOnSameMount(held->fd, held->relative, flags);
        if (fd < 0 && errno == EACCES)
            fd = files::openOnSameMount(held->fd, held->relative, flags = kPassable);
        decided = fd >= 0 || files::walkMeetsItToo(errno);
    }
    if (!decided && reach_.answers(path)) {
        flags = kListable;
        fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(path.c_str(), (flags = kPassable) | O_CLOEXEC);
    }
    if (fd >= 0) {
        // A bound on descriptors, for the program's other threads: one libraryfolders.vdf may
        // list any number of folders.
        if (heldInOrder_.size() >= kMostHeld) {
            const auto first = folders_.find(heldInOrder_.front());
            close(first->second.fd);
            folders_.erase(first);
            heldInOrder_.pop_front();
        }
        heldInOrder_.push_back(path);
    }
    folders_.emplace(path, Folder{fd, fd >= 0 && flags == kListable, false});
    return fd;
}

std::optional<files::Entries> Places::list(const std::string& path) {
    if (folder(path) < 0)
        return std::nullopt;
    Folder& held = folders_.find(path)->second;
    if (!held.listable || (held.listed && lseek(held.fd, 0, SEEK_SET) != 0))
        return std::nullopt;
    held.listed = true;
    return files::readEntries(held.fd);
}

int Places::open(const std::string& path, int flags) {
    if (const auto held = nearestHeld(path)) {
        const int fd = files::openOnSameMount(held->fd, held->relative, flags);
        if (fd >= 0 || files::walkMeetsItToo(errno))
            return fd;
    }
    if (!reach_.answers(path)) {
        errno = ENOENT;
        return -1;
    }
    return ::open(path.c_str(), flags | O_CLOEXEC);
}

std::optional<std::string> Places::read(const std::string& path) {
    // Non-blocking, so that a FIFO planted in a file's place neither blocks the open nor the
    // reads.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    auto content = files::readSmallFile(fd);
    close(fd);
    return content;
}

} // namespace prefixes
