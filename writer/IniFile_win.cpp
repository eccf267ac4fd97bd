// SPDX-License-Identifier: GPL-3.0-or-later
// The writer on Windows: the system's profile API does the work, on the file named and, inside
// the places Windows virtualises for legacy programs, on the per-user copy the game reads.
#include "Exception.h"
#include "IniFile.h"
#include "MachinePlaces.h"
#include "UsersWriteRight.h"
#include "VirtualStore.h"
#include "VirtualStoreFiles.h"
#include "WideText.h"

#include <algorithm>
#include <optional>
#include <shlobj.h>
#include <stdexcept>
#include <vector>
#include <windows.h>

namespace {

using widetext::toUtf8;
using widetext::toWide;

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

// The file lies in otvdm's Windows directory, where otvdm's 16-bit games read it.
bool readByOtvdm(const std::wstring& path) {
    const std::wstring longForm = virtualstore::longPath(path);
    const std::string folder = toUtf8(longForm.substr(0, longForm.find_last_of(L"\\/")));
    for (const readingplaces::Place& place : readingplaces::ofThisMachine())
        if (place.reader == readingplaces::Reader::Otvdm &&
            readingplaces::samePath(place.directory, folder))
            return true;
    return false;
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
        const bool elevated = usersright::runsElevated();

        RealWrite outcome = RealWrite::Written;
        if (!write(real))
            outcome =
                GetLastError() == ERROR_ACCESS_DENIED ? RealWrite::Refused : RealWrite::Failed;
        const virtualstore::Plan plan = virtualstore::plan(
            {.virtualised = copy.has_value(),
             .readByOtvdm = readByOtvdm(real),
             .elevated = elevated,
             .usersMayWrite = elevated && copy && outcome == RealWrite::Written &&
                              usersright::usersMayWrite(real),
             .real = outcome,
             .copyExists = copyExists,
             .realExists = exists(real)});
        if (!plan.ok)
            throw fail();
        if (plan.writeCopy) {
            if (!virtualstore::makeParentFolders(*copy))
                throw fail();
            if (plan.seedCopy && !virtualstore::seedCopy(real, *copy))
                throw fail();
            if (!write(*copy))
                throw fail();
        }
        // The value is where every game reads it now; a right that cannot be given only means
        // that later presses without elevation write the copy alone, as before.
        if (plan.grantUsers)
            usersright::grantUsersWrite(real);
    } catch (const std::invalid_argument&) {
        throw fail();
    }
}
