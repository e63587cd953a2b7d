/*
 * Resolves which file a replace-by-rename really writes, renames without overwriting, and owns a
 * temporary file made beside the target. A caller resolves the target with replacedFileName,
 * writes into a TempSibling made in that file's folder, closes it, renames it into place and calls
 * keep(). Without keep() the destructor closes and removes the temporary file.
 */
#include "platform/fs/file_replace.h"

#include "platform/fs/fd.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/temp_record.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

QByteArray replacedFileName(const QByteArray& name) {
    QByteArray current = name;
    // At most 40 links are followed; after that the name last reached is returned even when it is
    // still a link.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        const QByteArray folderName = folderOfName(current);
        // Who owns a link does not say who put it at this name: in a folder that others may write, anyone may have
        // renamed a link of this user's own there, so none is followed.
        struct stat folder;
        if (::stat(folderName.constData(), &folder) != 0 || othersMayWrite(folder) || !mayFollowLink(st, folder))
            return QByteArray();
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.constData(), target.data(), size_t(target.size()));
        // A failed readlink, or a target that fills the whole PATH_MAX buffer and may be cut
        // short, stops the walk at the link itself.
        if (n <= 0 || n >= target.size())
            return current;
        target.truncate(n);
        // A relative target is read from the link's own folder: "/d/a" pointing to "b/c" becomes
        // "/d/b/c".
        if (!target.startsWith('/'))
            target = current.left(current.lastIndexOf('/') + 1) + target;
        current = target;
    }
    return current;
}

QString replacedFile(const QString& path) {
    const QByteArray name = encodeName(path);
    const QByteArray replaced = replacedFileName(name);
    // The path comes back exactly as given when no link was followed.
    return replaced == name ? path : decodeName(replaced);
}

bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A hard link fails with EEXIST on an existing name just as RENAME_NOREPLACE does, so the
    // fallback keeps the same rule.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

bool renameWithoutReplacing(int folderFd, const QByteArray& from, const QByteArray& to) {
    if (::renameat2(folderFd, from.constData(), folderFd, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    if (::linkat(folderFd, from.constData(), folderFd, to.constData(), 0) != 0)
        return false;
    ::unlinkat(folderFd, from.constData(), 0);
    return true;
}

QByteArray tempNamePrefix(const QByteArray& name, const char* tag) {
    // The cut leaves room for the rest: with tag "copy", 1 + 239 + 1 + 4 + 1 + 6 random letters
    // makes 252 bytes.
    return '.' + name.left(NAME_MAX - 16) + '.' + tag + '-';
}

TempSibling::TempSibling(const QByteArray& target, const char* tag) {
    const qsizetype slash = target.lastIndexOf('/');
    create(folderOfName(target), tempNamePrefix(target.mid(slash + 1), tag));
}

TempSibling::TempSibling(const QByteArray& folder, const QByteArray& prefix) {
    create(folder, prefix);
}

void TempSibling::create(QByteArray folder, const QByteArray& prefix) {
    if (!folder.endsWith('/'))
        folder += '/';
    name_ = folder + prefix + "XXXXXX";
    // mkostemp writes the random letters into name_ in place, so name_ then holds the created
    // file's real name.
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    // created_ still tells the destructor to remove the file after close() has set fd_ to -1.
    created_ = fd_ >= 0;
    if (created_)
        noteTemporaryFile(fd_, name_);
}

TempSibling::~TempSibling() {
    if (fd_ >= 0)
        ::close(fd_);
    if (created_ && !kept_)
        ::unlink(name_.constData());
}

bool TempSibling::write(const char* data, qsizetype size) {
    return writeAll(fd_, data, size);
}

bool TempSibling::close() {
    // fd_ is cleared before the close, so the destructor never closes the descriptor again, even
    // when this close fails.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

} // namespace platform::fs
