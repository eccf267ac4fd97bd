// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileAttributes.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace atomicfile {
namespace {

// The names of the file's extended attributes, or nothing when the file cannot list them (a
// file system without them); false when the list itself fails.
bool attributeNames(int fd, std::vector<std::string>& names) {
    std::vector<char> list;
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size <= 0)
            return size == 0 || errno == ENOTSUP;
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) // ERANGE: an attribute came between the two calls
            return false;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::string name(list.data() + at);
        at += name.size() + 1;
        names.push_back(name);
    }
    return true;
}

bool attributeValue(int fd, const std::string& name, std::vector<char>& value) {
    for (;;) {
        const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool copyExtendedAttributes(int from, int to) {
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!attributeNames(from, wanted) || !attributeNames(to, present))
        return false;
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            fremovexattr(to, name.c_str()) != 0)
            return false;
    std::vector<char> value;
    for (const std::string& name : wanted)
        if (!attributeValue(from, name, value) ||
            fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    return true;
}

} // namespace

bool copyAttributes(int from, const struct stat& info, int to) {
    // The mode comes last: chown clears the set-id bits, and an ACL sets the group bits.
    return fchown(to, info.st_uid, info.st_gid) == 0 && copyExtendedAttributes(from, to) &&
           fchmod(to, info.st_mode & 07777) == 0;
}

} // namespace atomicfile
