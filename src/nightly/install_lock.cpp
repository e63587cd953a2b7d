#include "nightly/install_lock.h"

#include "nightly/folder_trust.h"
#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/fs/fd.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/system_fault.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = platform::fs;

namespace nightly {

namespace {

// Far more than a package's mark: its first line is all that is said of it.
constexpr qsizetype MarkBytes = 4096;
// How many holders a line names before it counts the rest.
constexpr qsizetype NamedHolders = 10;
// How much of a holder's command line a line shows.
constexpr qsizetype ShownCommandLine = 100;

struct flock partOf(LockPart part, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = part == LockPart::Gate ? 0 : 1;
    range.l_len = 1;
    return range;
}

// The file as the kernel's lock table names it: "08:02:131090", the device as hexadecimal major and minor numbers.
QByteArray lockTableName(const struct stat& st) {
    return QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(quint64(st.st_ino));
}

QByteArray readSmallFile(const QByteArray& path) {
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.read(MarkBytes) : QByteArray();
}

// What the process `process` holds of the file: each of its descriptors open on it whose entry lists a lock of the
// file's ("lock:\t1: OFDLCK ADVISORY  READ -1 fe:00:131090 1 1"); none where it holds none or cannot be looked at.
std::optional<LockHolding> holdingOf(const QByteArray& process, const struct stat& file) {
    const QByteArray folder = "/proc/" + process;
    DIR* fds = ::opendir((folder + "/fd").constData());
    if (fds == nullptr)
        return std::nullopt;
    const QByteArray named = ' ' + lockTableName(file) + ' ';
    std::optional<LockHolding> holding;
    while (const dirent* entry = ::readdir(fds)) {
        struct stat st;
        if (entry->d_name[0] == '.' || ::fstatat(::dirfd(fds), entry->d_name, &st, 0) != 0 ||
            st.st_dev != file.st_dev || st.st_ino != file.st_ino)
            continue;
        for (const QByteArray& line : readSmallFile(folder + "/fdinfo/" + entry->d_name).split('\n')) {
            if (!line.startsWith("lock:") || !QByteArray(line.simplified() + ' ').contains(named))
                continue;
            if (!holding) {
                holding = LockHolding{};
                holding->process = pid_t(process.toLongLong());
            }
            holding->exclusive = holding->exclusive || line.contains(" WRITE ");
        }
    }
    ::closedir(fds);
    if (holding) {
        struct stat st;
        if (::stat(folder.constData(), &st) != 0)
            return std::nullopt; // it has ended meanwhile
        holding->user = st.st_uid;
        // Its command line, its arguments joined by blanks ("sh /opt/quillory/bin/quillory-nightly"); its name where
        // it has none to show (a kernel's thread, a process that has ended meanwhile).
        QByteArray line = readSmallFile(folder + "/cmdline");
        while (line.endsWith('\0'))
            line.chop(1);
        holding->command = line.isEmpty() ? readSmallFile(folder + "/comm").trimmed() : line.replace('\0', ' ');
    }
    return holding;
}

// The process that `process` runs under, 0 where none is known.
pid_t parentOf(pid_t process) {
    for (const QByteArray& line : readSmallFile("/proc/" + QByteArray::number(process) + "/status").split('\n')) {
        if (line.startsWith("PPid:"))
            return pid_t(line.mid(5).trimmed().toLongLong());
    }
    return 0;
}

// A command line as a line names it: shown as names are, and cut where a process made it long.
QString shownCommandLine(const QByteArray& line) {
    const QString shown = shownName(line);
    return shown.size() <= ShownCommandLine ? shown : shown.left(ShownCommandLine) + QStringLiteral("…");
}

} // namespace

QByteArray installLockName() {
    return QByteArrayLiteral("nights.lock");
}

fs::Result<int> openInstallLock(const QByteArray& path, bool forWriting, bool inherited) {
    const int flags =
        (forWriting ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (inherited ? 0 : O_CLOEXEC);
    fs::FileHandle fd(::open(path.constData(), flags));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return fs::SystemFault{fs::decodeName(path), errno};
    if (!S_ISREG(st.st_mode))
        return fs::SystemFault{fs::decodeName(path), S_ISDIR(st.st_mode) ? EISDIR : fs::NotRegularFile};
    return fd.release();
}

std::optional<QString> whyOthersMayChangeLock(const QByteArray& path, int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return nightText("why-unlookable", {shownName(path)});
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return nightText("why-not-yours", {fs::accountName(st.st_uid)});
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return nightText("why-writable", {QString::number(st.st_mode & 07777, 8)});
    // Whoever may rename in its folder, or on the way there, could put another file at its name.
    return whyOthersMayChange(fs::folderOfName(path), TrustRule::Way);
}

fs::Result<bool> takeLockPart(int fd, LockPart part, bool exclusive) {
    struct flock range = partOf(part, exclusive ? F_WRLCK : F_RDLCK);
    int taken;
    do
        taken = ::fcntl(fd, F_OFD_SETLK, &range);
    while (taken != 0 && errno == EINTR);
    if (taken == 0)
        return true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    return fs::SystemFault{QString(), errno};
}

void letGoLockPart(int fd, LockPart part) {
    struct flock range = partOf(part, F_UNLCK);
    (void)::fcntl(fd, F_OFD_SETLK, &range);
}

fs::Result<std::optional<QByteArray>> packageMark(int fd) {
    char bytes[MarkBytes];
    ssize_t got;
    do
        got = ::pread(fd, bytes, sizeof bytes, 0);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return fs::SystemFault{QString(), errno, true};
    if (got == 0)
        return std::optional<QByteArray>();
    // Whatever a write cut short left is a mark too: the nights stay held until the package is finished.
    const QByteArray text(bytes, got);
    return std::optional<QByteArray>(text.left(text.indexOf('\n')));
}

fs::Result<void> writePackageMark(int fd, const QByteArray& mark) {
    if (::ftruncate(fd, 0) != 0)
        return fs::SystemFault{QString(), errno};
    if (!mark.isEmpty()) {
        const QByteArray line = mark + '\n';
        qsizetype written = 0;
        while (written < line.size()) {
            const ssize_t n = ::pwrite(fd, line.constData() + written, size_t(line.size() - written), written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fs::SystemFault{QString(), n < 0 ? errno : ENOSPC};
            written += n;
        }
    }
    if (::fsync(fd) != 0)
        return fs::SystemFault{QString(), errno};
    return {};
}

QList<LockHolding> lockHolders(int fd) {
    QList<LockHolding> holders;
    struct stat file;
    if (::fstat(fd, &file) != 0)
        return holders;
    for (const QByteArray& process : fs::otherProcesses()) {
        if (const std::optional<LockHolding> holding = holdingOf(process, file))
            holders << *holding;
    }
    std::sort(holders.begin(), holders.end(),
              [](const LockHolding& a, const LockHolding& b) { return a.process < b.process; });
    return holders;
}

QString lockHoldersText(const QList<LockHolding>& holders) {
    if (holders.isEmpty())
        return nightText("holders-unseen");
    QStringList named;
    for (const LockHolding& holder : holders.first(std::min(holders.size(), NamedHolders)))
        named << nightText("holder", {shownName(fs::encodeName(fs::accountName(holder.user))),
                                      QString::number(holder.process), shownCommandLine(holder.command)});
    if (holders.size() > NamedHolders)
        named << nightText("holders-more", {QString::number(holders.size() - NamedHolders)});
    return named.join(QStringLiteral("、"));
}

bool heldByCaller(int fd, bool exclusive) {
    struct stat file;
    if (::fstat(fd, &file) != 0)
        return false;
    // A process's parents end at the first process of its namespace; a loop is guarded against all the same.
    pid_t process = ::getpid();
    for (int depth = 0; process > 0 && depth < 4096; ++depth) {
        const std::optional<LockHolding> holding = holdingOf(QByteArray::number(process), file);
        if (holding && (holding->exclusive || !exclusive))
            return true;
        process = parentOf(process);
    }
    return false;
}

} // namespace nightly
