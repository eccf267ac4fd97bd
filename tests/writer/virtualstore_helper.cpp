// SPDX-License-Identifier: GPL-3.0-or-later
// Seeds the per-user copy from its own process, which is killed once the copy's temporary file is
// created, as a kill or a power cut would stop the write: for the test of what the next write
// finds.
//
//   virtualstore_helper REAL COPY
// Exits with 9 when killed there, 1 when the copy went further, 2 on bad usage.
#include "VirtualStoreFiles.h"

#include <string>
#include <windows.h>

namespace {

std::wstring wide(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, converted.data(), length);
    converted.pop_back(); // the terminating null
    return converted;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    virtualstore::testing::afterTemporaryCreated = [](const std::wstring&) {
        TerminateProcess(GetCurrentProcess(), 9);
        return false;
    };
    virtualstore::seedCopy(wide(argv[1]), wide(argv[2]));
    return 1;
}
