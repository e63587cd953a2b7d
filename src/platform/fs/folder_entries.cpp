/*
 * Lists an open folder's names by opening a fresh descriptor of it with openat and reading that
 * through a directory stream, whose closedir also closes the descriptor.
 */
#include "platform/fs/folder_entries.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::fs {

bool listOpenFolder(int folderFd, std::vector<RawEntry>& entries) {
    entries.clear();
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    for (;;) {
        // Cleared first, since readdir returns null both at the end and on a fault, and only errno
        // tells them apart.
        errno = 0;
        const struct dirent* d = ::readdir(dir);
        if (!d)
            break;
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        entries.push_back({QByteArray(d->d_name), d->d_type});
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    return error == 0;
}

} // namespace platform::fs
