// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MountTable.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace prefixes {

class MountProbes;
class SearchWatch;

// Which places one search may look at without waiting on a mount that does not answer. A place
// is followed name by name as the system would follow it, links and ".." included, and every
// mount it enters (from the mount table, not from how its path reads: a share mounted at ~/NAS,
// ~/Games a link to a share, ~/../../mnt/nas/x) must have answered its probe before anything in
// it is looked at. The mounts' answers outlive the search, in `probes`. A search watched by
// `watch` tells it which mount it is about to look at, each time, and stops once given up.
class Reachability {
public:
    Reachability(MountProbes& probes, std::vector<Mount> mounts, SearchWatch* watch = nullptr);

    // Whether `path` (absolute) can be looked at without hanging: it exists, and was reached
    // without entering a mount that does not answer. Whatever lies under it on the same mounts
    // can be looked at too.
    bool canLookAt(const std::string& path);

    // Whether something is mounted on a place of that last name (`name` holds no '/'): a look at
    // such a name, even one that does not follow links, enters the mount.
    bool isMountPointName(std::string_view name) const;

    // The mount on which the path of the last canLookAt() that said yes lies.
    const Mount* lastMount() const { return lastMount_; }
    // Called before looking at something on `mount` by other ways than canLookAt (a folder
    // held): false once the search has been given up.
    bool aboutToLookAt(const Mount* mount);

private:
    bool mountAnswers(const std::string& resolved);
    // The path is followed a name at a time, without links, as the system follows it. Searches
    // look at many places under the same few folders: the walk resumes from the longest part of
    // `path` followed before (its length; `resolved` set to where it led), else from the root.
    std::size_t resumeFrom(const std::string& path, std::string& resolved) const;
    // Follows `path` from `start` on, `resolved` where the names before it led; false where a
    // name is missing, a link cannot be read, or a mount on the way does not answer.
    bool follow(const std::string& path, std::size_t start, std::string& resolved);

    MountProbes& probes_;
    SearchWatch* watch_;
    std::vector<Mount> mounts_;
    std::map<std::string, bool> mountAnswered_;     // by mount point, for this search
    std::map<std::string, std::string> resolved_;   // path as given -> the same without links
    std::set<std::string, std::less<>> mountNames_; // the last names of the mount points
    const Mount* lastMount_ = nullptr;
};

} // namespace prefixes
