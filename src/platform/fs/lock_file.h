#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// The program folder's lock files: the guard of the running copy and the lock of the profile writers. Anyone who can
// open such a file can hold its lock and stop the program, so it is shared as the data set's files are: read and
// written by its owner and group, nothing for others.
namespace platform::fs {

// The mode of a lock file, whatever the umask.
constexpr mode_t LockFileMode = 0660;

// The guard of the copy that runs from a program folder.
QString programLockFileName();
// The lock that serialises the writers of the profiles (INI files) of a folder.
QString profileLockFileName();
// True for the names of those files: listings of the user's files leave them out.
bool isLockFileName(const QString& name);

struct LockFile {
    int fd = -1;               // open (close-on-exec) on success
    int error = 0;             // the errno when fd is -1
    bool openToOthers = false; // refused: others may open it, and it is not this user's to change
};

// Opens the lock file (system bytes), made when missing: never through a link (ELOOP), never blocking on a FIFO put
// in its place, a regular file only (EISDIR for anything else). A new file gets LockFileMode; a file of this user's
// that others may open is given LockFileMode again; another user's file that others may open is refused. Read and
// write where this user may (an flock() over NFS needs a descriptor open for writing), else read only.
LockFile openLockFile(const QByteArray& name);

} // namespace platform::fs
