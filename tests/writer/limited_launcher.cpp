// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program the way Windows starts it for an administrator who does not elevate it: with
// the limited token that Windows links to this process's elevated one. Waits for it and exits
// with its status; 100 when it cannot be started.
// usage: limited_launcher PROGRAM [ARGUMENTS...]
#include <cstdio>
#include <string>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: limited_launcher PROGRAM [ARGUMENTS...]\n", stderr);
        return 100;
    }
    HANDLE own = nullptr;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    HANDLE limited = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &own) ||
        !GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size) ||
        !DuplicateTokenEx(linked.LinkedToken, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation,
                          TokenPrimary, &limited)) {
        std::fprintf(stderr, "no limited token: error %lu\n", GetLastError());
        return 100;
    }
    std::wstring command;
    for (int i = 1; i < argc; ++i)
        command += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessAsUserW(limited, nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &started)) {
        std::fprintf(stderr, "not started: error %lu\n", GetLastError());
        return 100;
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 100;
    GetExitCodeProcess(started.hProcess, &status);
    return static_cast<int>(status);
}
