// A read that fails, as a disk with a bad block fails it: read, pread and pread64 fail with EIO for a descriptor whose
// path (as /proc/self/fd tells it) contains a given text, or ends with it when the text ends with "$"; every other
// call reads. The text comes from quilloryFailReadFor (a test linked with this library, whose definitions then stand
// before the C library's) or from QUILLORY_FAIL_READ (a program started with the library in LD_PRELOAD).
#include "fd_path.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::mutex& guard() {
    static std::mutex m;
    return m;
}

std::string& pattern() {
    static std::string text;
    return text;
}

bool& setByCall() {
    static bool set = false;
    return set;
}

// Quick look before the lock: the event loop reads its pipes all the time.
std::atomic<bool> armed{false};
std::atomic<int> failures{0};

bool shouldFail(int fd) {
    std::string text;
    if (armed.load()) {
        const std::lock_guard<std::mutex> lock(guard());
        text = pattern();
    } else if (const char* env = std::getenv("QUILLORY_FAIL_READ")) {
        const std::lock_guard<std::mutex> lock(guard());
        if (!setByCall())
            text = env;
    }
    return testsupport::fdPathMatches(fd, text);
}

ssize_t failed() {
    ++failures;
    errno = EIO;
    return -1;
}

} // namespace

extern "C" {

void quilloryFailReadFor(const char* text) {
    const std::lock_guard<std::mutex> lock(guard());
    pattern() = text ? text : "";
    setByCall() = true;
    armed = !pattern().empty();
    failures = 0;
}

int quilloryFailedReads() {
    return failures;
}

ssize_t read(int fd, void* buffer, size_t count) {
    if (shouldFail(fd))
        return failed();
    return ssize_t(::syscall(SYS_read, fd, buffer, count));
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    if (shouldFail(fd))
        return failed();
    return ssize_t(::syscall(SYS_pread64, fd, buffer, count, offset));
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset) {
    if (shouldFail(fd))
        return failed();
    return ssize_t(::syscall(SYS_pread64, fd, buffer, count, offset));
}

} // extern "C"
