/*
 * Fills the file layer's message templates, each joining a path, a cause and, where known, a lock
 * holder in full-width brackets.
 */
#include "platform/fs/fs_texts.h"

namespace platform::fs::texts {

using namespace Qt::StringLiterals;

QString placeUnread(const QString& path, const QString& cause) {
    return u"%1（読み込めません：%2）"_s.arg(path, cause);
}

QString placeFault(const QString& path, const QString& cause) {
    return u"%1（%2）"_s.arg(path, cause);
}

// One arg call fills all three, so a percent sign in the path or cause is never read as a
// placeholder.
QString placeFaultHeld(const QString& path, const QString& cause, const QString& holder) {
    return u"%1（%2：%3）"_s.arg(path, cause, holder);
}

QString lockHeldByProcess(const QString& user, pid_t process) {
    return u"ユーザー %1 のプロセス %2 がロックしています"_s.arg(user).arg(process);
}

QString lockHolderNotSeen() {
    return u"ロックしているプロセスは分かりません（このユーザーに見えるプロセスの中にありません）"_s;
}

} // namespace platform::fs::texts
