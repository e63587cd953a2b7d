#include "platform/fs/open_to_read.h"

#include "platform/fs/fd.h"
#include "platform/fs/names.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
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
    const FileHandle targetFolder(::openat(folderFd, parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (targetFolder.get() < 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    return openIn(targetFolder.get(), last, rule, followed + 1, result);
}

} // namespace

bool mayFollowLink(const struct stat& link) {
    return link.st_uid == ::geteuid();
}

int openFileToRead(int folderFd, const QByteArray& name, LinkRule rule, ReadOpenResult& result) {
    return openIn(folderFd, name, rule, 0, result);
}

int openFileToRead(const QString& path, LinkRule rule, ReadOpenResult& result) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return failWith(result, ReadOpenResult::Failed, ENOENT);
    const QByteArray bytes = encodeName(path);
    const qsizetype slash = bytes.lastIndexOf('/');
    const QByteArray folderPart = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : bytes.left(slash);
    const FileHandle folder(::open(folderPart.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    return openIn(folder.get(), bytes.mid(slash + 1), rule, 0, result);
}

} // namespace platform::fs
