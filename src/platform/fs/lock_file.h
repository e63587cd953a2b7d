#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/types.h>

// The program folder's lock files: the guard of the running copy and the lock of the profile writers. Anyone who can
// open such a file can hold its lock and stop the program, so it is made as everything the program makes in its
// program folder is (made_modes.h), by the mode of the folder it guards: the user's alone, or in a folder shared with
// its group (group-writable), the group's too; nothing for others, whatever the umask.
namespace platform::fs {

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

// Opens the lock file (system bytes), made when missing (without `mayMake`: refused with ENOENT, told by the one
// open, never by a look before it): never through a link (ELOOP), never blocking on a FIFO put
// in its place, a regular file only (EISDIR for a folder, NotRegularFile of system_fault.h for anything else), and
// never a second name of another file in a folder that others may write (EMLINK: it may be any file of this user's). A
// new file gets the mode of what the program makes (made_modes.h) under the sharing of the file's folder; from a file
// of this user's the bits others should not have are taken (takeAwayOthersBits), none given; another user's file that
// others may open is refused. The file is opened for writing only once it has passed those checks; read and write where
// this user may (an flock() over NFS needs a descriptor open for writing), else read only.
LockFile openLockFile(const QByteArray& name, bool mayMake = true);

// Who holds an flock() on a file, and that process's user (the owner of /proc/<pid>), so that a lock of a colleague's
// is told from one of one's own window: the process that took it, as /proc/locks names it, while it still holds the
// file open; else (it handed the descriptor to a child and ended) one of the processes that hold the file open, as
// /proc/<pid>/fd tells it of the processes this user may look at. Where none is found there, the holder is not known,
// and never taken for the file's owner.
struct LockHolder {
    bool known = false; // false: the file could not be looked at
    pid_t process = 0;  // the holding process; 0 when none was found
    uid_t user = 0;     // its user (nothing when no process was found)
};
// Of the file open as `fd`, or at `name` (system bytes; a link is looked at, never followed).
LockHolder lockHolderOf(int fd);
LockHolder lockHolderOf(const QByteArray& name);
// The processes in /proc other than this one, by their numbers as /proc names them (none where it cannot be listed).
QList<QByteArray> otherProcesses();
// The holder in words, to follow a message about the lock: "ユーザー sato のプロセス 1234 がロックしています", or where
// no process was found, that it is not known.
QString lockHolderText(const LockHolder& holder);
// The name of the user account, or "UID n" where the system has no name for it.
QString accountName(uid_t user);
// The name of the group, or "GID n" where the system has no name for it.
QString groupName(gid_t group);
// Whether this process has the group's rights: its own group or one of its supplementary groups, which it got when its
// session began (a user put in a group later has them only in a session begun after that).
bool processInGroup(gid_t group);

} // namespace platform::fs
