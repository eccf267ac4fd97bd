// SPDX-License-Identifier: GPL-3.0-or-later
// Writes through TIniFile from its own process, for the tests that need one: another user,
// a file-size limit, a kill in the middle of a write, two writers at once.
//
//   writer_helper write FILE SECTION KEY VALUE [MAX_FILE_BYTES]
//   writer_helper short FILE SECTION KEY VALUE BYTES   the same, where any allocation larger
//                                                      than BYTES fails
//   writer_helper loop FILE                  sets setup/wm to 1, 2, 3... until killed
//   writer_helper keys FILE PREFIX COUNT     sets setup/PREFIX0..PREFIX<COUNT-1> to their index
// Exits 0 when every write succeeded, 1 with the failure's message on stdout, 2 on bad usage.
#include "Exception.h"
#include "IniFile.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace {

// Memory running out, made certain: a memory limit would not hold under AddressSanitizer.
std::size_t largestAllocation = std::numeric_limits<std::size_t>::max();

void* allocate(std::size_t size) {
    void* memory = size <= largestAllocation ? std::malloc(size == 0 ? 1 : size) : nullptr;
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

void limitFileSize(const char* bytes) {
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of killing us
    const rlimit limit{std::stoul(bytes), std::stoul(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 2 ? argv[1] : "";
    try {
        if (mode == "write" && (argc == 6 || argc == 7)) {
            if (argc == 7)
                limitFileSize(argv[6]);
            TIniFile(argv[2]).WriteString(argv[3], argv[4], argv[5]);
        } else if (mode == "short" && argc == 7) {
            const std::size_t bytes = std::stoul(argv[6]);
            largestAllocation = bytes;
            TIniFile(argv[2]).WriteString(argv[3], argv[4], argv[5]);
        } else if (mode == "loop" && argc == 3) {
            TIniFile ini(argv[2]);
            for (unsigned long value = 1;; ++value)
                ini.WriteString("setup", "wm", std::to_string(value));
        } else if (mode == "keys" && argc == 5) {
            TIniFile ini(argv[2]);
            const int count = std::stoi(argv[4]);
            for (int i = 0; i < count; ++i)
                ini.WriteString("setup", argv[3] + std::to_string(i), std::to_string(i));
        } else {
            std::fputs("usage: writer_helper write|short|loop|keys FILE ...\n", stderr);
            return 2;
        }
    } catch (const Exception& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    return 0;
}
