#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <sys/stat.h>

// What quillory-backup and quillory-restore say, in the program's language: each line begins with the command's name
// and names the file or folder it is about, as the program shows names (nightly/shown_name.h). Words that follow a
// name in another sentence ("why") are given without the command's name.
namespace backup::texts {

// A name or a path (system bytes) as the lines show it.
QString shown(const QByteArray& path);
// Writes the line, with its line end, at once.
void say(FILE* stream, const QString& line);
// What kind of entry stands (a folder, a file, a FIFO, a socket or a device), in words.
QString kindOf(const struct stat& st);

// quillory-backup
QString backupPrefix();
QString backedUp(const QString& archive);
QString sharedBackedUp(const QString& folder, const QString& archive);
QString backedUpUnconfirmed(const QString& archive, const QString& cause);
// Written under a name of its own after a restore cut short was settled: `kept` is left as it was.
QString backedUpBeside(const QString& archive, const QString& kept);
QString noBackup(const QString& why);
QString leftOut(const QString& path, const QString& why);
QString changedWhileRead(const QString& path);
// crontab -l failed (`cause`): the copy of an earlier back-up (`kept`) or none is in the archive.
QString crontabUnlisted(const QString& cause, const QString& copy, bool kept);

// Why no back-up was made.
QString whyNoProgramFolder(const QString& folder);
QString whyProgramFolderBusy(const QString& folder, const QString& holder);
QString whyNightBusy(const QString& lockFile);
QString whyNotRunYet(const QString& folder);
QString whyNoSharedFolder();
QString whyUnreadable(const QString& path, const QString& cause);
QString whyOwnChanged(const QString& path);
QString whyNoArchiveFile(const QString& folder, const QString& cause);
QString whyArchiveUnwritten(const QString& archive, const QString& cause);
QString whyArchiveUnsynced(const QString& archive, const QString& cause);
QString whyCompressorFailed(const QString& words);
QString whyCrontabCopy(const QString& copy, const QString& cause);
QString whyStopped(int signal);
QString whyHome(const QString& home, const QString& why);
QString whyNoHome();
QString whySuperuser(const QString& command);
QString whyCannotRun(const QString& program, const QString& cause);
// What a program wrote on standard error could not be read back.
QString wordsUnread(const QString& cause);

// Why an entry is left out of the back-up, or not restored.
QString outOthersFile(const QString& user);
QString outOthersFolder(const QString& user);
QString outHardLink();
QString outSparse(const QString& user);
QString outOthersLink(const QString& user);
QString outNoFile(const QString& kind);
QString kindFifo();
QString kindSocket();
QString kindDevice();
QString outTemporary();
QString outRestoreLeftover();
QString outDesktopOutsideHome(const QString& desktop);
QString outNotOfABackup();
QString outLinkInShared();
QString outNotShared(const QString& group);

// quillory-restore
QString restorePrefix();
QString restored(const QString& archive, const QString& folder);
QString notRestored(const QString& why, const QString& folder);
QString notRestoredEntry(const QString& path, const QString& why);
QString restoredInPart(const QString& why, const QString& kept);
QString restoredUnconfirmed(const QString& folder, const QString& cause);
QString restoredFolderReplaced(const QString& folder);
QString crontabRestored(const QString& prefix, const QString& copy, const QString& address);
QString crontabNotRestored(const QString& prefix, const QString& copy, const QString& cause);
QString timerNotStarted(const QString& prefix, const QString& cause);
// A file of the drop folder that the night has taken out of it since the back-up: where the night's copy is, or by
// the night's log alone where it said it went and where the archive's copy was put instead.
QString dropTaken(const QString& path, const QString& place);
QString dropTakenByLog(const QString& path, const QString& place, const QString& put);
QString logBeside(const QString& log, const QString& put);
// A restore that ended while it put its files in place, as the next restore or back-up (`prefix`) settles it; `archive`
// is its archive's path as the record names it, "-" for standard input (the words then say to give the same again).
QString cutFinished(const QString& prefix, const QString& archive, const QString& folder);
QString cutTakenBack(const QString& prefix, const QString& archive, const QString& folder, const QString& why,
                     bool shared);
// Neither could be done: which files are the archive's (`archived`) and which are as before (`before`), and the one
// command that ends it, a restore of that archive over every file (`shared`: of a shared program folder).
QString cutUnsettled(const QString& prefix, const QString& archive, const QString& kept, const QString& why,
                     const QStringList& archived, const QStringList& before, bool shared);
QString cutOthers(const QString& prefix, const QString& kept, const QString& user);
// A file that the restore cut short had put in place and that has left its place since, kept as it is now where the
// other steps are taken back.
QString cutLeftSince(const QString& prefix, const QString& path);
// Something at a restore's placing name that holds no record of a restore's: named, neither read nor acted on.
QString notARestoresFolder(const QString& prefix, const QString& path, const QString& kind, const QString& owner);
// What restores left unfinished (while unpacking, or once every file was in place), removed or not.
QString leftoverRemoved(const QString& prefix, const QString& path);
QString leftoverKept(const QString& prefix, const QString& path, const QString& cause);
QString leftoverUnsynced(const QString& prefix, const QString& folder, const QString& cause);
// quillory-restore over a restore of the same archive that could not be settled.
QString restoringOver(const QString& kept, const QString& archive);
QString supersededKept(const QString& kept, const QString& cause);
QString notRestoredHalf(const QString& folder);
QString whyHalfRestored(const QString& folder);
// The restore's new folder was renamed by someone else meanwhile: `now` where it is (empty: not found).
QString stagingRenamed(const QString& made, const QString& now);

// Why nothing was restored.
QString whyArchiveUnreadable(const QString& archive, const QString& cause);
QString whyTarFailed(const QString& words);
QString tarStatus(int status); // the words for whyTarFailed where tar wrote none
QString whyUnpackedUnsynced(const QString& cause);
QString whyStagingUnmade(const QString& folder, const QString& cause);
QString whyNoTopFolder();
QString whyInTheWay(const QString& path, const QString& kind);
QString whyLinkInTheWay(const QString& path);
QString whyNotProgramsFolder(const QString& path);
QString whyNotYours(const QString& path, const QString& user);
QString whyNotPlaced(const QString& path, const QString& cause);
QString whyReplacedMeanwhile(const QString& path);
// A file that a restore cut short had not reached yet, replaced or written to since it ended.
QString whyChangedSince(const QString& path);
QString whyFolderNotPutBack(const QString& path, const QString& cause);
QString whyNoAddress();
QString kindFolder();
QString kindFile();

// The usages.
QString backupUsage();
QString restoreUsage();
QString unknownArgument(const QString& prefix, const QString& argument);

} // namespace backup::texts
