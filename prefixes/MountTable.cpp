// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountTable.h"

#include "ReadToEnd.h"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace prefixes {

namespace {

// The table writes a blank, a tab, a line break and a backslash in a path as \040, \011, \012
// and \134.
std::string unescaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The blank-separated fields of a line.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        pos = end;
    }
    return fields;
}

} // namespace

std::vector<Mount> parseMountTable(std::string_view text) {
    // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw": the device is the
    // third field, the mount point the fifth.
    std::vector<Mount> mounts;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const auto fields = fieldsOf(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (fields.size() < 5 || fields[2].find(':') == std::string_view::npos ||
            !fields[4].starts_with('/'))
            continue;
        mounts.push_back({unescaped(fields[4]), std::string(fields[2])});
    }
    return mounts;
}

std::vector<Mount> readMountTable() {
    // The kernel makes the table as it is read, a page at a time: read until the end, whatever
    // its size (a file of /proc has none).
    const int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    readtoend::Bytes read = readtoend::readToEnd(fd, std::numeric_limits<std::size_t>::max() / 2,
                                                 8192, readtoend::End::AtNothingRead);
    close(fd);
    return read.outcome == readtoend::Outcome::Read ? parseMountTable(read.bytes)
                                                    : std::vector<Mount>{};
}

const Mount* mountOf(const std::vector<Mount>& mounts, std::string_view path) {
    const Mount* found = nullptr;
    for (const Mount& mount : mounts) {
        const std::string_view point = mount.point;
        const bool under =
            point == "/" || path == point ||
            (path.starts_with(point) && path.size() > point.size() && path[point.size()] == '/');
        if (under && (found == nullptr || point.size() >= found->point.size()))
            found = &mount;
    }
    return found;
}

} // namespace prefixes
