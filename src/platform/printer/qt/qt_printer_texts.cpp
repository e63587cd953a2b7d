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

QString failedBecause(const QString& what, const QString& why, const QString& path) {
    return u"%1（%2）: %3"_s.arg(what, why, path);
}

QString failedAt(const QString& what, const QString& path) {
    return u"%1: %2"_s.arg(what, path);
}

} // namespace platform::printer::qt::texts
