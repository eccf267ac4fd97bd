// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountProbes.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace prefixes {

using Clock = std::chrono::steady_clock;

namespace {

// One mount's record.
struct Probe {
    bool answered = false;     // the last look came back in time
    bool inFlight = false;     // a look, or a search stuck there, has not come back yet: the one
                               // thread this mount holds
    bool heldBySearch = false; // that thread is a search's, not a look's
    Clock::time_point answeredAt;
    Clock::time_point started;
    Clock::time_point silentUntil;
};

// Binds of one share are one device, and are probed as one.
const std::string& keyOf(const Mount& mount) {
    return mount.device.empty() ? mount.point : mount.device;
}

} // namespace

struct MountProbes::State {
    std::mutex mutex;
    std::condition_variable cameBack;
    std::map<std::string, Probe> probes; // by device
};

MountProbes::MountProbes(Timing timing, Look look)
    : timing_(timing), look_(std::move(look)), state_(std::make_shared<State>()) {}

MountProbes::~MountProbes() = default;

MountProbes& MountProbes::shared() {
    static MountProbes* const probes =
        new MountProbes({kMountPatience, kMountSilence}); // never deleted, see above
    return *probes;
}

void MountProbes::statLook(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
}

// The look runs on a thread that owns everything it touches, so that one stuck in the kernel for
// minutes can be left behind: it ends by itself whenever the look comes back. Called locked.
bool MountProbes::startLook(const std::string& key, const std::string& point) {
    Probe& probe = state_->probes[key];
    try {
        std::thread([state = state_, key, point, look = look_,
                     deadline = Clock::now() + timing_.patience] {
            look(point);
            const std::lock_guard lock(state->mutex);
            Probe& record = state->probes[key];
            record.inFlight = false;
            // One that comes back late stays silent until its time is up, and is tried again.
            const auto cameBack = Clock::now();
            record.answered = cameBack <= deadline;
            record.answeredAt = cameBack;
            state->cameBack.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The earlier answer, if any, is over: this look tells.
    probe.answered = false;
    probe.inFlight = true;
    probe.started = Clock::now();
    return true;
}

bool MountProbes::answers(const Mount& mount) {
    const std::string& key = keyOf(mount);
    std::unique_lock lock(state_->mutex);
    Probe& probe = state_->probes[key];
    const auto now = Clock::now();
    if (probe.answered && now < probe.answeredAt + timing_.silence)
        return true;
    if (!probe.inFlight) {
        if (now < probe.silentUntil || !startLook(key, mount.point))
            return false;
    }
    // The look in flight, started here or by another search, is waited for until its patience
    // runs out; a look that outlived it is not waited for again.
    const auto deadline = probe.started + timing_.patience;
    if (state_->cameBack.wait_until(lock, deadline, [&] { return probe.answered; }))
        return true;
    probe.silentUntil = std::max(probe.silentUntil, deadline + timing_.silence);
    return false;
}

void MountProbes::searchStuck(const Mount& mount) {
    const std::lock_guard lock(state_->mutex);
    Probe& probe = state_->probes[keyOf(mount)];
    const auto now = Clock::now();
    probe.answered = false;
    probe.silentUntil = std::max(probe.silentUntil, now + timing_.silence);
    if (!probe.inFlight) {
        probe.inFlight = true;
        probe.heldBySearch = true;
        // Its patience is spent: nobody waits for it again.
        probe.started = now - timing_.patience;
    }
}

void MountProbes::searchCameBack(const Mount& mount) {
    const std::lock_guard lock(state_->mutex);
    Probe& probe = state_->probes[keyOf(mount)];
    if (probe.heldBySearch) {
        probe.heldBySearch = false;
        probe.inFlight = false;
    }
}

} // namespace prefixes
