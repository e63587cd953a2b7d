#include "platform/ini/ini_texts.h"

namespace platform::ini::texts {

using namespace Qt::StringLiterals;

QString missingKey(const QString& section, const QString& key) {
    return u"[%1] %2 がありません"_s.arg(section, key);
}

QString unstorableValue(const QString& section, const QString& key, const QString& value) {
    return u"[%1] %2 の値「%3」は設定できる値ではありません"_s.arg(section, key, value);
}

} // namespace platform::ini::texts
