#pragma once

#include <QString>
#include <QStringList>

// The sentences of the read's dialogs (the batch file, the move of read files, the read settings) that carry a value,
// each one template filled in one place, so that a message a user reports is found here with one search. Paths and
// names come in as they are to be shown (control characters shown). (The read's own messages are datafiles/read_texts.)
namespace dataimport::texts {

// ---- The batch file ----
QString writeAllTheSame(const QString& question);               // the question after what stands in the way
QString replaceLink(const QString& owner, const QString& path); // a link at the batch file's name, and whose it is
QString desktopMissing(const QString& folder);
QString dataMissing(const QString& path);
QString nameDiffersInCase(const QString& other);
QString batchNotWritten(const QString& place);
QString batchWritten();
QString batchWrittenNotSynced(const QString& place);
QString batchInHome(const QString& path);   // a line after batchWritten()
QString batchExposed(const QString& place); // a line after batchWritten()
// The night's printer pattern: its name and the form, each as 印刷設定 lists it.
QString patternPrinterUnchecked(const QString& pattern, const QString& form, const QString& printer);
QString patternPrinterUncheckedBecause(const QString& pattern, const QString& form, const QString& printer,
                                       const QString& cause);
QString patternWithoutPrinter(const QString& pattern, const QString& form);
QString patternPrinterMissing(const QString& pattern, const QString& form, const QString& printer);

// ---- The move of read files ----
QString moveReadFiles(const QString& whatGoes);   // the question before the move; whatGoes: a line, or none
QString notMovedUnrecorded(const QString& place); // the move's record could not be written
QString notMovedNoRecordFolder();
QString notMovedRecordFolderOpen(const QString& folder);
QString folderNotSynced(const QString& place);
QString destinationLink(const QString& folder);
// The setting's move folder, `folder`, that someone who may change the read-setting list may not reach (`place`).
QString destinationNotForListWriters(const QString& folder, const QString& place);
QString dateFolderMissing(const QString& place);
QString dateFolderFileInTheWay(const QString& path);
QString dateFolderOthers(const QString& folder);
QString movedAndRenamed(const QString& renamed); // renamed: as filesRenamed() says it
// The paragraphs of the box at the end of a move, each a sentence and its files one a line.
QString filesNotMoved(const QString& files);
QString filesNotConfirmed(const QString& files);
QString copiesNotConfirmed(const QString& files);
QString filesRenamed(const QString& renames);
QString filesChangedAfterRead(const QString& files);
// The files the read left something of, each with what it left (filesLeftEntry): before the move, and after it.
QString filesLeftByRead(const QString& files);
QString filesLeftByReadStayed(const QString& files);
QString filesLeftEntry(const QString& name, const QString& left);
// Files whose only slips left may have printed (a print server took them and did not answer), named as
// filesLeftByRead names its files: in the move's question, left unticked and so not moved, or ticked and moved; after
// the move, not moved.
QString mayHaveFilesUnticked(const QString& files);
QString mayHaveFilesTicked(const QString& files);
QString mayHaveFilesStayed(const QString& files);
// What the read left of a file, each a part of filesLeftEntry's `left`, joined by leftJoined.
QString leftWholeFile();
QString leftSlips(const QString& slips);
QString leftSlipsNotPrinted(const QString& slips);     // slips a print refused or failed to print
QString leftSlipsMayHavePrinted(const QString& slips); // slips a print server may have printed
QString leftSlipCut(const QString& slip);
QString leftRecords(const QString& records);
QString leftFromChanged(qint32 slip);
QString leftFromStopped(qint32 slip);
QString leftFromFailed(qint32 slip);
QString leftJoined(const QStringList& parts);
QString notReadToItsEnd();  // why a file is not moved, after its name
QString changedAfterRead(); // likewise
QString notMovedEntry(const QString& name, const QString& why);
QString stepFailedBecause(const QString& step, const QString& cause); // the step that failed, the system's cause
QString notRecordedEntry(const QString& name, const QString& step, const QString& place);
QString sourceFolderNotSynced(const QString& path, const QString& place);

// ---- The read settings ----
QString deleteSetting(const QString& name);
// A setting refused: its name, the file it names, the place on its way that someone else who may change the list
// may not read.
QString settingRefused(const QString& name, const QString& named, const QString& place);
// Files of a setting's folder left out of its read for the same cause, one a line.
QString settingFilesLeftOut(const QString& files);

} // namespace dataimport::texts
