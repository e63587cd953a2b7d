#include "preview/preview_texts.h"

namespace preview::texts {

using namespace Qt::StringLiterals;

QString glyphsMissing(const QString& missing) {
    return u"印刷できない文字があります。\r\n%1"_s.arg(missing);
}

} // namespace preview::texts
