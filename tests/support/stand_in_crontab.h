#pragma once

// The crontab command as the back-up and the restore meet it, the test's own whatever the machine has installed, so
// that a test takes the same road on every machine: cron's own crontab refuses an id without a name ("your UID isn't
// in the passwd file") and lists the real user's crontab, and a machine without cron has no crontab at all. Each road
// is a folder to put first on the search path:
// - makeStandInCrontab: a crontab that keeps each user's crontab in a folder of the test's: "crontab -l" prints it, or
//   says "no crontab for <user>" and ends with 1; "crontab [-u user] FILE" sets it. The user is LOGNAME, as a login
//   sets it, else the caller's id (a clerk without a name has no login name either). FAKE_CRONTAB_REFUSED in its
//   environment makes it refuse the user as cron.deny does, and FAKE_CRONTAB_HANGS makes it wait for ever. The road of
//   a machine with cron.
// - makeSearchPathWithout: a link to each program of a search path but the ones named: the road of a machine without
//   cron, where the program finds no crontab to run.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtTest>
#include <sys/stat.h>

namespace testsupport {

// The stand-in `crontab` in `bin`, keeping the crontabs in `crontabs` (made, open to every user: the test runs it as
// other users too). Fails the running test where it cannot be made.
inline void makeStandInCrontab(const QString& bin, const QString& crontabs) {
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(crontabs));
    QVERIFY(::chmod(QFile::encodeName(crontabs).constData(), 0777) == 0);
    QByteArray folder = QFile::encodeName(crontabs);
    folder.replace('\'', "'\\''");
    const QString path = bin + QStringLiteral("/crontab");
    writeBytes(path, "#!/bin/sh\n"
                     "user=${LOGNAME:-$(id -u)}\n"
                     "[ -z \"${FAKE_CRONTAB_HANGS-}\" ] || exec sleep 100000\n"
                     "if [ -n \"${FAKE_CRONTAB_REFUSED-}\" ]; then\n"
                     "    echo \"You ($user) are not allowed to use this program (crontab)\" >&2; exit 1\n"
                     "fi\n"
                     "if [ \"$1\" = -u ]; then user=$2; shift 2; fi\n"
                     "crontabs='" +
                         folder +
                         "'\n"
                         "if [ \"$1\" = -l ]; then\n"
                         "    [ -e \"$crontabs/$user\" ] || { echo \"no crontab for $user\" >&2; exit 1; }\n"
                         "    exec cat \"$crontabs/$user\"\n"
                         "fi\n"
                         "cat \"$1\" >\"$crontabs/$user\"\n");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
}

// `folder` made with a link to each program that the search path `path` finds (the first of a name, as a search
// finds it) but those `left` names: a search path of its own, as `path` is without them. Fails the running test where
// it cannot be made.
inline void makeSearchPathWithout(const QString& folder, const QString& path, const QStringList& left) {
    QVERIFY(QDir().mkpath(folder));
    QSet<QString> linked(left.cbegin(), left.cend());
    for (const QString& place : path.split(u':', Qt::SkipEmptyParts)) {
        const QFileInfoList programs =
            QDir(place).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& program : programs) {
            if (linked.contains(program.fileName()) || !program.isExecutable())
                continue;
            linked.insert(program.fileName());
            QVERIFY2(QFile::link(program.absoluteFilePath(), folder + u'/' + program.fileName()),
                     qPrintable(program.absoluteFilePath()));
        }
    }
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
}

} // namespace testsupport
