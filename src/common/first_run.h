#pragma once

#include "common/kanri.h"
#include "platform/fs/system_fault.h"
#include "platform/ini/profile.h"
#include "platform/io/read_fault.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The program folder's part of the start-up that needs nothing above the shared services: finishing what an
// interrupted run left, the management records of a new data set, the files the program carries and the report
// of the first-run step (which the program writes, program/first_run.h).
namespace common {

// The start-up step that finishes what a killed or crashed run left in the program folder and in its DATA and
// Data2 folders: the pending renames of file sets are completed (the sets become whole), then the temporary
// files of interrupted rewrites are removed. Quiet and idempotent; the first-run step runs it first, and any
// start-up may run it again before it reads settings.
void completeInterruptedWrites();
// The start-up step that finishes or undoes the moves of read files that a killed or crashed run left half done
// (their records in the user's own folder for the program folder, platform/fs/move_journal.h) and says what it did
// with each, before their records go: the window in one message, an information when every file is in one place, a
// warning otherwise; the batch run in one line for each, which leaves its exit status to its slips. A record whose
// move cannot be decided, and one of a program folder that is no longer where it was, is said once with what to do,
// and kept: later starts check the first kind again without a word. Quiet when there was nothing to say.
void finishInterruptedMoves();

// The files of the data folder held open as `dataFolderFd` other than the management file, the first run's mark and
// the program's temporary files (folders aside): what a new data set would be written over. False, with errno set,
// when the folder cannot be listed.
bool dataSetFilesBeside(int dataFolderFd, QStringList& names);

// The default records of a new KANRI.VKT, written into the management file open in KanriSlot.
void writeDefaultKanriRecords();

// The mark of a first run in progress: written before the first record of KANRI.VKT, removed when the whole
// default data set is on disk. A start that finds it does the first run again.
inline constexpr char FirstRunMarkName[] = ".first-run-incomplete";
// What the mark holds: the management file it was written for, by its device and inode, so that a start that finds
// the mark tells the files its own first run made from a data set that stood there (one line, ended by LF).
QByteArray firstRunMarkText(quint64 device, quint64 inode);
// The management file a mark's text names, where the text is one that firstRunMarkText writes.
bool readFirstRunMarkText(const QByteArray& text, quint64& device, quint64& inode);
// The longest text a mark holds.
inline constexpr qint64 FirstRunMarkMaxBytes = 64;

// The files the program carries for its program folder, as paths relative to it ("FORM/Form12.png",
// "HELP/HELP.HTM", "PicFile.ini", "CSV1/E-Yoshiki.csv", ...), sorted: the blank forms of the print image with the
// list naming them, the help page and the sample files of the data layout editor's sample output, as the build
// made them.
QStringList carriedProgramFiles();
// The bytes of one of them; false for a name the program does not carry.
bool readCarriedProgramFile(const QString& name, QByteArray& bytes);

// Writes each carried file that the program folder lacks, byte for byte as carried. Whatever already stands at
// a file's place (a user's own form, also a link), or is put there while the file is written, is left as it is. False
// at the first file that cannot be written, with the place and cause in `failed` (a FIFO or a file at its folder's
// name: that, named); the files before it stay written.
bool writeMissingProgramFiles(const QString& programFolder, platform::fs::SystemFault& failed);

// A file the program carries that it reads from the program folder for what it shows (Version.INI, the title;
// PicFile.ini, the blank forms of the print image), `name`, read as every file of the program folder is: a link that
// is not followed, a FIFO, a folder or a second name at its name is not read in its place, nor is a file that cannot
// be read. The program then goes on with the file it carries, as it does where the folder lacks the file, and notes
// the fault (once for each file) for the start to say by name (unreadProgramFiles: the window in a box, the batch run
// in a line, ending with status 1).
platform::ini::ProfileSnapshot programFileProfile(const QString& programFolder, const QString& name);
QList<platform::io::ReadFault> unreadProgramFiles();
void clearUnreadProgramFiles();
// What is said of such a file: the file, why it was not read, and what the program uses instead.
QString unreadProgramFileText(const platform::io::ReadFault& fault);

// The program's title, the window's caption and the title of every message: "SimpPrnPgName" of section "Title" of
// Version.INI in the program folder (programFileProfile), its control characters escaped as in every message. A
// folder without that file has the title of the Version.INI the program carries (which a window's start writes
// there); an empty title is "Varnette".
QString programTitle(const QString& programFolder);

bool Fnc_SetBlankKanriRecord(KanriRecord& KanriPara_Record);
bool Fnc_SetKanriRecordDefault(qint32 lngPara_RecordNo, KanriRecord& KanriPara_Record);

// True when the last first-run step (program::Fnc_KanriWrite) already showed the message of a missing data-folder
// setting or of a data set of another version, so that the start-up's own check can stay quiet and the message shows
// once.
bool firstRunReportedDataPath();
// True when the last first-run step showed that the data folder or the data set could not be written (a
// read-only program folder, for one). A management file that then cannot be read is explained by that
// message; it is no sign of a data set of another version.
bool firstRunReportedWriteFailure();
void resetFirstRunReport();
// The first-run step notes what it has shown.
void noteFirstRunReportedDataPath();
void noteFirstRunReportedWriteFailure();

} // namespace common
