#pragma once

#include <QStringList>

// quillory-restore: an archive of quillory-backup put back, all of it on the disk before it says so, or nothing of it.
//
// The archive is unpacked by tar into a new folder of the clerk's own (".quillory-restore-XXXXXX", mode 700) in the
// folder it is restored into: the home, or with --shared the program folder that QUILLORY_HOME names, where others may
// write but nobody else may write in that new folder. What was unpacked is checked (only what a back-up holds: the
// lock files, temporary files of cut writes, FIFOs and such are not put back, nor links into a folder others may
// write; in a shared program folder everything gets the group and mode of what the program makes there) and synced,
// and only then is each file put in place by a rename, through the folders held open on the way: the folders into
// which it renames were reached without a link (but one of the clerk's own in a folder of the clerk's) and are the
// clerk's own, or in a shared program folder the group's, so that nothing is written through a name another user can
// change. A folder that the target lacks goes in whole. Each file that was there goes into the new folder by the same
// rename, an exchange, so that a step that fails takes every earlier one back; then the folders written to are synced,
// the new folder is removed, and the restore says that it is on the disk. A restore that failed leaves the folder as
// it was and says that nothing was restored, or says which files could not be put back and where they are. Before its
// first rename the record of every step is on the disk in the new folder, renamed to say so (placement.h): a restore
// that ends in between is finished or taken back by the next restore or back-up, and said by the program's start.
//
// The archive is opened by the rule of every file the user names (a regular file, never waited on), or is standard
// input. In the home, nothing undoes the nights since the back-up (night_since.h): a file of the drop folder that the
// night has taken out of it since is not put back there, and the night's log keeps its lines.
//
// The clerk's own restore puts the crontab back from the copy in the archive, its MAILTO= lines set to the address
// given (--mail-to; the login name by default), and starts the night's systemd timer again where the archive holds it.
// It holds the night's lock and the program folder's, as the back-up does, and refuses while a window, a run or a
// night holds them.
namespace backup {

// Runs the command with its arguments (without the program's name); the exit status.
int runRestore(const QStringList& arguments);

} // namespace backup
