/*
 * Turns a name's system bytes into the text shown for it, decoded and escaped.
 */
#include "nightly/shown_name.h"

#include "platform/fs/names.h"
#include "platform/text/escape.h"

namespace nightly {

QString shownName(const QByteArray& bytes) {
    return platform::text::escapeControls(platform::fs::decodeName(bytes), bytes);
}

} // namespace nightly
