#pragma once

#include <QString>

// The shared services' sentences that carry a value, each one template filled in one place, so that a message a user
// reports is found here with one search. Paths and names come in as they are to be shown (control characters shown).
namespace common::texts {

// ---- A file or folder not used ----
QString fileNotRead(const QString& cause, const QString& path); // "ファイルを読み込めません（…）。", the path below
QString saveFailed(const QString& path);
QString saveFailedBecause(const QString& path, const QString& cause);
// A file of the data set not read, as the start-up and the window say it: "管理ファイル" and a cause
// ("読み込めません（…）", "壊れています（…）"), with what to do and the path below.
QString fileNotReadAs(const QString& subject, const QString& cause, const QString& advice, const QString& path);
QString fileBrokenAs(const QString& subject, const QString& cause, const QString& advice, const QString& path);
QString dataVersionDiffers(const QString& path);
QString kanriNotOpenedAt(const QString& place);
QString kanriInUse(const QString& path);
QString changeableBySomeoneElse(const QString& place); // refused to the superuser
QString foreignLinkOnTheWay(const QString& path);
// What is damaged in a management file: its length that ends inside a record or goes on past the last record
// (`last`), or the record whose text holds a NUL byte.
QString kanriCutInRecord(qint64 length);
QString kanriRecordsPastLast(qint64 length, qint32 last);
QString kanriNulInText(qint32 record);

// ---- A value keyed ----
QString notNumber(const QString& text);
QString notNumberHinted(const QString& text, const QString& hint);

// ---- Moves finished at the start ----
QString moveRecordsOpenToOthers(const QString& folder);
QString movesChecked(const QString& lines);    // the window's box: the moves said, one a line
QString movesCheckedLine(const QString& line); // the batch run's line: one move
QString moveFinished(const QString& source, const QString& target);
QString moveLeftAtSource(const QString& source);
QString moveUndone(const QString& source, const QString& target);
QString moveSameFolder(const QString& source);
QString moveSourceNameRemoved(const QString& source, const QString& target);
QString moveInBothPlaces(const QString& source, const QString& target);
QString moveLost(const QString& source, const QString& target);
QString moveUnchecked(const QString& source, const QString& target, const QString& record);
QString moveProgramFolderGone(const QString& programFolder, const QString& source, const QString& target,
                              const QString& record);

// ---- The single running copy ----
QString lockFileUnusable(const QString& why, const QString& lockFile);
QString folderUnchecked(const QString& folder, const QString& cause);
QString folderOfOtherUser(const QString& folder, const QString& account);
QString folderIsLink(const QString& folder);
QString folderIsNoFolder(const QString& folder);
QString folderOpenToOthers(const QString& folder);
QString socketNotMade(const QString& name, const QString& cause);
QString programFolderOfOtherAccount(const QString& account, const QString& folder);
QString programFolderInOtherAccounts(const QString& account, const QString& within, const QString& folder);
QString programFolderOfGroupNotJoined(const QString& group, const QString& folder);
QString programFolderInGroupNotJoined(const QString& group, const QString& within, const QString& folder);
QString windowUnreachable(const QString& why);
QString windowNotRaised(const QString& why); // why: the refused folder, as folderOfOtherUser() and the like say it
QString anotherCopyRunning(const QString& folder);
QString anotherCopyRunningNotRaised(const QString& folder, const QString& notRaised);
QString anotherCopyRunningBox(const QString& folder);
QString anotherCopyRunningBoxNotRaised(const QString& folder, const QString& notRaised);
// The same, naming who holds the program folder's lock (`holder`, in words).
QString anotherCopyRunningHeld(const QString& folder, const QString& holder);
QString anotherCopyRunningHeldNotRaised(const QString& folder, const QString& holder, const QString& notRaised);
QString anotherCopyRunningBoxHeld(const QString& folder, const QString& holder);
QString anotherCopyRunningBoxHeldNotRaised(const QString& folder, const QString& holder, const QString& notRaised);
// The refusal `said` where another user's program holds the folder: what to do, ask that user to close it.
QString anotherUsersCopyRunning(const QString& said, const QString& user);
QString anotherUsersCopyRunningBox(const QString& said, const QString& user);

} // namespace common::texts
