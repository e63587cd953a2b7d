/*
 * Fills the replace-file question's template with the path; its two sentences are split by CR LF.
 */
#include "platform/dialogs/dialogs_texts.h"

namespace platform::dialogs::texts {

using namespace Qt::StringLiterals;

QString replaceFile(const QString& path) {
    return u"%1 は既に存在します。\r\n置き換えますか?"_s.arg(path);
}

} // namespace platform::dialogs::texts
