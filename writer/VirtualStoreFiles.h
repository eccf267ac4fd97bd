// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The per-user copy's files on Windows, for the writer (VirtualStore.h holds the rule).
namespace virtualstore {

// `path` (absolute, with a drive) with the short 8.3 names of its longest existing part in their
// long form, the rest as it is: "C:\PROGRA~2\Jeu\Quorbel.ini" names a file inside
// "C:\Program Files (x86)", and the rule on virtualised places knows folders by their long names.
// Names already long stay as typed, case included. A path without a drive, or with no part
// found, is returned as it is.
std::wstring longPath(const std::wstring& path);

// Creates the folders above `file` that are missing, as Windows does for the copy.
bool makeParentFolders(const std::wstring& file);

// Makes `copy` a byte copy of `real` (of at most the writer's size cap), written as the user's own
// new file (not with the real file's attributes, which may forbid writing). The bytes go into a
// temporary file beside the copy, which is then moved into place without replacing anything: the
// copy is whole or absent, however the write stops. A copy that another writer made meanwhile is
// kept, and ours removed. On failure no copy and no temporary file are left. A temporary file
// left beside the copy by a write that was killed is removed first; one that another writer holds
// open is not.
bool seedCopy(const std::wstring& real, const std::wstring& copy);

namespace testing {

// For the writer's tests only; the program never sets it. Called with the temporary file's path
// once it is created, before anything is written to it; returning false stops the copy there.
inline bool (*afterTemporaryCreated)(const std::wstring& temporary) = nullptr;

} // namespace testing

} // namespace virtualstore
