// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include "FileAttributes.h"
#include "FileDescriptor.h"
#include "ReadToEnd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace atomicfile {
namespace {

[[noreturn]] void fail(const char* what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

struct Location {
    std::string directory;
    std::string name;
};

Location split(const std::string& path) {
    const auto slash = path.rfind('/');
    Location location;
    location.directory = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    location.name = slash == std::string::npos ? path : path.substr(slash + 1);
    return location;
}

// The kernel's protected_symlinks rule, which does not apply to links this writer follows by
// itself: in a sticky directory that everyone may write, a link is followed only when it belongs
// to this user or to the directory's owner. Another user's link there could point the write at
// any file this user may write.
void checkLinkMayBeFollowed(const std::string& directory, const struct stat& link) {
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0)
        fail("stat directory");
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    if (shared && link.st_uid != geteuid() && link.st_uid != info.st_uid)
        fail("symbolic link", EACCES);
}

// The file a path designates once symbolic links are followed; the links themselves stay.
Location locate(std::string path) {
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        if (hops == 40)
            fail("symbolic links", ELOOP);
        checkLinkMayBeFollowed(split(path).directory, info);
        std::vector<char> target(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) == target.size())
            fail("readlink");
        std::string next(target.data(), static_cast<std::size_t>(length));
        if (!next.starts_with('/')) {
            const auto slash = path.rfind('/');
            next = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + next;
        }
        path = next;
    }
    Location location = split(path);
    if (location.name.empty())
        fail("open", EISDIR);
    return location;
}

// Takes the directory's lock, waiting for another writer at most `patience`: anyone who may open
// the directory may lock it, and nobody may keep this program waiting for good.
void lockWithin(int directory, std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    auto pause = std::chrono::milliseconds(1);
    while (flock(directory, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            fail("flock");
        const auto now = Clock::now();
        if (now >= deadline)
            fail("flock", ETIMEDOUT);
        std::this_thread::sleep_for(
            std::min<Clock::duration>(pause, deadline - now)); // short while the holder is quick
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// Writes the pieces one after the other from `offset`, each straight from where it lies.
void writeAll(int fd, std::initializer_list<std::string_view> pieces, off_t offset) {
    for (std::string_view bytes : pieces) {
        while (!bytes.empty()) {
            const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), offset);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                fail("write");
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
            offset += written;
        }
    }
}

int syncDirectory(int directory) {
    if (testing::directorySyncError != 0) {
        errno = testing::directorySyncError;
        return -1;
    }
    return fsync(directory);
}

void clearNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        fail("fcntl");
}

// Whether `now` is the file that was read, unchanged since: the same inode, and the same size,
// modification and change times. The game and Wine write their files without a lock, and a
// patch of bytes read before their write would mix both contents.
bool sameUnchangedFile(const struct stat& now, const struct stat& read) {
    auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return now.st_dev == read.st_dev && now.st_ino == read.st_ino && now.st_size == read.st_size &&
           same(now.st_mtim, read.st_mtim) && same(now.st_ctim, read.st_ctim);
}

struct Existing {
    bool exists = false;
    FileDescriptor fd; // open for reading, for the attributes the new file must carry
    struct stat info {};
    std::string content; // freed with the write: a file read once is not kept
};

// Reads the whole file, which must be a regular file of at most kMaxFileSize bytes.
Existing readExisting(int directory, const std::string& name) {
    Existing file;
    // Non-blocking, so that a FIFO put in the file's place cannot hang the write; never through
    // a link put in the file's place since its path was resolved, and never taking a terminal
    // put there as this process's own.
    file.fd = FileDescriptor(
        openat(directory, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.fd.get() < 0) {
        if (errno == ENOENT)
            return file;
        fail("open");
    }
    file.exists = true;
    if (fstat(file.fd.get(), &file.info) != 0)
        fail("fstat");
    if (!S_ISREG(file.info.st_mode))
        fail("open", S_ISDIR(file.info.st_mode) ? EISDIR : EINVAL);
    if (file.info.st_size > static_cast<off_t>(kMaxFileSize))
        fail("read", EFBIG);
    // A regular file: blocking again, so that a file system that honours the flag (FUSE passes
    // it on) cannot cut the read short with EAGAIN.
    clearNonBlocking(file.fd.get());
    // Room for one byte more than the file holds, so that the end shows without growing it.
    readtoend::Bytes read = readtoend::readToEnd(file.fd.get(), kMaxFileSize,
                                                 static_cast<std::size_t>(file.info.st_size),
                                                 readtoend::End::AtNothingRead);
    if (read.outcome == readtoend::Outcome::TooLarge) // the file grew since fstat
        fail("read", EFBIG);
    if (read.outcome == readtoend::Outcome::Failed)
        fail("read", read.error);
    file.content = std::move(read.bytes);
    return file;
}

// The three pieces of the new content: the old bytes before the change, the change, the old
// bytes after it.
struct NewContent {
    std::string_view before;
    std::string_view replacement;
    std::string_view after;

    NewContent(std::string_view old, const Splice& change)
        : before(old.substr(0, change.begin)), replacement(change.replacement),
          after(old.substr(change.end)) {}
    std::size_t size() const { return before.size() + replacement.size() + after.size(); }
};

constexpr std::string_view kNameDigits =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string randomTemporaryName() {
    unsigned char random[6] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        fail("getrandom");
    std::string name(kTemporaryMarker);
    for (const unsigned char byte : random)
        name += kNameDigits[byte % kNameDigits.size()];
    return name;
}

int createExclusive(int directory, const std::string& name, mode_t mode) {
    return openat(directory, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  mode);
}

struct Temporary {
    FileDescriptor fd;
    std::string name;
};

// Creates the temporary file, never through a link nor over an existing file. The name drawn
// from the file's comes first; one already there was left by a killed write (every write into
// this directory holds its lock, so no write in progress owns it) and is removed. When it cannot
// be (another user's file in a sticky directory, a directory), a random name is used instead.
Temporary createTemporary(int directory, std::string_view fileName, mode_t mode) {
    Temporary temporary{FileDescriptor(), temporaryNameFor(fileName)};
    temporary.fd = FileDescriptor(createExclusive(directory, temporary.name, mode));
    if (temporary.fd.get() >= 0 || errno != EEXIST)
        return temporary;
    if (unlinkat(directory, temporary.name.c_str(), 0) == 0) {
        temporary.fd = FileDescriptor(createExclusive(directory, temporary.name, mode));
        if (temporary.fd.get() >= 0 || errno != EEXIST)
            return temporary;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.name = randomTemporaryName();
        temporary.fd = FileDescriptor(createExclusive(directory, temporary.name, mode));
        if (temporary.fd.get() >= 0 || errno != EEXIST)
            return temporary;
    }
    return temporary;
}

// Renames the temporary file over the file that was read, which must still be there unchanged
// (see sameUnchangedFile): a game's write since the read would be lost without a word. A file
// that did not exist must not have been made meanwhile; the kernel checks that one itself where
// the file system can, at the rename. Only the short moment from the check to the rename stays
// open to a writer that takes no lock.
void renameOverUnchanged(int directory, const Location& at, const Existing& old,
                         const std::string& temporaryName) {
    if (testing::beforeReplace != nullptr)
        testing::beforeReplace(at.directory + '/' + at.name);
    struct stat now {};
    const bool there = fstatat(directory, at.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && errno != ENOENT)
        fail("stat");
    if (there != old.exists || (there && !sameUnchangedFile(now, old.info)))
        fail("rename", EAGAIN);
    if (!old.exists) {
        if (renameat2(directory, temporaryName.c_str(), directory, at.name.c_str(),
                      RENAME_NOREPLACE) == 0)
            return;
        if (errno == EEXIST)
            fail("rename", EAGAIN);
        if (errno != EINVAL && errno != ENOSYS)
            fail("rename");
    }
    if (renameat(directory, temporaryName.c_str(), directory, at.name.c_str()) != 0)
        fail("rename");
}

// Writes the new content beside the file and renames it over it. Returns false, having written
// nothing, when a rename would lose something: the directory takes no new file, the file has
// other links, or the new file cannot be given the old one's owner, group, mode and attributes.
bool replaceByRename(int directory, const Location& at, const Existing& old,
                     const NewContent& content) {
    if (old.exists && old.info.st_nlink > 1)
        return false;
    // A new file gets the usual mode (the umask applies); a replaced one gets its own below.
    Temporary temporary = createTemporary(directory, at.name, old.exists ? 0600 : 0666);
    if (temporary.fd.get() < 0) {
        if (old.exists)
            return false;
        fail("create temporary file");
    }
    try {
        if (old.exists && !copyAttributes(old.fd.get(), old.info, temporary.fd.get())) {
            unlinkat(directory, temporary.name.c_str(), 0);
            return false;
        }
        writeAll(temporary.fd.get(), {content.before, content.replacement, content.after}, 0);
        if (fsync(temporary.fd.get()) != 0)
            fail("fsync");
        if (temporary.fd.close() != 0)
            fail("close");
        renameOverUnchanged(directory, at, old, temporary.name);
    } catch (...) {
        unlinkat(directory, temporary.name.c_str(), 0);
        throw;
    }
    return true;
}

// For a file that a rename would lose something of (see replaceByRename): the file stays the
// same inode, with all it carries. Only the bytes from the change on are written. Space is
// reserved first, so that a full disk fails before the file is touched; a write that fails
// anyway puts the old bytes back.
void rewriteInPlace(int directory, const Location& at, const Existing& old,
                    const NewContent& content) {
    if (testing::beforeReplace != nullptr)
        testing::beforeReplace(at.directory + '/' + at.name);
    // Opened as the first read opens it, since the file's owner may have put something else in
    // its place meanwhile: non-blocking, as an open for writing waits for good on a FIFO nobody
    // reads, never through a link, never taking a terminal as this process's own.
    FileDescriptor fd(openat(directory, at.name.c_str(),
                             O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0)
        fail("open");
    // The same inode as the regular file read is that regular file; anything else, or the file
    // changed since it was read by a writer that takes no lock, is refused. Only the short
    // moment from here to the write stays open to such a writer.
    if (!sameUnchangedFile(info, old.info))
        fail("open", EAGAIN);
    // Blocking again for the writes: a write must not stop short with EAGAIN.
    clearNonBlocking(fd.get());
    if (content.size() > old.content.size() &&
        fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
        errno != EOPNOTSUPP)
        fail("fallocate");
    const auto from = static_cast<off_t>(content.before.size());
    try {
        writeAll(fd.get(), {content.replacement, content.after}, from);
        if (ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0)
            fail("ftruncate");
    } catch (...) {
        try {
            writeAll(fd.get(), {std::string_view(old.content).substr(content.before.size())}, from);
            [[maybe_unused]] const int ignored =
                ftruncate(fd.get(), static_cast<off_t>(old.content.size()));
        } catch (const std::system_error&) {
        }
        throw;
    }
    if (fsync(fd.get()) != 0)
        fail("fsync");
    if (fd.close() != 0)
        fail("close");
}

} // namespace

std::string temporaryNameFor(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    std::string temporary(kTemporaryMarker);
    for (int i = 0; i < 6; ++i, hash /= kNameDigits.size())
        temporary += kNameDigits[hash % kNameDigits.size()];
    return temporary;
}

void rewrite(const std::string& path, const std::function<Splice(std::string_view)>& change) {
    const Location at = locate(path);
    // The lock is on the directory: unlike the file, it keeps its inode across the rename, and
    // locking it leaves nothing behind.
    FileDescriptor directory(open(at.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0)
        fail("open directory");
    lockWithin(directory.get(), kLockPatience);

    const Existing old = readExisting(directory.get(), at.name);
    // Renaming would replace a read-only file that Windows would refuse to write. A file that
    // nobody may write is refused also to root, whom the access check lets through.
    if (old.exists && (old.info.st_mode & 0222) == 0)
        fail("access", EACCES);
    if (old.exists && faccessat(directory.get(), at.name.c_str(), W_OK, AT_EACCESS) != 0)
        fail("access");
    const Splice splice = change(old.content);
    const NewContent content(old.content, splice);
    if (!replaceByRename(directory.get(), at, old, content)) {
        rewriteInPlace(directory.get(), at, old, content);
        return;
    }
    // The rename is done: the file holds the new content and the old one is gone, so a failed
    // flush of the directory is no failed write. Only a crash before the system writes the
    // directory back could still bring back the old file: that much is said.
    if (syncDirectory(directory.get()) != 0)
        std::fprintf(stderr,
                     "velandor: %s is written, but its folder could not be flushed to the "
                     "disk (%s): a crash now could bring back its previous content\n",
                     path.c_str(), std::strerror(errno));
}

} // namespace atomicfile
