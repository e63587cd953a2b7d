// What a start writes of the settings it only shows: nothing. A program folder whose common settings file holds values
// other than the defaults (a larger text size, screen size and the flat look) is started by a batch run killed on
// entering each of its renames, syncs and removals in turn: the file holds what the clerk chose after every kill. A
// start over stored settings, the batch run's and the window's, renames nothing onto the file; one over a program
// folder without the file makes it once, with the settings shown. The batch run is the built program; the window's
// start and close run in this executable, started again with "--scenario".
#include "common/common_setting.h"
#include "program/commands.h"
#include "program/program.h"
#include "support/common_settings.h"
#include "support/fs_trace.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString programPath() {
    return QStringLiteral(QUILLORY_BUILD_DIR "/quillory");
}

QString samples() {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
}

QStringList batchArguments() {
    return {u"/F:"_s + samples() + u"e-format.DLF"_s, u"/D:"_s + samples() + u"data/sample-slips.csv"_s};
}

// A line on standard error between the window's start and its close, for the record to tell them apart.
constexpr char StartedMark[] = "window started\n";

// The window's start in the program folder, closed with its close button.
int windowStartAndClose() {
    if (program::startProgram({}, u"quillory"_s) != -1)
        return 10;
    if (::write(2, StartedMark, sizeof(StartedMark) - 1) != qsizetype(sizeof(StartedMark) - 1))
        return 11;
    program::commands().Command3_Click(1);
    return program::programExitStatus();
}

// The common settings file as the clerk left it: the text size, the screen size and the flat look chosen, the rest as
// `stored` holds it (a file the program wrote).
QByteArray clerksChoice(const QByteArray& stored) {
    QString text = platform::text::fromCp932(stored);
    text = testsupport::withSetting(text, u"テキスト表示"_s, u"TextPoint"_s, u"2"_s);
    text = testsupport::withSetting(text, u"テキスト表示"_s, u"DispSize"_s, u"1"_s);
    text = testsupport::withSetting(text, u"テキスト表示"_s, u"フラット表示"_s, u"1"_s);
    return platform::text::toCp932(text);
}

} // namespace

class TestStartWrites : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString strace_;
    QString preparedHome_;
    int cases_ = 0;

    QProcessEnvironment environmentFor(const QString& home) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        const QString user = dir_->filePath(u"user"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, user);
        environment.insert(u"TMPDIR"_s, user);
        environment.insert(u"HOME"_s, user);
        environment.insert(u"XDG_STATE_HOME"_s, user + u"/state"_s);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        // The sanitized tree's leak check cannot run under a tracer.
        environment.insert(u"ASAN_OPTIONS"_s, testsupport::withoutLeakCheck(environment.value(u"ASAN_OPTIONS"_s)));
        return environment;
    }

    // Runs `executable` under strace, with the faults injected (strace's "-e inject=" values); the exit status (-1 for
    // a run killed by a signal) and the record of the calls traced.
    testsupport::ProgramRun traced(const QString& home, const QString& executable, const QStringList& arguments,
                                   const QString& calls, const QStringList& injected,
                                   QList<testsupport::TracedCall>* record = nullptr) {
        const QString recordPath = dir_->filePath(u"record.trace"_s);
        QFile::remove(recordPath);
        QStringList options{u"-f"_s,    u"-y"_s, u"-qq"_s,           u"-s"_s, u"200"_s, u"-o"_s,
                            recordPath, u"-e"_s, u"trace="_s + calls};
        for (const QString& fault : injected)
            options << u"-e"_s << u"inject="_s + fault;
        QProcess process;
        process.setProcessEnvironment(environmentFor(home));
        process.setWorkingDirectory(dir_->path());
        process.start(strace_, options + QStringList{executable} + arguments);
        testsupport::ProgramRun run = testsupport::awaitProgram(process);
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 128 + SIGKILL)
            run.status = -1;
        if (record)
            *record = testsupport::parseStraceRecord(testsupport::readBytes(recordPath));
        return run;
    }

    // A settled program folder of its own (the sample's, run once), its common settings file as the clerk left it.
    QString settledHome() {
        const QString home = dir_->filePath(u"home%1"_s.arg(++cases_));
        testsupport::copyTree(preparedHome_, home);
        return home;
    }

    // The renames in the record that put something at `path`; with `untilStarted`, those before the window's start
    // said it was done.
    static int renamesOnto(const QList<testsupport::TracedCall>& calls, const QString& path,
                           bool untilStarted = false) {
        const QByteArray target = QFile::encodeName(path);
        int count = 0;
        for (const testsupport::TracedCall& call : calls) {
            if (untilStarted && call.name == "write" && call.args.value(0).startsWith("2<") &&
                testsupport::quotedString(call.args.value(1)) == StartedMark)
                return count;
            if (call.result != 0 || !call.name.startsWith("rename"))
                continue;
            const QByteArray dir = call.args.value(call.name == "rename" ? -1 : 2);
            const QByteArray name = testsupport::quotedString(call.args.value(call.name == "rename" ? 1 : 3));
            const QByteArray at = name.startsWith('/') ? name : testsupport::annotatedPath(dir) + '/' + name;
            count += at == target ? 1 : 0;
        }
        return count;
    }

private slots:
    void initTestCase() {
        strace_ = QStandardPaths::findExecutable(u"strace"_s);
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(QDir().mkpath(dir_->filePath(u"user/state"_s)));
        QVERIFY(
            QFile::setPermissions(dir_->filePath(u"user"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        preparedHome_ = QFileInfo(dir_->filePath(u"prepared"_s)).absoluteFilePath();
        QProcess maker;
        maker.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                    {preparedHome_, samples() + u"e-format.DLF"_s});
        QVERIFY(maker.waitForFinished(120000));
        QCOMPARE(maker.exitCode(), 0);
        // A first batch run writes the common settings file with its defaults and keeps its layout's kind: every run
        // after it stores nothing more there.
        QProcess first;
        first.setProcessEnvironment(environmentFor(preparedHome_));
        first.start(programPath(), batchArguments());
        const testsupport::ProgramRun run = testsupport::awaitProgram(first);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const QString settings = preparedHome_ + u"/Common.VKT"_s;
        testsupport::writeBytes(settings, clerksChoice(testsupport::readBytes(settings)));
    }

    // The batch run killed on entering each call of the kinds that publish, sync or remove a file, in turn, until a
    // run gets past them all: after every kill the common settings file holds what the clerk chose, byte for byte.
    void killedStartKeepsTheSettings() {
        const QByteArray chosen = testsupport::readBytes(preparedHome_ + u"/Common.VKT"_s);
        QVERIFY(platform::text::fromCp932(chosen).contains(u"TextPoint=2\r\n"_s));
        int kills = 0;
        for (const QString& call :
             {u"rename"_s, u"renameat"_s, u"renameat2"_s, u"fsync"_s, u"fdatasync"_s, u"unlink"_s, u"unlinkat"_s}) {
            for (int nth = 1;; ++nth) {
                const QString home = settledHome();
                const testsupport::ProgramRun run = traced(home, programPath(), batchArguments(), call,
                                                           {u"%1:signal=KILL:when=%2"_s.arg(call).arg(nth)});
                QVERIFY2(testsupport::readBytes(home + u"/Common.VKT"_s) == chosen,
                         qPrintable(u"killed at %1 #%2: "_s.arg(call).arg(nth) +
                                    QString::fromUtf8(testsupport::readBytes(home + u"/Common.VKT"_s))));
                testsupport::removeTree(QFile::encodeName(home));
                if (run.status != -1) {
                    QVERIFY2(run.status == 0, qPrintable(run.errors));
                    break;
                }
                ++kills;
            }
        }
        qInfo("%d kill points", kills);
        QVERIFY(kills >= 5);
    }

    // A start over stored settings renames nothing onto the common settings file: the batch run's (to its end, which
    // keeps a kind the file already holds), and the window's. Over a program folder without the file, the window's
    // start makes it once, with every setting it shows (its close may then keep the kind shown, which a new file
    // lacks).
    void startRenamesOntoTheSettings_data() {
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("renames");
        QTest::newRow("batch run, stored settings") << false << true << 0;
        QTest::newRow("window, stored settings") << true << true << 0;
        QTest::newRow("window, no settings file yet") << true << false << 1;
    }
    void startRenamesOntoTheSettings() {
        QFETCH(bool, window);
        QFETCH(bool, stored);
        QFETCH(int, renames);
        const QString home = settledHome();
        const QString settings = home + u"/Common.VKT"_s;
        const QByteArray chosen = testsupport::readBytes(settings);
        if (!stored)
            QVERIFY(QFile::remove(settings));
        QList<testsupport::TracedCall> calls;
        const QString traceCalls = u"rename,renameat,renameat2,write"_s;
        const testsupport::ProgramRun run = window
                                                ? traced(home, QCoreApplication::applicationFilePath(),
                                                         {u"--scenario"_s, u"window"_s}, traceCalls, {}, &calls)
                                                : traced(home, programPath(), batchArguments(), traceCalls, {}, &calls);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QVERIFY(!calls.isEmpty());
        QVERIFY2(!window || run.errors.contains(QLatin1String(StartedMark)), qPrintable(run.errors));
        QCOMPARE(renamesOnto(calls, QDir(home).canonicalPath() + u"/Common.VKT"_s, window), renames);
        if (stored) {
            QCOMPARE(testsupport::readBytes(settings), chosen);
            return;
        }
        const QString written = platform::text::fromCp932(testsupport::readBytes(settings));
        for (const QString& line : {u"TextPoint=0\r\n"_s, u"DispSize=0\r\n"_s, u"LostFocusColor="_s})
            QVERIFY2(written.contains(line), qPrintable(line + u"\n"_s + written));
    }

    // A settings file that is not there (PaperForms.ini, which only a form the clerk adds makes; Common.VKT of a new
    // program folder) is told missing by its open alone: no look at its name before or after the open, which could
    // find something other than the open found. The batch run's every call that names either and finds nothing there
    // is an open.
    void missingSettingsOnlyOpened() {
        const QString home = settledHome();
        QVERIFY(QFile::remove(home + u"/Common.VKT"_s));
        QVERIFY(!QFileInfo::exists(home + u"/PaperForms.ini"_s));
        QList<testsupport::TracedCall> calls;
        const testsupport::ProgramRun run = traced(home, programPath(), batchArguments(), u"%file"_s, {}, &calls);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QHash<QByteArray, int> opens;
        for (const testsupport::TracedCall& call : calls) {
            for (const QByteArray& arg : call.args) {
                const QByteArray named = testsupport::quotedString(arg);
                const QByteArray name = named.mid(named.lastIndexOf('/') + 1);
                if (name != "PaperForms.ini" && name != "Common.VKT")
                    continue;
                if (call.result >= 0)
                    continue;
                QVERIFY2(call.name.startsWith("open"), (call.name + ' ' + call.args.join(' ')).constData());
                ++opens[name];
            }
        }
        QVERIFY(opens.value("PaperForms.ini") > 0);
        QVERIFY(opens.value("Common.VKT") > 0);
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0 && std::strcmp(argv[2], "window") == 0) {
        QApplication app(argc, argv);
        return windowStartAndClose();
    }
    QCoreApplication app(argc, argv);
    TestStartWrites test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_start_writes.moc"
