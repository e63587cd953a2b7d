/*
 * Fills the image window's message templates with their values through QString::arg. The two fixed
 * reasons are returned as literals.
 */
#include "preview/preview_texts.h"

namespace preview::texts {

using namespace Qt::StringLiterals;

QString glyphsMissing(const QString& missing) {
    return u"印刷できない文字があります。\r\n%1"_s.arg(missing);
}

QString blankFormUnread(const QString& path, const QString& cause) {
    return u"伝票イメージのファイルを読み込めません。\r\n%1（%2）"_s.arg(path, cause);
}

QString outsideFormFolder() {
    return u"PicFile.ini の指すファイルが FORM フォルダの外にあります"_s;
}

QString noPicture() {
    return u"画像ではありません"_s;
}

} // namespace preview::texts
