/*
 * Builds the settings-file messages that carry a value. Each function fills one Japanese template,
 * putting section names, keys, line text, line numbers or byte bounds into its numbered
 * placeholders, and returns the finished sentence.
 */
#include "platform/ini/ini_texts.h"

namespace platform::ini::texts {

using namespace Qt::StringLiterals;

QString missingKey(const QString& section, const QString& key) {
    // Both names go in through one arg call, which fills %1 and %2 in a single pass.
    return u"[%1] %2 がありません"_s.arg(section, key);
}

QString unstorableValue(const QString& section, const QString& key, const QString& value) {
    return u"[%1] %2 の値「%3」は設定できる値ではありません"_s.arg(section, key, value);
}

QString lineEndsWithCrOnly(int number, const QString& text) {
    return u"%1 行目「%2」の改行が CR だけです"_s.arg(number).arg(text);
}

QString lineEndsWithLfOnly(int number, const QString& text) {
    return u"%1 行目「%2」の改行が LF だけです"_s.arg(number).arg(text);
}

QString lineUnreadable(int number, const QString& text) {
    return u"%1 行目「%2」を読めません"_s.arg(number).arg(text);
}

QString lineRepeated(int number, const QString& text, int earlier, bool section) {
    // The last placeholder names what was repeated: the section word when `section` is true,
    // otherwise the key word.
    return u"%1 行目「%2」は %3 行目と同じ%4です"_s.arg(number).arg(text).arg(earlier).arg(section ? u"セクション"_s
                                                                                                   : u"キー"_s);
}

QString largestProfile(qint64 bytes) {
    return u"設定ファイルは %1 バイトまでです"_s.arg(bytes);
}

} // namespace platform::ini::texts
