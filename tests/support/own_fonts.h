#pragma once

// A machine with only the fonts a test chooses: a fontconfig file naming one folder that holds copies of them alone,
// for FONTCONFIG_FILE (set before a process or its application loads any font).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace testsupport {

inline const QString DejaVuSansFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
inline const QString IpaGothicFile = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
inline const QString IpaMinchoFile = QStringLiteral("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf");

// In the folder: "fonts/" with copies of the font files, "fonts.conf" naming it (and "fontcache/" for fontconfig's
// cache, made by the first process that reads it). The path of fonts.conf; empty when something could not be made.
inline QString ownFontConfig(const QString& folder, const QStringList& fontFiles) {
    const QString fonts = folder + QStringLiteral("/fonts");
    if (!QDir().mkpath(fonts))
        return QString();
    for (const QString& file : fontFiles) {
        if (!QFile::copy(file, fonts + u'/' + QFileInfo(file).fileName()))
            return QString();
    }
    QFile config(folder + QStringLiteral("/fonts.conf"));
    if (!config.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray text = "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + QFile::encodeName(fonts) +
                            "</dir>\n  <cachedir>" + QFile::encodeName(folder + QStringLiteral("/fontcache")) +
                            "</cachedir>\n</fontconfig>\n";
    if (config.write(text) != text.size() || !config.flush())
        return QString();
    return config.fileName();
}

} // namespace testsupport
