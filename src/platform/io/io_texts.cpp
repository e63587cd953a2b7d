/*
 * Fills the Japanese sentences for damaged, unreadable and oversized files with their values
 * through QString::arg, so each wording is kept in one function.
 */
#include "platform/io/io_texts.h"

namespace platform::io::texts {

using namespace Qt::StringLiterals;

QString damaged(const QString& detail) {
    return u"壊れています（%1）"_s.arg(detail);
}

QString damagedShort(qint64 length) {
    return u"壊れています（%1 バイトしかありません）"_s.arg(length);
}

QString damagedLong(qint64 length) {
    return u"壊れています（形式より長い %1 バイトがあります）"_s.arg(length);
}

QString unreadable(const QString& cause) {
    return u"読み込めません（%1）"_s.arg(cause);
}

// The chained arg calls fill %1 with the size first, then %2 with largest.
QString tooLarge(qint64 size, const QString& largest) {
    return u"ファイルが大きすぎます：%1 バイト。%2"_s.arg(size).arg(largest);
}

} // namespace platform::io::texts
