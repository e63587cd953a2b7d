#pragma once

#include <QString>

// The program's sentences that carry a value (the command line, the batch run, the commands and the start), each one
// template filled in one place, so that a message a user reports is found here with one search. Paths and names come
// in as they are to be shown (control characters shown).
namespace program::texts {

// ---- The command line ----
QString usage(const QString& programName);
QString help(const QString& usage, const QString& programName); // usage: its lines ended by "\n"
QString version(const QString& number, const QString& build);   // "Quillory 3.1.0", then the build on a line
QString badPattern(const QString& patternText);
QString unknownArgument(const QString& argument);
QString layOutFileNotGiven(const QString& key);
QString dataNotGiven(const QString& key);

// ---- The batch run ----
QString runNotContinued(bool printing, const QString& cause);
QString layOutFileNotFound(const QString& path);
QString dataFileNotFound(const QString& path);
QString dataFolderUnread(const QString& place);
QString dataFolderEmpty(const QString& path);
QString stopSignalled(int signal, qint32 printed);
QString stopSignalledBefore(int signal, qint32 printed, const QString& firstNotPrinted);
// The run did not end by itself `seconds` after a stop signal (blocked where the signal does not reach): ended where it
// stood. `printing`: the slip that was going to the printer then, as messages name a slip ("" for none).
QString cutShortAfterStop(int signal, int seconds, qint32 printed, const QString& printing);
// The variable that names the run's account names no descriptor the run may write.
QString accountRefused(const QString& variable, const QString& value);
// A line of the run's account could not be written.
QString accountUnwritten(const QString& variable);

// ---- The window's commands ----
// The progress box while a print waits for room in its printer's queue.
QString waitingForQueueRoom(int seconds);
// Follows waitingForQueueRoom in the window's box: the slip cannot be changed while it waits.
QString slipHeldWhileWaiting();
QString printedLine(const QString& time, const QString& printer); // the status bar's line after a print
QString notPrintedLine(const QString& time);
QString mayHavePrintedLine(const QString& time);
QString layOutReadLine(const QString& time, const QString& file);
QString layOutNotReadLine(const QString& time, const QString& file);
// A paste into the page box refused whole: one that holds no single page number, or one wider than the box.
QString pastedPageNotOne(const QString& pasted);
QString pastedPageTooWide(const QString& pasted, int digits);
QString helpFileNotFound(const QString& path);
QString helpFileNotOpened(const QString& path, const QString& cause);
QString helpFileTooLarge(qint64 size, qint64 largest);              // the cause for helpFileNotOpened
QString helpCopyNotMade(const QString& path, const QString& place); // place: where and why the copy failed
QString showSavedSlip(const QString& key); // the question before a saved slip replaces the window's
// What a completed move of the read files clears, for its question: the read slips, how many of them were not printed
// and how many a print server may have printed, and whether changes the clerk keyed go with them; or the slip the
// clerk keyed.
QString moveClearsReadSlips(qint32 slips, qint32 notPrinted, qint32 mayHave, bool edited);
QString moveClearsKeyedSlip();
// A read slip that the window could not show, so that its print stops before it ("読込伝票 3/12").
QString readSlipNotShown(const QString& slip);
// A read that gave no slip to show: the slip keyed, or the read slips, stay on the window. After what was said of the
// files (`said`), or alone.
QString windowKeptAfter(const QString& said);
QString windowKept();

// ---- The start ----
QString messageAt(const QString& message, const QString& place); // a message, and the place on a line of its own
QString displayNotAnswering(const QString& displays);
QString programFilesNotWritten(const QString& failed);
QString programFolderNotFound(const QString& folder);
// A restore of quillory-restore ended while it put its files in place (`kept` its folder): of this user's, in a shared
// program folder (`shared`) or the home; of another user's; or whether one did cannot be looked at.
QString restoreCutShort(const QString& kept, bool shared);
QString restoreCutShortByOther(const QString& kept, const QString& user);
QString restoreUnchecked(const QString& place);
QString stoppedRuns(const QString& runs);      // the runs below, each as stoppedRun() says it, a blank line between
QString stoppedNightRuns(const QString& runs); // the night's runs: their files wait for its next run
QString stoppedRun(const QString& layOutFile, const QString& data, const QString& pattern);
QString dataSetUnread(const QString& files); // the files below, each as unreadFile() says it, one a line
// The files below, as dataSetUnread() says them, not read because their folder was exchanged for another meanwhile.
QString dataSetFolderReplaced(const QString& files);
QString unreadFile(const QString& path, const QString& cause);
// Something at the name of the first run's mark that the program did not write (`path`, and what it is): not taken for
// a first run in progress, and nothing is written.
QString firstRunMarkRefused(const QString& path, const QString& cause);
QString firstRunMarkOfOther(const QString& user); // the cause: another user's file
QString firstRunMarkNotWritten();                 // the cause: a text the program does not write there
// A first run done again over a data set that stood in the data folder (`folder`).
QString dataSetMadeAnew(const QString& folder);

} // namespace program::texts
