// The batch run of the built program on a prepared sample program folder, started as a scheduler or a script
// starts it: file names given as bytes, a printer pattern that does not exist, a second copy, another user's
// folder where the socket of the single-copy guard would live, and links in the data folder.
#include "platform/instance/single_instance.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t kStranger = 4242;

struct Run {
    int status = -1;
    QByteArray errors;
};

QProcessEnvironment environmentFor(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUILLORY_HOME"_s, home);
    environment.remove(u"DISPLAY"_s);
    return environment;
}

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run r;
    if (!process.waitForFinished(120000))
        return r;
    r.errors = process.readAllStandardError();
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return r;
}

} // namespace

class TestBatchArguments : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QTemporaryDir work_;
    QString samples_ = QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../samples"));

    QString layOut() const { return samples_ + u"/e-format.DLF"_s; }
    QByteArray sampleData() const { return testsupport::readBytes(samples_ + u"/data/sample-slips.csv"_s); }

    QStringList pdfs() const { return QDir(home_.filePath(u"PDF"_s)).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }
    void clearPdfs() {
        QDir folder(home_.filePath(u"PDF"_s));
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
    }
    Run batch(const QStringList& arguments, QProcessEnvironment environment = {}) {
        if (environment.isEmpty())
            environment = environmentFor(home_.path());
        return run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), arguments, environment);
    }

    // The folder's window, on the offscreen platform.
    void startWindow(QProcess& window) {
        QProcessEnvironment environment = environmentFor(home_.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {});
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid() && work_.isValid());
        QCOMPARE(run(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                     {home_.path(), QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF")},
                     environmentFor(home_.path()))
                     .status,
                 0);
    }
    void init() { clearPdfs(); }
    // Names that are no UTF-8 are beyond the temporary folder's own clean-up.
    void cleanupTestCase() { testsupport::removeTree(QFile::encodeName(work_.path())); }

    // A data file whose name is Shift-JIS bytes (copied from a Windows share) is found when it is named on the
    // command line, as it is inside a data folder.
    void shiftJisDataFileName() {
        const QByteArray folder = QFile::encodeName(work_.path()) + "/sjis";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const QByteArray name = folder + '/' + platform::text::toCp932(u"受注データ.csv"_s);
        QVERIFY(testsupport::writeRaw(name, sampleData()));
        // The arguments as bytes, as a shell hands them over.
        const QByteArray script = QFile::encodeName(work_.path()) + "/run.sh";
        QVERIFY(testsupport::writeRaw(script, "#!/bin/sh\nexec '" QUILLORY_BUILD_DIR "/quillory' '/F:" +
                                                  QFile::encodeName(layOut()) + "' '/D:" + name + "'\n"));
        QVERIFY(::chmod(script.constData(), 0755) == 0);
        const Run r = run(QString::fromUtf8(script), {}, environmentFor(home_.path()));
        QVERIFY2(r.status == 0, r.errors.constData());
        QCOMPARE(pdfs().size(), 3);
    }

    // A "/P:" that names no printer pattern prints nothing: the usage status and a line that names the value.
    void patternThatDoesNotExist() {
        const Run r = batch({u"/F:"_s + layOut(), u"/D:"_s + samples_ + u"/data"_s, u"/P:12"_s});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.errors.contains(u"プリンターパターン番号(0～10)が正しくありません: /P:12"_s.toUtf8()),
                 r.errors.constData());
        QVERIFY(pdfs().isEmpty());
    }

    // A layout file that is not there is said so, with its path as given, and not called broken; one that is there but
    // is no layout file is. Nothing is printed, and the status is 1.
    void layOutFileThatIsNotThere_data() {
        QTest::addColumn<QString>("layOut");
        QTest::addColumn<QString>("line");
        const QString broken = work_.path() + u"/broken.DLF"_s;
        QTest::newRow("no such file") << work_.path() + u"/none.DLF"_s
                                      << u"データレイアウトファイルが見つかりません: "_s + work_.path() +
                                             u"/none.DLF"_s;
        QTest::newRow("no such folder") << work_.path() + u"/gone/e-format.DLF"_s
                                        << u"データレイアウトファイルが見つかりません: "_s + work_.path() +
                                               u"/gone/e-format.DLF"_s;
        QTest::newRow("no layout file") << broken
                                        << u"データレイアウトファイルが異常です。 読み込みを中止します。: "_s + broken +
                                               u" (データレイアウトファイルではありません)"_s;
    }
    void layOutFileThatIsNotThere() {
        QFETCH(QString, layOut);
        QFETCH(QString, line);
        testsupport::writeBytes(work_.path() + u"/broken.DLF"_s, "not a layout\r\n");
        const Run r = batch({u"/F:"_s + layOut, u"/D:"_s + samples_ + u"/data"_s});
        QCOMPARE(r.status, 1);
        QCOMPARE(QString::fromUtf8(r.errors), u"quillory: error: "_s + line + u'\n');
        QVERIFY(pdfs().isEmpty());
    }

    // Values are values: a data folder named "p:7" with "/P:0" prints on pattern 0, and a folder whose name holds
    // "?" is read, not taken for the usage.
    void valuesHoldingKeys() {
        const QString folder = work_.path() + u"/p:7/?new /D:x"_s;
        QVERIFY(QDir().mkpath(folder));
        testsupport::writeBytes(folder + u"/orders.csv"_s, sampleData());
        const Run r = batch({u"/F:"_s + layOut(), u"/D:"_s + folder, u"/P:0"_s});
        QVERIFY2(r.status == 0, r.errors.constData());
        QCOMPARE(pdfs().size(), 3);
    }

    // A "\" is a character of a name, as the batch file writer writes it: the data file so named is read, not the
    // file that the "\" taken for a separator would name.
    void backslashInADataFileName() {
        const QString folder = work_.path() + u"/back"_s;
        QVERIFY(QDir().mkpath(folder));
        testsupport::writeBytes(folder + u"/in\\orders.csv"_s, sampleData());
        const Run r = batch({u"/F:"_s + layOut(), u"/D:"_s + folder + u"/in\\orders.csv"_s});
        QVERIFY2(r.status == 0, r.errors.constData());
        QCOMPARE(pdfs().size(), 3);
    }

    // A link in the data folder is not read and is named; the run ends with status 1. The same link named on the
    // command line is read.
    void linksInTheDataFolder() {
        const QString folder = work_.path() + u"/links"_s;
        QVERIFY(QDir().mkpath(folder));
        testsupport::writeBytes(folder + u"/a.csv"_s, sampleData());
        testsupport::writeBytes(work_.path() + u"/private.csv"_s, sampleData());
        QVERIFY(QFile::link(work_.path() + u"/private.csv"_s, folder + u"/zz.csv"_s));
        Run r = batch({u"/F:"_s + layOut(), u"/D:"_s + folder});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.errors.contains((u"リンクのため読み込みません: "_s + folder + u"/zz.csv"_s).toUtf8()),
                 r.errors.constData());
        QCOMPARE(pdfs().size(), 3); // a.csv only

        clearPdfs();
        r = batch({u"/F:"_s + layOut(), u"/D:"_s + folder + u"/zz.csv"_s});
        QVERIFY2(r.status == 0, r.errors.constData());
        QCOMPARE(pdfs().size(), 3);
    }

    // A command line the program refuses, with DISPLAY naming a display that is gone (a session that ended under a
    // scheduled job): the usage on standard error and the usage status, as without a display; "/?" asks for the usage,
    // which goes to standard output, and ends with 0.
    void refusedCommandLineWithTheDisplayGone_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown key") << QStringList{u"/Z"_s} << 2;
        QTest::newRow("no /F:") << QStringList{u"/D:"_s + samples_ + u"/data"_s} << 2;
        QTest::newRow("/?") << QStringList{u"/?"_s} << 0;
    }
    void refusedCommandLineWithTheDisplayGone() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QProcessEnvironment environment = environmentFor(home_.path());
        environment.insert(u"DISPLAY"_s, u":97"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), arguments);
        QVERIFY(process.waitForFinished(120000));
        const QByteArray output = process.readAllStandardOutput();
        const QByteArray errors = process.readAllStandardError();
        QVERIFY2(process.exitCode() == status, errors.constData());
        const QByteArray usage = u"コマンドラインで実行する場合は、下記パラメータを指定してください。"_s.toUtf8();
        QVERIFY2((status == 0 ? output : errors).contains(usage), (output + errors).constData());
        QVERIFY2(!(status == 0 ? errors : output).contains(usage), (output + errors).constData());
        QVERIFY(pdfs().isEmpty());
    }

    void platformNamedWithoutADisplay_data() {
        QTest::addColumn<QString>("platform");
        QTest::newRow("xcb") << u"xcb"_s;
        QTest::newRow("wayland") << u"wayland"_s;
        QTest::newRow("eglfs") << u"eglfs"_s;
        QTest::newRow("wayland, then xcb") << u"wayland;xcb"_s;
    }

    // A desktop's QT_QPA_PLATFORM, which cron and the user's timers are handed (from /etc/environment, environment.d)
    // with no display to open: the batch run shows no window and needs none, and prints the sample whatever platform
    // the environment names.
    void platformNamedWithoutADisplay() {
        QFETCH(QString, platform);
        QProcessEnvironment environment = environmentFor(home_.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        const Run r = batch({u"/F:"_s + layOut(), u"/D:"_s + samples_ + u"/data"_s}, environment);
        QVERIFY2(r.status == 0, r.errors.constData());
        QCOMPARE(r.errors, QByteArray());
        QCOMPARE(pdfs().size(), 3);
    }

    // Under cron, su or ssh the run has no XDG_RUNTIME_DIR, no display and no locale. It writes its own lines only:
    // nothing when every slip printed, and for what it did not do lines of the one form "quillory: error: ...", each
    // naming its file.
    void linesUnderCron() {
        QTemporaryDir user;
        QVERIFY(user.isValid());
        // The sanitized tree's settings of its checkers go along (its leak check's suppressions among them): they
        // are no part of the run's environment.
        QStringList checkers;
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(name))
                checkers << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
        }
        const auto cron = [&](const QString& data) {
            QProcess process;
            process.start(u"/usr/bin/env"_s,
                          QStringList{u"-i"_s, u"PATH=/usr/bin:/bin"_s, u"HOME="_s + user.path(),
                                      u"QUILLORY_HOME="_s + home_.path()} +
                              checkers +
                              QStringList{QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), u"/F:"_s + layOut(),
                                          u"/D:"_s + data});
            Run r;
            if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
                r.status = process.exitCode();
            r.errors = process.readAllStandardError();
            return r;
        };
        const Run good = cron(samples_ + u"/data"_s);
        QVERIFY2(good.status == 0, good.errors.constData());
        QCOMPARE(good.errors, QByteArray());
        QCOMPARE(pdfs().size(), 3);

        const QString folder = work_.path() + u"/cron"_s;
        QVERIFY(QDir().mkpath(folder));
        testsupport::writeBytes(folder + u"/bom.csv"_s, "\xEF\xBB\xBFx,y\r\n");
        QVERIFY(QFile::link(samples_ + u"/data/sample-slips.csv"_s, folder + u"/link.csv"_s));
        for (const QString& data : {folder, folder + u"/none.csv"_s}) {
            const Run bad = cron(data);
            QCOMPARE(bad.status, 1);
            const QStringList lines = QString::fromUtf8(bad.errors).split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(!lines.isEmpty() && bad.errors.endsWith('\n'), bad.errors.constData());
            const QRegularExpression form(u"^quillory: error: \\S.*: \\S.*$"_s);
            for (const QString& line : lines)
                QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
            for (const QString& name :
                 data == folder ? QStringList{u"/bom.csv"_s, u"/link.csv"_s} : QStringList{u"/none.csv"_s})
                QVERIFY2(bad.errors.contains(name.toUtf8()), bad.errors.constData());
        }
    }

    // A second copy on the same program folder ends with status 3 and says why. The first copy, a window ended by
    // SIGTERM, takes its socket with it; its lock goes with the process, and the lock file stays.
    void secondCopy() {
        QFile::remove(home_.filePath(u"Common.VKT"_s));
        QProcess first;
        startWindow(first);
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home_.filePath(u"Common.VKT"_s)), 60000);

        const Run r = batch({u"/F:"_s + layOut(), u"/D:"_s + samples_ + u"/data"_s});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s.toUtf8() +
                                   QFile::encodeName(home_.path())),
                 r.errors.constData());
        QVERIFY(pdfs().isEmpty());

        const platform::instance::SingleInstance probe(home_.path());
        QCOMPARE(probe.lockFilePath(), home_.filePath(u".quillory.lock"_s));
        QVERIFY(testsupport::isLockHeld(probe.lockFilePath()));
        QVERIFY(QFileInfo::exists(probe.serverName()));
        first.terminate();
        QVERIFY(first.waitForFinished(30000));
        QVERIFY(!testsupport::isLockHeld(probe.lockFilePath()));
        QVERIFY(QFileInfo::exists(probe.lockFilePath()));
        QVERIFY(!QFileInfo::exists(probe.serverName()));
    }

    // A batch run started while the folder's window is open ends with status 3 and prints nothing, as before; the
    // window, brought to the front, says in a box which run it stopped: its layout file and its data as the command
    // line gave them (control characters shown as escapes), and its printer pattern as the batch-file dialog names it.
    // On the offscreen platform the window's box is a line on its standard error.
    // A run of the nightly script (which names the file's place in its drop folder in QUILLORY_NIGHT_DROP_FILE) is not
    // to be run again by hand: the night puts its file back and prints it at its next run, once the window is closed.
    void windowSaysTheRunItStopped_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("nightFile");
        QTest::addColumn<QString>("named");
        const QString data = samples_ + u"/data"_s;
        QTest::newRow("the sample") << QStringList{u"/F:"_s + layOut(), u"/D:"_s + data} << QString()
                                    << u"データレイアウトファイル名: "_s + layOut() +
                                           u": データファイルまたはフォルダ: "_s + data +
                                           u": プリンタ設定パターン: 標準"_s;
        const QString night = work_.path() + u"/夜の\\x1b[2J分"_s; // as the box shows it
        QTest::newRow("a pattern, a line break and a terminal command in the names")
            << QStringList{u"/p:7"_s, u"/d:"_s + work_.path() + u"/夜の\x1b[2J分"_s,
                           u"/f:"_s + work_.path() + u"/a\nb.DLF"_s}
            << QString()
            << u"データレイアウトファイル名: "_s + work_.path() + u"/a\\nb.DLF: データファイルまたはフォルダ: "_s +
                   night + u": プリンタ設定パターン: ﾊﾟﾀｰﾝ7"_s;
        const QString dropped = work_.path() + u"/drop/orders.csv"_s;
        QTest::newRow("the night's run") << QStringList{u"/F:"_s + layOut(), u"/D:"_s + data} << dropped
                                         << u"データレイアウトファイル名: "_s + layOut() +
                                                u": データファイルまたはフォルダ: "_s + dropped +
                                                u": プリンタ設定パターン: 標準"_s;
    }
    void windowSaysTheRunItStopped() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, nightFile);
        QFETCH(QString, named);
        QProcess window;
        startWindow(window);
        QVERIFY(window.waitForStarted());
        const platform::instance::SingleInstance probe(home_.path());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(probe.serverName()), 60000);

        QProcessEnvironment environment = environmentFor(home_.path());
        environment.remove(u"QUILLORY_NIGHT_DROP_FILE"_s);
        if (!nightFile.isEmpty())
            environment.insert(u"QUILLORY_NIGHT_DROP_FILE"_s, nightFile);
        const Run r = batch(arguments, environment);
        QCOMPARE(r.status, 3);
        QVERIFY2(r.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します"_s.toUtf8()),
                 r.errors.constData());
        QVERIFY(pdfs().isEmpty());

        const QString line =
            (nightFile.isEmpty()
                 ? u"quillory: このウィンドウが開いているため、バッチファイルからの次の実行を中止しました"_s
                   u"（何も印刷していません）。ウィンドウを閉じてから、もう一度実行してください。: "_s
                 : u"quillory: このウィンドウが開いているため、夜間の印刷（quillory-nightly）のバッチ実行を中止しまし"_s
                   u"た（何も印刷していません）。ファイルはドロップフォルダに戻してあり、ウィンドウを閉じておけば、夜"_s
                   u"間の印刷が次の実行で印刷します。手で実行すると、同じ伝票を二度印刷することになります。: "_s) +
            named + u'\n';
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += window.readAllStandardError()).contains(line.toUtf8()), 30000);
        QCOMPARE(window.state(), QProcess::Running);
        window.terminate();
        QVERIFY(window.waitForFinished(30000));
    }

    // Another user who made the user's runtime folder in the shared temporary folder takes away no more than the
    // raise of a first window: the run prints, and has nothing to say about it.
    void strangersRuntimeFolder() {
        if (::geteuid() != 0)
            QSKIP("making another user's folder needs the superuser");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 01777) == 0);
        const QString runtime = tmp.path() + u"/quillory-"_s + QString::number(::geteuid());
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(::chown(QFile::encodeName(runtime).constData(), kStranger, kStranger) == 0);
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0777) == 0);
        QProcessEnvironment environment = environmentFor(home_.path());
        environment.insert(u"TMPDIR"_s, tmp.path());
        environment.remove(u"XDG_RUNTIME_DIR"_s);
        const Run r = batch({u"/F:"_s + layOut(), u"/D:"_s + samples_ + u"/data"_s}, environment);
        QVERIFY2(r.status == 0, r.errors.constData());
        QVERIFY2(!r.errors.contains(runtime.toUtf8()), r.errors.constData());
        QCOMPARE(pdfs().size(), 3);
        QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestBatchArguments)
#include "test_batch_arguments.moc"
