// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeldFolders.h"

#include "Reachability.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace prefixes {

namespace {

// Whether a file system's stat tells the file as it is. Not those of the network or of FUSE: their
// clients answer stat from attributes they keep for a while (NFS's acregmax, CIFS's actimeo,
// FUSE's attr_timeout), where an open asks the server (NFS's close-to-open): a file changed
// elsewhere would keep its old stamp, and the search would not see what reading it shows.
bool statIsCurrentOn(int folder) {
    struct statfs info {};
    if (fstatfs(folder, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // XFS
    case 0x9123683E: // Btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // F2FS
    case 0xCA451A4E: // bcachefs
    case 0x2FC12FC1: // ZFS
    case 0x794C7630: // overlayfs
    case 0x4D44:     // FAT
    case 0x2011BAB0: // exFAT
    case 0x7366746E: // NTFS (the kernel's ntfs3)
        return true;
    default:
        return false;
    }
}

} // namespace

HeldFolders::HeldFolders(Reachability& reach, FileCache& cache) : reach_(reach), cache_(cache) {}

HeldFolders::~HeldFolders() {
    for (const auto& [path, folder] : folders_)
        if (folder.fd >= 0)
            close(folder.fd);
}

std::optional<HeldFolders::HeldAbove> HeldFolders::heldAbove(std::string_view path) {
    // The path itself, then each leading part that ends before a '/', longest first.
    for (std::size_t end = path.size(); end != std::string_view::npos && end > 0;
         end = path.rfind('/', end - 1)) {
        const auto found = folders_.find(path.substr(0, end));
        if (found == folders_.end() || found->second.fd < 0)
            continue;
        if (!reach_.aboutToLookAt(found->second.mount))
            return std::nullopt;
        std::string_view rest = path.substr(end);
        rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));
        return HeldAbove{found->second.fd, path.substr(0, end),
                         rest.empty() ? std::string(".") : std::string(rest)};
    }
    return std::nullopt;
}

int HeldFolders::hold(const std::string& path) {
    if (const auto known = folders_.find(path); known != folders_.end()) {
        if (known->second.fd >= 0 && !reach_.aboutToLookAt(known->second.mount))
            return -1;
        return known->second.fd;
    }
    // Listable where the user may read it; else held all the same to look up what lies under
    // it, as a folder one may pass through but not list.
    constexpr int kListable = O_RDONLY | O_DIRECTORY | O_NOCTTY;
    constexpr int kPassable = O_PATH | O_DIRECTORY;
    int flags = kListable;
    Opened opened = openTellingMount(path, flags, {});
    if (opened.fd < 0 && errno == EACCES)
        opened = openTellingMount(path, flags = kPassable, {});
    if (opened.fd >= 0) {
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
    folders_.emplace(path, Folder{opened.fd, opened.mount, opened.fd >= 0 && flags == kListable,
                                  false, std::nullopt});
    return opened.fd;
}

std::optional<files::Entries> HeldFolders::list(const std::string& path) {
    if (hold(path) < 0)
        return std::nullopt;
    Folder& held = folders_.find(path)->second;
    if (!held.listable || (held.listed && lseek(held.fd, 0, SEEK_SET) != 0))
        return std::nullopt;
    held.listed = true;
    auto entries = files::readEntries(held.fd);
    if (entries) {
        for (const files::Entry& entry : *entries)
            if (entry.type == DT_DIR && !reach_.isMountPointName(entry.name))
                plainSubfolders_.insert(path + "/" + entry.name);
    }
    return entries;
}

int HeldFolders::open(const std::string& path, int flags, std::string_view holdWhereTheWayLeaves) {
    return openTellingMount(path, flags, holdWhereTheWayLeaves).fd;
}

// The one place that decides how a place is looked at.
HeldFolders::Opened HeldFolders::openTellingMount(const std::string& path, int flags,
                                                  std::string_view holdWhereTheWayLeaves) {
    // A place on whose last name the mount table shows something mounted is walked to, so that
    // the mount is asked whether it answers before the place is looked at.
    auto held = heldAbove(path);
    if (held && reach_.isMountPointName(files::baseName(path)))
        held.reset();
    if (held) {
        const int fd = files::openOnSameMount(held->fd, held->relative, flags);
        if (fd >= 0 || files::walkWouldFailToo(errno))
            return {fd, folders_.find(held->folderPath)->second.mount};
    }
    const bool leavesMount = !held || errno == EXDEV;
    if (leavesMount && holdWhereTheWayLeaves.size() > (held ? held->folderPath.size() : 0) &&
        hold(std::string(holdWhereTheWayLeaves)) >= 0)
        return openTellingMount(path, flags, {});
    if (!reach_.canLookAt(path)) {
        errno = ENOENT;
        return {-1, nullptr};
    }
    return {::open(path.c_str(), flags | O_CLOEXEC), reach_.lastMount()};
}

std::optional<std::string> HeldFolders::read(const std::string& path, std::size_t cap) {
    // Non-blocking, so that a FIFO planted in a file's place neither blocks the open nor the
    // reads.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    auto content = files::readSmallFile(fd, cap);
    close(fd);
    return content;
}

std::optional<FileStamp> HeldFolders::stampOf(const std::string& path) {
    const auto held = heldAbove(path);
    if (!held)
        return std::nullopt;
    Folder& folder = folders_.find(held->folderPath)->second;
    if (!folder.statIsCurrent)
        folder.statIsCurrent = statIsCurrentOn(folder.fd);
    if (!*folder.statIsCurrent)
        return std::nullopt;
    // A look that does not follow the last name still enters a mount on it; the folders on the
    // way are followed, so each must be one a listing showed as a plain folder.
    const std::string& relative = held->relative;
    if (reach_.isMountPointName(relative.substr(relative.rfind('/') + 1)))
        return std::nullopt;
    for (std::size_t slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
        const std::string subfolder =
            std::string(held->folderPath) + "/" + relative.substr(0, slash);
        if (plainSubfolders_.find(subfolder) == plainSubfolders_.end())
            return std::nullopt;
    }
    struct stat info {};
    if (fstatat(held->fd, relative.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp::of(info);
}

} // namespace prefixes
