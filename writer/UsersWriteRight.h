// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The real settings file in a protected place (the Windows directory, Program Files) once an
// elevated Velandor has written it: the group of users (BUILTIN\Users) may then write that one
// file, so that later presses, not elevated, keep it and the per-user copy in agreement.
namespace usersright {

// Windows reports this process as elevated: the real files of protected places are its to
// write, and it is never virtualised.
bool runsElevated();

// `file` lets the group of users write it by an entry of its own.
bool usersMayWrite(const std::wstring& file);

// Gives the group of users the right to read and write `file`, and nothing else: not to delete
// or rename it, nor to change its rights, nor anything of its folder. Refused for a file that
// is a link (a reparse point, or one of several hard links), whose right would reach another
// file than the one written.
bool grantUsersWrite(const std::wstring& file);

} // namespace usersright
