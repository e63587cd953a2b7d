/*
 * Fills fixed Japanese message templates for the entry boxes through QString::arg. The
 * multi-argument arg replaces all markers in one pass, so a title or value that itself holds "%2"
 * is not substituted again.
 */
#include "slipwindow/fieldengine/field_texts.h"

namespace fieldengine::texts {

using namespace Qt::StringLiterals;

QString itemPrompt(const QString& title, const QString& hint) {
    return u"%1を入力します。%2"_s.arg(title, hint);
}

QString keyedValueRefused(const QString& title, const QString& value, const QString& words) {
    return u"「%1」の値「%2」%3\r\n正しい値を入力して下さい。"_s.arg(title, value, words);
}

// The line number is shown as given, so callers pass it counted from 1.
QString keyedLineValueRefused(qint32 line, const QString& title, const QString& value, const QString& words) {
    return u"%1 行目の「%2」の値「%3」%4\r\n正しい値を入力して下さい。"_s.arg(QString::number(line), title, value,
                                                                              words);
}

QString calcOverflow(const QString& title, const QString& value) {
    return u"「%1」の計算結果 %2 が欄の桁数を超えています。"_s.arg(title, value);
}

QString calcOverflowOnLine(qint32 line, const QString& title, const QString& value) {
    return u"%1 行目の「%2」の計算結果 %3 が欄の桁数を超えています。"_s.arg(QString::number(line), title, value);
}

// The code goes after a literal "0x", so it must be hex digits without a prefix.
QString holdsControlCharacter(const QString& name, const QString& code) {
    return u"は%1（0x%2）を含んでいます。"_s.arg(name, code);
}

} // namespace fieldengine::texts
