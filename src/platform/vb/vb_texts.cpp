/*
 * Fills the runtime's error-message template with an error number and its description.
 */
#include "platform/vb/vb_texts.h"

namespace platform::vb::texts {

using namespace Qt::StringLiterals;

QString runtimeError(int number, const QString& description) {
    return u"実行時エラー %1: %2"_s.arg(QString::number(number), description);
}

} // namespace platform::vb::texts
