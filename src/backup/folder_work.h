#pragma once

#include "platform/fs/fd.h"
#include "platform/fs/fs_result.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/system_fault.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// The file work that the back-up and the restore share: every step through a folder held open, names taken relative to
// it, no link followed.
namespace backup {

// The entries of the folder open as `fd` ("." and ".." left out), sorted by their bytes; false, with errno set, when
// the folder cannot be read.
bool sortedEntries(int fd, std::vector<QByteArray>& names);

// Removes the entry `name` of the folder open as `folderFd` and, where it is a folder, everything in it, never through
// a link (a link is removed as itself); with `mayEnter`, only folders that it takes (by their fstat()) are emptied and
// removed. False, with errno set, when something could not be removed.
bool removeTree(int folderFd, const QByteArray& name,
                const std::function<bool(const struct stat&)>& mayEnter = nullptr);

// Writes `bytes` whole as the file `name` of the folder open as `folderFd` (`folderName` its path, for the syncs'
// names) with the permission bits `mode`, or leaves the old file as it was: written beside it, synced, renamed over it
// and the folder synced. A link at the name is replaced, never written through. The fault where it is not written.
platform::fs::Result<void> writeWholeFile(int folderFd, const QByteArray& folderName, const QByteArray& name,
                                          const QByteArray& bytes, mode_t mode);

// Removes the entries of the folder open as `folderFd` whose names `isLeftover` takes: only this user's own regular
// files (with `folders`, this user's own folders and all in them), never a link nor anybody else's, in a folder that
// only this user may write. The folder is synced when something was removed. Faults are left as they are: a leftover
// that stays is tried again the next time.
void removeOwnLeftovers(int folderFd, const QByteArray& folderName,
                        const std::function<bool(const QByteArray&)>& isLeftover, bool folders = false);

// The clerk's own lock, which every night takes itself before it begins (nightly/night_locks.h), and the back-up and
// the restore too, so that none of them runs while another does: held while the object lives.
class NightLock {
public:
    enum class Result { Held, Busy, Failed };
    // The file `.quillory-nightly.lock` of the home open as `homeFd`, made (0600) where it is missing.
    explicit NightLock(int homeFd);
    NightLock(const NightLock&) = delete;
    NightLock& operator=(const NightLock&) = delete;
    Result result() const { return result_; }
    // Why it was not taken, where Failed (about the lock file).
    platform::fs::SystemFault fault() const { return {QStringLiteral(".quillory-nightly.lock"), error_}; }

private:
    platform::fs::FileHandle fd_;
    Result result_ = Result::Failed;
    int error_ = 0;
};

// The program folder's lock, which every window and batch run of the program takes: held while the object lives, so
// that no run changes the folder meanwhile.
class ProgramFolderLock {
public:
    enum class Result { Held, Busy, Missing, Failed };
    // The lock file of the program folder `folder` (its path); with `mayMake`, made where it is missing, as the
    // program makes it; without, Missing where there is none (the program has not run there yet).
    ProgramFolderLock(const QString& folder, bool mayMake);
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;
    Result result() const { return result_; }
    // Why it was not taken, where Failed (about the lock file).
    platform::fs::SystemFault fault() const { return {lockFile_, error_}; }
    // Who holds it, in words (platform/fs/lock_file.h), when Busy.
    const QString& holder() const { return holder_; }

private:
    QString lockFile_;
    platform::fs::LockFile opened_;
    int error_ = 0;
    platform::fs::FileHandle fd_;
    Result result_ = Result::Failed;
    QString holder_;
};

} // namespace backup
