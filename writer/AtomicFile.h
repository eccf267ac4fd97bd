// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SizeCap.h"
#include "Splice.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace atomicfile {

// Applies `change(old content)` to the file at `path` ("" for a file that does not exist yet).
//
// Links. A symbolic link is followed and stays a link, except where the kernel would refuse
// to follow it (protected_symlinks): in a sticky directory that everyone may write, a link
// owned by neither this user nor the directory's owner is refused, dangling or not.
//
// Turns. Writers in this process or in others take turns through a lock on the file's
// directory, so that no update is lost. Another writer's turn is waited for at most
// kLockPatience; the write then fails.
//
// Reading. The file must be a regular file that this user may write and whose mode lets someone
// write it (a file nobody may write is refused also to root, as Windows refuses it), of at
// most kMaxFileSize bytes, checked before it is read. Its bytes are freed with the write.
//
// Renaming. The new content goes into a temporary file beside the old one, which gets the old
// file's owner, group, extended attributes (ACLs included) and mode, is flushed to the disk and
// renamed over the file, which must still be the file read, unchanged (as below for a rewrite in
// place; a file that did not exist must not have been made meanwhile); then the directory is
// flushed. A reader, or a crash, sees either the old file or the new one. Once renamed, the file
// is written: a failed flush of the directory is said on stderr, and is no failure. The temporary
// file is named temporaryNameFor(the file's name), so that one left by a killed write is found and
// removed by the next write; if that name is taken by something this user cannot remove, a random
// name (kTemporaryMarker and 6 random characters) is used.
//
// Rewriting in place. Where a rename would lose something, the old file is rewritten in place
// instead, writing only the bytes from the change on, after reserving the room: when the
// directory takes no new file, when the file has several links, or when the new file cannot get
// its owner, group or an attribute. The file then keeps its inode and everything on it. It is
// opened again as it was for reading, non-blocking and not through a link, and must still be the
// same regular file, unchanged: the same inode (its owner may have put a FIFO or another file in
// its place meanwhile), size, modification and change time (the game or Wine, which take no
// lock, may have written it meanwhile). A change within the same tick of the file system's clock
// that keeps the size cannot be told apart.
//
// Throws std::system_error when the file cannot be written, and std::bad_alloc when memory runs
// out; the old file is then unchanged and no temporary file is left.
void rewrite(const std::string& path, const std::function<Splice(std::string_view)>& change);

// Temporary files of a write are named this + 6 characters: short and of fixed length, so that
// the name fits wherever the file's own name does.
inline constexpr std::string_view kTemporaryMarker = ".velandor-";

// The first name tried for the temporary file of a write to the file called `name`: the marker
// and 6 characters drawn from the name.
std::string temporaryNameFor(std::string_view name);

inline constexpr std::size_t kMaxFileSize = writer::kMaxSettingsFileSize;

inline constexpr std::chrono::milliseconds kLockPatience{3000};

namespace testing {

// For the writer's tests only; the program never sets them.
// Called with the file's path between the read of the file and its replacement, by rename or in
// place: the window in which the game could write it, or the file's owner put something else in
// its place.
inline void (*beforeReplace)(const std::string& path) = nullptr;
// When not 0, the flush of the directory after a rename fails with this errno, as a file
// system's may.
inline int directorySyncError = 0;

} // namespace testing

} // namespace atomicfile
