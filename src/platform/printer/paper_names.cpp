/*
 * Looks up Japanese paper names by keyword and renames a size list with them while keeping every
 * name in the list distinct.
 */
#include "platform/printer/paper_names.h"

#include <QHash>
#include <QSet>

namespace platform::printer {

QString japanesePaperName(const QString& keyword) {
    static const QHash<QString, QString> byKeyword = [] {
        QHash<QString, QString> map;
        for (const JapanesePaperName& row : japanesePaperNames()) {
            const QString name = QString::fromUtf16(row.name);
            map.insert(QString::fromLatin1(row.ppdKeyword).toLower(), name);
            map.insert(QString::fromLatin1(row.pwgName).toLower(), name);
        }
        return map;
    }();
    return byKeyword.value(keyword.toLower());
}

void nameSizesInJapanese(QList<PaperSize>& sizes) {
    QSet<QString> taken;
    for (const PaperSize& size : sizes)
        taken.insert(size.name);
    for (PaperSize& size : sizes) {
        const QString name = japanesePaperName(size.keyword);
        if (name.isEmpty() || name == size.name || taken.contains(name))
            continue;
        // The old name is freed so that a later size may take it, and the new one is claimed so
        // that no later size can.
        taken.remove(size.name);
        taken.insert(name);
        size.name = name;
    }
}

} // namespace platform::printer
