// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCache.h"

#include <algorithm>
#include <sys/stat.h>

namespace prefixes {

namespace {

using std::chrono::nanoseconds;

// Past the year 2255 a time is taken as "far ahead", so that nanoseconds never overflow.
constexpr long long kFarSeconds = 9'000'000'000LL;

long long nanosecondsOf(const timespec& time) {
    if (time.tv_sec >= kFarSeconds)
        return kFarSeconds * 1'000'000'000LL;
    if (time.tv_sec <= -kFarSeconds)
        return -kFarSeconds * 1'000'000'000LL;
    return static_cast<long long>(time.tv_sec) * 1'000'000'000LL + time.tv_nsec;
}

long long nanosecondsOf(WallClock::time_point time) {
    return std::chrono::duration_cast<nanoseconds>(time.time_since_epoch()).count();
}

// What an entry costs beyond its value: the entry, its key and the map's node.
std::size_t entryCost(const std::string& path) {
    return 64 + path.size() + sizeof(std::string) + sizeof(FileStamp) + 64;
}

} // namespace

FileStamp FileStamp::of(const struct stat& info) {
    return {static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
            nanosecondsOf(info.st_mtim), nanosecondsOf(info.st_ctim)};
}

bool stampVouches(const FileStamp& stamp, WallClock::time_point readAt) {
    const long long limit = nanosecondsOf(readAt - kRacyWindow);
    return stamp.modified < limit && stamp.changed < limit;
}

FileCache::FileCache(std::size_t budget, Clock clock) : budget_(budget), clock_(std::move(clock)) {}

FileCache& FileCache::shared() {
    // Never deleted: a search on a worker thread may outlive the end of main().
    static FileCache* const cache = new FileCache();
    return *cache;
}

bool FileCache::mustReread(const std::string& path, WallClock::time_point now) const {
    const std::lock_guard lock(mutex_);
    const Entry* entry = entryOf(path);
    return entry != nullptr && entry->stamp && !entry->vouched && now < entry->rereadUntil;
}

const FileCache::Entry* FileCache::entryOf(const std::string& path) const {
    const auto found = entries_.find(path);
    return found != entries_.end() ? &found->second : nullptr;
}

void FileCache::keepAny(const std::string& path, const std::optional<FileStamp>& stamp,
                        WallClock::time_point readAt, const std::string& text, std::any value,
                        std::size_t bytes) {
    Entry entry;
    entry.stamp = stamp;
    entry.vouched = stamp && stampVouches(*stamp, readAt);
    entry.value = std::move(value);
    entry.bytes = entryCost(path) + bytes;
    if (!entry.vouched) {
        entry.text = text;
        entry.bytes += text.capacity();
    }
    if (stamp && !entry.vouched) {
        // Until its stamp can vouch for a reading: kRacyWindow after its last change.
        const long long latest = std::max(stamp->modified, stamp->changed);
        entry.rereadUntil = WallClock::time_point(std::chrono::duration_cast<WallClock::duration>(
                                nanoseconds(latest))) +
                            kRacyWindow;
    }

    const std::lock_guard lock(mutex_);
    if (const auto old = entries_.find(path); old != entries_.end()) {
        used_ -= old->second.bytes;
        entries_.erase(old);
    }
    if (entry.bytes > budget_)
        return;
    if (used_ + entry.bytes > budget_) {
        entries_.clear();
        used_ = 0;
    }
    used_ += entry.bytes;
    entries_.emplace(path, std::move(entry));
}

std::size_t FileCache::bytes() const {
    const std::lock_guard lock(mutex_);
    return used_;
}

} // namespace prefixes
