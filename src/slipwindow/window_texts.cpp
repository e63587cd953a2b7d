/*
 * Fills each of the window's message templates with counts, slip names or file names and returns
 * the finished sentence. Numbers are turned into text with QString::number first, so the
 * multi-argument QString::arg overload fills every placeholder in one pass. Because of that, a "%"
 * inside a file or slip name is not filled in again. Sentences of more than one line break with
 * "\r\n".
 */
#include "slipwindow/window_texts.h"

namespace slipwindow::texts {

using namespace Qt::StringLiterals;

// ---- Names and captions ----

QString readSlipName(qint32 slip, qint32 slips) {
    // Both counts go in as text, so %1 and %2 are filled together; slip 3 of 12 gives "読込伝票 3/12".
    return u"読込伝票 %1/%2"_s.arg(QString::number(slip), QString::number(slips));
}

QString readSlipNameOfFile(qint32 slip, qint32 slips, const QString& file) {
    // The file name takes %3 as given, inside full-width parentheses after the count.
    return u"読込伝票 %1/%2（%3）"_s.arg(QString::number(slip), QString::number(slips), file);
}

QString readFileTitle(qint32 file) {
    return u"読込ファイル名(%1)"_s.arg(QString::number(file));
}

QString aboutCaption(const QString& title) {
    return u"%1 のバージョン情報"_s.arg(title);
}

QString versionCaption(int major, int minor, int revision, const QString& build) {
    return u"バージョン %1.%2.%3（ビルド: %4）"_s.arg(QString::number(major), QString::number(minor),
                                                      QString::number(revision), build);
}

QString buildName(const QString& commit, bool changed) {
    // An empty commit returns the fixed sentence, and `changed` is then ignored.
    if (commit.isEmpty())
        return u"不明（git の外のソースからビルド）"_s;
    // When `changed` is true, the note about uncommitted changes follows the commit name.
    return changed ? u"コミット %1（コミットしていない変更を含む）"_s.arg(commit) : u"コミット %1"_s.arg(commit);
}

// ---- A run of prints ----

QString printingProgress(qint32 slip, qint32 slips) {
    return u"印刷中(%1/%2)"_s.arg(QString::number(slip), QString::number(slips));
}

QString printStopped(qint32 notPrinted) {
    // The count sits on the second line, after the "\r\n".
    return u"印刷を中止しました。\r\n印刷されなかった伝票は %1 件です。"_s.arg(QString::number(notPrinted));
}

QString printStoppedBefore(qint32 notPrinted, const QString& firstNotPrinted, const QString& ofThem) {
    // The placeholders are not in argument order: %3 (ofThem) comes straight after the count
    // sentence and %2 (firstNotPrinted) sits on the last line. If ofThem is empty, as with the
    // header's default, the two sentences meet with nothing between them.
    return u"印刷を中止しました。\r\n印刷されなかった伝票は %1 件です。%3次の伝票から印刷していません。\r\n%2"_s.arg(
        QString::number(notPrinted), firstNotPrinted, ofThem);
}

QString printStoppedAsked(qint32 printed, qint32 notPrinted) {
    return u"印刷を中止しました。\r\n印刷した伝票は %1 件です。\r\n印刷されなかった伝票は %2 件です。"_s.arg(
        QString::number(printed), QString::number(notPrinted));
}

QString slipsPrinted(qint32 printed) {
    return u"伝票を %1 件印刷しました。"_s.arg(QString::number(printed));
}

QString slipsPrintedNotAll(qint32 printed, qint32 notPrinted) {
    return u"伝票を %1 件印刷しました。\r\n印刷されなかった伝票は %2 件です。"_s.arg(QString::number(printed),
                                                                                     QString::number(notPrinted));
}

QString slipNotPrinted(const QString& lines) {
    return u"伝票を印刷できませんでした。\r\n%1"_s.arg(lines);
}

QString slipMayHavePrinted(const QString& lines) {
    return u"伝票が印刷されたかどうか分かりません。\r\n%1"_s.arg(lines);
}

QString ofThemMayHavePrinted(qint32 mayHave) {
    // The two adjacent u"" literals join into one template before _s, so a single %1 is filled.
    return u"そのうち %1 件は、印刷サーバーが応答しなかったため、印刷されたかどうか分かりません（二度印刷しないよう、"
           u"キューと用紙を確かめてください）。"_s.arg(QString::number(mayHave));
}

QString keyedSlipJobName() {
    return u"画面で入力した伝票"_s;
}

// ---- A slip not stored ----

QString noDetailLinesIn(const QString& slip) {
    return u"明細行が入力されていません。\r\n%1"_s.arg(slip);
}

} // namespace slipwindow::texts
