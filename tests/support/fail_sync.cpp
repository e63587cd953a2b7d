// A sync that fails, for the tests of what the program does then: fsync and fdatasync fail with EIO for a
// descriptor whose path (as /proc/self/fd tells it) contains a given text, or ends with it when the text ends with
// "$"; every other call syncs. The text comes from quilloryFailSyncFor (a test linked with this library, whose
// definitions then stand before the C library's) or from QUILLORY_FAIL_SYNC (a program started with the library
// in LD_PRELOAD).
#include "fd_path.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/syscall.h>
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

std::atomic<int> failures{0};

bool shouldFail(int fd) {
    std::string text;
    {
        const std::lock_guard<std::mutex> lock(guard());
        if (setByCall()) {
            text = pattern();
        } else if (const char* env = std::getenv("QUILLORY_FAIL_SYNC")) {
            text = env;
        }
    }
    return testsupport::fdPathMatches(fd, text);
}

} // namespace

extern "C" {

// Fails the syncs of the paths that contain `text` from now on; nullptr or "" lets every sync through again.
void quilloryFailSyncFor(const char* text) {
    const std::lock_guard<std::mutex> lock(guard());
    pattern() = text ? text : "";
    setByCall() = true;
    failures = 0;
}

// How many syncs have been failed since the text was last set.
int quilloryFailedSyncs() {
    return failures;
}

int fsync(int fd) {
    if (shouldFail(fd)) {
        ++failures;
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fsync, fd));
}

int fdatasync(int fd) {
    if (shouldFail(fd)) {
        ++failures;
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fdatasync, fd));
}

} // extern "C"
