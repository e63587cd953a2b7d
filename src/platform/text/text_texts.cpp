/*
 * Builds the note placed after a cut value, giving its whole character count.
 */
#include "platform/text/text_texts.h"

namespace platform::text::texts {

using namespace Qt::StringLiterals;

QString valueCutWhole(qsizetype characters) {
    return u"…（全 %1 文字）"_s.arg(characters);
}

} // namespace platform::text::texts
