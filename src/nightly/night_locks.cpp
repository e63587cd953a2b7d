#include "nightly/night_locks.h"

#include "nightly/install_lock.h"
#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/fs/fd.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/system_fault.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = platform::fs;

namespace nightly {

namespace {

// Above the descriptors the script and the shell use for their own redirections.
constexpr int KeptDescriptors = 20;

NightLocks refused(QByteArrayView key, const QStringList& args) {
    return {NightRoad::Refused, nightText(key, args)};
}

NightLocks held(const QString& words) {
    return {NightRoad::Held, words};
}

// The descriptor moved to a number the shell leaves alone, open across exec (its lock goes with it); -1 where it
// could not be moved.
int keptAbove(fs::FileHandle& fd) {
    const int moved = ::fcntl(fd.get(), F_DUPFD, KeptDescriptors);
    if (moved >= 0)
        ::close(fd.release());
    return moved;
}

// The install's lock taken shared: its gate passed, its runs held, the gate let go. Runs with the lock's descriptor in
// `kept`.
NightLocks takeInstallLock(const QByteArray& path, int& kept) {
    const fs::Result<int> opened = openInstallLock(path, false, true);
    if (!opened && opened.fault().error == ENOENT)
        return refused("install-lock-missing", {shownName(path)});
    if (!opened)
        return refused("install-lock-unopened", {shownName(path), fs::systemFaultText(opened.fault().error)});
    fs::FileHandle fd(opened.value());
    if (const std::optional<QString> why = whyOthersMayChangeLock(path, fd.get()))
        return refused("install-lock-refused", {shownName(path), *why});
    const fs::Result<bool> gate = takeLockPart(fd.get(), LockPart::Gate, false);
    const fs::Result<bool> runs = gate && gate.value() ? takeLockPart(fd.get(), LockPart::Runs, false) : gate;
    letGoLockPart(fd.get(), LockPart::Gate);
    if (!runs)
        return refused("install-lock-unopened", {shownName(path), fs::systemFaultText(runs.fault().error)});
    if (!runs.value())
        return held(nightText("held-by-upgrade", {shownName(path)}));
    const fs::Result<std::optional<QByteArray>> mark = packageMark(fd.get());
    if (!mark)
        return refused("install-lock-unopened", {shownName(path), fs::systemFaultText(mark.fault().error)});
    if (mark.value())
        return held(nightText("held-by-package", {shownName(*mark.value()), shownName(path)}));
    kept = keptAbove(fd);
    if (kept < 0)
        return refused("install-lock-unopened", {shownName(path), fs::systemFaultText(errno)});
    return {NightRoad::Runs, QString()};
}

} // namespace

QByteArray clerkLockName() {
    return QByteArrayLiteral(".quillory-nightly.lock");
}

NightLocks takeNightLocks(const QByteArray& installLock, const QByteArray& home) {
    int kept = -1;
    const NightLocks installs = takeInstallLock(installLock, kept);
    fs::FileHandle install(kept);
    if (installs.road != NightRoad::Runs)
        return installs;
    if (!home.startsWith('/'))
        return refused("no-home", {});
    // As the back-up takes it: never through a link, never waiting for a FIFO's writer.
    const QByteArray path = home + '/' + clerkLockName();
    fs::FileHandle clerk(::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
    struct stat st;
    if (clerk.get() < 0 || ::fstat(clerk.get(), &st) != 0)
        return refused("clerk-lock-unopened", {shownName(path), fs::systemFaultText(errno)});
    if (!S_ISREG(st.st_mode))
        return refused("clerk-lock-unopened", {shownName(path), fs::systemFaultText(fs::NotRegularFile)});
    int locked;
    do
        locked = ::flock(clerk.get(), LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno != EWOULDBLOCK)
        return refused("clerk-lock-unopened", {shownName(path), fs::systemFaultText(errno)});
    if (locked != 0) {
        if (!heldByCaller(clerk.get(), true))
            return held(
                nightText("held-by-night", {shownName(path), fs::lockHolderText(fs::lockHolderOf(clerk.get()))}));
        // The flock of the night's crontab line holds it for this night.
    } else if (keptAbove(clerk) < 0) {
        return refused("clerk-lock-unopened", {shownName(path), fs::systemFaultText(errno)});
    }
    (void)install.release();
    return {NightRoad::Runs, QString()};
}

} // namespace nightly
