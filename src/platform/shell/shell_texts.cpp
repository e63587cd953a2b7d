/*
 * Fills the desktop opener's message templates with the caller's words and the escaped target, one
 * part per CRLF-separated line; the status texts are the reason that openerFailed and
 * noProgramFound wrap in full-width brackets on the last line.
 */
#include "platform/shell/shell_texts.h"

namespace platform::shell::texts {

using namespace Qt::StringLiterals;

QString notOpened(const QString& cannotOpen, const QString& shown) {
    return u"%1\r\n%2"_s.arg(cannotOpen, shown);
}

QString openerMissing(const QString& noProgram, const QString& opener, const QString& instead, const QString& shown) {
    return u"%1（%2 がありません）。%3\r\n%4"_s.arg(noProgram, opener, instead, shown);
}

QString openerFailed(const QString& cannotOpen, const QString& instead, const QString& shown, const QString& why) {
    return u"%1\r\n%2\r\n%3\r\n（%4）"_s.arg(cannotOpen, instead, shown, why);
}

QString noProgramFound(const QString& noProgram, const QString& instead, const QString& shown, const QString& why) {
    // noProgram comes without its full stop, so the template supplies it.
    return u"%1。\r\n%2\r\n%3\r\n（%4）"_s.arg(noProgram, instead, shown, why);
}

QString openerExitStatus(int status) {
    // QString::number keeps a status such as 3 as the plain digits "3".
    return u"xdg-open の終了コード %1"_s.arg(QString::number(status));
}

QString openerCrashed() {
    return u"xdg-open が異常終了しました"_s;
}

} // namespace platform::shell::texts
