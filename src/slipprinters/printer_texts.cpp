/*
 * Fills each slip-printer message template with its values through QString::arg and returns the
 * finished sentence.
 */
#include "slipprinters/printer_texts.h"

namespace slipprinters::texts {

using namespace Qt::StringLiterals;

QString printerNotHere(const QString& printer) {
    return u"現在選択されているプリンタ %1 の情報がこのPCに存在しません。\n印刷設定画面を開きプリンタを登録しなおして"
           u"ください。"_s.arg(printer);
}

QString offPaper(const QString& title) {
    return u"「%1」が正常に印刷できません。"_s.arg(title);
}

QString blankedWords(int digits) {
    return u"は伝票の印刷欄（%1 桁）に入りません。"_s.arg(QString::number(digits));
}

// The multi-argument arg fills %1 to %3 in one pass, so a title or value that itself contains "%2"
// is not filled again; words, such as blankedWords' result, ends the sentence.
QString blankedValue(const QString& title, const QString& value, const QString& words) {
    return u"「%1」の値「%2」%3"_s.arg(title, value, words);
}

QString blankedLineValue(qint32 line, const QString& title, const QString& value, const QString& words) {
    return u"%1 行目の「%2」の値「%3」%4"_s.arg(QString::number(line), title, value, words);
}

} // namespace slipprinters::texts
