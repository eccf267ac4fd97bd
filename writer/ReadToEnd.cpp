// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadToEnd.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace readtoend {

Bytes readToEnd(int fd, std::size_t cap, std::size_t expected, End end) {
    Bytes read;
    std::string& bytes = read.bytes;
    bytes.resize(std::min(expected, cap) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > cap) {
                read.outcome = Outcome::TooLarge;
                return read;
            }
            bytes.resize(std::min(filled * 2, cap + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.outcome = Outcome::Failed;
            read.error = errno;
            return read;
        }
        filled += static_cast<std::size_t>(got);
        if (got == 0 || (end == End::AtShortRead && filled < bytes.size())) {
            bytes.resize(filled);
            read.outcome = Outcome::Read;
            return read;
        }
    }
}

} // namespace readtoend
