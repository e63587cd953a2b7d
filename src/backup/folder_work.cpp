/*
 * Holds the shared folder work, where every step goes through a folder held open and names taken
 * relative to it. sortedEntries feeds both removeTree, which walks the tree depth-first, and
 * removeOwnLeftovers. writeWholeFile replaces a file by writing a temp sibling, syncing it and
 * renaming it over the target. The two lock classes each open a lock file and try a non-blocking
 * exclusive flock once, in the constructor. result_ starts as Failed, so any early return that
 * sets only error_ means Failed.
 */
#include "backup/folder_work.h"

#include "platform/fs/file_replace.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {

namespace fs = platform::fs;

bool sortedEntries(int fd, std::vector<QByteArray>& names) {
    std::vector<fs::RawEntry> entries;
    if (!fs::listOpenFolder(fd, entries))
        return false;
    // Cleared only after the listing succeeds, so on failure the caller's vector keeps what it
    // held.
    names.clear();
    for (const fs::RawEntry& entry : entries)
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return true;
}

bool removeTree(int folderFd, const QByteArray& name, const std::function<bool(const struct stat&)>& mayEnter) {
    struct stat st;
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        const fs::FileHandle inner(
            ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        std::vector<QByteArray> names;
        struct stat opened;
        // mayEnter judges the folder actually opened, not the earlier fstatat. O_NOFOLLOW makes
        // the open fail if a link has taken the name since.
        if (inner.get() < 0 || ::fstat(inner.get(), &opened) != 0 || !sortedEntries(inner.get(), names))
            return false;
        if (mayEnter && !mayEnter(opened)) {
            errno = EPERM;
            return false;
        }
        bool removed = true;
        for (const QByteArray& entry : names)
            removed = removeTree(inner.get(), entry, mayEnter) && removed;
        if (!removed)
            return false;
        return ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    return ::unlinkat(folderFd, name.constData(), 0) == 0 || errno == ENOENT;
}

fs::Result<void> writeWholeFile(int folderFd, const QByteArray& folderName, const QByteArray& name,
                                const QByteArray& bytes, mode_t mode) {
    // The temp lives in the target's own folder, so the rename below stays within one filesystem.
    fs::TempSibling temp(fs::heldName(folderFd) + '/' + name, "tmp");
    const QByteArray named = folderName + '/' + name;
    const auto fault = [&](const QByteArray& path) { return fs::SystemFault{fs::decodeName(path), errno}; };
    // Mode and sync are applied before the rename, so the name never shows unsynced or wrongly
    // permitted bytes.
    if (temp.fd() < 0 || !temp.write(bytes.constData(), bytes.size()) || ::fchmod(temp.fd(), mode) != 0 ||
        !fs::syncFile(temp.fd(), named) || !temp.close())
        return fault(named);
    // renameat needs names relative to folderFd, so only the last part of the temp's path is used.
    const QByteArray tempName = temp.nameBytes().mid(temp.nameBytes().lastIndexOf('/') + 1);
    if (::renameat(folderFd, tempName.constData(), folderFd, name.constData()) != 0)
        return fault(named);
    temp.keep();
    // The file is already replaced here; a failure reports the folder's name, not the file's.
    if (!fs::syncOpenFolder(folderFd, folderName))
        return fault(folderName);
    return {};
}

void removeOwnLeftovers(int folderFd, const QByteArray& folderName,
                        const std::function<bool(const QByteArray&)>& isLeftover, bool folders) {
    struct stat folder;
    std::vector<QByteArray> names;
    // Nothing is removed in a folder that others may write.
    if (::fstat(folderFd, &folder) != 0 || fs::othersMayWrite(folder) || !sortedEntries(folderFd, names))
        return;
    bool removed = false;
    for (const QByteArray& name : names) {
        struct stat st;
        if (!isLeftover(name) || ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            st.st_uid != ::geteuid())
            continue;
        // A regular file with other hard links is left alone.
        if (S_ISREG(st.st_mode) && st.st_nlink == 1)
            removed = ::unlinkat(folderFd, name.constData(), 0) == 0 || removed;
        else if (folders && S_ISDIR(st.st_mode))
            removed = removeTree(folderFd, name) || removed;
    }
    // The folder is synced once, only after a removal; its failure is ignored.
    if (removed)
        (void)fs::syncOpenFolder(folderFd, folderName);
}

NightLock::NightLock(int homeFd)
    : fd_(::openat(homeFd, ".quillory-nightly.lock", O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600)) {
    struct stat st;
    if (fd_.get() < 0 || ::fstat(fd_.get(), &st) != 0) {
        error_ = errno;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = fs::NotRegularFile;
        return;
    }
    int locked;
    // flock is retried when a signal interrupts it; LOCK_NB gives Busy instead of waiting.
    do
        locked = ::flock(fd_.get(), LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0)
        result_ = Result::Held;
    else if (errno == EWOULDBLOCK)
        result_ = Result::Busy;
    else
        error_ = errno;
}

ProgramFolderLock::ProgramFolderLock(const QString& folder, bool mayMake)
    : lockFile_(fs::joinPath(folder, fs::programLockFileName()))
    , opened_(fs::openLockFile(fs::encodeName(lockFile_), mayMake))
    , fd_(opened_.fd) {
    if (fd_.get() < 0) {
        // The open tells a folder where the program has not run yet.
        if (!mayMake && opened_.error == ENOENT)
            result_ = Result::Missing;
        else
            error_ = opened_.openToOthers ? fs::OthersOpenFile : opened_.error;
        return;
    }
    int locked;
    do
        locked = ::flock(fd_.get(), LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        result_ = Result::Held;
    } else if (errno == EWOULDBLOCK) {
        result_ = Result::Busy;
        // The holder is looked up only when the lock is busy.
        holder_ = fs::lockHolderText(fs::lockHolderOf(fd_.get()));
    } else {
        error_ = errno;
    }
}

} // namespace backup
