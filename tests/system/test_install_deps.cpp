// scripts/install-deps as the README's two set-up commands and CI run it: without arguments it installs what building
// and running the program need and none of the tests' tools; with --tests, those too. It runs here against stand-ins
// for dpkg-query (nothing installed yet), apt-get (which records what it is asked) and sudo, so that nothing is
// installed on the machine.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString sourceRoot() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../.."));
}

// What a run of the script asked apt-get for, one line per call.
struct Asked {
    int status = -1;
    QStringList calls;
    QByteArray errors;
    QStringList installed() const {
        for (const QString& call : calls) {
            if (call.startsWith(u"install "_s))
                return call.mid(8).split(u' ', Qt::SkipEmptyParts).filter(QRegularExpression(u"^[^-]"_s));
        }
        return QStringList();
    }
};

} // namespace

class TestInstallDeps : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

    Asked runScript(const QStringList& arguments) {
        const QString calls = root_.filePath(u"apt-get-calls"_s);
        QFile::remove(calls);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, root_.filePath(u"bin"_s) + u':' + environment.value(u"PATH"_s));
        environment.insert(u"APT_GET_CALLS"_s, calls);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(sourceRoot() + u"/scripts/install-deps"_s, arguments);
        Asked asked;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return asked;
        }
        if (process.exitStatus() == QProcess::NormalExit)
            asked.status = process.exitCode();
        asked.errors = process.readAllStandardError();
        if (QFile::exists(calls))
            asked.calls = QString::fromUtf8(testsupport::readBytes(calls)).split(u'\n', Qt::SkipEmptyParts);
        return asked;
    }

    static void tool(const QString& path, const QByteArray& script) {
        testsupport::writeBytes(path, "#!/bin/sh\n" + script);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The packages that only the tests use: each named by the part of the suite that needs it.
    static QStringList testTools() {
        return {u"xvfb"_s,
                u"libxcb1-dev"_s,
                u"libxcb-xtest0-dev"_s,
                u"strace"_s,
                u"ibus"_s,
                u"ibus-anthy"_s,
                u"python3-gi"_s,
                u"gir1.2-ibus-1.0"_s,
                u"dbus-daemon"_s,
                u"poppler-utils"_s,
                u"cups"_s,
                u"printer-driver-cups-pdf"_s,
                u"fonts-dejavu-core"_s,
                u"desktop-file-utils"_s,
                u"man-db"_s,
                u"locales"_s};
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY(QDir().mkpath(root_.filePath(u"bin"_s)));
        // Nothing is installed yet; apt-get writes what it was asked, its options left out.
        tool(root_.filePath(u"bin/dpkg-query"_s), "exit 1\n");
        tool(root_.filePath(u"bin/apt-get"_s), "printf '%s\\n' \"$*\" >>\"$APT_GET_CALLS\"\n");
        tool(root_.filePath(u"bin/sudo"_s), "exec \"$@\"\n");
    }

    // The set-up command's packages: the build's and the program's, none of the tests' tools.
    void withoutTestsNoTestTool() {
        const Asked asked = runScript({});
        QVERIFY2(asked.status == 0, asked.errors.constData());
        const QStringList packages = asked.installed();
        for (const char* needed :
             {"g++", "cmake", "ninja-build", "qt6-base-dev", "qt6-qpa-plugins", "libicu-dev", "libcups2-dev",
              "fonts-ipafont-gothic", "fonts-ipafont-mincho", "qt6-translations-l10n", "xdg-user-dirs", "dpkg-dev"})
            QVERIFY2(packages.contains(QString::fromLatin1(needed)), needed);
        for (const QString& test : testTools())
            QVERIFY2(!packages.contains(test), qPrintable(test + u" without --tests: "_s + packages.join(u' ')));
    }

    // The test command's: the same, and every tool of the tests.
    void withTestsEveryTestTool() {
        const QStringList base = runScript({}).installed();
        const Asked asked = runScript({u"--tests"_s});
        QVERIFY2(asked.status == 0, asked.errors.constData());
        const QStringList packages = asked.installed();
        for (const QString& package : base)
            QVERIFY2(packages.contains(package), qPrintable(package));
        for (const QString& test : testTools())
            QVERIFY2(packages.contains(test), qPrintable(test));
    }

    // An argument it does not know installs nothing: the usage and status 2.
    void unknownArgumentRefused() {
        const Asked asked = runScript({u"--test"_s});
        QCOMPARE(asked.status, 2);
        QVERIFY2(asked.errors.contains("unknown argument: --test"), asked.errors.constData());
        QVERIFY2(asked.errors.contains("usage: scripts/install-deps [--tests]"), asked.errors.constData());
        QCOMPARE(asked.calls, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestInstallDeps)
#include "test_install_deps.moc"
