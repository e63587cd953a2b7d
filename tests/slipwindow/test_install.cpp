// "cmake --install build --prefix <folder>" makes a complete program folder: the program, stripped of its debugging
// information, the blank forms with their list, the help page, Version.INI and the data layout editor's sample files,
// each byte-identical to what the build holds, and the sample's data layout with the data file it reads; under share/
// the desktop's menu entry, its icon and the manual page. The installed program takes that folder as its program
// folder, and the menu entry starts it in the clerk's own.
#include "common/first_run.h"
#include "layouteditor/sample_files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString source(const QString& path) {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../") + path);
}

struct Ran {
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

Ran run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Ran r;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.status = process.exitCode();
    r.output = process.readAllStandardOutput();
    r.errors = process.readAllStandardError();
    return r;
}

// The keys of a desktop entry's [Desktop Entry] group, values unescaped as the entry's string rules say.
QMap<QString, QString> desktopEntry(const QString& path) {
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(bytesOf(path)).split(u'\n')) {
        if (line.startsWith(u'['))
            inGroup = line == u"[Desktop Entry]";
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals <= 0 || line.startsWith(u'#'))
            continue;
        QString value;
        const QString raw = line.mid(equals + 1);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == u'\\' && i + 1 < raw.size()) {
                const QChar c = raw[++i];
                value += c == u's' ? u' ' : c == u'n' ? u'\n' : c == u't' ? u'\t' : c == u'r' ? u'\r' : c;
            } else {
                value += raw[i];
            }
        }
        keys.insert(line.left(equals).trimmed(), value);
    }
    return keys;
}

// An Exec value as a desktop starts it: arguments split at blanks, a quoted argument taken whole with its
// backslash escapes undone, "%%" a percent sign.
QStringList execArguments(const QString& exec) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size())
                current += exec[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ') {
            if (any)
                arguments << current;
            current.clear();
            any = false;
        } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
            current += c;
            ++i;
            any = true;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments << current;
    return arguments;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir prefix_;

    QString installed(const QString& path) const { return prefix_.filePath(path); }

private slots:
    void initTestCase() {
        QVERIFY(prefix_.isValid());
        const Ran install = run(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                                {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix_.path()});
        QVERIFY2(install.status == 0, install.errors.constData());
    }

    // The files an install puts beside the program and under share/, each as the sources hold it, readable by every
    // clerk and writable by none.
    void installedFiles_data() {
        QTest::addColumn<QString>("path");   // under the prefix
        QTest::addColumn<QString>("source"); // in the sources
        QTest::newRow("sample layout") << u"samples/e-format.DLF"_s << u"samples/e-format.DLF"_s;
        QTest::newRow("sample data") << u"samples/data/sample-slips.csv"_s << u"samples/data/sample-slips.csv"_s;
        QTest::newRow("icon") << u"share/icons/hicolor/scalable/apps/quillory.svg"_s
                              << u"src/app/install/quillory.svg"_s;
        QTest::newRow("manual page") << u"share/man/man1/quillory.1"_s << u"src/app/install/quillory.1"_s;
    }
    void installedFiles() {
        QFETCH(QString, path);
        QFETCH(QString, source);
        QCOMPARE(bytesOf(installed(path)), bytesOf(::source(source)));
        const QFileInfo info(installed(path));
        QVERIFY(info.permissions().testFlag(QFileDevice::ReadOther));
        QVERIFY(!info.permissions().testFlag(QFileDevice::WriteOther));
        QVERIFY(!info.permissions().testFlag(QFileDevice::WriteGroup));
    }

    // The program carries no debugging information and no symbol table (the build keeps them), and still runs.
    void programIsStripped() {
        const QString program = installed(u"quillory"_s);
        QVERIFY(QFileInfo(program).isExecutable());
        const Ran sections = run(u"readelf"_s, {u"--section-headers"_s, u"--wide"_s, program});
        QVERIFY2(sections.status == 0, sections.errors.constData());
        QVERIFY2(sections.output.contains(".text"), sections.output.constData());
        QVERIFY2(!sections.output.contains(".debug_"), "debugging sections are installed");
        QVERIFY2(!sections.output.contains(".symtab"), "the symbol table is installed");
        QVERIFY(QFileInfo(program).size() < QFileInfo(QStringLiteral(QUILLORY_BUILD_DIR "/quillory")).size());
        const Ran version = run(program, {u"--version"_s});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.output, QByteArray("Quillory 3.1.0\n"));
    }

    // The menu entry: valid as the desktops read it, named in Japanese, with the installed icon; its command starts
    // the installed program in the clerk's program folder (QUILLORY_HOME, else ~/quillory), which the window makes.
    void desktopEntry() {
        const QString entry = installed(u"share/applications/quillory.desktop"_s);
        QVERIFY(QFileInfo::exists(entry));
        QVERIFY2(!QStandardPaths::findExecutable(u"desktop-file-validate"_s).isEmpty(),
                 "desktop-file-validate is missing (scripts/install-deps installs desktop-file-utils)");
        const Ran validated = run(u"desktop-file-validate"_s, {entry});
        QVERIFY2(validated.status == 0 && validated.output.isEmpty(),
                 (validated.output + validated.errors).constData());

        const QMap<QString, QString> keys = ::desktopEntry(entry);
        QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
        QCOMPARE(keys.value(u"Name"_s), u"伝票発行"_s);
        QVERIFY(keys.value(u"Keywords"_s).contains(u"Quillory;"_s));
        QCOMPARE(keys.value(u"Icon"_s), installed(u"share/icons/hicolor/scalable/apps/quillory.svg"_s));

        const QStringList command = execArguments(keys.value(u"Exec"_s));
        QCOMPARE(command.size(), 3);
        QCOMPARE(command.mid(0, 2), (QStringList{u"sh"_s, u"-c"_s}));
        for (const bool homeSet : {false, true}) {
            QTemporaryDir user;
            QVERIFY(user.isValid());
            const QString home = homeSet ? user.filePath(u"elsewhere"_s) : user.filePath(u"quillory"_s);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"HOME"_s, user.path());
            environment.insert(u"XDG_RUNTIME_DIR"_s, user.path());
            environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            if (homeSet)
                environment.insert(u"QUILLORY_HOME"_s, home);
            else
                environment.remove(u"QUILLORY_HOME"_s);
            QProcess window;
            window.setProcessEnvironment(environment);
            window.start(command[0], command.mid(1));
            QVERIFY(window.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(home + u"/.quillory.lock"_s), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home + u"/DATA/KANRI.VKT"_s), 60000);
            window.terminate();
            QVERIFY(window.waitForFinished(30000));
        }
    }

    // The manual page renders without a warning and tells the switches, the exit statuses, the environment and
    // the files.
    void manualPage() {
        QVERIFY2(!QStandardPaths::findExecutable(u"man"_s).isEmpty(), "man is missing (scripts/install-deps)");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"MANWIDTH"_s, u"100"_s);
        environment.remove(u"MAN_KEEP_FORMATTING"_s);
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        const Ran page =
            run(u"man"_s, {u"--warnings"_s, u"-l"_s, installed(u"share/man/man1/quillory.1"_s)}, environment);
        QVERIFY2(page.status == 0, page.errors.constData());
        QVERIFY2(page.errors.isEmpty(), page.errors.constData());
        const QString text = QString::fromUtf8(page.output);
        for (const QString& part : {u"NAME"_s, u"SYNOPSIS"_s, u"OPTIONS"_s, u"EXIT STATUS"_s, u"ENVIRONMENT"_s,
                                    u"FILES"_s, u"/F:"_s, u"/D:"_s, u"/P:"_s, u"--help, -h, /?"_s, u"--version"_s,
                                    u"QUILLORY_HOME"_s, u"DISPLAY"_s, u".quillory.lock"_s})
            QVERIFY2(text.contains(part), qPrintable(part + u'\n' + text));
    }

    // Every file the program carries is installed as the build holds it. Started without QUILLORY_HOME, the installed
    // program makes its data set beside itself (an install a user may write) and leaves those files as they are.
    void installMakesAProgramFolder() {
        const QStringList delivered = common::carriedProgramFiles();
        QCOMPARE(delivered.size(), 21);
        QVERIFY(delivered.contains(u"Version.INI"_s));
        for (const QString& sample : layouteditor::deliveredSampleFiles())
            QVERIFY2(delivered.contains(sample), qPrintable(sample));
        QCOMPARE(layouteditor::deliveredSampleFiles().size(), 2);
        for (const QString& name : delivered)
            QVERIFY2(bytesOf(installed(name)) == bytesOf(QStringLiteral(QUILLORY_BUILD_DIR "/") + name),
                     qPrintable(name));

        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QUILLORY_HOME"_s);
        environment.remove(u"DISPLAY"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        window.setProcessEnvironment(environment);
        window.start(installed(u"quillory"_s), QStringList());
        QVERIFY(window.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(installed(u".quillory.lock"_s)), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(installed(u"DATA/KANRI.VKT"_s)), 60000);
        window.terminate();
        QVERIFY(window.waitForFinished(30000));
        for (const QString& name : delivered)
            QVERIFY2(bytesOf(installed(name)) == bytesOf(QStringLiteral(QUILLORY_BUILD_DIR "/") + name),
                     qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
