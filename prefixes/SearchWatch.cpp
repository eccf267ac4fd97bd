// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchWatch.h"

#include "MountProbes.h"
#include "Reachability.h"

#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace prefixes {

SearchWatch::SearchWatch(MountProbes& probes) : probes_(probes), patience_(probes.patience()) {}

// Called locked, by the search's thread once it is back from the kernel.
void SearchWatch::comeBackLocked() {
    if (stuckHeld_) {
        stuckHeld_ = false;
        probes_.searchCameBack(*mount_);
    }
}

bool SearchWatch::aboutToLookAt(const Mount& mount) {
    const std::lock_guard lock(mutex_);
    if (givenUp_) {
        comeBackLocked();
        return false;
    }
    if (!mount_ || *mount_ != mount)
        mount_ = mount;
    since_ = Clock::now();
    probing_ = false;
    return true;
}

void SearchWatch::waitingForProbe() {
    const std::lock_guard lock(mutex_);
    probing_ = true;
}

void SearchWatch::finished(std::vector<WinePrefix> found) {
    const std::lock_guard lock(mutex_);
    comeBackLocked();
    found_ = std::move(found);
    done_ = true;
    ended_.notify_all();
}

void SearchWatch::failed(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    comeBackLocked();
    failure_ = std::move(failure);
    done_ = true;
    ended_.notify_all();
}

std::optional<std::vector<WinePrefix>> SearchWatch::outcome() {
    std::unique_lock lock(mutex_);
    while (!done_) {
        // A wait for a probe is bounded by the probe itself: the search is not stuck then.
        const auto now = Clock::now();
        if (!probing_ && mount_ && now >= since_ + patience_) {
            givenUp_ = true;
            stuckHeld_ = true;
            probes_.searchStuck(*mount_);
            return std::nullopt;
        }
        ended_.wait_until(lock, probing_ || !mount_ ? now + patience_ : since_ + patience_);
    }
    if (failure_)
        std::rethrow_exception(failure_);
    return std::move(found_);
}

std::vector<WinePrefix>
findWinePrefixesWatched(const UserDirectories& user, const std::string& settingsFileName,
                        MountProbes& probes, const std::vector<Mount>& mounts, FileCache& cache) {
    // Each search given up leaves a mount out of the next one: there are at most as many as
    // mounts.
    for (std::size_t attempt = 0; attempt <= mounts.size() + 1; ++attempt) {
        auto watch = std::make_shared<SearchWatch>(probes);
        try {
            std::thread([watch, user, settingsFileName, mounts, &probes, &cache] {
                try {
                    Reachability reach(probes, mounts, watch.get());
                    watch->finished(findWinePrefixes(user, settingsFileName, reach, cache));
                } catch (...) {
                    watch->failed(std::current_exception());
                }
            }).detach();
        } catch (const std::system_error&) {
            // No thread left: the search runs here, unwatched, as a search with threads to spare
            // would have run on one.
            Reachability reach(probes, mounts);
            return findWinePrefixes(user, settingsFileName, reach, cache);
        } catch (const std::bad_alloc&) {
            Reachability reach(probes, mounts);
            return findWinePrefixes(user, settingsFileName, reach, cache);
        }
        if (auto found = watch->outcome())
            return std::move(*found);
    }
    return {};
}

} // namespace prefixes
