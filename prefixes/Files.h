// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The few file operations the prefix search needs, each of which fails quietly: the search
// skips whatever it cannot read.
namespace prefixes::files {

// The managers' files are a few kilobytes; Steam's library list with every app id stays far
// below the cap.
inline constexpr std::size_t kSmallFileCap = 4 * 1024 * 1024;

// The whole content of an open file of fewer than `cap` bytes; nothing for an unreadable or
// oversized file, nor for a directory. Opened non-blocking, a FIFO does not wait either.
std::optional<std::string> readSmallFile(int fd, std::size_t cap = kSmallFileCap);

// One name of a directory, with its type as the listing tells it (DT_DIR, DT_REG, DT_LNK…), or
// DT_UNKNOWN where the file system does not tell.
struct Entry {
    std::string name;
    unsigned char type;
};
using Entries = std::vector<Entry>;

// The entries of an open directory, from where its descriptor stands, without "." and "..";
// nothing when it cannot be read.
std::optional<Entries> readEntries(int directory);

// Opens `relative` under the open directory `directory` as openat(2) would, but fails with EXDEV
// rather than enter another mount on the way: a mount point, a link (absolute ones included) or a
// ".." that leads out of the directory's mount. Fails with ENOSYS where the kernel (before 5.6)
// or a sandbox does not offer openat2(2). O_CLOEXEC is added.
int openOnSameMount(int directory, const std::string& relative, int flags);

// Whether an error of openOnSameMount is one the same open, walked name by name from the root,
// would meet as well (a missing name, a file where a folder is needed, a permission), rather than
// one of its own (another mount on the way, no openat2).
bool walkWouldFailToo(int error);

// `path` without the slashes that end it ("/" stays "/").
std::string_view withoutTrailingSlashes(std::string_view path);
// The last name of `path`.
std::string baseName(std::string_view path);
// The folder that holds `path`, as a path without links climbs: "" for a name of the root ("/a")
// and for a path of one name.
std::string parentOf(std::string_view path);
bool endsWith(std::string_view text, std::string_view suffix);
// A path from a manager's file: "~/" is the home directory; a relative path means nothing.
std::optional<std::string> absolutePath(const std::string& path, const std::string& home);

} // namespace prefixes::files
