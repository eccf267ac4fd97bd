// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The few file operations the prefix search needs, each of which fails quietly: the search
// skips whatever it cannot read.
namespace prefixes::files {

// The whole content of a file of reasonable size; nothing for a missing, unreadable or
// oversized file, nor for a directory. Never waits on a FIFO.
std::optional<std::string> readSmallFile(const std::string& path);

// The names in a directory, without "." and ".."; empty when it cannot be listed.
std::vector<std::string> listDirectory(const std::string& path);

bool isRegularFile(const std::string& path);

// A directory read at once: its identity (device and inode), to tell two paths to the same place
// apart from two places, and its names, without "." and "..".
struct Directory {
    std::pair<unsigned long long, unsigned long long> identity;
    std::vector<std::string> names;
};
// Nothing when it is not a directory or cannot be read.
std::optional<Directory> readDirectory(const std::string& path);

// The identity (device and inode) of a directory, to tell two paths to the same place apart
// from two places; nothing when it is not a directory.
std::optional<std::pair<unsigned long long, unsigned long long>>
directoryIdentity(const std::string& path);

std::string baseName(std::string_view path);
bool endsWith(std::string_view text, std::string_view suffix);
// A path from a manager's file: "~/" is the home directory; a relative path means nothing.
std::optional<std::string> absolutePath(const std::string& path, const std::string& home);

} // namespace prefixes::files
