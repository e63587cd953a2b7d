#include "layouteditor/sample_files.h"

#include "platform/fs/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>

namespace layouteditor {

namespace {

// Where the build puts the files of src/layouteditor/samples among the program's resources.
const QString kRoot = QStringLiteral(":/layouteditor/samples");

} // namespace

QStringList deliveredSampleFiles() {
    QStringList files;
    QDirIterator it(kRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(kRoot.size() + 1);
    files.sort();
    return files;
}

bool writeSampleFiles(const QString& programFolder) {
    for (const QString& name : deliveredSampleFiles()) {
        const QString target = platform::fs::joinPath(programFolder, name);
        if (!QDir().mkpath(platform::fs::parentFolder(target)))
            return false;
        QFile source(kRoot + u'/' + name);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(source.readAll()) != source.size() || !out.commit())
            return false;
    }
    return true;
}

} // namespace layouteditor
