#pragma once

#include <QStringList>

// quillory-backup: the clerk's data into an archive of the clerk's alone, whole and on the disk before it takes its
// name, or no archive and the earlier ones as they were.
//
// The clerk's own back-up (~/quillory-<date>.tgz) takes, from the home, the program folder ~/quillory, the batch files
// (*.BAT in the home and on the desktop), a copy of the crontab (~/quillory-crontab.txt, written whole first), the
// nightly script's folders and log, the drop folder and the script's systemd units. With --shared, the program folder
// that QUILLORY_HOME names, shared with other clerks, goes into ~/quillory-shared-<date>.tgz instead. The program
// folder's lock (and for the clerk's own, the night's) is held while the archive is written, so that no window, run
// or night changes what it takes, and the back-up makes nothing while one of them holds it.
//
// What it takes is the clerk's data: everything of the clerk's own, and of other users' what the clerk may read and
// what the program could have made (a regular file of one name, without holes, or a folder that may be read). What it
// leaves out is named with the reason, one line each: another user's file the clerk may not read, a second name of a
// file in a folder others may write, another user's sparse file, a link or a FIFO of another's, a temporary file of a
// write cut short, and in a program folder shared with its group a file or folder of the clerk's own that the group
// may not read (a restore of the shared folder would give it the group). The lock files go unsaid. It ends 0 with all
// of the clerk's data in the archive, quiet unless something was left out (a line on a terminal); 1, saying why and
// that the earlier archives are as they were, when it made none. A later back-up removes the archives that one killed
// or cut short left unfinished (the clerk's own ~/quillory-<date>.tgz.part-XXXXXX) and the temporary of the crontab's
// copy. A restore left half done (placement.h) is finished or taken back, said, before anything is written; one that
// cannot be settled makes the back-up refuse. Only "no crontab for <user>" takes the crontab's copy away; where crontab
// -l fails otherwise, the earlier copy stays, is archived, and the back-up says so and ends with 1.
namespace backup {

// Runs the command with its arguments (without the program's name); the exit status.
int runBackup(const QStringList& arguments);

} // namespace backup
