#pragma once

// Small file systems of a test's own: a full disk is a tmpfs of one page mounted over a folder. The test process
// enters a mount namespace of its own first (before any thread starts, so from main()), so that nobody else sees
// these mounts and they vanish with the process; its child processes share them. This needs the superuser (as
// the CI runs); elsewhere the tests that need it are skipped.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

inline bool& privateMountsEntered() {
    static bool entered = false;
    return entered;
}

// Call first thing in main(). True when the process now has mounts of its own.
inline bool enterPrivateMounts() {
    privateMountsEntered() = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return privateMountsEntered();
}

// A file system of `bytes` bytes (whole pages) mounted over the folder, writable by everybody.
inline bool mountSmallDisk(const QString& folder, qint64 bytes) {
    if (!privateMountsEntered())
        return false;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.constData()) == 0;
}

inline void unmountDisk(const QString& folder) {
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

} // namespace testsupport
