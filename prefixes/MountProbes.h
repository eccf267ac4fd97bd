// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MountTable.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace prefixes {

// How long a search waits for a mount that does not answer (a network share gone away) before it
// leaves out whatever lies there, and how long a mount's answer, or its silence, then holds.
constexpr std::chrono::milliseconds kMountPatience{2000};
constexpr std::chrono::milliseconds kMountSilence{60000};

// Whether the mounts the search goes through answer at all. A network share that no longer
// answers (a Steam library on a NAS gone away) blocks every look at it for minutes, and on a hard
// NFS or a FUSE mount for good. Each mount is looked at on a thread of its own, and given up
// after `patience`. Its answer holds for `silence`: a silence is not asked about again before,
// and neither is an answer, which is asked again once older (a share that answered may go away
// later: the Deck sleeps, an sshfs mount drops). However often it is asked, a mount holds at
// most one thread: while a look at it, or a search stuck on it, has not come back, no other look
// starts.
//
// Safe to use from several threads at once.
class MountProbes {
public:
    // The look that may block; it answers nothing, it only has to come back.
    using Look = std::function<void(const std::string& path)>;

    struct Timing {
        std::chrono::milliseconds patience;
        std::chrono::milliseconds silence;
    };

    explicit MountProbes(Timing timing, Look look = statLook);
    ~MountProbes();
    MountProbes(const MountProbes&) = delete;
    MountProbes& operator=(const MountProbes&) = delete;

    // The program's own, made at the first use and never destroyed: a look stuck in the kernel
    // may outlive everything else.
    static MountProbes& shared();

    // Whether `mount` answered in time. Waits at most the patience; not at all for a mount that
    // answered less than `silence` ago, nor for one that fell silent less than `silence` ago. A
    // look that cannot be started (no thread left) counts as a silence of this moment only.
    bool answers(const Mount& mount);

    // A search has waited the patience for a look of its own at `mount`, which answered before
    // (the search's own thread is stuck in the kernel there): the mount is silent from now on, and
    // that thread counts as its look in flight until searchCameBack.
    void searchStuck(const Mount& mount);
    void searchCameBack(const Mount& mount);

    std::chrono::milliseconds patience() const { return timing_.patience; }

    static void statLook(const std::string& path);

private:
    struct State;
    bool startLook(const std::string& key, const std::string& point);

    Timing timing_;
    Look look_;
    // Shared with the looks in flight, which may come back after this object is gone.
    std::shared_ptr<State> state_;
};

} // namespace prefixes
