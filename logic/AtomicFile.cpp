// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace atomicfile {
namespace {

[[noreturn]] void fail(const char* what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now, reporting the error a close may bring (the last write-back on some systems).
    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            fail("close");
        }
    }

private:
    int fd_;
};

struct Location {
    std::string directory;
    std::string name;
};

// The file a path designates once symbolic links are followed; the links themselves stay.
Location locate(std::string path) {
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        if (hops == 40) {
            fail("symbolic links", ELOOP);
        }
        std::vector<char> target(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) == target.size()) {
            fail("readlink");
        }
        std::string next(target.data(), static_cast<std::size_t>(length));
        if (!next.starts_with('/')) {
            const auto slash = path.rfind('/');
            next = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + next;
        }
        path = next;
    }
    const auto slash = path.rfind('/');
    Location location;
    location.directory = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    location.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (location.name.empty()) {
        fail("open", EISDIR);
    }
    return location;
}

void writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

struct Existing {
    bool exists = false;
    struct stat info {};
    std::string content;
};

Existing readExisting(int directory, const std::string& name) {
    Existing file;
    // Non-blocking, so that a FIFO put in the file's place cannot hang the write.
    FileDescriptor fd(openat(directory, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return file;
        }
        fail("open");
    }
    file.exists = true;
    if (fstat(fd.get(), &file.info) != 0) {
        fail("fstat");
    }
    if (!S_ISREG(file.info.st_mode)) {
        fail("open", S_ISDIR(file.info.st_mode) ? EISDIR : EINVAL);
    }
    // One byte more than the file holds, so that the end shows without growing the buffer.
    file.content.resize(static_cast<std::size_t>(file.info.st_size) + 1);
    std::size_t size = 0;
    for (;;) {
        if (size == file.content.size()) {
            file.content.resize(size * 2); // the file grew since fstat
        }
        const ssize_t got = read(fd.get(), file.content.data() + size, file.content.size() - size);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("read");
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    file.content.resize(size);
    return file;
}

bool isTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryMarker.size() + 6 || !name.starts_with(kTemporaryMarker)) {
        return false;
    }
    for (const char c : name.substr(kTemporaryMarker.size())) {
        const bool alphanumeric =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alphanumeric) {
            return false;
        }
    }
    return true;
}

// Temporary files of earlier writes that were killed before they could remove them. Called
// under the directory lock, which every write into this directory takes, so no write in
// progress owns one.
void removeLeftovers(int directory) {
    const int listing = dup(directory);
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) {
            continue;
        }
        struct stat info {};
        const bool regular = entry->d_type == DT_REG ||
                             (entry->d_type == DT_UNKNOWN &&
                              fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                              S_ISREG(info.st_mode));
        if (regular) {
            unlinkat(directory, entry->d_name, 0);
        }
    }
    closedir(dir);
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes the new content beside the file and renames it over it. Returns false when the
// directory does not allow a temporary file.
bool replaceByRename(int directory, const Location& at, const Existing& old,
                     std::string_view content) {
    std::string path = at.directory + "/" + std::string(kTemporaryMarker) + "XXXXXX";
    FileDescriptor fd(mkostemp(path.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        if (old.exists) {
            return false;
        }
        fail("mkstemp");
    }
    const std::string temporaryName = path.substr(path.rfind('/') + 1);
    try {
        if (old.exists) {
            // Ownership only where allowed; chown clears set-id bits, so the mode comes after.
            if (fchown(fd.get(), old.info.st_uid, old.info.st_gid) != 0) {
                [[maybe_unused]] const int ignored =
                    fchown(fd.get(), static_cast<uid_t>(-1), old.info.st_gid);
            }
        }
        if (fchmod(fd.get(), old.exists ? old.info.st_mode & 07777 : newFileMode()) != 0) {
            fail("fchmod");
        }
        writeAll(fd.get(), content, 0);
        if (fsync(fd.get()) != 0) {
            fail("fsync");
        }
        fd.close();
        if (renameat(directory, temporaryName.c_str(), directory, at.name.c_str()) != 0) {
            fail("rename");
        }
    } catch (...) {
        unlinkat(directory, temporaryName.c_str(), 0);
        throw;
    }
    return true;
}

// For a writable file in a directory that takes no new file. Space is reserved first, so that
// a full disk fails before the file is touched; a write that fails anyway puts the old
// content back.
void rewriteInPlace(int directory, const Location& at, const Existing& old,
                    std::string_view content) {
    FileDescriptor fd(openat(directory, at.name.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail("open");
    }
    if (content.size() > old.content.size() &&
        fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
        errno != EOPNOTSUPP) {
        fail("fallocate");
    }
    try {
        writeAll(fd.get(), content, 0);
        if (ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0) {
            fail("ftruncate");
        }
    } catch (...) {
        try {
            writeAll(fd.get(), old.content, 0);
            [[maybe_unused]] const int ignored =
                ftruncate(fd.get(), static_cast<off_t>(old.content.size()));
        } catch (const std::system_error&) {
        }
        throw;
    }
    if (fsync(fd.get()) != 0) {
        fail("fsync");
    }
    fd.close();
}

} // namespace

void rewrite(const std::string& path,
             const std::function<std::string(std::string_view)>& transform) {
    const Location at = locate(path);
    // The lock is on the directory: unlike the file, it keeps its inode across the rename, and
    // locking it leaves nothing behind.
    FileDescriptor directory(open(at.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) {
        fail("open directory");
    }
    while (flock(directory.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            fail("flock");
        }
    }
    removeLeftovers(directory.get());

    const Existing old = readExisting(directory.get(), at.name);
    // Renaming would replace a read-only file that Windows would refuse to write. A file that
    // nobody may write is refused also to root, whom the access check lets through.
    if (old.exists && (old.info.st_mode & 0222) == 0) {
        fail("access", EACCES);
    }
    if (old.exists && faccessat(directory.get(), at.name.c_str(), W_OK, AT_EACCESS) != 0) {
        fail("access");
    }
    const std::string content = transform(old.content);
    if (!replaceByRename(directory.get(), at, old, content)) {
        rewriteInPlace(directory.get(), at, old, content);
    }
    if (fsync(directory.get()) != 0) {
        fail("fsync directory");
    }
}

} // namespace atomicfile
