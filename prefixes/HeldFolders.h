// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileCache.h"
#include "Files.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace prefixes {

class Reachability;
struct Mount;

// How one search gets to the places it looks at. Each folder it works in is opened once and held
// for the search; what lies under a folder held is looked up from it, a few names instead of a
// whole path, and without entering another mount on the way (openat2's RESOLVE_NO_XDEV), so that
// it lies on the folder's mount, which answered. A way that enters another mount (a link to
// another disk, a mount point) or a kernel without openat2 takes Reachability's walk, name by
// name, instead. A folder none of whose parents is held is reached by that walk too.
class HeldFolders {
public:
    HeldFolders(Reachability& reach, FileCache& cache);
    ~HeldFolders();
    HeldFolders(const HeldFolders&) = delete;
    HeldFolders& operator=(const HeldFolders&) = delete;

    Reachability& reachability() { return reach_; }

    // The folder at `path` (absolute), held open for the search; -1 where it is no folder,
    // cannot be opened or does not answer. At most kMostHeld folders are held, the first ones
    // let go first: a descriptor it gives is only good until the next call of hold() or
    // list().
    int hold(const std::string& path);
    static constexpr std::size_t kMostHeld = 64;

    // The entries of the folder at `path`; nothing where it cannot be listed.
    std::optional<files::Entries> list(const std::string& path);

    // Opens the place at `path` (absolute); -1 (errno set) where it cannot be opened or does not
    // answer. Every look of the search at a place goes through here, which decides how: from the
    // folder held nearest above it, without leaving that folder's mount; where that way enters
    // another mount (or no folder is held above, or there is no openat2), by Reachability's
    // walk. An error the walk would meet too (a missing name, a permission) is final.
    //
    // `holdWhereTheWayLeaves`, a folder on the way to `path` below the one held: where the way
    // enters another mount, it is walked to once and held, and `path` opened from it. For a place
    // among many siblings: a games folder that is a link to another disk then costs one walk, not
    // one for each game.
    int open(const std::string& path, int flags, std::string_view holdWhereTheWayLeaves = {});

    // The content of the small file at `path`, as files::readSmallFile reads it.
    std::optional<std::string> read(const std::string& path,
                                    std::size_t cap = files::kSmallFileCap);

    // The file at `path` parsed by `parse` (a function of its text returning T, which has
    // bytes()), or nothing where it cannot be read. A value an earlier search parsed is taken
    // where the file's stamp vouches for the same version, or where its text is the same. A file
    // larger than `cap` is not read.
    template <class T, class Parse>
    std::optional<T> parsed(const std::string& path, Parse parse,
                            std::size_t cap = files::kSmallFileCap);

private:
    // The folder held nearest above `path` (or `path` itself), and the way from it. A search
    // watched (see Reachability) is told that it works on that folder's mount.
    struct HeldAbove {
        int fd = -1;
        std::string_view folderPath; // a leading part of `path`
        std::string relative;        // "." for the folder itself
    };
    std::optional<HeldAbove> heldAbove(std::string_view path);

    struct Opened {
        int fd = -1;
        const Mount* mount = nullptr; // the one the place lies on
    };
    Opened openTellingMount(const std::string& path, int flags,
                            std::string_view holdWhereTheWayLeaves);

    // The stamp of a file the search may look at without a walk (a folder held, and plain folders
    // its listing showed, lead to it) on a file system whose stamps tell what opening the file
    // would find. Nothing otherwise, or for what is not a regular file.
    std::optional<FileStamp> stampOf(const std::string& path);

    Reachability& reach_;
    FileCache& cache_;
    struct Folder {
        int fd = -1;
        const Mount* mount = nullptr; // the one it lies on
        bool listable = false;
        bool listed = false;
        std::optional<bool> statIsCurrent; // see stampOf, asked once
    };
    std::map<std::string, Folder, std::less<>> folders_; // by path, -1 for none
    std::deque<std::string> heldInOrder_;                // those open, the first first
    std::set<std::string, std::less<>> plainSubfolders_; // listed folders, neither links nor mounts
};

template <class T, class Parse>
std::optional<T> HeldFolders::parsed(const std::string& path, Parse parse, std::size_t cap) {
    const WallClock::time_point readAt = cache_.now();
    std::optional<FileStamp> stamp;
    if (!cache_.mustReread(path, readAt)) {
        stamp = stampOf(path);
        if (stamp) {
            if (auto kept = cache_.find<T>(path, *stamp))
                return kept;
        }
    }
    const std::optional<std::string> text = read(path, cap);
    if (!text)
        return std::nullopt; // not kept: what kept it from being read may pass
    std::optional<T> kept = cache_.findText<T>(path, *text);
    if (kept && !stamp)
        return kept; // the same text, and nothing new to keep
    T value = kept ? std::move(*kept) : parse(*text);
    cache_.keep(path, stamp, readAt, *text, value, value.bytes());
    return value;
}

} // namespace prefixes
