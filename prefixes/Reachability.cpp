// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reachability.h"

#include "Files.h"
#include "MountProbes.h"
#include "SearchWatch.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace prefixes {

namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

std::optional<std::string> linkTarget(const std::string& path, off_t size) {
    std::string target(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) == target.size())
        return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target;
}

} // namespace

Reachability::Reachability(MountProbes& probes, std::vector<Mount> mounts, SearchWatch* watch)
    : probes_(probes), watch_(watch), mounts_(std::move(mounts)) {
    // The root is a mount of its own, also where the table does not list it (in a chroot, a
    // root that is no mount point of its own is not in it), or where there is no table at all.
    const bool rootListed = std::any_of(mounts_.begin(), mounts_.end(),
                                        [](const Mount& mount) { return mount.point == "/"; });
    if (!rootListed)
        mounts_.insert(mounts_.begin(), {"/", ""});
    for (const Mount& mount : mounts_)
        mountNames_.insert(mount.point.substr(mount.point.rfind('/') + 1));
}

bool Reachability::isMountPointName(std::string_view name) const {
    return mountNames_.find(name) != mountNames_.end();
}

bool Reachability::mountAnswers(const std::string& resolved) {
    const Mount* mount = mountOf(mounts_, resolved.empty() ? "/" : resolved);
    if (mount == nullptr)
        return false;
    const auto [known, added] = mountAnswered_.try_emplace(mount->point, false);
    if (added) {
        if (watch_ != nullptr)
            watch_->waitingForProbe();
        known->second = probes_.answers(*mount);
    }
    return aboutToLookAt(mount) && known->second;
}

bool Reachability::aboutToLookAt(const Mount* mount) {
    return watch_ == nullptr || mount == nullptr || watch_->aboutToLookAt(*mount);
}

bool Reachability::canLookAt(const std::string& path) {
    if (!path.starts_with('/'))
        return false;
    std::string resolved;
    const std::size_t start = resumeFrom(path, resolved);
    if (!follow(path, start, resolved) || !mountAnswers(resolved))
        return false;
    lastMount_ = mountOf(mounts_, resolved.empty() ? "/" : resolved);
    return true;
}

std::size_t Reachability::resumeFrom(const std::string& path, std::string& resolved) const {
    for (std::size_t end = path.size(); end > 0; end = path.rfind('/', end - 1)) {
        if (const auto known = resolved_.find(path.substr(0, end)); known != resolved_.end()) {
            resolved = known->second;
            return end;
        }
    }
    return 0;
}

// "resolved" is where the system has got to, "rest" what is left to follow. The mount a name lies
// on is asked before the name itself is looked at, since looking at a share's own mount point
// already waits on the share.
bool Reachability::follow(const std::string& path, std::size_t start, std::string& resolved) {
    std::string rest = path.substr(start);
    bool ownNames = true; // still following `path`'s own names, whose results are kept
    int links = 0;
    while (true) {
        const std::size_t begin = rest.find_first_not_of('/');
        if (begin == std::string::npos)
            return true;
        const std::size_t end = std::min(rest.find('/', begin), rest.size());
        const std::string name = rest.substr(begin, end - begin);
        rest.erase(0, end);
        if (name == "..") {
            resolved = files::parentOf(resolved); // "" is the root
        } else if (name != ".") {
            const std::string next = resolved + "/" + name;
            struct stat info {};
            if (!mountAnswers(next) || lstat(next.c_str(), &info) != 0)
                return false;
            if (S_ISLNK(info.st_mode)) {
                const auto target = linkTarget(next, info.st_size);
                if (!target || ++links > kMaxLinks)
                    return false;
                if (target->starts_with('/'))
                    resolved.clear();
                rest = *target + "/" + rest;
                ownNames = false;
            } else {
                resolved = next;
            }
        }
        if (ownNames)
            resolved_[path.substr(0, path.size() - rest.size())] = resolved;
    }
}

} // namespace prefixes
