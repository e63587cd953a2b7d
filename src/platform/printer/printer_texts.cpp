/*
 * Fills a printer's name into the Japanese sentence saying it refuses print jobs.
 */
#include "platform/printer/printer_texts.h"

namespace platform::printer::texts {

using namespace Qt::StringLiterals;

QString jobRefused(const QString& printer) {
    return u"プリンタ %1 が印刷ジョブを受け付けません"_s.arg(printer);
}

} // namespace platform::printer::texts
