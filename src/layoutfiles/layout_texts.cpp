/*
 * Builds the layout files' user-facing sentences by filling fixed templates with QString::arg.
 * Each function owns one template, returns a new string and shares no state with the others.
 */
#include "layoutfiles/layout_texts.h"

namespace layoutfiles::texts {

using namespace Qt::StringLiterals;

QString layOutFileFilter(const QString& extension) {
    // The extension fills both %1 markers, so "lay" appears once in the label shown to the user
    // and once in the pattern after the bar.
    return u"設定ファイル（*.%1)|*.%1|全てのファイル(*.*)|*.*"_s.arg(extension);
}

QString rejected() {
    return u"データレイアウトファイルが異常です。\r\n読み込みを中止します。"_s;
}

QString rejectedBecause(const QString& why) {
    // The reason gets a line of its own between the two fixed sentences, and each line break is
    // written as CR LF.
    return u"データレイアウトファイルが異常です。\r\n%1\r\n読み込みを中止します。"_s.arg(why);
}

QString fileMessage(const QString& message, const QString& path) {
    return u"%1\r\n%2"_s.arg(message, path);
}

QString unopened(const QString& cause) {
    return u"ファイルを開けません（%1）"_s.arg(cause);
}

QString batchRejection(const QString& rejection, const QString& file, const QString& why) {
    return u"%1: %2 (%3)"_s.arg(rejection, file, why);
}

QString styleFault(const QString& style, const QString& fault) {
    return u"「%1」の%2"_s.arg(style, fault);
}

QString columnOutside(const QString& style, const QString& item, qint32 column, qint32 last) {
    // The numbers are turned into text first so that the multi-argument arg overload fills all
    // four markers in one pass. A % in a style or item name is then not substituted again. For
    // example, column 12 with last 9 gives 12 and 0～9.
    return u"「%1」の「%2」の列 %3 が列の範囲（0～%4）の外にあります。"_s.arg(style, item, QString::number(column),
                                                                              QString::number(last));
}

QString columnShared(const QString& style, const QString& first, const QString& second, qint32 column) {
    return u"「%1」の「%2」と「%3」が同じ列 %4 にあります。"_s.arg(style, first, second, QString::number(column));
}

QString fixedValueRefused(const QString& item, const QString& value, const QString& words) {
    return u"「%1」の固定値「%2」%3"_s.arg(item, value, words);
}

} // namespace layoutfiles::texts
