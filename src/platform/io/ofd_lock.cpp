#include "platform/io/ofd_lock.h"

#include "platform/vb/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace platform::io::ofd {

namespace {

// One marker byte per right: "an open reads", "an open writes", "an open denies reading", "... writing".
constexpr qint64 MarkReads = SentinelBase;
constexpr qint64 MarkWrites = SentinelBase + 1;
constexpr qint64 MarkDeniesRead = SentinelBase + 2;
constexpr qint64 MarkDeniesWrite = SentinelBase + 3;

struct flock makeLock(short type, qint64 start, qint64 length) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0; // required for OFD locks
    return fl;
}

[[noreturn]] void raiseLockFault(int error) {
    vb::raise(vb::ErrPermissionDenied,
              QStringLiteral("Lock failed: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

bool tryLock(int fd, Kind kind, qint64 start, qint64 length) {
    struct flock fl = makeLock(kind == Kind::Shared ? F_RDLCK : F_WRLCK, start, length);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return false;
        if (errno == EBADF && fl.l_type == F_WRLCK) {
            // A descriptor of a file this program may only read: the strongest lock it can hold.
            fl.l_type = F_RDLCK;
            continue;
        }
        if (errno == EBADF && fl.l_type == F_RDLCK && kind == Kind::Shared)
            return true; // a file this program may only write cannot carry a marker; conflicts are still seen
        raiseLockFault(errno);
    }
}

void unlock(int fd, qint64 start, qint64 length) {
    struct flock fl = makeLock(F_UNLCK, start, length);
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR)
            raiseLockFault(errno);
    }
}

bool heldByOther(int fd, Kind kind, qint64 start, qint64 length) {
    struct flock fl = makeLock(kind == Kind::Shared ? F_RDLCK : F_WRLCK, start, length);
    while (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        if (errno != EINTR)
            raiseLockFault(errno);
    }
    return fl.l_type != F_UNLCK;
}

bool acquireShareMode(int fd, bool reads, bool writes, bool deniesRead, bool deniesWrite) {
    // Markers are shared locks, so any number of opens may hold the same one. Each open first takes its own
    // markers and only then looks for the opposite ones: of two opens that race, at least one sees the other.
    const struct {
        bool wanted;
        qint64 mark;
        qint64 opposite;
    } rights[] = {
        {reads, MarkReads, MarkDeniesRead},
        {writes, MarkWrites, MarkDeniesWrite},
        {deniesRead, MarkDeniesRead, MarkReads},
        {deniesWrite, MarkDeniesWrite, MarkWrites},
    };
    bool ok = true;
    for (const auto& right : rights) {
        if (right.wanted && !tryLock(fd, Kind::Shared, right.mark, 1))
            ok = false;
    }
    for (const auto& right : rights) {
        if (ok && right.wanted && heldByOther(fd, Kind::Exclusive, right.opposite, 1))
            ok = false;
    }
    if (!ok)
        unlock(fd, SentinelBase, 4);
    return ok;
}

} // namespace platform::io::ofd
