#pragma once

// Whether a descriptor's path, as /proc/self/fd tells it, holds a text: the fault injections of fail_sync.cpp and
// fail_read.cpp pick the calls they fail by it.
#include <climits>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace testsupport {

// True when the path of `fd` contains `text`, or ends with it when `text` ends with "$"; an empty text matches nothing.
inline bool fdPathMatches(int fd, std::string text) {
    if (text.empty())
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link, buffer, sizeof buffer - 1);
    if (n <= 0)
        return false;
    const std::string path(buffer, size_t(n));
    if (text.back() == '$') {
        text.pop_back();
        return path.size() >= text.size() && path.compare(path.size() - text.size(), text.size(), text) == 0;
    }
    return path.find(text) != std::string::npos;
}

} // namespace testsupport
