#pragma once

#include <QtGlobal>
#include <cerrno>
#include <unistd.h>

// The raw descriptors of the layers that work below Qt's files (no-follow opens, openat inside an open folder):
// one owner that closes it, and a write that goes on until every byte is written.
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

} // namespace platform::fs
