#include "platform/fs/file_move.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/move_journal.h"
#include "platform/fs/names.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::fs {

namespace {

using Fd = FileHandle;

// The path by which a folder held open is reached without looking it up again.
QByteArray handleName(int fd) {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

QByteArray throughHandle(const OpenFolder& folder, const QByteArray& name) {
    return handleName(folder.fd()) + '/' + name;
}

bool syncHeld(const OpenFolder& folder) {
    return syncOpenFolder(folder.fd(), handleName(folder.fd()));
}

// The path of `name` in the folder held open as `fd`, as the system tells the folder's path now (for a message only).
QString placeOf(int fd, const QByteArray& name) {
    char link[PATH_MAX];
    const ssize_t n = ::readlink(handleName(fd).constData(), link, sizeof link - 1);
    QByteArray path = n > 0 ? QByteArray(link, qsizetype(n)) : handleName(fd);
    if (!name.isEmpty())
        path += (path.endsWith('/') ? "" : "/") + name;
    return QFile::decodeName(path);
}

// The system's fault (errno as it stands) about `name` in `fd`, for the caller that must say why: in `fault` (where
// given), and noted.
void noteFault(int fd, const QByteArray& name, SystemFault* fault) {
    const int error = errno;
    noteSystemFault(error, placeOf(fd, name), fault);
    errno = error;
}

MoveResult refusalOf(int error) {
    switch (error) {
    case ENOENT:
        return MoveResult::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
        return MoveResult::AccessDenied;
    default:
        return MoveResult::Failed;
    }
}

// `result`, with the system's fault about `name` in `folder` (the folder itself when `name` is empty).
MoveResult failed(MoveResult result, const OpenFolder& folder, const QByteArray& name, SystemFault* fault) {
    noteFault(folder.fd(), name, fault);
    return result;
}

bool isSame(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `length` bytes at `at` of one file into the other at the same place. copy_file_range lets the file system share or
// copy the blocks itself; plain reads and writes are the fallback. A file that has become shorter ends the copy.
bool copyRange(int from, int to, off_t at, off_t length) {
    off_t in = at;
    off_t out = at;
    const off_t end = at + length;
    while (in < end) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(std::min<off_t>(end - in, 1 << 30)), 0);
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
    while (in < end) {
        const ssize_t n = ::pread(from, buffer, size_t(std::min<off_t>(end - in, off_t(sizeof buffer))), in);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(to, buffer + done, size_t(n - done), out + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += w;
        }
        in += n;
        out += n;
    }
    return true;
}

// The extent of data at or after `at` in the first `size` bytes: false when only a hole is left. A file system
// that cannot tell holes gives the rest of the file as one extent.
bool nextDataExtent(int fd, off_t at, off_t size, off_t& data, off_t& hole) {
    data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0) {
        if (errno == ENXIO)
            return false;
        data = at;
        hole = size;
        return at < size;
    }
    if (data >= size)
        return false;
    hole = ::lseek(fd, data, SEEK_HOLE);
    if (hole < 0 || hole > size)
        hole = size;
    return true;
}

// The bytes of data the first `size` bytes of a file hold (holes left out); -1 on a fault.
qint64 dataBytes(int fd, off_t size) {
    qint64 total = 0;
    off_t data = 0;
    off_t hole = 0;
    for (off_t at = 0; at < size && nextDataExtent(fd, at, size, data, hole); at = hole)
        total += hole - data;
    return total;
}

} // namespace

bool copyDataExtents(int from, int to, qint64 size, qint64 most) {
    off_t data = 0;
    off_t hole = 0;
    qint64 copied = 0;
    for (off_t at = 0; at < size && nextDataExtent(from, at, off_t(size), data, hole); at = hole) {
        copied += hole - data;
        if (most >= 0 && copied > most) {
            errno = ENOSPC;
            return false;
        }
        if (!copyRange(from, to, data, hole - data))
            return false;
    }
    return ::ftruncate(to, off_t(size)) == 0;
}

bool copyFileContents(int from, int to) {
    struct stat st;
    return ::fstat(from, &st) == 0 && copyDataExtents(from, to, st.st_size, -1);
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

OpenFolder OpenFolder::open(const QString& path, ReadOpenResult& result) {
    return OpenFolder(openFolderToRead(path, result));
}

OpenFolder OpenFolder::open(const QString& path) {
    ReadOpenResult result = ReadOpenResult::Failed;
    return open(path, result);
}

OpenFolder OpenFolder::enter(const QByteArray& name, EnterResult& result, SystemFault* fault) const {
    result = EnterResult::Refused;
    if (fault)
        *fault = {};
    if (fd_ < 0 || name.isEmpty() || name.contains('/') || name.contains('\0') || name == "." || name == "..")
        return OpenFolder();
    const bool made = ::mkdirat(fd_, name.constData(), 0700) == 0;
    if (!made && errno != EEXIST) {
        noteFault(fd_, name, fault);
        return OpenFolder();
    }
    const int fd = ::openat(fd_, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // A folder made here gets the mode of what the program makes (made_modes.h).
        struct stat st;
        if (made && (::fstat(fd, &st) != 0 || (st.st_uid == ::geteuid() && !giveMadeMode(fd)))) {
            noteFault(fd_, name, fault);
            ::close(fd);
            return OpenFolder();
        }
        // The folder's name is on disk before anything goes into it, also when an earlier move made the folder but
        // could not sync it.
        if (!syncHeld(*this)) {
            noteFault(fd_, name, fault);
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

Result<> OpenFolder::syncParent() const {
    if (fd_ < 0)
        return SystemFault();
    const Fd parent(::openat(fd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() >= 0 && syncOpenFolder(parent.get(), handleName(parent.get())))
        return {};
    SystemFault fault;
    noteFault(fd_, {}, &fault);
    return fault;
}

bool OpenFolder::othersMayRemoveFiles() const {
    struct stat st;
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_uid != ::geteuid() && st.st_uid != 0 &&
           (st.st_mode & S_ISVTX) == 0;
}

bool OpenFolder::isSameFolder(const OpenFolder& other) const {
    struct stat a;
    struct stat b;
    return fd_ >= 0 && other.fd_ >= 0 && ::fstat(fd_, &a) == 0 && ::fstat(other.fd_, &b) == 0 && isSame(a, b);
}

namespace {

// The entry `placed` of the destination, just renamed there from the source's `name`, checked to be the file that
// was opened as the source. Anything else (a link or another file swapped in at the name) goes back to the source
// name, or, a link that cannot go back, is removed: the destination never keeps it. True for the checked file.
bool placedIsChecked(const OpenFolder& from, const QByteArray& name, const OpenFolder& to, const QByteArray& placed,
                     const struct stat& checked) {
    struct stat st;
    if (::fstatat(to.fd(), placed.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && isSame(st, checked))
        return true;
    if (!renameWithoutReplacing(throughHandle(to, placed), throughHandle(from, name)) &&
        ::fstatat(to.fd(), placed.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        ::unlinkat(to.fd(), placed.constData(), 0);
    return false;
}

// The first name from candidate `from` on that nothing stands at in the folder; empty when all are taken.
QByteArray firstFreeName(const OpenFolder& to, const QByteArray& name, int& from) {
    for (; from < MostFreeNames; ++from) {
        const QByteArray candidate = freeNameCandidate(name, from);
        if (candidate.size() > NAME_MAX)
            return {};
        struct stat st;
        if (::fstatat(to.fd(), candidate.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            return candidate;
    }
    return {};
}

// The move's record, when the caller keeps a journal.
bool record(MoveRecord& journal, const OpenFolder* folder, const OpenFolder& from, const QByteArray& name,
            const OpenFolder& to, const QByteArray& placed, const struct stat& source, SystemFault* fault) {
    return !folder || journal.write(*folder, from, name, to, placed, source, fault);
}

// Across file systems: a copy of the file opened as `source` (never of what its name stands for by then) that is the
// caller's own new file, renamed to a free name, then the source goes.
MoveResult moveByCopy(const OpenFolder& from, const QByteArray& name, const OpenFolder& to, int source,
                      const struct stat& checked, QByteArray& placed, int& candidate, MoveRecord& journal,
                      const OpenFolder* journalFolder, SystemFault* fault) {
    const char* entry = name.constData();
    const Fd in(::open(handleName(source).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened;
    if (in.get() < 0)
        return failed(refusalOf(errno), from, name, fault);
    if (::fstat(in.get(), &opened) != 0 || !isSame(opened, checked))
        return MoveResult::NotRegularFile;
    // Holes are copied as holes, so a file of a few data blocks costs the destination no more; what it needs must be
    // free there before the copy starts.
    const qint64 needed = dataBytes(in.get(), opened.st_size);
    struct statvfs space;
    if (needed < 0 || ::fstatvfs(to.fd(), &space) != 0)
        return failed(MoveResult::CopyFailed, to, {}, fault);
    if (qint64(space.f_bavail) < needed / qint64(std::max<unsigned long>(space.f_frsize, 1)) + 1)
        return MoveResult::NoSpace;
    // Named after the source's name, which the record holds and no clash below changes: a start after a kill finds it.
    TempSibling copy = TempSibling::inFolder(handleName(to.fd()), moveCopyPrefix(name));
    if (copy.fd() < 0)
        return failed(refusalOf(errno), to, placed, fault);
    // The copy is this user's file: at most the source's permission bits, and no more than the user's umask lets a
    // new file of the user's have.
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    if (!copyDataExtents(in.get(), copy.fd(), opened.st_size, needed))
        return failed(errno == ENOSPC || errno == EDQUOT ? MoveResult::NoSpace : MoveResult::CopyFailed, to, placed,
                      fault);
    if (::fchmod(copy.fd(), opened.st_mode & 0777 & ~processUmask()) != 0 || ::futimens(copy.fd(), times) != 0 ||
        !syncFile(copy.fd(), copy.nameBytes()) || !copy.close())
        return failed(MoveResult::CopyFailed, to, placed, fault);
    const QByteArray copyName = copy.nameBytes().mid(copy.nameBytes().lastIndexOf('/') + 1);
    // The copy takes its name without replacing anything: a name taken meanwhile makes it take the next free one,
    // recorded first.
    while (!renameWithoutReplacing(throughHandle(to, copyName), throughHandle(to, placed))) {
        if (errno != EEXIST)
            return failed(refusalOf(errno), to, placed, fault);
        ++candidate;
        placed = firstFreeName(to, name, candidate);
        if (placed.isEmpty())
            return MoveResult::NoFreeName;
        if (!record(journal, journalFolder, from, name, to, placed, checked, fault))
            return MoveResult::NotRecorded;
    }
    copy.keep();
    // The source goes only once the copy's name is on disk: a power cut must not lose the file from both places.
    // (The record stays: the next start removes the source once it finds the copy whole.)
    if (!syncHeld(to))
        return failed(MoveResult::CopyNotSynced, to, {}, fault);

    // Only the file that was copied is removed, not whatever has been put in its place meanwhile.
    struct stat still;
    if (::fstatat(from.fd(), entry, &still, AT_SYMLINK_NOFOLLOW) != 0 || !isSame(still, opened) ||
        ::unlinkat(from.fd(), entry, 0) != 0) {
        journal.discard();
        return MoveResult::SourceKept;
    }
    if (!syncHeld(from))
        return failed(MoveResult::NotSynced, from, {}, fault);
    journal.finish();
    return MoveResult::Moved;
}

} // namespace

QByteArray OpenFolder::pathNow() const {
    char link[PATH_MAX];
    const ssize_t n = fd_ >= 0 ? ::readlink(handleName(fd_).constData(), link, sizeof link - 1) : -1;
    return n > 0 ? QByteArray(link, qsizetype(n)) : QByteArray();
}

QByteArray moveCopyPrefix(const QByteArray& name) {
    return tempNamePrefix(name, "copy");
}

bool isMoveCopyName(const QByteArray& entry, const QByteArray& name) {
    const QByteArray prefix = moveCopyPrefix(name);
    if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

QByteArray freeNameCandidate(const QByteArray& name, int n) {
    if (n <= 0)
        return name;
    // The number goes before the ending, so that the file still opens by it; a dot that starts the name (".profile")
    // starts no ending.
    const qsizetype dot = name.lastIndexOf('.');
    const qsizetype ending = dot > 0 ? dot : name.size();
    return name.left(ending) + '.' + QByteArray::number(n) + name.mid(ending);
}

MoveResult moveFile(const OpenFolder& from, const QByteArray& name, const OpenFolder& to, QByteArray* placedName,
                    const OpenFolder* journalFolder, const FileStamp* expected, SystemFault* fault) {
    if (fault)
        *fault = {};
    if (!from.isOpen() || !to.isOpen() || name.isEmpty() || name.contains('/') || name.contains('\0') || name == "." ||
        name == "..")
        return MoveResult::Missing;
    const char* entry = name.constData();
    // The file moved is the entry held here, checked to be a regular file; the name may stand for something else a
    // moment later (another user's link swapped in), so what lands in the destination is checked against it.
    const Fd held(::openat(from.fd(), entry, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat source;
    if (held.get() < 0 || ::fstat(held.get(), &source) != 0)
        return errno == ENOENT || errno == ENOTDIR ? MoveResult::Missing
                                                   : failed(MoveResult::AccessDenied, from, name, fault);
    if (S_ISLNK(source.st_mode))
        return MoveResult::Link;
    if (!S_ISREG(source.st_mode))
        return MoveResult::NotRegularFile;
    // A second name that someone else gave a file of this user's, in a folder they may write to, would take the
    // file where they can reach it (open_to_read.h refuses it to the read so).
    struct stat folder;
    if (source.st_nlink > 1 && (::fstat(from.fd(), &folder) != 0 || othersMayWrite(folder)))
        return MoveResult::Link;
    if (expected && stampOf(source) != *expected)
        return MoveResult::Changed;

    struct stat target;
    if (::fstatat(to.fd(), entry, &target, AT_SYMLINK_NOFOLLOW) == 0 && isSame(source, target))
        return MoveResult::SameFile;

    // What stands in the destination stays: the file takes the first free name beside it, and a name taken between
    // the look and the rename makes it take the next one. The move is recorded before each rename is tried.
    int candidate = 0;
    QByteArray placed = firstFreeName(to, name, candidate);
    if (placed.isEmpty())
        return MoveResult::NoFreeName;
    MoveRecord journal;
    for (;;) {
        if (!record(journal, journalFolder, from, name, to, placed, source, fault)) {
            journal.discard();
            return MoveResult::NotRecorded;
        }
        if (renameWithoutReplacing(throughHandle(from, name), throughHandle(to, placed)))
            break;
        const int error = errno;
        if (error == EXDEV) {
            const MoveResult result =
                moveByCopy(from, name, to, held.get(), source, placed, candidate, journal, journalFolder, fault);
            if (placedName && (result == MoveResult::Moved || result == MoveResult::NotSynced ||
                               result == MoveResult::CopyNotSynced || result == MoveResult::SourceKept))
                *placedName = placed;
            // A copy that never took its name leaves nothing to finish.
            if (result != MoveResult::CopyNotSynced && result != MoveResult::NotSynced)
                journal.discard();
            return result;
        }
        if (error != EEXIST) {
            journal.discard();
            errno = error;
            return failed(refusalOf(error), from, name, fault);
        }
        // Nothing was renamed: the record of this name stays until the record of the next is on disk.
        ++candidate;
        placed = firstFreeName(to, name, candidate);
        if (placed.isEmpty()) {
            journal.discard();
            return MoveResult::NoFreeName;
        }
    }
    if (!placedIsChecked(from, name, to, placed, source)) {
        journal.discard();
        return MoveResult::Link;
    }
    if (placedName)
        *placedName = placed;
    // One rename changes both folders: the move is done when both are on disk. (A sync that fails leaves the record:
    // the next start syncs them again.)
    if (!syncHeld(to))
        return failed(MoveResult::NotSynced, to, {}, fault);
    if (!syncHeld(from))
        return failed(MoveResult::NotSynced, from, {}, fault);
    journal.finish();
    return MoveResult::Moved;
}

QByteArray entryNameBytes(const QString& folder, const QString& name) {
    const QByteArray path = encodeName(folder.endsWith(QLatin1Char('/')) ? folder + name : folder + u'/' + name);
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace platform::fs
