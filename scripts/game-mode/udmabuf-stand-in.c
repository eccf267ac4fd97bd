// SPDX-License-Identifier: GPL-3.0-or-later
// Test-only LD_PRELOAD library for running gamescope on a kernel without /dev/udmabuf.
//
// Mesa's software Vulkan (lavapipe) exports the memory gamescope allocates as a dma-buf made by
// /dev/udmabuf from a memfd; without the device, vkAllocateMemory fails and gamescope stops. Here:
//   - opening /dev/udmabuf gives a memfd named after this library, standing for the device;
//   - its create request answers with a copy of the memfd it was given: the same pages, which
//     can be mapped and sized as the dma-buf could;
//   - gamescope waits for a buffer to be ready by polling it with epoll, which refuses a memfd
//     (EPERM): the wait is given an eventfd that is already readable instead, since software
//     rendering has finished writing by the time the buffer is handed over;
//   - a client's shared-memory buffer is shown to gamescope as the dma-buf it would be on a GPU
//     (the same memory, linear): gamescope keeps what it imported of each buffer for the buffer's
//     life, and a shared-memory buffer is imported as a copy, so that a window which Xwayland
//     redraws into a buffer it used before would show as it was then. As a dma-buf, the import is
//     the buffer's memory itself, as with a GPU's buffers on a real machine.
// Nothing here is used by Velandor itself; it is built and preloaded by scripts/check-game-mode.sh.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdbool.h>
#include <stdint.h>
#include <fcntl.h>
#include <linux/udmabuf.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#define DEVICE_PATH "/dev/udmabuf"
#define DEVICE_NAME "udmabuf-stand-in"
#define MAX_FDS 65536

// For each fd whose epoll wait was replaced: the eventfd standing for it, plus one (0: none).
static int stand_in_event[MAX_FDS];
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static void say(const char *what, int fd)
{
    // Once per kind, on stderr: enough to see in gamescope's log that the library is at work.
    static int said_open, said_create, said_wait, said_shared;
    int *said = what[0] == 'o'   ? &said_open
                : what[0] == 'c' ? &said_create
                : what[0] == 's' ? &said_shared
                                 : &said_wait;
    if (__atomic_exchange_n(said, 1, __ATOMIC_RELAXED) == 0)
        fprintf(stderr, "udmabuf-stand-in: %s (fd %d)\n", what, fd);
}

static void *next(const char *name)
{
    void *function = dlsym(RTLD_NEXT, name);
    if (function == NULL) {
        fprintf(stderr, "udmabuf-stand-in: no %s to forward to\n", name);
        _exit(127);
    }
    return function;
}

// close() itself, for the eventfds: the wrapper below takes the lock, which may be held.
static int close_real(int fd)
{
    static int (*real)(int);
    if (real == NULL)
        real = next("close");
    return real(fd);
}

// Whether fd is a memfd, optionally with the given name.
static int is_memfd(int fd, const char *name)
{
    char link[64], target[256];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 0)
        return 0;
    target[length] = '\0';
    if (strncmp(target, "/memfd:", 7) != 0)
        return 0;
    return name == NULL || strncmp(target + 7, name, strlen(name)) == 0;
}

static int open_device(int flags)
{
    int fd = memfd_create(DEVICE_NAME, (flags & O_CLOEXEC) ? MFD_CLOEXEC : 0);
    say("opened " DEVICE_PATH, fd);
    return fd;
}

static int is_device(const char *path)
{
    return path != NULL && strcmp(path, DEVICE_PATH) == 0;
}

// open() and its variants: glibc's headers route calls to one or another depending on the build.
#define OPEN_WRAPPER(name)                                                                         \
    int name(const char *path, int flags, ...)                                                     \
    {                                                                                              \
        static int (*real)(const char *, int, ...);                                                \
        if (is_device(path))                                                                       \
            return open_device(flags);                                                             \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        mode_t mode = va_arg(args, mode_t);                                                        \
        va_end(args);                                                                              \
        if (real == NULL)                                                                          \
            real = next(#name);                                                                    \
        return real(path, flags, mode);                                                            \
    }
OPEN_WRAPPER(open)
OPEN_WRAPPER(open64)

#define OPENAT_WRAPPER(name)                                                                       \
    int name(int dir, const char *path, int flags, ...)                                            \
    {                                                                                              \
        static int (*real)(int, const char *, int, ...);                                           \
        if (is_device(path))                                                                       \
            return open_device(flags);                                                             \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        mode_t mode = va_arg(args, mode_t);                                                        \
        va_end(args);                                                                              \
        if (real == NULL)                                                                          \
            real = next(#name);                                                                    \
        return real(dir, path, flags, mode);                                                       \
    }
OPENAT_WRAPPER(openat)
OPENAT_WRAPPER(openat64)

// The fortified forms (_FORTIFY_SOURCE) take no mode.
int __open_2(const char *path, int flags)
{
    return open(path, flags, 0);
}

int __open64_2(const char *path, int flags)
{
    return open64(path, flags, 0);
}

// A "dma-buf" of the whole memfd: the same open file, which is what the real one maps.
static int create(int device, unsigned memfd, unsigned flags, unsigned long long offset)
{
    if (offset != 0) {
        fprintf(stderr, "udmabuf-stand-in: a buffer at offset %llu is not supported\n", offset);
        errno = EINVAL;
        return -1;
    }
    int fd = fcntl((int)memfd, (flags & UDMABUF_FLAGS_CLOEXEC) ? F_DUPFD_CLOEXEC : F_DUPFD, 0);
    say("create answered with the memfd", device);
    return fd;
}

int ioctl(int fd, unsigned long request, ...)
{
    static int (*real)(int, unsigned long, ...);
    va_list args;
    va_start(args, request);
    void *argument = va_arg(args, void *);
    va_end(args);
    if ((request == UDMABUF_CREATE || request == UDMABUF_CREATE_LIST) &&
        is_memfd(fd, DEVICE_NAME)) {
        if (request == UDMABUF_CREATE) {
            const struct udmabuf_create *one = argument;
            return create(fd, one->memfd, one->flags, one->offset);
        }
        const struct udmabuf_create_list *list = argument;
        if (list->count != 1) {
            fprintf(stderr, "udmabuf-stand-in: a list of %u pieces is not supported\n",
                    list->count);
            errno = EINVAL;
            return -1;
        }
        return create(fd, list->list[0].memfd, list->flags, list->list[0].offset);
    }
    if (real == NULL)
        real = next("ioctl");
    return real(fd, request, argument);
}

int epoll_ctl(int epoll, int op, int fd, struct epoll_event *event)
{
    static int (*real)(int, int, int, struct epoll_event *);
    if (real == NULL)
        real = next("epoll_ctl");
    int result = real(epoll, op, fd, event);
    if (result == 0 || errno != EPERM || fd < 0 || fd >= MAX_FDS || !is_memfd(fd, NULL))
        return result;

    pthread_mutex_lock(&lock);
    int stand_in = stand_in_event[fd] - 1;
    if (op == EPOLL_CTL_ADD && stand_in < 0) {
        // Readable from the start, reported once: the buffer counts as ready.
        stand_in = eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
        struct epoll_event once = *event;
        once.events |= EPOLLONESHOT;
        if (stand_in >= 0 && real(epoll, EPOLL_CTL_ADD, stand_in, &once) == 0) {
            stand_in_event[fd] = stand_in + 1;
            result = 0;
            say("wait answered as ready", fd);
        } else if (stand_in >= 0) {
            close_real(stand_in);
        }
    } else if (op == EPOLL_CTL_DEL && stand_in >= 0) {
        result = real(epoll, EPOLL_CTL_DEL, stand_in, NULL);
    } else if (op == EPOLL_CTL_MOD && stand_in >= 0) {
        struct epoll_event once = *event;
        once.events |= EPOLLONESHOT;
        result = real(epoll, EPOLL_CTL_MOD, stand_in, &once);
    }
    pthread_mutex_unlock(&lock);
    if (result != 0)
        errno = EPERM;
    return result;
}

// Closing a waited-for memfd closes its eventfd too (which also takes it out of the epoll set),
// so a later fd with the same number starts afresh.
int close(int fd)
{
    if (fd >= 0 && fd < MAX_FDS) {
        pthread_mutex_lock(&lock);
        int stand_in = stand_in_event[fd] - 1;
        stand_in_event[fd] = 0;
        pthread_mutex_unlock(&lock);
        if (stand_in >= 0)
            close_real(stand_in);
    }
    return close_real(fd);
}

// wlroots' own descriptions of a buffer's memory (wlr/types/wlr_buffer.h, wlr/render/dmabuf.h),
// which gamescope reads through libwlroots: stable across its releases.
struct wlr_buffer;
struct wlr_shm_attributes {
    int fd;
    uint32_t format; // DRM fourcc
    int width, height;
    int stride;
    off_t offset;
};
#define WLR_DMABUF_MAX_PLANES 4
struct wlr_dmabuf_attributes {
    int32_t width, height;
    uint32_t format; // DRM fourcc
    uint64_t modifier;
    int n_planes;
    uint32_t offset[WLR_DMABUF_MAX_PLANES];
    uint32_t stride[WLR_DMABUF_MAX_PLANES];
    int fd[WLR_DMABUF_MAX_PLANES];
};
#define DRM_FORMAT_MOD_LINEAR 0

// A shared-memory buffer as a linear dma-buf of the same memory; the fd stays the buffer's, as
// a dma-buf's does.
bool wlr_buffer_get_dmabuf(struct wlr_buffer *buffer, struct wlr_dmabuf_attributes *attribs)
{
    static bool (*real)(struct wlr_buffer *, struct wlr_dmabuf_attributes *);
    static bool (*get_shm)(struct wlr_buffer *, struct wlr_shm_attributes *);
    if (real == NULL)
        real = next("wlr_buffer_get_dmabuf");
    if (real(buffer, attribs))
        return true;
    if (get_shm == NULL)
        get_shm = next("wlr_buffer_get_shm");
    struct wlr_shm_attributes shm;
    if (!get_shm(buffer, &shm) || shm.offset < 0 || shm.offset > UINT32_MAX)
        return false;
    memset(attribs, 0, sizeof *attribs);
    attribs->width = shm.width;
    attribs->height = shm.height;
    attribs->format = shm.format;
    attribs->modifier = DRM_FORMAT_MOD_LINEAR;
    attribs->n_planes = 1;
    attribs->offset[0] = (uint32_t)shm.offset;
    attribs->stride[0] = (uint32_t)shm.stride;
    attribs->fd[0] = shm.fd;
    say("shared memory shown as a dma-buf", shm.fd);
    return true;
}
