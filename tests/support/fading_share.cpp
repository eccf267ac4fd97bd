// SPDX-License-Identifier: GPL-3.0-or-later
// A network share that goes away while mounted, as a FUSE file system: it shows the folder
// BACKING at MOUNT_POINT, read-only, and answers every request until the file FLAG exists; from
// then on every request waits, as a NAS gone away does, until this server is killed (which
// aborts the connection: whatever waits on the share then fails). Nothing is cached by the
// kernel, so that every look at the share reaches the server.
//
// usage: fading_share BACKING FLAG MOUNT_POINT
#define FUSE_USE_VERSION 31

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::string backing;
std::string flag;

// Where the share has gone away, the request is never answered.
std::string behind(const char* path) {
    while (access(flag.c_str(), F_OK) == 0)
        pause();
    return backing + path;
}

void* init(fuse_conn_info*, fuse_config* config) {
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    return nullptr;
}

int getattr(const char* path, struct stat* info, fuse_file_info*) {
    return lstat(behind(path).c_str(), info) == 0 ? 0 : -errno;
}

int readlinkOf(const char* path, char* target, size_t size) {
    const ssize_t length = readlink(behind(path).c_str(), target, size - 1);
    if (length < 0)
        return -errno;
    target[length] = '\0';
    return 0;
}

int readdirOf(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
              fuse_readdir_flags) {
    DIR* folder = opendir(behind(path).c_str());
    if (folder == nullptr)
        return -errno;
    while (const dirent* entry = readdir(folder)) {
        struct stat info {};
        info.st_ino = entry->d_ino;
        info.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        fill(buffer, entry->d_name, &info, 0, fuse_fill_dir_flags{});
    }
    closedir(folder);
    return 0;
}

int openOf(const char* path, fuse_file_info* file) {
    if ((file->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const int fd = open(behind(path).c_str(), O_RDONLY);
    if (fd < 0)
        return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int readOf(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    behind(path);
    const ssize_t length = pread(static_cast<int>(file->fh), buffer, size, offset);
    return length < 0 ? -errno : static_cast<int>(length);
}

int releaseOf(const char*, fuse_file_info* file) {
    close(static_cast<int>(file->fh));
    return 0;
}

int statfsOf(const char* path, struct statvfs* info) {
    return statvfs(behind(path).c_str(), info) == 0 ? 0 : -errno;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BACKING FLAG MOUNT_POINT\n", argv[0]);
        return 2;
    }
    backing = argv[1];
    flag = argv[2];
    fuse_operations operations{};
    operations.init = init;
    operations.getattr = getattr;
    operations.readlink = readlinkOf;
    operations.readdir = readdirOf;
    operations.open = openOf;
    operations.read = readOf;
    operations.release = releaseOf;
    operations.statfs = statfsOf;
    // In the foreground, one request at a time: one that waits holds back every later one.
    char name[] = "fading_share";
    char foreground[] = "-f";
    char oneThread[] = "-s";
    char options[] = "-o";
    char readOnly[] = "ro,fsname=fading_share,subtype=fading";
    char* arguments[] = {name, foreground, oneThread, options, readOnly, argv[3], nullptr};
    return fuse_main(6, arguments, &operations, nullptr);
}
