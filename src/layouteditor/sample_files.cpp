/*
 * Picks the sample files out of the program's carried files by their CSV1/ and CSV2/ prefixes. It
 * then writes each one into the program folder, and it creates the file's folder first.
 */
#include "layouteditor/sample_files.h"

#include "common/first_run.h"
#include "platform/fs/paths.h"

#include <QDir>
#include <QSaveFile>

namespace layouteditor {

QStringList deliveredSampleFiles() {
    QStringList files;
    for (const QString& name : common::carriedProgramFiles()) {
        if (name.startsWith(QLatin1String("CSV1/")) || name.startsWith(QLatin1String("CSV2/")))
            files << name;
    }
    return files;
}

bool writeSampleFiles(const QString& programFolder) {
    for (const QString& name : deliveredSampleFiles()) {
        const QString target = platform::fs::joinPath(programFolder, name);
        // Stops at the first failure; the files written before it stay.
        if (!QDir().mkpath(platform::fs::parentFolder(target)))
            return false;
        QByteArray bytes;
        if (!common::readCarriedProgramFile(name, bytes))
            return false;
        // QSaveFile writes into a temporary file and replaces the target only at commit, so a
        // failed write leaves the previous copy.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return false;
    }
    return true;
}

} // namespace layouteditor
