/*
 * Builds the Japanese messages the Qt printer shows about print servers that do not answer or
 * cannot be reached, full or stopped queues, jobs whose fate is unknown, and file failures, plus
 * the titles jobs get on the server. Each function only fills a fixed template through
 * QString::arg and keeps no state, so callers pass names, causes and counts already formatted.
 */
#include "platform/printer/qt/qt_printer_texts.h"

namespace platform::printer::qt::texts {

using namespace Qt::StringLiterals;

QString serverNoAnswer(const QString& printer, const QString& server, int seconds) {
    return u"プリンタ %1 の印刷サーバー %2 が応答しません（%3 秒待ちました）。"_s.arg(printer, server,
                                                                                      QString::number(seconds));
}

QString serverUnreachable(const QString& printer, const QString& server) {
    return u"プリンタ %1 の印刷サーバー %2 に接続できません。"_s.arg(printer, server);
}

QString printerMissing(const QString& printer) {
    return u"プリンタ %1 がありません。"_s.arg(printer);
}

QString jobRefusedBecause(const QString& printer, const QString& cause) {
    return u"プリンタ %1 が印刷ジョブを受け付けません（%2）"_s.arg(printer, cause);
}

QString queueFullWaiting(const QString& printer, const QString& cause, int seconds) {
    return u"プリンタ %1 のキューが一杯で、印刷ジョブを受け付けません（%2）。キューの印刷が進んで空きができるのを待ち、"
           u"伝票を送り直します（1 件につき最長 %3 秒）。"_s.arg(printer, cause, QString::number(seconds));
}

QString queueFullAfterWait(const QString& printer, const QString& cause, int seconds) {
    return u"プリンタ %1 が印刷ジョブを受け付けません（%2）。%3 秒待ってもキューに空きができませんでした。"_s.arg(
        printer, cause, QString::number(seconds));
}

QString queueStillFull(const QString& printer, const QString& cause, int seconds) {
    return u"プリンタ %1 が印刷ジョブを受け付けません（%2）。前の伝票が %3 秒待ってもキューに空きができなかったため、"
           u"待たずにやめました。"_s.arg(printer, cause, QString::number(seconds));
}

QString queueWaitStopped(const QString& printer, const QString& cause) {
    return u"プリンタ %1 のキューに空きができるのを待つ間に、印刷を中止しました（%2）。"_s.arg(printer, cause);
}

// The job's name with this run's mark and its number in the run, e.g. name "slip", mark "R",
// sequence 12 gives "slip [R.12]".
QString jobTitle(const QString& name, const QString& runMark, int sequence) {
    return u"%1 [%2.%3]"_s.arg(name, runMark, QString::number(sequence));
}

// Only states 3 to 9 have words; any other number comes out as 状態 followed by that number, e.g. 2
// gives "状態 2".
QString jobStateName(int state) {
    switch (state) {
    case 3:
        return u"印刷待ち"_s;
    case 4:
        return u"保留中"_s;
    case 5:
        return u"印刷中"_s;
    case 6:
        return u"停止中"_s;
    case 7:
        return u"取り消し済み"_s;
    case 8:
        return u"中断"_s;
    case 9:
        return u"印刷済み"_s;
    default:
        return u"状態 %1"_s.arg(QString::number(state));
    }
}

// The text of `unanswered` is put directly in front, with no separator, so it has to end with its
// own punctuation; the same holds in both jobFateUnknown texts.
QString answeredLateJobFound(const QString& unanswered, int jobId, const QString& state) {
    return u"%1ただし、印刷サーバーのキューにこの伝票のジョブ %2（%3）があるため、印刷に回したものとします。"_s.arg(
        unanswered, QString::number(jobId), state);
}

QString jobFateUnknownNotSeen(const QString& unanswered, const QString& jobName) {
    return u"%1印刷サーバーのキューにこの伝票のジョブ（%2）は見えませんでしたが、サーバーが遅れて受け付けることも"
           u"あるため、印刷されたかどうかは分かりません。二度印刷しないよう、キューと印刷された用紙を確かめてから"
           u"印刷し直してください。"_s.arg(unanswered, jobName);
}

QString jobFateUnknownNotAsked(const QString& unanswered, const QString& why) {
    return u"%1印刷サーバーのキューにこの伝票のジョブがあるか確かめられなかったため（%2）、印刷されたかどうかは分か"
           u"りません。二度印刷しないよう、キューと印刷された用紙を確かめてから印刷し直してください。"_s.arg(unanswered,
                                                                                                             why);
}

QString queueStopped(const QString& printer, const QString& reasons, int waiting, const QStringList& ownNamed,
                     int more) {
    // Empty reasons add no parentheses at all.
    const QString state = reasons.isEmpty() ? QString() : u"（%1）"_s.arg(reasons);
    QString own;
    // `more` counts only when some own jobs are named: ownNamed {A, B} with more 3 gives "この実行の伝票:
    // A、B ほか 3 件", and with more 0 just "A、B".
    if (!ownNamed.isEmpty())
        own = more > 0 ? u"この実行の伝票: %1 ほか %2 件"_s.arg(ownNamed.join(u"、"_s), QString::number(more))
                       : u"この実行の伝票: %1"_s.arg(ownNamed.join(u"、"_s));
    const QString jobs =
        own.isEmpty() ? u"キューでは %1 件のジョブが印刷を待っています。"_s.arg(QString::number(waiting))
                      : u"キューでは %1 件のジョブが印刷を待っています（%2）。"_s.arg(QString::number(waiting), own);
    // With several arguments QString::arg fills every %1, so the printer name appears both in the
    // sentence and in the cupsenable command.
    return u"プリンタ %1 のキューは停止しています%2。%3キューを再開できるのは管理者だけです。管理者に再開してもらって"
           u"ください（sudo cupsenable %1）。"_s.arg(printer, state, jobs);
}

QString queueStoppedShort(const QString& printer) {
    return u"プリンタ %1 のキューは停止しています。"_s.arg(printer);
}

// Puts the reason in parentheses between what failed and the path.
QString failedBecause(const QString& what, const QString& why, const QString& path) {
    return u"%1（%2）: %3"_s.arg(what, why, path);
}

QString failedAt(const QString& what, const QString& path) {
    return u"%1: %2"_s.arg(what, path);
}

} // namespace platform::printer::qt::texts
