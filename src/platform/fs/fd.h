#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// The raw descriptors of the layers that work below Qt's files (no-follow opens, openat inside an open folder):
// one owner that closes it, and a read and a write that go on until every byte is read or written.
namespace platform::fs {

class FileHandle {
public:
    explicit FileHandle(int fd)
        : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    // The descriptor handed on, no longer closed here.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Writes all `size` bytes, through short writes and interrupted calls; false with errno set on a failure.
inline bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Reads exactly `size` bytes into `data`, through short reads and interrupted calls; false when the file ends first
// or the read fails.
inline bool readAll(int fd, char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The name by which the kernel reaches what the descriptor holds (a folder held open, a file held by O_PATH), without
// looking its path up again.
inline QByteArray heldName(int fd) {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

// The file held by `fd` (an O_PATH descriptor too) opened again with `flags`: the very file that was checked through
// the descriptor, whatever its name stands for by now. -1 with errno set.
inline int reopen(int fd, int flags) {
    return ::open(heldName(fd).constData(), flags | O_CLOEXEC | O_NOCTTY);
}

} // namespace platform::fs
