// SPDX-License-Identifier: GPL-3.0-or-later
// The writer on Windows: the system's profile API does the work, on the file named and, inside
// the places Windows virtualises for legacy programs, on the per-user copy the game reads.
#include "Exception.h"
#include "IniFile.h"
#include "VirtualStore.h"
#include "VirtualStoreFiles.h"

#include <algorithm>
#include <optional>
#include <shlobj.h>
#include <stdexcept>
#include <vector>
#include <windows.h>

namespace {

std::wstring toWide(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0 && size > 0)
        throw std::invalid_argument("not UTF-8");
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string toUtf8(const std::wstring& wide) {
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The absolute form of a path, as the file system will see it.
std::wstring fullPath(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(written < length ? written : 0);
    return full.empty() ? path : full;
}

std::string knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = toUtf8(path);
    CoTaskMemFree(path);
    return folder;
}

// Where a virtualised game would read `path` from, when Windows virtualises its folder.
std::optional<std::wstring> virtualStoreCopy(const std::wstring& path) {
    const std::vector<std::string> virtualised = {
        knownFolder(FOLDERID_Windows), knownFolder(FOLDERID_ProgramFiles),
        knownFolder(FOLDERID_ProgramFilesX86), knownFolder(FOLDERID_ProgramData)};
    const auto copy = virtualstore::copyPath(toUtf8(virtualstore::longPath(path)), virtualised,
                                             knownFolder(FOLDERID_LocalAppData));
    if (!copy)
        return std::nullopt;
    return toWide(*copy);
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    using virtualstore::RealWrite;
    const auto fail = [&] {
        return Exception("Impossible d'écrire dans " + fileName_);
    };
    try {
        const std::wstring wideSection = toWide(section), wideKey = toWide(key),
                           wideValue = toWide(value);
        // The wide API takes the path as typed, whatever the code page; a file it creates, or
        // finds without a Unicode mark, is still written in the code page, as the games read it.
        const auto write = [&](const std::wstring& file) {
            return WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(),
                                              wideValue.c_str(), file.c_str()) != 0;
        };
        const std::wstring real = fullPath(toWide(fileName_));
        const auto copy = virtualStoreCopy(real);
        const bool copyExists = copy && exists(*copy);

        RealWrite outcome = RealWrite::Written;
        if (!write(real))
            outcome =
                GetLastError() == ERROR_ACCESS_DENIED ? RealWrite::Refused : RealWrite::Failed;
        const virtualstore::Plan plan = virtualstore::plan({.virtualised = copy.has_value(),
                                                            .real = outcome,
                                                            .copyExists = copyExists,
                                                            .realExists = exists(real)});
        if (!plan.ok)
            throw fail();
        if (!plan.writeCopy)
            return;
        if (!virtualstore::makeParentFolders(*copy))
            throw fail();
        if (plan.seedCopy && !virtualstore::seedCopy(real, *copy))
            throw fail();
        if (!write(*copy))
            throw fail();
    } catch (const std::invalid_argument&) {
        throw fail();
    }
}
