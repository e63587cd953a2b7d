#include "platform/fs/lock_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// A descriptor that is closed unless it is handed on.
struct Owned {
    int fd = -1;
    ~Owned() {
        if (fd >= 0)
            ::close(fd);
    }
    int release() {
        const int kept = fd;
        fd = -1;
        return kept;
    }
};

LockFile failed(int error) {
    LockFile result;
    result.error = error;
    return result;
}

} // namespace

QString programLockFileName() {
    return QStringLiteral(".quillory.lock");
}

QString profileLockFileName() {
    return QStringLiteral(".quillory-ini.lock");
}

bool isLockFileName(const QString& name) {
    return name == programLockFileName() || name == profileLockFileName();
}

LockFile openLockFile(const QByteArray& name) {
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    Owned file;
    bool made = false;
    file.fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | flags, LockFileMode);
    if (file.fd >= 0) {
        made = true;
    } else if (errno == EEXIST) {
        file.fd = ::open(name.constData(), O_RDWR | flags);
        if (file.fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // Another user's file of the group, or a read-only place: reading is enough to lock it here.
            file.fd = ::open(name.constData(), O_RDONLY | flags);
        }
        if (file.fd < 0)
            return failed(errno);
    } else {
        return failed(errno);
    }

    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode))
        return failed(EISDIR);
    // The umask may have taken the group's bits from a new file, and a file made before the mode was kept may be
    // open to others: the owner puts the mode right; anyone else may not, and does not hold a lock that anybody
    // could hold.
    const bool ours = st.st_uid == ::geteuid();
    if (!ours && (st.st_mode & S_IRWXO) != 0) {
        LockFile refused = failed(EPERM);
        refused.openToOthers = true;
        return refused;
    }
    if (ours && (made || (st.st_mode & 07777 & ~LockFileMode) != 0)) {
        if (::fchmod(file.fd, LockFileMode) != 0)
            return failed(errno);
    }
    LockFile result;
    result.fd = file.release();
    return result;
}

} // namespace platform::fs
