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
    bool answered = false; // a look came back in time; remembered for good
    bool inFlight = false; // a look has not come back yet: the one thread this mount holds
    Clock::time_point started;
    Clock::time_point silentUntil;
};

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
            record.answered = Clock::now() <= deadline;
            state->cameBack.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    probe.inFlight = true;
    probe.started = Clock::now();
    return true;
}

bool MountProbes::answers(const Mount& mount) {
    // Binds of one share are one device, and are probed as one.
    const std::string& key = mount.device.empty() ? mount.point : mount.device;
    std::unique_lock lock(state_->mutex);
    Probe& probe = state_->probes[key];
    if (probe.answered)
        return true;
    if (!probe.inFlight) {
        if (Clock::now() < probe.silentUntil || !startLook(key, mount.point))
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

} // namespace prefixes
