#include "platform/fs/file_move.h"

#include "platform/fs/names.h"
#include "platform/io/atomic_file.h"
#include "platform/io/fd.h"
#include "platform/io/sync_batch.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

using Fd = io::FileHandle;
using io::writeAll;

// The path by which a folder held open is reached without looking it up again.
QByteArray handleName(int fd) {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

QByteArray throughHandle(const OpenFolder& folder, const QByteArray& name) {
    return handleName(folder.fd()) + '/' + name;
}

bool syncHeld(const OpenFolder& folder) {
    return io::syncOpenFolder(folder.fd(), handleName(folder.fd()));
}

MoveResult refusalOf(int error) {
    switch (error) {
    case ENOENT:
        return MoveResult::Missing;
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
        return MoveResult::TargetIsFolder;
    case EACCES:
    case EPERM:
    case EROFS:
        return MoveResult::AccessDenied;
    default:
        return MoveResult::Failed;
    }
}

bool isSame(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool copyFileContents(int from, int to) {
    // copy_file_range lets the file system share or copy the blocks itself; plain read/write is the fallback.
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n == 0)
            return true;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            break;
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(to, buffer, n))
            return false;
    }
}

OpenFolder::~OpenFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : fd_(other.fd_) {
    other.fd_ = -1;
}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

OpenFolder OpenFolder::open(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return OpenFolder();
    return OpenFolder(::open(encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

OpenFolder OpenFolder::enter(const QByteArray& name, EnterResult& result) const {
    result = EnterResult::Refused;
    if (fd_ < 0 || name.isEmpty() || name.contains('/') || name.contains('\0') || name == "." || name == "..")
        return OpenFolder();
    if (::mkdirat(fd_, name.constData(), 0777) != 0 && errno != EEXIST)
        return OpenFolder();
    const int fd = ::openat(fd_, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // The folder's name is on disk before anything goes into it, also when an earlier move made the folder but
        // could not sync it.
        if (!syncHeld(*this)) {
            ::close(fd);
            result = EnterResult::NotSynced;
            return OpenFolder();
        }
        result = EnterResult::Entered;
        return OpenFolder(fd);
    }
    struct stat st;
    if (::fstatat(fd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        result = S_ISLNK(st.st_mode)   ? EnterResult::IsLink
                 : S_ISDIR(st.st_mode) ? EnterResult::Refused
                                       : EnterResult::NotFolder;
    return OpenFolder();
}

bool OpenFolder::syncParent() const {
    if (fd_ < 0)
        return false;
    const Fd parent(::openat(fd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return parent.get() >= 0 && io::syncOpenFolder(parent.get(), handleName(parent.get()));
}

bool OpenFolder::isSameFolder(const OpenFolder& other) const {
    struct stat a;
    struct stat b;
    return fd_ >= 0 && other.fd_ >= 0 && ::fstat(fd_, &a) == 0 && ::fstat(other.fd_, &b) == 0 && isSame(a, b);
}

MoveResult moveFile(const OpenFolder& from, const QByteArray& name, const OpenFolder& to) {
    if (!from.isOpen() || !to.isOpen() || name.isEmpty() || name.contains('/') || name.contains('\0') || name == "." ||
        name == "..")
        return MoveResult::Missing;
    const char* entry = name.constData();
    struct stat source;
    if (::fstatat(from.fd(), entry, &source, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || errno == ENOTDIR ? MoveResult::Missing : MoveResult::AccessDenied;
    if (S_ISLNK(source.st_mode))
        return MoveResult::Link;
    if (!S_ISREG(source.st_mode))
        return MoveResult::NotRegularFile;

    struct stat target;
    if (::fstatat(to.fd(), entry, &target, AT_SYMLINK_NOFOLLOW) == 0) {
        if (isSame(source, target))
            return MoveResult::SameFile;
        if (S_ISDIR(target.st_mode))
            return MoveResult::TargetIsFolder;
        // Replacing needs only the folder's permission; a file of that name that may not be written is kept, as
        // it would be by a copy made in place. (A link there is replaced, never followed.)
        if (S_ISREG(target.st_mode) && ::faccessat(to.fd(), entry, W_OK, 0) != 0)
            return MoveResult::TargetNotWritable;
    }

    if (::renameat(from.fd(), entry, to.fd(), entry) == 0) {
        // One rename changes both folders: the move is done when both are on disk.
        if (!syncHeld(to) || !syncHeld(from))
            return MoveResult::NotSynced;
        return MoveResult::Moved;
    }
    if (errno != EXDEV)
        return refusalOf(errno);

    // Another file system: a copy that is the caller's own new file, then the source goes.
    const Fd in(::openat(from.fd(), entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (in.get() < 0)
        return errno == ELOOP ? MoveResult::Link : refusalOf(errno);
    if (::fstat(in.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || !isSame(opened, source))
        return MoveResult::NotRegularFile; // replaced by something else since it was looked at
    io::TempSibling copy(throughHandle(to, name), "copy");
    if (copy.fd() < 0)
        return refusalOf(errno);
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    if (!copyFileContents(in.get(), copy.fd()) || ::fchmod(copy.fd(), opened.st_mode & 0777) != 0 ||
        ::futimens(copy.fd(), times) != 0 || !io::syncFile(copy.fd(), copy.nameBytes()) || !copy.close())
        return MoveResult::CopyFailed;
    const QByteArray copyName = copy.nameBytes().mid(copy.nameBytes().lastIndexOf('/') + 1);
    if (::renameat(to.fd(), copyName.constData(), to.fd(), entry) != 0)
        return refusalOf(errno);
    copy.keep();
    // The source goes only once the copy's name is on disk: a power cut must not lose the file from both places.
    if (!syncHeld(to))
        return MoveResult::NotSynced;

    // Only the file that was copied is removed, not whatever has been put in its place meanwhile.
    struct stat still;
    if (::fstatat(from.fd(), entry, &still, AT_SYMLINK_NOFOLLOW) != 0 || !isSame(still, opened) ||
        ::unlinkat(from.fd(), entry, 0) != 0)
        return MoveResult::SourceKept;
    if (!syncHeld(from))
        return MoveResult::NotSynced;
    return MoveResult::Moved;
}

QByteArray entryNameBytes(const QString& folder, const QString& name) {
    const QByteArray path = encodeName(folder.endsWith(QLatin1Char('/')) ? folder + name : folder + u'/' + name);
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace platform::fs
