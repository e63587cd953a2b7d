/*
 * Builds each message by filling its %1 placeholder (and %2 for printRange) with QString::arg. The
 * only input is the printer name, the slip labels or the line number passed in.
 */
#include "printing/printing_texts.h"

namespace printing::texts {

using namespace Qt::StringLiterals;

QString propertiesNotOpened(const QString& printer) {
    return u"プリンタ %1 のプロパティの画面を開けません（ブラウザを起動できません）。"_s.arg(printer);
}

QString propertiesNoBrowser(const QString& printer) {
    return u"プリンタ %1 のプロパティの画面を開くブラウザが見つかりません"_s.arg(printer);
}

QString noPropertiesPage(const QString& printer) {
    return u"プリンタ %1 にはプロパティの画面がありません。"_s.arg(printer);
}

QString printRange(const QString& first, const QString& last) {
    return u"%1 ～ %2 を印刷します。よろしいですか？"_s.arg(first, last);
}

QString partnerLineTip(int line) {
    return u"取引先名(%1)を入力します。"_s.arg(line);
}

} // namespace printing::texts
