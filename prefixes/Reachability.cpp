// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reachability.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace prefixes {

namespace {

// Whether `path` is `place` or lies under it.
bool isUnder(const std::string& path, const std::string& place) {
    if (!path.starts_with(place))
        return false;
    return path.size() == place.size() || place.ends_with('/') || path[place.size()] == '/';
}

bool isUnderAny(const std::string& path, const std::vector<std::string>& places) {
    for (const std::string& place : places)
        if (isUnder(path, place))
            return true;
    return false;
}

} // namespace

Reachability::Reachability(std::chrono::milliseconds patience, Look look)
    : patience_(patience), look_(std::move(look)) {}

void Reachability::statLook(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
}

bool Reachability::answers(const std::string& path) {
    if (isUnderAny(path, silent_))
        return false;
    if (isUnderAny(path, answered_))
        return true;
    const bool answered = answersInTime(path);
    (answered ? answered_ : silent_).push_back(path);
    return answered;
}

// The look runs on a thread that owns everything it touches, so that one stuck in the kernel
// for minutes can be left behind: it ends by itself whenever the look comes back.
bool Reachability::answersInTime(const std::string& path) const {
    struct Answer {
        std::mutex mutex;
        std::condition_variable came;
        bool back = false;
    };
    auto answer = std::make_shared<Answer>();
    std::thread([answer, path, look = look_] {
        look(path);
        const std::lock_guard lock(answer->mutex);
        answer->back = true;
        answer->came.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    return answer->came.wait_for(lock, patience_, [&] { return answer->back; });
}

} // namespace prefixes
