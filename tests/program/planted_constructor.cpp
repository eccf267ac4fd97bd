// SPDX-License-Identifier: GPL-3.0-or-later
// A library planted in a folder under the name of one the program needs, as someone who may write
// there would: its code, run as soon as it is loaded, leaves a mark and ends the process.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void ranInTheProcess() {
    if (const char* mark = std::getenv("VELANDOR_PLANTED_MARK")) {
        const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
    _exit(97);
}
