// SPDX-License-Identifier: GPL-3.0-or-later
#include "UsersWriteRight.h"

#include <aclapi.h>
#include <windows.h>

namespace usersright {

namespace {

// What the group of users gets: to read and write the file's bytes, attributes and extended
// attributes. Not DELETE, WRITE_DAC or WRITE_OWNER: the file stays where it is, as it is.
constexpr DWORD kGranted = FILE_GENERIC_READ | FILE_GENERIC_WRITE;
// What a writer needs of them to rewrite the file.
constexpr DWORD kNeeded = FILE_WRITE_DATA | FILE_APPEND_DATA;

struct UsersSid {
    BYTE bytes[SECURITY_MAX_SID_SIZE] = {};
    UsersSid() {
        DWORD size = sizeof bytes;
        if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, bytes, &size))
            bytes[0] = 0;
    }
    PSID sid() { return bytes[0] != 0 ? static_cast<PSID>(bytes) : nullptr; }
};

// The file opened on itself, never through a link, for reading and, if asked, changing its rights.
HANDLE openItself(const std::wstring& file, DWORD access) {
    return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// An ACE's mask with the generic rights mapped to the file's own.
DWORD fileRights(DWORD mask) {
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    MapGenericMask(&mask, &mapping);
    return mask;
}

// The rights that `dacl` gives the users' group by entries naming it, in the order Windows
// reads them: a right denied before it is allowed stays denied.
bool daclLetsUsersWrite(PACL dacl, PSID users) {
    if (dacl == nullptr)
        return true; // no DACL: everyone may do everything
    DWORD allowed = 0, denied = 0;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry))
            return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if ((header->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            if (EqualSid(&ace->SidStart, users))
                allowed |= fileRights(ace->Mask) & ~denied;
        } else if (header->AceType == ACCESS_DENIED_ACE_TYPE) {
            auto* ace = static_cast<ACCESS_DENIED_ACE*>(entry);
            if (EqualSid(&ace->SidStart, users))
                denied |= fileRights(ace->Mask) & ~allowed;
        }
    }
    return (allowed & kNeeded) == kNeeded;
}

} // namespace

bool runsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
        elevation.TokenIsElevated != 0;
    CloseHandle(token);
    return elevated;
}

bool usersMayWrite(const std::wstring& file) {
    UsersSid users;
    HANDLE opened = openItself(file, READ_CONTROL);
    if (users.sid() == nullptr || opened == INVALID_HANDLE_VALUE) {
        if (opened != INVALID_HANDLE_VALUE)
            CloseHandle(opened);
        return false;
    }
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool read = GetSecurityInfo(opened, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                      nullptr, &dacl, nullptr, &descriptor) == ERROR_SUCCESS;
    const bool mayWrite = read && daclLetsUsersWrite(dacl, users.sid());
    LocalFree(descriptor);
    CloseHandle(opened);
    return mayWrite;
}

bool grantUsersWrite(const std::wstring& file) {
    UsersSid users;
    HANDLE opened = openItself(file, READ_CONTROL | WRITE_DAC);
    if (users.sid() == nullptr || opened == INVALID_HANDLE_VALUE) {
        if (opened != INVALID_HANDLE_VALUE)
            CloseHandle(opened);
        return false;
    }
    // The checks and the change on the same open file: no rename in between can swap it.
    BY_HANDLE_FILE_INFORMATION information{};
    bool ok = GetFileInformationByHandle(opened, &information) &&
              (information.dwFileAttributes &
               (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
              information.nNumberOfLinks == 1;
    PACL dacl = nullptr, granted = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ok = ok && GetSecurityInfo(opened, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                               &dacl, nullptr, &descriptor) == ERROR_SUCCESS;
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = kGranted;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = static_cast<LPWSTR>(users.sid());
    ok = ok && SetEntriesInAclW(1, &access, dacl, &granted) == ERROR_SUCCESS;
    ok = ok && SetSecurityInfo(opened, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                               granted, nullptr) == ERROR_SUCCESS;
    LocalFree(granted);
    LocalFree(descriptor);
    CloseHandle(opened);
    return ok;
}

} // namespace usersright
