#pragma once

#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// The permission bits of what the program makes (the data set and its folders, settings files, lock files, PDFs, the
// move's day folders, the files it delivers) follow the program folder's own mode, never the umask. A program folder
// that its group may write is shared with that group: what the program makes gets the folder's group and the group's
// read and write (folders also keep the set-group-ID bit that the kernel gives them under such a parent), so that a
// second clerk of the group can save settings and print after the first. Any other program folder is the user's
// alone, lock files included. Others never get a bit: whoever may open a file of the data set may hold a lock on it
// and stop every run.
namespace platform::fs {

struct Sharing {
    bool group = false; // shared with the group `gid`
    gid_t gid = 0;
};

// How a program folder is shared, by its mode as it is now: not shared when it cannot be looked at.
Sharing sharingOf(const QString& programFolder);
// The same for the program folder of this run (programFolder()).
Sharing programFolderSharing();

// The permission bits that new files of this process get at most: what open() would leave of 0777. Read from the
// kernel's record of the process (umask() itself can only be read by changing it, which other threads would see);
// where that record is missing, only the owner's bits.
mode_t processUmask();
// The mode of a file the program writes for the user to run (a batch file): what the umask leaves of 0644, with the run
// bit wherever it may be read, and never a write bit for group or others, whatever the umask: whoever may change a file
// that is run, runs their commands as whoever starts it.
mode_t runnableFileMode();

// The permission bits of a file and of a folder (its set-group-ID bit aside) that the program makes.
mode_t madeFileMode(const Sharing& sharing);
mode_t madeFolderMode(const Sharing& sharing);

// Gives the file or folder open as `fd`, which this user has just made (never one found there), the group and mode
// of what the program makes under `sharing`: a file at most `most` of them. A folder keeps its set-group-ID bit, and
// with `groupFolder` gets it. Where the group cannot be given (this user is no member of it), the file or folder is
// made the user's alone. False, with errno set, when a change fails.
bool giveMadeMode(int fd, const Sharing& sharing, mode_t most = 07777, bool groupFolder = false);
// The same under the sharing of the program folder of this run.
bool giveMadeMode(int fd, mode_t most = 07777);

// Takes from the file open as `fd`, this user's own, the permission bits that others should not have under `sharing`:
// every bit of everybody's, the set-user-ID and set-group-ID bits, and the group's bits unless the file belongs to
// the folder's sharing group (then only the group's read and write stay). Never adds a bit nor changes the group: a
// file that is the user's alone stays so, whatever name it stands at (one that the program makes gets its mode when
// it is written). False, with errno set, when the change fails.
bool takeAwayOthersBits(int fd, const Sharing& sharing);

// Gives the temporary file open as `fd`, which this user has just made to replace the file `old` (its owner and group
// already given where they may be), the permission bits of the file it replaces, never a set-user-ID, set-group-ID or
// sticky bit. Another user's file gets at most what the program gives a file it makes under `sharing` (the group's
// read and write only where the file is the sharing group's): its bits say what its owner chose, not what this user
// would give, and it may be this user's from now on. False, with errno set, when the change fails.
bool giveRewrittenMode(int fd, const struct stat& old, const Sharing& sharing);
// The same under the sharing of the program folder of this run.
bool giveRewrittenMode(int fd, const struct stat& old);

} // namespace platform::fs
