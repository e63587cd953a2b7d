#include "platform/fs/open_to_read.h"

#include "platform/fs/fd.h"
#include "platform/fs/names.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// As many links as the kernel follows on one path.
constexpr int MostLinks = 40;

int failWith(ReadOpenResult& result, ReadOpenResult why, int error) {
    result = why;
    errno = error;
    return -1;
}

// The text of the link `name` in the folder, provided it is the link whose owner was checked (a link's text never
// changes, so the same inode before and after the read is the same text).
bool linkText(int folderFd, const char* name, const struct stat& checked, QByteArray& text) {
    text.resize(PATH_MAX);
    const ssize_t n = ::readlinkat(folderFd, name, text.data(), size_t(text.size()));
    if (n <= 0 || n >= text.size())
        return false;
    text.truncate(n);
    struct stat again;
    return ::fstatat(folderFd, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_dev == checked.st_dev &&
           again.st_ino == checked.st_ino;
}

int openFolderFrom(int fromFd, const QByteArray& path, int& followed, ReadOpenResult& result);

int openIn(int folderFd, const QByteArray& name, LinkRule rule, int followed, ReadOpenResult& result) {
    if (name.isEmpty() || name.contains('/') || name.contains('\0'))
        return failWith(result, ReadOpenResult::Failed, ENOENT);
    const char* entry = name.constData();
    const int fd = ::openat(folderFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        FileHandle owned(fd);
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return failWith(result, ReadOpenResult::Failed, errno);
        if (!S_ISREG(st.st_mode))
            return failWith(result, ReadOpenResult::NotRegularFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // A second name of a file, put into a folder that others may write to, may be any file of this user's
        // that its maker could not read: it is taken as a link is.
        struct stat folder;
        if (rule == LinkRule::Refuse && st.st_nlink > 1 && (::fstat(folderFd, &folder) != 0 || othersMayWrite(folder)))
            return failWith(result, ReadOpenResult::Link, ELOOP);
        // Opened without blocking only so that a pipe put in its place could not hang the open.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return failWith(result, ReadOpenResult::Failed, errno);
        result = ReadOpenResult::Opened;
        return owned.release();
    }
    // With one name and O_NOFOLLOW, ELOOP means that a link stands at the name.
    if (errno != ELOOP)
        return failWith(result, ReadOpenResult::Failed, errno);
    if (rule == LinkRule::Refuse || followed >= MostLinks)
        return failWith(result, ReadOpenResult::Link, ELOOP);
    struct stat link;
    if (::fstatat(folderFd, entry, &link, AT_SYMLINK_NOFOLLOW) != 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    QByteArray target;
    if (!S_ISLNK(link.st_mode) || !mayFollowLink(link) || !linkText(folderFd, entry, link, target))
        return failWith(result, ReadOpenResult::Link, ELOOP);
    // The target's last name is opened by the same rule, relative to its own folder.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray last = target.mid(slash + 1);
    if (last.isEmpty() || last == "." || last == "..")
        return failWith(result, ReadOpenResult::NotRegularFile, EISDIR);
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    ++followed;
    const FileHandle targetFolder(openFolderFrom(folderFd, parent, followed, result));
    if (targetFolder.get() < 0)
        return -1;
    return openIn(targetFolder.get(), last, rule, followed, result);
}

// The folder `path` (system bytes) reached from the folder `fromFd` (AT_FDCWD: the current one), or from the root for
// a path from it: name by name, each relative to the folder reached before; a link on the way is followed only where
// mayFollowLink trusts it, and its text by the same rule. `followed` counts the links followed so far. The descriptor
// only locates the folder (O_PATH: folders on the way need only be searchable, as for a path).
int openFolderFrom(int fromFd, const QByteArray& path, int& followed, ReadOpenResult& result) {
    if (path.isEmpty() || path.contains('\0'))
        return failWith(result, ReadOpenResult::Failed, ENOENT);
    int current = path.startsWith('/') ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                  : fromFd == AT_FDCWD ? ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                       : ::fcntl(fromFd, F_DUPFD_CLOEXEC, 0);
    if (current < 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    const auto fail = [&](ReadOpenResult why, int error) {
        ::close(current);
        return failWith(result, why, error);
    };
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        const char* entry = part.constData();
        int next = ::openat(current, entry, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            const int error = errno;
            struct stat link;
            if ((error != ELOOP && error != ENOTDIR) || ::fstatat(current, entry, &link, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISLNK(link.st_mode))
                return fail(ReadOpenResult::Failed, error);
            if (followed >= MostLinks)
                return fail(ReadOpenResult::Failed, ELOOP);
            QByteArray target;
            if (!mayFollowLink(link) || !linkText(current, entry, link, target))
                return fail(ReadOpenResult::Link, ELOOP);
            ++followed;
            next = openFolderFrom(current, target, followed, result);
            if (next < 0) {
                const int why = errno;
                ::close(current);
                errno = why;
                return -1;
            }
        }
        ::close(current);
        current = next;
    }
    result = ReadOpenResult::Opened;
    return current;
}

} // namespace

bool mayFollowLink(const struct stat& link) {
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

bool othersMayWrite(const struct stat& folder) {
    return (folder.st_uid != ::geteuid() && folder.st_uid != 0) || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

int openFolderToRead(const QString& path, ReadOpenResult& result) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return failWith(result, ReadOpenResult::Failed, ENOENT);
    int followed = 0;
    const FileHandle reached(openFolderFrom(AT_FDCWD, encodeName(path), followed, result));
    if (reached.get() < 0)
        return -1;
    const int fd = ::openat(reached.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    return fd;
}

int openFileToRead(int folderFd, const QByteArray& name, LinkRule rule, ReadOpenResult& result) {
    return openIn(folderFd, name, rule, 0, result);
}

} // namespace platform::fs
