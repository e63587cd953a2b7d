#include "platform/io/atomic_file.h"

#include "platform/vb/runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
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
        vb::raise(61, QStringLiteral("Disk full: %1").arg(path));
    default:
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
    }
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Owns the temporary file until it has been renamed into place.
class TempFile {
public:
    explicit TempFile(QByteArray pattern)
        : name_(std::move(pattern)) {
        fd_ = ::mkstemp(name_.data());
        created_ = fd_ >= 0;
    }
    ~TempFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (created_ && !renamed_)
            ::unlink(name_.constData());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const char* name() const { return name_.constData(); }
    bool closeFile() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void markRenamed() { renamed_ = true; }

private:
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    // A NUL would end the name early for the system calls, so the file written would not be the one named.
    if (path.isEmpty() || path.contains(QChar(0)))
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: bad file name"));

    // A symbolic link stays a link: the file it points to is the one replaced.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.symLinkTarget();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: %1 is a folder").arg(path));
    // The rename needs only the folder's permission; a file that may not be written must stay as it is, as it
    // would for a write in place.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        raiseForErrno(errno, path);

    const int slash = targetName.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : targetName.left(slash));
    const QByteArray base = slash < 0 ? targetName : targetName.mid(slash + 1);
    QByteArray pattern = folder;
    if (!pattern.endsWith('/'))
        pattern += '/';
    pattern += '.' + base.left(NAME_MAX - 16) + ".tmp-XXXXXX";

    TempFile temp(pattern);
    if (temp.fd() < 0)
        raiseForErrno(errno, path);

    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(temp.fd(), p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raiseForErrno(errno, path);
        }
        p += n;
        left -= n;
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(temp.fd(), mode) != 0 || ::fsync(temp.fd()) != 0)
        raiseForErrno(errno, path);
    if (!temp.closeFile())
        raiseForErrno(errno, path);
    if (::rename(temp.name(), targetName.constData()) != 0)
        raiseForErrno(errno, path);
    temp.markRenamed();
    // The folder is not synced as well: after a crash either the old or the new contents stand, never a torn
    // file, and that is what readers need; syncing the folder would double the cost of every settings write.
}

} // namespace platform::io
