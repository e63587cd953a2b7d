#pragma once

#include <QByteArray>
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

// Opens the lock file (system bytes), made when missing: never through a link (ELOOP), never blocking on a FIFO put
// in its place, a regular file only (EISDIR for a folder, NotRegularFile of system_fault.h for anything else), and
// never a second name of another file in a folder that others may write (EMLINK: it may be any file of this user's). A
// new file gets the mode of what the program makes (made_modes.h) under the sharing of the file's folder; from a file
// of this user's the bits others should not have are taken (takeAwayOthersBits), none given; another user's file that
// others may open is refused. The file is opened for writing only once it has passed those checks; read and write where
// this user may (an flock() over NFS needs a descriptor open for writing), else read only.
LockFile openLockFile(const QByteArray& name);

// Who holds an flock() on a file: the process that took it, as /proc/locks names it, and that process's user (the
// owner of /proc/<pid>); where no such lock is seen there (it went meanwhile, or its process lies in another pid
// namespace), the owner of the file instead, so that a lock of a colleague's is told from one of one's own window.
struct LockHolder {
    bool known = false; // false: neither the holder nor the file could be looked at
    pid_t process = 0;  // the holding process; 0 when none was seen (`user` is then the file's owner)
    uid_t user = 0;
};
// Of the file open as `fd`, or at `name` (system bytes; a link is looked at, never followed).
LockHolder lockHolderOf(int fd);
LockHolder lockHolderOf(const QByteArray& name);
// The holder in words, to follow a message about the lock: "ユーザー sato のプロセス 1234 がロックしています", or where
// no process was seen, "ロックしているプロセスは見えません。ロックファイルはユーザー sato のものです"; empty when not
// known.
QString lockHolderText(const LockHolder& holder);
// The name of the user account, or "UID n" where the system has no name for it.
QString accountName(uid_t user);
// The name of the group, or "GID n" where the system has no name for it.
QString groupName(gid_t group);

} // namespace platform::fs
