#pragma once

// Common settings files (Common.VKT) for tests: the file the program writes with its defaults, with values changed.
// The program writes every section and key of the file, so a test that needs one value gives the whole file.

#include "platform/text/cp932.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testsupport {

// The file the program writes with its defaults (every key, the nine slip kinds), lines ended with CR LF.
inline QString defaultCommonSettings() {
    QFile file(QStringLiteral(QUILLORY_TEST_DATA "/common/Common_defaults.VKT"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return platform::text::fromCp932(file.readAll());
}

// `text` with the value of `key` in `section` set to `value`: the key's line changed where it stands, else added at
// the end of its section, and a missing section added at the end.
inline QString withSetting(const QString& text, const QString& section, const QString& key, const QString& value) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    const bool ended = !lines.isEmpty() && lines.last().isEmpty();
    if (ended)
        lines.removeLast();
    const QString header = u'[' + section + u']';
    const QString entry = key + u'=' + value;
    qsizetype at = lines.indexOf(header);
    if (at < 0) {
        lines << header << entry;
    } else {
        qsizetype i = at + 1;
        for (; i < lines.size() && !lines[i].startsWith(u'['); ++i) {
            if (lines[i].startsWith(key + u'=')) {
                lines[i] = entry;
                break;
            }
        }
        if (i == lines.size() || lines[i].startsWith(u'['))
            lines.insert(i, entry);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// `text` without the line of `key` in `section`.
inline QString withoutSetting(const QString& text, const QString& section, const QString& key) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    const qsizetype at = lines.indexOf(u'[' + section + u']');
    for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith(u'['); ++i) {
        if (lines[i].startsWith(key + u'=')) {
            lines.removeAt(i);
            break;
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The whole default file with one value set, as bytes.
inline QByteArray commonSettingsWith(const QString& section, const QString& key, const QString& value) {
    return platform::text::toCp932(withSetting(defaultCommonSettings(), section, key, value));
}

} // namespace testsupport
