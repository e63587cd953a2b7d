#include "platform/fs/lock_file.h"

#include "platform/fs/fd.h"
#include "platform/fs/fs_texts.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/system_fault.h"
#include "platform/text/escape.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {

namespace {

LockFile failed(int error) {
    LockFile result;
    result.error = error;
    return result;
}

// The process that holds an flock() on the file of device `device` and inode `inode`, as /proc/locks lists the locks
// (" 1: FLOCK  ADVISORY  WRITE 1234 08:02:131090 0 EOF", the device as hexadecimal major and minor numbers; a waiter's
// line has "->" after its number); 0 when none is listed there.
pid_t flockHolder(dev_t device, ino_t inode) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray file = QByteArray::number(major(device), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(device), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(quint64(inode));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK" || fields[5] != file)
            continue;
        bool ok = false;
        const qlonglong pid = fields[4].toLongLong(&ok);
        if (ok && pid > 0)
            return pid_t(pid);
    }
    return 0;
}

// Whether the process holds the file open, as its descriptors in /proc/<pid>/fd tell; none when they cannot be looked
// at (another user's process).
std::optional<bool> holdsOpen(const QByteArray& process, dev_t device, ino_t inode) {
    const QByteArray folder = "/proc/" + process + "/fd";
    DIR* fds = ::opendir(folder.constData());
    if (fds == nullptr)
        return std::nullopt;
    bool holds = false;
    while (const dirent* entry = ::readdir(fds)) {
        struct stat st;
        if (entry->d_name[0] != '.' && ::fstatat(::dirfd(fds), entry->d_name, &st, 0) == 0 && st.st_dev == device &&
            st.st_ino == inode) {
            holds = true;
            break;
        }
    }
    ::closedir(fds);
    return holds;
}

// The owner of the process, or none when it has gone.
std::optional<uid_t> ownerOf(const QByteArray& process) {
    struct stat st;
    if (::stat(("/proc/" + process).constData(), &st) != 0)
        return std::nullopt;
    return st.st_uid;
}

LockHolder holderOf(const struct stat& st) {
    LockHolder holder;
    holder.known = true;
    // /proc/locks names the process that took the lock, which may have handed its descriptor to another and gone (its
    // number then free for any process): it holds the lock only while it holds the file open. Where its descriptors
    // cannot be looked at (another user's), it is taken for the holder while it lives.
    if (const pid_t pid = flockHolder(st.st_dev, st.st_ino); pid > 0) {
        const QByteArray process = QByteArray::number(pid);
        const std::optional<uid_t> owner = ownerOf(process);
        if (owner && holdsOpen(process, st.st_dev, st.st_ino).value_or(true)) {
            holder.process = pid;
            holder.user = *owner;
            return holder;
        }
    }
    // Else the holder is one of the processes that hold the file open: the first found among those that may be looked
    // at, none where it is not among them.
    for (const QByteArray& process : otherProcesses()) {
        const std::optional<uid_t> owner = ownerOf(process);
        if (owner && holdsOpen(process, st.st_dev, st.st_ino).value_or(false)) {
            holder.process = pid_t(process.toLongLong());
            holder.user = *owner;
            break;
        }
    }
    return holder;
}

} // namespace

QList<QByteArray> otherProcesses() {
    QList<QByteArray> found;
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr)
        return found;
    while (const dirent* entry = ::readdir(processes)) {
        const QByteArray process(entry->d_name);
        bool number = false;
        const qlonglong pid = process.toLongLong(&number);
        if (number && pid > 0 && pid != ::getpid())
            found << process;
    }
    ::closedir(processes);
    return found;
}

LockHolder lockHolderOf(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? holderOf(st) : LockHolder();
}

LockHolder lockHolderOf(const QByteArray& name) {
    struct stat st;
    return ::lstat(name.constData(), &st) == 0 ? holderOf(st) : LockHolder();
}

QString accountName(uid_t user) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr && entry.pw_name &&
        *entry.pw_name)
        return QString::fromLocal8Bit(entry.pw_name);
    return QStringLiteral("UID ") + QString::number(user);
}

QString groupName(gid_t group) {
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr && entry.gr_name &&
        *entry.gr_name)
        return QString::fromLocal8Bit(entry.gr_name);
    return QStringLiteral("GID ") + QString::number(group);
}

bool processInGroup(gid_t group) {
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

QString lockHolderText(const LockHolder& holder) {
    if (holder.process > 0)
        return texts::lockHeldByProcess(text::escapeControls(accountName(holder.user)), holder.process);
    return texts::lockHolderNotSeen();
}

QString programLockFileName() {
    return QStringLiteral(".quillory.lock");
}

QString profileLockFileName() {
    return QStringLiteral(".quillory-ini.lock");
}

bool isLockFileName(const QString& name) {
    return name == programLockFileName() || name == profileLockFileName();
}

LockFile openLockFile(const QByteArray& name, bool mayMake) {
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // The lock guards its folder: whoever may change the folder shares it, and so its lock.
    const Sharing sharing = sharingOf(decodeName(folderOfName(name)));
    if (mayMake) {
        FileHandle made(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0600));
        if (made.get() >= 0) {
            if (!giveMadeMode(made.get(), sharing))
                return failed(errno);
            LockFile result;
            result.fd = made.release();
            return result;
        }
        if (errno != EEXIST)
            return failed(errno);
    }

    // An existing file is held, not opened, until it has passed the checks: a second name of a file of this user's
    // is never opened for writing nor given another mode.
    const FileHandle held(::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (held.get() < 0 || ::fstat(held.get(), &st) != 0)
        return failed(errno);
    if (S_ISLNK(st.st_mode))
        return failed(ELOOP);
    if (!S_ISREG(st.st_mode))
        return failed(S_ISDIR(st.st_mode) ? EISDIR : NotRegularFile);
    struct stat folder;
    if (st.st_nlink > 1 && (::stat(folderOfName(name).constData(), &folder) != 0 || othersMayWrite(folder)))
        return failed(EMLINK);
    // Its owner takes from it what others should not have (a file made before the mode was kept, or under another
    // sharing of the folder), and never gives it more: a private file of the owner's that a member of the folder's
    // group renamed to this name stays private. Anyone else may not, and does not hold a lock that anybody could hold.
    const bool ours = st.st_uid == ::geteuid();
    if (!ours && (st.st_mode & S_IRWXO) != 0) {
        LockFile refused = failed(EPERM);
        refused.openToOthers = true;
        return refused;
    }
    int fd = reopen(held.get(), O_RDWR | O_NONBLOCK);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // Another user's file of the group, or a read-only place: reading is enough to lock it here.
        fd = reopen(held.get(), O_RDONLY | O_NONBLOCK);
    }
    if (fd < 0)
        return failed(errno);
    FileHandle file(fd);
    if (ours && !takeAwayOthersBits(file.get(), sharing))
        return failed(errno);
    LockFile result;
    result.fd = file.release();
    return result;
}

} // namespace platform::fs
