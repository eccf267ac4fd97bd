// SPDX-License-Identifier: GPL-3.0-or-later
// The facts of the rule on where games read, as this machine holds them: the Windows directory,
// otvdm's MappedExeName in both views of the registry, and the files beside it.
#include "MachinePlaces.h"
#include "VirtualStoreFiles.h"
#include "WideText.h"

#include <shlobj.h>
#include <stdexcept>
#include <windows.h>

namespace readingplaces {

namespace {

using widetext::toUtf8;
using widetext::toWide;

// Where otvdm's installer records otvdm.exe: its own name for the key first, then the one its
// README gave for older versions.
constexpr const wchar_t* kOtvdmKeys[] = {
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NtVdm64\\0OTVDM",
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NtVdm64\\OTVDM",
};

// otvdm.ini is a small settings file: anything larger is not one otvdm wrote.
constexpr DWORD kMaxSettingsBytes = 1 << 16;

std::wstring windowsDirectory() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Windows, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

// A string value (environment variables expanded), nothing when it is missing or of another type.
std::optional<std::wstring> registryString(REGSAM view, const wchar_t* key, const wchar_t* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::wstring> value;
    DWORD bytes = 0;
    // REG_SZ, or REG_EXPAND_SZ expanded into one (asking for both types is an invalid call).
    const DWORD types = RRF_RT_REG_SZ;
    if (RegGetValueW(opened, nullptr, name, types, nullptr, nullptr, &bytes) == ERROR_SUCCESS &&
        bytes >= sizeof(wchar_t)) {
        std::wstring text(bytes / sizeof(wchar_t), L'\0');
        if (RegGetValueW(opened, nullptr, name, types, nullptr, text.data(), &bytes) ==
            ERROR_SUCCESS) {
            text.resize(wcsnlen(text.data(), bytes / sizeof(wchar_t)));
            value = std::move(text);
        }
    }
    RegCloseKey(opened);
    return value;
}

Kind kindOf(const std::string& path) {
    try {
        const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return Kind::Missing;
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Directory : Kind::File;
    } catch (const std::invalid_argument&) {
        return Kind::Missing;
    }
}

// The text of a settings file as the profile API reads it: UTF-16 after its mark, UTF-8 after
// its, the ANSI code page otherwise.
std::optional<std::string> textOf(const std::string& path) {
    HANDLE file = INVALID_HANDLE_VALUE;
    try {
        file = CreateFileW(toWide(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes(kMaxSettingsBytes, '\0');
    DWORD read = 0;
    const bool ok = ReadFile(file, bytes.data(), kMaxSettingsBytes, &read, nullptr);
    CloseHandle(file);
    if (!ok)
        return std::nullopt;
    bytes.resize(read);
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return bytes;
    std::wstring wide;
    if (bytes.rfind("\xFF\xFE", 0) == 0) {
        wide.assign(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    } else {
        const int size = static_cast<int>(bytes.size());
        const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
        wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    }
    return toUtf8(wide);
}

} // namespace

std::vector<Place> ofThisMachine() {
    Facts facts{.windowsDirectory = toUtf8(windowsDirectory()),
                .otvdmExecutables = {},
                .kindOf = kindOf,
                .textOf = textOf};
    for (const REGSAM view : {REGSAM{KEY_WOW64_64KEY}, REGSAM{KEY_WOW64_32KEY}})
        for (const wchar_t* key : kOtvdmKeys)
            if (const auto executable = registryString(view, key, L"MappedExeName"))
                facts.otvdmExecutables.push_back(toUtf8(virtualstore::longPath(*executable)));
    std::vector<Place> found = places(facts);
    for (Place& place : found)
        place.directory = toUtf8(virtualstore::longPath(toWide(place.directory)));
    return found;
}

} // namespace readingplaces
