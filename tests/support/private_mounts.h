#pragma once

// Small file systems of a test's own: a full disk is a tmpfs of one page, filled, mounted over a folder; a read-only
// folder is the folder bound read-only over itself. The test
// process enters a mount namespace of its own first (before any thread starts, so from main()), so that nobody else
// sees these mounts and they vanish with the process; its child processes share them. This needs the superuser (as the
// CI runs); elsewhere the tests that need it are skipped.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

// Fills the file system that holds the file `name` (system bytes) to its last byte with that file, made with
// `mode`; whether the file system is full.
inline bool fillWithFile(const QByteArray& name, mode_t mode) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    for (const int size : {1 << 16, 512, 1}) {
        const QByteArray block(size, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// A full disk mounted over the folder, writable by everybody: a file system of one page whose every byte a file
// in its sub-folder ".full" holds, so that the folder itself lists no file and nothing more can be written. A PDF
// folder, which the program does not use where everybody may write it, is mounted as one folder of the user's
// (`owner`'s, mode 0700).
inline bool mountFullDisk(const QString& folder, uid_t owner, mode_t mode) {
    if (!privateMountsEntered())
        return false;
    const QByteArray name = QFile::encodeName(folder);
    const QByteArray options = "size=4096,mode=0" + QByteArray::number(mode, 8) + ",uid=" + QByteArray::number(owner) +
                               ",gid=" + QByteArray::number(owner);
    if (::mount("tmpfs", name.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0)
        return false;
    if (::mkdir((name + "/.full").constData(), 0755) != 0)
        return false;
    return fillWithFile(name + "/.full/filler", 0644);
}
inline bool mountFullDisk(const QString& folder) {
    return mountFullDisk(folder, 0, 0777);
}

// The folder made read-only in place (a read-only bind mount of itself): even the superuser cannot write into it.
inline bool mountReadOnly(const QString& folder) {
    if (!privateMountsEntered())
        return false;
    const QByteArray name = QFile::encodeName(folder);
    if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    if (::mount("none", name.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0)
        return true;
    ::umount2(name.constData(), MNT_DETACH);
    return false;
}

// A small file system of `bytes` (rounded up to whole pages) mounted over the folder, writable by everybody and empty:
// what the folder held is hidden until it is unmounted.
inline bool mountSmallDisk(const QString& folder, qint64 bytes) {
    if (!privateMountsEntered())
        return false;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.constData()) == 0;
}

// Gives a small file system mounted by mountSmallDisk another size, keeping what it holds.
inline bool resizeSmallDisk(const QString& folder, qint64 bytes) {
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
                   options.constData()) == 0;
}

inline void unmountDisk(const QString& folder) {
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

// Unmounts the disk mounted over its folder when the scope ends, whatever the test's outcome.
struct DiskMount {
    QString folder;
    ~DiskMount() { unmountDisk(folder); }
};

} // namespace testsupport
