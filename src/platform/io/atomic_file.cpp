#include "platform/io/atomic_file.h"

#include "platform/io/files.h"
#include "platform/vb/runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::io {

namespace {

[[noreturn]] void raiseForErrno(int error, const QString& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        vb::raise(vb::ErrPathNotFound, QStringLiteral("Path not found: %1").arg(path));
    case EACCES:
    case EPERM:
    case EROFS:
        vb::raise(vb::ErrPermissionDenied, QStringLiteral("Permission denied: %1").arg(path));
    case ENOSPC:
    case EDQUOT:
        vb::raise(ErrDiskFull, QStringLiteral("Disk full: %1").arg(path));
    default:
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
    }
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

QString replacedFile(const QString& path) {
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : QString();
    return target.isEmpty() ? path : target;
}

TempSibling::TempSibling(const QByteArray& target, const char* tag) {
    const qsizetype slash = target.lastIndexOf('/');
    name_ = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : target.left(slash));
    if (!name_.endsWith('/'))
        name_ += '/';
    name_ += '.' + target.mid(slash + 1).left(NAME_MAX - 16) + '.' + tag + "-XXXXXX";
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    created_ = fd_ >= 0;
}

TempSibling::~TempSibling() {
    if (fd_ >= 0)
        ::close(fd_);
    if (created_ && !kept_)
        ::unlink(name_.constData());
}

bool TempSibling::write(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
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

bool TempSibling::close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    // A NUL would end the name early for the system calls, so the file written would not be the one named.
    if (path.isEmpty() || path.contains(QChar(0)))
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: bad file name"));

    const QByteArray targetName = QFile::encodeName(replacedFile(path));

    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: %1 is a folder").arg(path));
    // The rename needs only the folder's permission; a file that may not be written must stay as it is, as it
    // would for a write in place.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        raiseForErrno(errno, path);

    TempSibling temp(targetName, "tmp");
    if (temp.fd() < 0 || !temp.write(bytes.constData(), bytes.size()))
        raiseForErrno(errno, path);
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(temp.fd(), mode) != 0 || ::fsync(temp.fd()) != 0)
        raiseForErrno(errno, path);
    if (!temp.close())
        raiseForErrno(errno, path);
    if (::rename(temp.name(), targetName.constData()) != 0)
        raiseForErrno(errno, path);
    temp.keep();
    // The folder is not synced as well: after a crash either the old or the new contents stand, never a torn
    // file, and that is what readers need; syncing the folder would double the cost of every settings write.
}

} // namespace platform::io
