// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathNames.h"
#include "VirtualStoreFiles.h"

#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace virtualstore {

namespace {

using pathnames::isSeparator;

bool hasDriveRoot(const std::wstring& path) {
    return path.size() >= 3 && path[1] == L':' && isSeparator(path[2]) &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

// The long form of `path`, which must exist; false when it does not.
bool longFormOf(const std::wstring& path, std::wstring& longForm) {
    const DWORD length = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (length == 0)
        return false;
    std::wstring found(length, L'\0');
    const DWORD written = GetLongPathNameW(path.c_str(), found.data(), length);
    if (written == 0 || written >= length) // renamed meanwhile
        return false;
    found.resize(written);
    longForm = std::move(found);
    return true;
}

// A name for the temporary file, beside the copy, that no other writer uses: the process and an
// attempt number; creating it new is what makes it ours.
std::wstring temporaryName(const std::wstring& copy, unsigned attempt) {
    const std::size_t slash = copy.find_last_of(L"\\/");
    return copy.substr(0, slash + 1) + L".velandor-" + std::to_wstring(GetCurrentProcessId()) +
           L"-" + std::to_wstring(attempt) + L".tmp";
}

bool readWhole(const std::wstring& path, std::vector<char>& bytes) {
    HANDLE from = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (from == INVALID_HANDLE_VALUE)
        return false;
    char buffer[1 << 16];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(from, buffer, sizeof buffer, &read, nullptr)) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    CloseHandle(from);
    return ok;
}

std::wstring spelledAsTyped(const std::wstring& typed, const std::wstring& longForm) {
    const auto typedNames = pathnames::namesOf(std::wstring_view(typed));
    const auto longNames = pathnames::namesOf(std::wstring_view(longForm));
    if (typedNames.size() != longNames.size())
        return longForm;
    std::wstring path;
    for (std::size_t i = 0; i < longNames.size(); ++i) {
        const std::wstring_view typedName = typedNames[i], longName = longNames[i];
        const bool sameName =
            CompareStringOrdinal(typedName.data(), static_cast<int>(typedName.size()),
                                 longName.data(), static_cast<int>(longName.size()),
                                 TRUE) == CSTR_EQUAL;
        path += i == 0 ? L"" : L"\\";
        path += sameName ? typedName : longName;
    }
    return path;
}

} // namespace

std::wstring longPath(const std::wstring& path) {
    if (!hasDriveRoot(path))
        return path;
    // From the whole path up to the first folder below the drive's root: the file may not exist
    // yet, nor the folders at its end.
    std::wstring longForm;
    for (std::size_t end = path.size(); end > 3;) {
        if (longFormOf(path.substr(0, end), longForm))
            return spelledAsTyped(path.substr(0, end), longForm) + path.substr(end);
        end = path.find_last_of(L"\\/", end - 1);
        if (end == std::wstring::npos)
            break;
    }
    return path;
}

bool makeParentFolders(const std::wstring& file) {
    for (std::size_t i = file.find(L'\\', 3); i != std::wstring::npos;
         i = file.find(L'\\', i + 1)) {
        const std::wstring folder = file.substr(0, i);
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

bool seedCopy(const std::wstring& real, const std::wstring& copy) {
    std::vector<char> bytes;
    if (!readWhole(real, bytes))
        return false;
    std::wstring temporary;
    HANDLE to = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; to == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary = temporaryName(copy, attempt);
        to = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
        if (to == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (to == INVALID_HANDLE_VALUE)
        return false;
    bool ok =
        testing::afterTemporaryCreated == nullptr || testing::afterTemporaryCreated(temporary);
    DWORD written = 0;
    ok = ok && (bytes.empty() ||
                (WriteFile(to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                 written == bytes.size()));
    ok = ok && FlushFileBuffers(to);
    CloseHandle(to);
    if (ok && MoveFileExW(temporary.c_str(), copy.c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    // A copy that another writer made meanwhile is as whole as ours would be: it is kept.
    const DWORD error = GetLastError();
    ok = ok && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS);
    DeleteFileW(temporary.c_str());
    return ok;
}

} // namespace virtualstore
