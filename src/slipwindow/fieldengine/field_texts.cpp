#include "slipwindow/fieldengine/field_texts.h"

namespace fieldengine::texts {

using namespace Qt::StringLiterals;

QString itemPrompt(const QString& title, const QString& hint) {
    return u"%1を入力します。%2"_s.arg(title, hint);
}

QString keyedValueRefused(const QString& title, const QString& value, const QString& words) {
    return u"「%1」の値「%2」%3\r\n正しい値を入力して下さい。"_s.arg(title, value, words);
}

QString keyedLineValueRefused(qint32 line, const QString& title, const QString& value, const QString& words) {
    return u"%1 行目の「%2」の値「%3」%4\r\n正しい値を入力して下さい。"_s.arg(QString::number(line), title, value,
                                                                              words);
}

} // namespace fieldengine::texts
