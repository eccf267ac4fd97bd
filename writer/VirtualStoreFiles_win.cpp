// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathNames.h"
#include "SizeCap.h"
#include "VirtualStoreFiles.h"

#include <algorithm>
#include <string>
#include <string_view>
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

std::wstring folderOf(const std::wstring& file) {
    return file.substr(0, file.find_last_of(L"\\/") + 1);
}

constexpr std::wstring_view kTemporaryPrefix = L".velandor-";

// A name for the temporary file, beside the copy, that no other writer uses: the process and an
// attempt number; creating it new is what makes it ours.
std::wstring temporaryName(const std::wstring& copy, unsigned attempt) {
    return folderOf(copy) + std::wstring(kTemporaryPrefix) +
           std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L".tmp";
}

// Removes the temporary files that killed writes left beside the copy. A writer at work holds
// its own open without sharing, so that it cannot be removed under it.
void sweepLeftTemporaries(const std::wstring& copy) {
    const std::wstring folder = folderOf(copy);
    WIN32_FIND_DATAW entry;
    HANDLE search =
        FindFirstFileW((folder + std::wstring(kTemporaryPrefix) + L"*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            DeleteFileW((folder + entry.cFileName).c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// The whole file, refused beyond the writer's size cap.
bool readWhole(const std::wstring& path, std::vector<char>& bytes) {
    HANDLE from = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (from == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(from, &size) &&
              static_cast<unsigned long long>(size.QuadPart) <= writer::kMaxSettingsFileSize;
    char buffer[1 << 16];
    DWORD read = 0;
    while (ok && (ok = ReadFile(from, buffer, sizeof buffer, &read, nullptr)) && read > 0) {
        ok = bytes.size() + read <= writer::kMaxSettingsFileSize; // grown since its size was read
        if (ok)
            bytes.insert(bytes.end(), buffer, buffer + read);
    }
    CloseHandle(from);
    return ok;
}

// Moves the file `held` is open on to `target`, which must not exist, while it is still held:
// no other writer's sweep can take it between its last write and its move.
bool moveHeld(HANDLE held, const std::wstring& target) {
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy_n(target.data(), target.size(), rename->FileName);
    return SetFileInformationByHandle(held, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size()));
}

// Has the file `held` is open on removed when it is closed.
void removeOnClose(HANDLE held) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(held, FileDispositionInfo, &disposition, sizeof disposition);
}

// Writes all of `bytes`, in pieces that WriteFile's length can hold.
bool writeWhole(HANDLE to, const std::vector<char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(to, bytes.data() + done, piece, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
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
    sweepLeftTemporaries(copy);
    std::wstring temporary;
    HANDLE to = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; to == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary = temporaryName(copy, attempt);
        to = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
        if (to == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (to == INVALID_HANDLE_VALUE)
        return false;
    bool ok =
        testing::afterTemporaryCreated == nullptr || testing::afterTemporaryCreated(temporary);
    ok = ok && writeWhole(to, bytes) && FlushFileBuffers(to);
    const bool moved = ok && moveHeld(to, copy);
    const DWORD error = GetLastError();
    if (!moved)
        removeOnClose(to);
    CloseHandle(to);
    // A copy that another writer made meanwhile is as whole as ours would be: it is kept.
    return moved || (ok && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS));
}

} // namespace virtualstore
