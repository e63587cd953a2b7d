// The copy of the help page that the window hands to the browser, in the session's runtime folder or, without one, in
// "quillory-<uid>" of the temporary folder (a TMPDIR of 200 bytes): it goes when the window ends, and what a window
// killed before its end left goes at the next start of the program folder (a window's or a batch run's), with the
// folder in the temporary folder. The window's
// start, its help menu (the desktop's opener a stand-in that takes the copy) and its close run in this executable,
// started again with "--scenario".
#include "platform/shell/shell_open.h"
#include "program/commands.h"
#include "program/program.h"
#include "system/shared_machine.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <csignal>
#include <cstring>

using namespace Qt::StringLiterals;
using sharedmachine::entriesBelow;

namespace {

// The line on standard error that gives the copy handed to the opener.
constexpr char CopyMark[] = "copy ";

// The window's start in the program folder (QUILLORY_HOME); "help" opens ヘルプ > ヘルプ and then, with "close", closes
// the window, with "kill" ends as a kill does (nothing of the program's end runs), with "SIGTERM" or "SIGHUP" ends by
// that signal; "window" starts and closes.
int scenario(const QString& what, const QString& end) {
    if (const int ended = program::startProgram({}, u"quillory"_s); ended != -1)
        return ended;
    if (what == u"help"_s) {
        platform::shell::setOpenHandler([](const QUrl& url) {
            std::fprintf(stderr, "%s%s\n", CopyMark, QFile::encodeName(url.toLocalFile()).constData());
            std::fflush(stderr);
            return true;
        });
        program::commands().MENU_HELP1_Click();
        if (end == u"kill"_s)
            ::raise(SIGKILL);
        // A logout, kill or systemctl stop: the window's ordinary end does not run.
        if (end == u"SIGTERM"_s)
            ::raise(SIGTERM);
        if (end == u"SIGHUP"_s)
            ::raise(SIGHUP);
    }
    program::commands().Command3_Click(1);
    return program::programExitStatus();
}

} // namespace

class TestHelpCopyRemoved : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString home_;
    QString runtime_; // the session's runtime folder, where the row has one
    QString temp_;    // TMPDIR

    // The environment of a run in the case's program folder, with the row's runtime folder or none.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"TMPDIR"_s, temp_);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (runtime_.isEmpty())
            environment.remove(u"XDG_RUNTIME_DIR"_s);
        else
            environment.insert(u"XDG_RUNTIME_DIR"_s, runtime_);
        return environment;
    }

    // This executable's scenario.
    testsupport::ProgramRun run(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QCoreApplication::applicationFilePath(), arguments);
        return testsupport::awaitProgram(process);
    }

    // The built program's batch run of the sample.
    testsupport::ProgramRun batchRun() {
        QProcess process;
        process.setProcessEnvironment(environment());
        const QString samples = QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../samples"));
        process.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
                      {u"/F:"_s + samples + u"/e-format.DLF"_s, u"/D:"_s + samples + u"/data/sample-slips.csv"_s});
        return testsupport::awaitProgram(process);
    }

    // The copy that the run handed to the opener, from its line.
    static QString copyOf(const testsupport::ProgramRun& run) {
        for (const QString& line : run.errors.split(u'\n')) {
            if (line.startsWith(QLatin1String(CopyMark)))
                return line.mid(qsizetype(std::strlen(CopyMark)));
        }
        return QString();
    }

private slots:
    void initTestCase() { QVERIFY(root_.isValid()); }

    void init() {
        static int cases = 0;
        const QString folder = root_.filePath(u"case%1"_s.arg(++cases));
        home_ = folder + u"/quillory"_s;
        // A temporary folder of 200 bytes at least, as CI's, that anybody may write (as /tmp).
        temp_ = folder + u'/' + QString(qMax<qsizetype>(1, 199 - folder.size()), u't');
        QVERIFY(QDir().mkpath(home_) && QDir().mkpath(temp_));
        QVERIFY(::chmod(QFile::encodeName(temp_).constData(), 01777) == 0);
        QProcess make;
        make.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                   {home_, QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF"))});
        QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
    }

    void removed_data() {
        QTest::addColumn<bool>("session");  // the session names a runtime folder
        QTest::addColumn<QString>("end");   // how the window with the copy ends
        QTest::addColumn<QString>("next");  // the next start after a kill
        QTest::newRow("the session's runtime folder, closed") << true << u"close"_s << QString();
        QTest::newRow("the session's runtime folder, killed, the next window") << true << u"kill"_s << u"window"_s;
        QTest::newRow("no runtime folder, closed") << false << u"close"_s << QString();
        QTest::newRow("no runtime folder, killed, the next window") << false << u"kill"_s << u"window"_s;
        QTest::newRow("no runtime folder, killed, the next batch run") << false << u"kill"_s << u"batch"_s;
        for (const QString& signal : {u"SIGTERM"_s, u"SIGHUP"_s}) {
            QTest::addRow("the session's runtime folder, %s", qPrintable(signal)) << true << signal << QString();
            QTest::addRow("no runtime folder, %s", qPrintable(signal)) << false << signal << QString();
        }
    }

    // The copy goes with the window, whether it is closed or ended by a stop signal; after a kill it stays until the
    // next start, which takes it and its folder; what the program made in the runtime folder or in the temporary folder
    // is gone, and nothing else there is touched.
    void removed() {
        QFETCH(bool, session);
        QFETCH(QString, end);
        QFETCH(QString, next);
        runtime_.clear();
        if (session) {
            runtime_ = QFileInfo(home_).path() + u"/run"_s;
            QVERIFY(QDir().mkpath(runtime_));
            QVERIFY(::chmod(QFile::encodeName(runtime_).constData(), 0700) == 0);
            testsupport::writeBytes(runtime_ + u"/kept"_s, "another program's\n");
        }
        const QString runtime = session ? runtime_ : temp_ + u"/quillory-"_s + QString::number(::geteuid());
        const QStringList before = session ? entriesBelow(runtime_) : QStringList();

        const testsupport::ProgramRun helped = run({u"--scenario"_s, u"help"_s, end});
        const QString copy = copyOf(helped);
        QVERIFY2(copy.startsWith(runtime + u'/') && copy.endsWith(u".files/HELP.HTM"_s), qPrintable(helped.errors));
        if (end != u"close"_s)
            QCOMPARE(helped.status, -1);
        if (end == u"kill"_s) {
            QCOMPARE(testsupport::readBytes(copy), testsupport::readBytes(home_ + u"/HELP/HELP.HTM"_s));
            const testsupport::ProgramRun started = next == u"batch"_s ? batchRun() : run({u"--scenario"_s, u"window"_s});
            QVERIFY2(started.status == 0, qPrintable(started.errors));
        } else if (end == u"close"_s) {
            QVERIFY2(helped.status == 0, qPrintable(helped.errors));
        }
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(QFileInfo(copy).path()));
        if (session)
            QCOMPARE(entriesBelow(runtime_), before);
        else
            QVERIFY2(!QFileInfo::exists(runtime), qPrintable(entriesBelow(runtime).join(u' ')));
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0) {
        QApplication app(argc, argv);
        return scenario(QString::fromLocal8Bit(argv[2]), argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    }
    QCoreApplication app(argc, argv);
    TestHelpCopyRemoved test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_help_copy_removed.moc"
