// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MountTable.h"
#include "WinePrefixes.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace prefixes {

class FileCache;
class MountProbes;

// What a search on a thread of its own is doing, for the thread that waits for its rows: the
// mount it works on, and since when. A mount that answered its probe may go away before the
// search gets there, and the search's own look then waits in the kernel, for good on a FUSE or a
// hard NFS mount. A search that has not moved on for the patience is given up: its mount counts
// as silent while its thread stays there (MountProbes::searchStuck), and the waiting thread
// searches again without it.
class SearchWatch {
public:
    explicit SearchWatch(MountProbes& probes);

    // Called by the search before it looks at anything on `mount`; false once it was given up,
    // when it looks at nothing more.
    bool aboutToLookAt(const Mount& mount);
    // Called by the search before it waits for a mount's probe, whose patience bounds that wait.
    void waitingForProbe();
    void finished(std::vector<WinePrefix> found);
    void failed(std::exception_ptr failure);

    // For the waiting thread: the search's rows (or its failure, thrown), or nothing once it has
    // been given up, stuck on a mount.
    std::optional<std::vector<WinePrefix>> outcome();

private:
    using Clock = std::chrono::steady_clock;
    void comeBackLocked();

    MountProbes& probes_;
    const std::chrono::milliseconds patience_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::optional<Mount> mount_; // the one worked on
    Clock::time_point since_ = Clock::now();
    bool probing_ = false;
    bool givenUp_ = false;
    bool stuckHeld_ = false; // the search's thread still counts as its mount's look
    bool done_ = false;
    std::vector<WinePrefix> found_;
    std::exception_ptr failure_;
};

// findWinePrefixes through `probes`, on threads of its own watched as above: the search ends
// within the patience of the moment it got stuck on a mount, plus its own time, whatever the
// shares do. A search given up is not waited for, and its thread ends by itself whenever the
// kernel lets it go; `probes` and `cache` outlive it (the program's own are never destroyed).
std::vector<WinePrefix> findWinePrefixesWatched(const UserDirectories& user,
                                                const std::string& settingsFileName,
                                                MountProbes& probes,
                                                const std::vector<Mount>& mounts, FileCache& cache);

} // namespace prefixes
