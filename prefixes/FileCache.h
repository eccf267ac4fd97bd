// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <any>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

struct stat;

namespace prefixes {

using WallClock = std::chrono::system_clock;

// What tells one version of a file from another without reading it: which file it is, its size,
// and the times of its last change of content and of any change, to the nanosecond.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modified = 0; // nanoseconds since the epoch
    long long changed = 0;

    bool operator==(const FileStamp&) const = default;
    static FileStamp of(const struct stat& info);
};

// A file's time is only as fine as its file system's clock: FAT keeps 2 seconds, others a
// second, and the kernel's clock runs a tick behind. Two changes that close together may leave
// the same stamp, so a version read that soon after its change cannot be told from a later one.
constexpr std::chrono::seconds kRacyWindow{3};

// Whether the stamp of a version read at `readAt` will tell it from any later version: whether
// both its times lie more than kRacyWindow before the reading (git's "racily clean" files).
bool stampVouches(const FileStamp& stamp, WallClock::time_point readAt);

// The game managers' files as earlier searches parsed them, so that a search parses only what
// changed, and reads only what may have changed. A file's value is kept with the stamp of the
// version read, where its file system gives stamps the search may trust: a later search that
// finds the same stamp takes the value without opening the file, if the stamp vouches for it. A
// file it cannot vouch for (read too soon after a change, or without a stamp) is read again, and
// its value is taken again where its text is the same, without parsing it.
//
// Keyed by path; a path asked for as another type is a miss. The memory is bounded: past the
// budget everything kept goes, and the next searches fill it again. Safe from several threads.
class FileCache {
public:
    using Clock = std::function<WallClock::time_point()>;
    static constexpr std::size_t kBudget = 4 * 1024 * 1024;

    explicit FileCache(std::size_t budget = kBudget, Clock clock = &WallClock::now);
    FileCache(const FileCache&) = delete;
    FileCache& operator=(const FileCache&) = delete;

    // The program's own, for every search.
    static FileCache& shared();

    WallClock::time_point now() const { return clock_(); }

    // Whether the file at `path` was last read too soon after a change for its stamp to vouch
    // for it, and still is at `now`: it is to be read again, without a look at its stamp.
    bool mustReread(const std::string& path, WallClock::time_point now) const;

    // The value kept for `path` if it was read in the version `stamp`, which vouches for it.
    template <class T>
    std::optional<T> find(const std::string& path, const FileStamp& stamp) const {
        const std::lock_guard lock(mutex_);
        const Entry* entry = entryOf(path);
        if (entry == nullptr || !entry->vouched || !(entry->stamp == stamp))
            return std::nullopt;
        return valueOf<T>(*entry);
    }

    // The value kept for `path` if it was read from the same `text`.
    template <class T>
    std::optional<T> findText(const std::string& path, const std::string& text) const {
        const std::lock_guard lock(mutex_);
        const Entry* entry = entryOf(path);
        if (entry == nullptr || entry->vouched || entry->text != text)
            return std::nullopt;
        return valueOf<T>(*entry);
    }

    // Keeps `value`, parsed from `text`, the content of the file at `path` read at `readAt` (a
    // moment before its stamp was taken, where there is one); `bytes` is about what the value
    // holds.
    template <class T>
    void keep(const std::string& path, const std::optional<FileStamp>& stamp,
              WallClock::time_point readAt, const std::string& text, T value, std::size_t bytes) {
        keepAny(path, stamp, readAt, text, std::any(std::move(value)), bytes);
    }

    // About how much memory what is kept takes, for the budget.
    std::size_t bytes() const;

private:
    struct Entry {
        std::optional<FileStamp> stamp;
        bool vouched = false;              // by its stamp
        WallClock::time_point rereadUntil; // for a stamp that does not vouch yet
        std::string text;                  // for an entry its stamp does not vouch for
        std::any value;
        std::size_t bytes = 0;
    };

    const Entry* entryOf(const std::string& path) const;
    template <class T> static std::optional<T> valueOf(const Entry& entry) {
        const T* value = std::any_cast<T>(&entry.value);
        return value != nullptr ? std::optional<T>(*value) : std::nullopt;
    }
    void keepAny(const std::string& path, const std::optional<FileStamp>& stamp,
                 WallClock::time_point readAt, const std::string& text, std::any value,
                 std::size_t bytes);

    const std::size_t budget_;
    const Clock clock_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t used_ = 0;
};

} // namespace prefixes
