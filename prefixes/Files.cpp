// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include "ReadToEnd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

namespace prefixes::files {

namespace {

constexpr std::size_t kReadChunk = 4 * 1024;

} // namespace

std::optional<std::string> readSmallFile(int fd, std::size_t cap) {
    // No fstat: the search reads hundreds of small files, and a read that comes back short has
    // reached the end of a regular file; anything else (a device, a FIFO opened non-blocking)
    // either ends the same way or runs into the size cap, and the caller's parser refuses what it
    // is not.
    if (cap == 0)
        return std::nullopt;
    // A file of `cap` bytes or more is refused.
    readtoend::Bytes read =
        readtoend::readToEnd(fd, cap - 1, kReadChunk - 1, readtoend::End::AtShortRead);
    if (read.outcome != readtoend::Outcome::Read)
        return std::nullopt;
    return std::move(read.bytes);
}

std::optional<Entries> readEntries(int directory) {
    Entries entries;
    alignas(dirent64) char buffer[32 * 1024];
    for (;;) {
        const ssize_t got = getdents64(directory, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return entries;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                entries.push_back({std::string(name), entry->d_type});
            at += entry->d_reclen;
        }
    }
}

int openOnSameMount(int directory, const std::string& relative, int flags) {
#if defined(SYS_openat2) && defined(RESOLVE_NO_XDEV)
    // A kernel that has no openat2 is asked once.
    static std::atomic<bool> missing{false};
    if (!missing.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<__u64>(static_cast<unsigned>(flags | O_CLOEXEC));
        how.resolve = RESOLVE_NO_XDEV;
        for (;;) {
            const long fd = syscall(SYS_openat2, directory, relative.c_str(), &how, sizeof how);
            if (fd >= 0)
                return static_cast<int>(fd);
            if (errno == EINTR)
                continue;
            if (errno == ENOSYS)
                missing.store(true, std::memory_order_relaxed);
            return -1;
        }
    }
#else
    (void)directory;
    (void)relative;
    (void)flags;
#endif
    errno = ENOSYS;
    return -1;
}

bool walkWouldFailToo(int error) {
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == ELOOP;
}

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

std::string baseName(std::string_view path) {
    path = withoutTrailingSlashes(path);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string parentOf(std::string_view path) {
    path = withoutTrailingSlashes(path);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::optional<std::string> absolutePath(const std::string& path, const std::string& home) {
    if (path.starts_with('/'))
        return path;
    if (path == "~" || path.starts_with("~/"))
        return home + path.substr(1);
    return std::nullopt;
}

} // namespace prefixes::files
