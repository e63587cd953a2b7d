#pragma once

#include <QString>
#include <QtGlobal>

// The window's sentences that carry a value, each one template filled in one place, so that a message a user
// reports is found here with one search.
namespace slipwindow::texts {

// ---- Names and captions ----
QString readSlipName(qint32 slip, qint32 slips);                            // "読込伝票 3/12"
QString readSlipNameOfFile(qint32 slip, qint32 slips, const QString& file); // "読込伝票 3/12（<file>）"
QString readFileTitle(qint32 file);                                         // "読込ファイル名(2)"
QString aboutCaption(const QString& title);
QString versionCaption(int major, int minor, int revision, const QString& build); // "バージョン 3.1.0（ビルド: …）"
// The build of the running program: the commit it was built from, "コミット 1a2b3c4d5e6f".
QString buildName(const QString& commit, bool changed);

// ---- A run of prints ----
QString printingProgress(qint32 slip, qint32 slips); // "印刷中(3/12)"
QString printStopped(qint32 notPrinted);
// `ofThem`: what is said of the slips not printed before the slip from which nothing printed (ofThemMayHavePrinted).
QString printStoppedBefore(qint32 notPrinted, const QString& firstNotPrinted, const QString& ofThem = QString());
QString printStoppedAsked(qint32 printed, qint32 notPrinted);
QString slipsPrinted(qint32 printed);
QString slipsPrintedNotAll(qint32 printed, qint32 notPrinted);

QString slipNotPrinted(const QString& lines); // the slip's name and why, one a line
// A slip whose print server left its job unanswered: the slip's name and what its queue showed, one a line.
QString slipMayHavePrinted(const QString& lines);
// Of the slips a run's end counts as not printed, those that may have printed after all.
QString ofThemMayHavePrinted(qint32 mayHave);
// The name of a keyed slip's job on the print server.
QString keyedSlipJobName();

// ---- A slip not stored ----
QString noDetailLinesIn(const QString& slip); // the slip's name on a line of its own

} // namespace slipwindow::texts
