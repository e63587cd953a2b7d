#pragma once

// Whether the build folder under test is older than its sources, told without building anything there: a test that
// takes what is built (packs it) skips where it is, as building there would compile and link again the programs that
// the tests beside it are running.

#include "support/readme_blocks.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testsupport {

// Why the outputs of the build folder `build` (paths relative to it) are older than their sources, or an empty string
// when they are not: the commit the build step would name now differs from the one built; the build tool's own file is
// older than a CMake file it is made from; or a file an output is made from is newer than the output, by the build
// tool's account (ninja -t inputs, and the headers its record holds of each object). Only a build by Ninja can be asked
// so; any other is said to be one that cannot be told.
inline QString buildOutOfDate(const QString& cmake, const QString& ninja, const QString& generator,
                              const QString& build, const QStringList& outputs) {
    if (generator != QStringLiteral("Ninja"))
        return QStringLiteral("a build by %1 cannot be asked what it would build again").arg(generator);
    const auto run = [&](const QStringList& command) {
        return readme::run(command, QProcessEnvironment::systemEnvironment(), build, 300000);
    };
    // The commit: the build step runs at every build and compiles again only what names a commit it changed.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("no temporary folder for the build step's header");
    const QString header = scratch.filePath(QStringLiteral("quillory_build_commit.h"));
    const readme::Ran named =
        run({cmake, QStringLiteral("-DSOURCE_DIR=") + readme::sourceRoot(), QStringLiteral("-DOUTPUT=") + header,
             QStringLiteral("-P"), readme::sourceRoot() + QStringLiteral("/src/app/install/build_commit.cmake")});
    if (named.status != 0)
        return QStringLiteral("the build step that names the commit did not run: ") + named.errors;
    // "commit 1f1d2511c0de", "commit 1f1d2511c0de with changes", "no commit".
    const auto said = [](const QByteArray& text) {
        static const QRegularExpression line(
            QStringLiteral("QUILLORY_BUILD_COMMIT \"([^\"]*)\"\n#define QUILLORY_BUILD_CHANGED (\\d)"));
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(text));
        if (!m.hasMatch())
            return QStringLiteral("a header that names nothing (%1)").arg(QString::fromUtf8(text).trimmed());
        return (m.captured(1).isEmpty() ? QStringLiteral("no commit") : QStringLiteral("commit ") + m.captured(1)) +
               (m.captured(2) == u'1' ? QStringLiteral(" with changes") : QString());
    };
    const QByteArray now = readBytes(header);
    const QByteArray built = readBytes(build + QStringLiteral("/src/app/generated/quillory_build_commit.h"));
    // Git answers only the owner of a checkout (and those its safe.directory names): for anyone else the step names no
    // commit, and whether the commit is still the build's cannot be told.
    if (now != built)
        return QStringLiteral("the build names %1, the sources are now %2%3")
            .arg(said(built), said(now),
                 now.contains("COMMIT \"\"") && !built.contains("COMMIT \"\"")
                     ? QStringLiteral(" (git tells the commit only to the owner of the checkout)")
                     : QString());

    QHash<QString, QDateTime> seen; // each file's time, looked at once
    for (const QString& output : outputs + QStringList{QStringLiteral("build.ninja")}) {
        const QFileInfo made(build + u'/' + output);
        if (!made.exists())
            return output + QStringLiteral(" is not built");
        const readme::Ran inputs = run({ninja, QStringLiteral("-t"), QStringLiteral("inputs"), output});
        if (inputs.status != 0)
            return QStringLiteral("ninja does not list what %1 is made from: %2").arg(output, inputs.errors);
        QStringList files = inputs.output.split(u'\n', Qt::SkipEmptyParts);
        const QStringList objects = files.filter(QRegularExpression(QStringLiteral("\\.o$")));
        if (!objects.isEmpty()) {
            const readme::Ran deps = run(QStringList{ninja, QStringLiteral("-t"), QStringLiteral("deps")} + objects);
            if (deps.status != 0)
                return QStringLiteral("ninja does not list the headers of what %1 is made from: %2")
                    .arg(output, deps.errors);
            for (const QString& line : deps.output.split(u'\n', Qt::SkipEmptyParts)) {
                if (line.startsWith(QStringLiteral("    ")))
                    files << line.trimmed();
            }
        }
        for (const QString& file : std::as_const(files)) {
            const QString path = QDir::cleanPath(QDir(build).absoluteFilePath(file));
            auto at = seen.constFind(path);
            if (at == seen.constEnd())
                at = seen.insert(path, QFileInfo(path).lastModified());
            // A name that is no file is a step's (a target of CMake's, "CMakeFiles/quillory_build_commit").
            if (at->isValid() && *at > made.lastModified())
                return QStringLiteral("%1 is newer than %2").arg(path, output);
        }
    }
    return QString();
}

} // namespace testsupport
