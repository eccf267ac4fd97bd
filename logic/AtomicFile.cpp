// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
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

// Writes the pieces one after the other from `offset`, each straight from where it lies.
void writeAll(int fd, std::initializer_list<std::string_view> pieces, off_t offset) {
    for (std::string_view bytes : pieces) {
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
}

// The file's bytes are read into memory that each thread keeps from one write to the next: a
// fresh megabyte for every write would cost as many page faults.
class ReadBuffer {
public:
    char* reserve(std::size_t size) {
        if (size > capacity_) {
            data_ = std::make_unique_for_overwrite<char[]>(size);
            capacity_ = size;
        }
        return data_.get();
    }
    // Grows to `size`, keeping the first `kept` bytes.
    char* grow(std::size_t size, std::size_t kept) {
        auto bigger = std::make_unique_for_overwrite<char[]>(size);
        std::copy_n(data_.get(), kept, bigger.get());
        data_ = std::move(bigger);
        capacity_ = size;
        return data_.get();
    }
    std::size_t capacity() const { return capacity_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
};

thread_local ReadBuffer readBuffer;

struct Existing {
    bool exists = false;
    struct stat info {};
    std::string_view content; // in this thread's read buffer, until the next read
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
    char* data = readBuffer.reserve(static_cast<std::size_t>(file.info.st_size) + 1);
    std::size_t size = 0;
    for (;;) {
        if (size == readBuffer.capacity()) {
            data = readBuffer.grow(size * 2, size); // the file grew since fstat
        }
        const ssize_t got = read(fd.get(), data + size, readBuffer.capacity() - size);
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
    file.content = std::string_view(data, size);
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

// The temporary file of a write to `name`: the marker and six characters drawn from the name. It
// fits wherever the name does, and a write killed before it could remove it leaves a file that
// the next write to the same file finds by its name, without listing the directory.
std::string temporaryNameFor(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    constexpr std::string_view kDigits =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string temporary(kTemporaryMarker);
    for (int i = 0; i < 6; ++i, hash /= kDigits.size()) {
        temporary += kDigits[hash % kDigits.size()];
    }
    return temporary;
}

// Creates the temporary file, never through a link nor over an existing file. One already there
// was left by a killed write: every write into this directory holds its lock, so no write in
// progress owns it.
int createTemporary(int directory, const std::string& name, mode_t mode) {
    for (int attempt = 0;; ++attempt) {
        const int fd = openat(directory, name.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST || attempt == 1 ||
            unlinkat(directory, name.c_str(), 0) != 0) {
            return fd;
        }
    }
}

// Writes the new content beside the file and renames it over it. Returns false when the
// directory does not allow a temporary file.
bool replaceByRename(int directory, const Location& at, const Existing& old,
                     const NewContent& content) {
    const std::string temporaryName = temporaryNameFor(at.name);
    // A new file gets the usual mode (the umask applies); a replaced one gets its own below.
    FileDescriptor fd(createTemporary(directory, temporaryName, old.exists ? 0600 : 0666));
    if (fd.get() < 0) {
        if (old.exists) {
            return false;
        }
        fail("create temporary file");
    }
    try {
        if (old.exists) {
            // Ownership only where allowed; chown clears set-id bits, so the mode comes after.
            if (fchown(fd.get(), old.info.st_uid, old.info.st_gid) != 0) {
                [[maybe_unused]] const int ignored =
                    fchown(fd.get(), static_cast<uid_t>(-1), old.info.st_gid);
            }
            if (fchmod(fd.get(), old.info.st_mode & 07777) != 0) {
                fail("fchmod");
            }
        }
        writeAll(fd.get(), {content.before, content.replacement, content.after}, 0);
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

// For a writable file in a directory that takes no new file. Only the bytes from the change on
// are written. Space is reserved first, so that a full disk fails before the file is touched; a
// write that fails anyway puts the old bytes back.
void rewriteInPlace(int directory, const Location& at, const Existing& old,
                    const NewContent& content) {
    FileDescriptor fd(openat(directory, at.name.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail("open");
    }
    if (content.size() > old.content.size() &&
        fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
        errno != EOPNOTSUPP) {
        fail("fallocate");
    }
    const auto from = static_cast<off_t>(content.before.size());
    try {
        writeAll(fd.get(), {content.replacement, content.after}, from);
        if (ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0) {
            fail("ftruncate");
        }
    } catch (...) {
        try {
            writeAll(fd.get(), {old.content.substr(content.before.size())}, from);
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

void rewrite(const std::string& path, const std::function<Splice(std::string_view)>& change) {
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

    const Existing old = readExisting(directory.get(), at.name);
    // Renaming would replace a read-only file that Windows would refuse to write. A file that
    // nobody may write is refused also to root, whom the access check lets through.
    if (old.exists && (old.info.st_mode & 0222) == 0) {
        fail("access", EACCES);
    }
    if (old.exists && faccessat(directory.get(), at.name.c_str(), W_OK, AT_EACCESS) != 0) {
        fail("access");
    }
    const Splice splice = change(old.content);
    const NewContent content(old.content, splice);
    if (!replaceByRename(directory.get(), at, old, content)) {
        rewriteInPlace(directory.get(), at, old, content);
    }
    if (fsync(directory.get()) != 0) {
        fail("fsync directory");
    }
}

} // namespace atomicfile
