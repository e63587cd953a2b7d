// The command line: the keys and values of "/F:", "/D:" and "/P:", the usage cases, the arguments as bytes and
// the printer pattern of the batch run.
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/text/cp932.h"
#include "program/command_line.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <grp.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace program;

namespace {

constexpr uid_t NobodyId = 65534;

// What a run of the built program gave: its status (-1 when it did not end in time or did not end normally), and
// what it wrote.
struct Started {
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

QString builtProgram() {
    return QStringLiteral(QUILLORY_BUILD_DIR "/quillory");
}

// Runs the program (the built one unless named), as `user` when not 0; a run that has not ended within `waitMs` is
// killed.
Started runProgram(const QStringList& arguments, const QProcessEnvironment& environment, uid_t user = 0,
                   int waitMs = 60000, const QString& program = builtProgram()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([user] {
        if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(126);
    });
    process.start(program, arguments);
    Started run;
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// Every entry below a folder, hidden ones too, with its size and time of change: what a run must leave as it was.
QStringList listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << info.filePath() + u' ' + QString::number(info.size()) + u' ' +
                       QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Each argument is one key and one value, as the system hands the arguments over: whatever a value holds
    // (blanks, quotes, another key, "/?") stays the value.
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("layOut");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("usage");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("batch");
        const QString none;
        const auto args = [](std::initializer_list<const char*> list) {
            QStringList arguments;
            for (const char* a : list)
                arguments << QString::fromUtf8(a);
            return arguments;
        };
        QTest::newRow("none") << QStringList() << none << none << none << false << false << false;
        QTest::newRow("empty arguments only") << args({"", " "}) << none << none << none << false << false << false;
        QTest::newRow("lower-case keys keep their values' spelling") << args({"/f:a.dlf", "/d:/in/Data"}) << "a.dlf"
                                                                     << "/in/Data"
                                                                     << "0" << false << false << true;
        QTest::newRow("any key order") << args({"/D:/in", "/F:a.dlf", "/P:3"}) << "a.dlf"
                                       << "/in"
                                       << "3" << false << false << true;
        QTest::newRow("layout file alone") << args({"/F:a.dlf"}) << none << none << none << true << false << false;
        QTest::newRow("data alone") << args({"/D:/in"}) << none << none << none << true << false << false;
        QTest::newRow("help beside both keys")
            << args({"/F:a.dlf", "/D:/in", "/?"}) << none << none << none << true << true << false;
        QTest::newRow("help alone") << args({"/?"}) << none << none << none << true << true << false;
        QTest::newRow("--help") << args({"--help"}) << none << none << none << true << true << false;
        QTest::newRow("-h beside both keys")
            << args({"/F:a.dlf", "/D:/in", "-h"}) << none << none << none << true << true << false;
        QTest::newRow("--help inside a value asks for nothing") << args({"/F:a.dlf", "/D:/in/--help"}) << "a.dlf"
                                                                << "/in/--help"
                                                                << "0" << false << false << true;
        QTest::newRow("empty layout value goes on interactively") << args({"/F:", "/D:/in"}) << ""
                                                                  << "/in"
                                                                  << "0" << false << false << false;
        QTest::newRow("extra words ignored") << args({"/F:a.dlf", "/D:/in", "extra", "words"}) << "a.dlf"
                                             << "/in"
                                             << "0" << false << false << true;
        QTest::newRow("blanks inside a value")
            << args({"/F:/home/u/My Layouts/a.dlf", "/D:/in"}) << "/home/u/My Layouts/a.dlf"
            << "/in"
            << "0" << false << false << true;
        QTest::newRow("blanks around a value trimmed") << args({"/F: a.dlf ", "/D:/in"}) << "a.dlf"
                                                       << "/in"
                                                       << "0" << false << false << true;
        QTest::newRow("other text only") << args({"hello"}) << none << none << none << true << false << false;
        QTest::newRow("an unknown option beside both keys refuses them")
            << args({"/F:a.dlf", "/D:/in", "--dry-run"}) << none << none << none << true << false << false;
        QTest::newRow("a lone dash beside both keys refuses them")
            << args({"/F:a.dlf", "/D:/in", "-"}) << none << none << none << true << false << false;
        QTest::newRow("help beside an unknown option")
            << args({"-x", "--help"}) << none << none << none << true << true << false;
        QTest::newRow("Japanese names") << args({"/F:レイアウト.DLF", "/D:データ"}) << "レイアウト.DLF"
                                        << "データ"
                                        << "0" << false << false << true;
        QTest::newRow("a folder named p:7 is no pattern") << args({"/F:a.dlf", "/D:/in/p:7", "/P:0"}) << "a.dlf"
                                                          << "/in/p:7"
                                                          << "0" << false << false << true;
        QTest::newRow("a folder named /P:7 is no pattern") << args({"/F:a.dlf", "/D:/in/x /P:7"}) << "a.dlf"
                                                           << "/in/x /P:7"
                                                           << "0" << false << false << true;
        QTest::newRow("D: inside the layout path is no data key")
            << args({"/F:/backup/D:/etc/e.DLF", "/D:/in/orders.csv"}) << "/backup/D:/etc/e.DLF"
            << "/in/orders.csv"
            << "0" << false << false << true;
        QTest::newRow("a /D: inside the layout value is no data key")
            << args({"/F:/backup /D:/etc/e.DLF"}) << none << none << none << true << false << false;
        QTest::newRow("a question mark in a folder asks for nothing") << args({"/F:a.dlf", "/D:/in/?new"}) << "a.dlf"
                                                                      << "/in/?new"
                                                                      << "0" << false << false << true;
        QTest::newRow("/? inside a value asks for nothing") << args({"/F:a.dlf", "/D:/in/x/?"}) << "a.dlf"
                                                            << "/in/x/?"
                                                            << "0" << false << false << true;
        QTest::newRow("quotes are part of the value") << args({"/F:\"a b.dlf\"", "/D:it's \"x\""}) << "\"a b.dlf\""
                                                      << "it's \"x\""
                                                      << "0" << false << false << true;
        QTest::newRow("the first of a key counts")
            << args({"/F:a.dlf", "/D:/in", "/d:/other", "/P:2", "/P:5"}) << "a.dlf"
            << "/in"
            << "2" << false << false << true;
        QTest::newRow("pattern with blanks") << args({"/F:a.dlf", "/D:/in", "/P: 10 "}) << "a.dlf"
                                             << "/in"
                                             << "10" << false << false << true;
    }

    void parse() {
        QFETCH(QStringList, arguments);
        const CommandLineValues v = parseArguments(arguments);
        QTEST(v.layOutFile, "layOut");
        QTEST(v.data, "data");
        QTEST(v.pattern, "pattern");
        QTEST(v.usage, "usage");
        QTEST(v.help, "help");
        QTEST(v.batch(), "batch");
        QVERIFY(!v.badPattern);
        QVERIFY(!v.version);
        QCOMPARE(v.unattended(), v.batch());
    }

    // "--version" asks for the name and version only; beside a request for the usage, the usage comes first.
    void version() {
        const CommandLineValues alone = parseArguments({QStringLiteral("--version")});
        QVERIFY(alone.version && !alone.usage && !alone.help && !alone.unattended());
        const CommandLineValues withKeys =
            parseArguments({QStringLiteral("/F:a.dlf"), QStringLiteral("/D:/in"), QStringLiteral("--version")});
        QVERIFY(withKeys.version && !withKeys.usage && !withKeys.unattended());
        const CommandLineValues withHelp = parseArguments({QStringLiteral("--version"), QStringLiteral("-h")});
        QVERIFY(!withHelp.version && withHelp.usage && withHelp.help);
        const CommandLineValues withUnknown = parseArguments({QStringLiteral("--version"), QStringLiteral("-v")});
        QVERIFY(!withUnknown.version && withUnknown.usage && !withUnknown.help);
        QCOMPARE(withUnknown.unknown, QStringList{QStringLiteral("-v")});
        QVERIFY(!parseArguments({QStringLiteral("/F:--version"), QStringLiteral("/D:/in")}).version);
    }

    // A "/P:" that names no printer pattern refuses the run with the usage; with both files named it still needs
    // no window.
    void badPattern_data() {
        QTest::addColumn<QString>("pattern");
        for (const char* text : {"11", "12", "-1", "A", "", "2.5", "+3", "99999999999", "３"})
            QTest::newRow(*text ? text : "empty") << QString::fromUtf8(text);
    }

    void badPattern() {
        QFETCH(QString, pattern);
        const CommandLineValues v =
            parseArguments({QStringLiteral("/F:a.dlf"), QStringLiteral("/D:/in"), QStringLiteral("/P:") + pattern});
        QVERIFY(v.usage);
        QVERIFY(!v.help);
        QVERIFY(v.badPattern);
        QVERIFY(!v.batch());
        QVERIFY(v.unattended());
        QCOMPARE(v.pattern, pattern.trimmed());
        QVERIFY(!parseArguments({QStringLiteral("/F:a.dlf"), QStringLiteral("/P:") + pattern}).unattended());
    }

    // Values are file names by the program's name rule: the bytes of a Shift-JIS name come back as the name a
    // folder listing gives, and the key stays a key in any letter case.
    void decodedArguments() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray sjis = platform::text::toCp932(QStringLiteral("受注データ.csv"));
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(testsupport::writeRaw(folder + '/' + sjis, "x"));
        const QString listed = platform::fs::listFolder(dir.path()).first().name;
        QCOMPARE(decodeArgument("/d:" + folder + '/' + sjis), QStringLiteral("/d:") + dir.path() + u'/' + listed);
        QCOMPARE(decodeArgument("/F:" + folder + "/\xff.DLF"),
                 QStringLiteral("/F:") + platform::fs::decodeName(folder + "/\xff.DLF"));
        QCOMPARE(platform::fs::encodeName(decodeArgument("/F:" + folder + "/\xff.DLF").mid(3)), folder + "/\xff.DLF");
        QCOMPARE(decodeArgument("/?"), QStringLiteral("/?"));
        QCOMPARE(decodeArgument("/P:3"), QStringLiteral("/P:3"));
        testsupport::removeTree(folder); // a name that is no UTF-8 is beyond the temporary folder's clean-up
    }

    void batchPattern_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pattern");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("11") << "11" << 0;
        QTest::newRow("-1") << "-1" << 0;
        QTest::newRow("letter") << "A" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("too large") << "99999999999" << 0;
    }

    void batchPattern() {
        QFETCH(QString, text);
        QTEST(int(batchPrinterPattern(text)), "pattern");
    }

    // "--help", "-h" and "/?" print the usage on standard output and end with 0, and "--version" the name and
    // version, whatever the program folder: one that does not exist stays so, and one the user cannot write (the
    // installed program's own folder, started by a clerk without QUILLORY_HOME) is not touched. No display is needed,
    // none is opened where one is named, and nothing is written on standard error.
    void answersWithoutAProgramFolder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ownFolder"); // without QUILLORY_HOME, else one that names no folder
        QTest::addColumn<QString>("output");
        const QString usage =
            QStringLiteral("コマンドラインで実行する場合は、下記パラメータを指定してください。\n\n"
                           "quillory /F:\"データレイアウトファイル名(*.DLF)\" /D:\"データファイルまたはフォルダ\" "
                           "[/P:プリンターパターン番号]\n\n"
                           "quillory\n    伝票入力のウィンドウを開きます。\n"
                           "quillory --help | -h | /?\n    この使い方を表示します。\n"
                           "quillory --version\n    名前とバージョン、ビルドしたコミットを表示します。\n\n"
                           "終了ステータス、環境変数とファイルは man quillory に書かれています。\n");
        // The version, then the build on a line of its own (test_build_name says which).
        const QString version = QStringLiteral("Quillory 3.1.0\nビルド: ");
        for (const bool own : {false, true}) {
            const char* where = own ? "the program's own folder" : "no folder";
            QTest::addRow("--help, %s", where) << QStringList{QStringLiteral("--help")} << own << usage;
            QTest::addRow("-h, %s", where) << QStringList{QStringLiteral("-h")} << own << usage;
            QTest::addRow("/?, %s", where) << QStringList{QStringLiteral("/?")} << own << usage;
            QTest::addRow("--version, %s", where) << QStringList{QStringLiteral("--version")} << own << version;
        }
        QTest::newRow("/? beside both keys")
            << QStringList{QStringLiteral("/F:a.DLF"), QStringLiteral("/D:in"), QStringLiteral("/?")} << false << usage;
    }
    void answersWithoutAProgramFolder() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ownFolder);
        QFETCH(QString, output);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97")); // a display that does not answer
        QString folder = root.filePath(QStringLiteral("no-such-home"));
        QString program = builtProgram();
        uid_t user = 0;
        if (ownFolder) {
            // The program installed in a folder of its own, started by a clerk who may not write there: the test runs
            // it as another user, which only the superuser can; the folder's owner could write there.
            if (::geteuid() != 0)
                QSKIP("the clerk who may not write in the program's folder is another user, as whom only the superuser "
                      "runs the program");
            folder = root.filePath(QStringLiteral("opt"));
            program = folder + QStringLiteral("/quillory");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::copy(builtProgram(), program));
            QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
            environment.remove(QStringLiteral("QUILLORY_HOME"));
            user = NobodyId;
        } else {
            environment.insert(QStringLiteral("QUILLORY_HOME"), folder);
        }
        const QStringList before = listing(folder);
        const Started run = runProgram(arguments, environment, user, 60000, program);
        QCOMPARE(run.status, 0);
        const QString said = QString::fromUtf8(run.output);
        if (output.endsWith(QStringLiteral("ビルド: ")))
            QVERIFY2(said.startsWith(output) && said.count(u'\n') == 2 && said.endsWith(u'\n') &&
                         said.size() > output.size() + 1,
                     qPrintable(said));
        else
            QCOMPARE(said, output);
        QVERIFY2(run.errors.isEmpty(), run.errors.constData());
        QCOMPARE(listing(folder), before);
        QCOMPARE(QFileInfo::exists(folder), ownFolder);
    }

    // A command line the program refuses: the reason and the usage on standard error, in the program's line form, and
    // the usage status; nothing on standard output, and nothing made.
    void refusedCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");
        const QString usage =
            QStringLiteral("quillory: error: コマンドラインで実行する場合は、下記パラメータを指定してください。: "
                           "quillory /F:\"データレイアウトファイル名(*.DLF)\" /D:\"データファイルまたはフォルダ\" "
                           "[/P:プリンターパターン番号]");
        const auto unknown = [](const char* argument) {
            return QStringLiteral("quillory: error: 使用できない引数です: ") + QString::fromUtf8(argument);
        };
        const QString noLayOut = QStringLiteral("quillory: error: データレイアウトファイルが指定されていません: /F:");
        const QString noData = QStringLiteral("quillory: error: データファイルまたはフォルダが指定されていません: /D:");
        QTest::newRow("unknown key") << QStringList{QStringLiteral("/Z")} << QStringList{unknown("/Z"), usage};
        QTest::newRow("no /D:") << QStringList{QStringLiteral("/F:a.DLF")} << QStringList{noData, usage};
        QTest::newRow("no /F:") << QStringList{QStringLiteral("/D:in")} << QStringList{noLayOut, usage};
        QTest::newRow("a pattern alone") << QStringList{QStringLiteral("/p:3")} << QStringList{noLayOut, noData, usage};
        QTest::newRow("no /D: beside an option") << QStringList{QStringLiteral("/f:a.DLF"), QStringLiteral("--dry-run")}
                                                 << QStringList{noData, unknown("--dry-run"), usage};
        QTest::newRow("--helpme") << QStringList{QStringLiteral("--helpme")} << QStringList{unknown("--helpme"), usage};
        QTest::newRow("an option beside both keys")
            << QStringList{QStringLiteral("/F:a.DLF"), QStringLiteral("/D:in"), QStringLiteral("--dry-run")}
            << QStringList{unknown("--dry-run"), usage};
        QTest::newRow("an option beside --version")
            << QStringList{QStringLiteral("--version"), QStringLiteral("-V")} << QStringList{unknown("-V"), usage};
        QTest::newRow("each argument not taken, control characters escaped")
            << QStringList{QStringLiteral("/F:a.DLF"), QStringLiteral("today.csv"), QStringLiteral("-\x1b[2J")}
            << QStringList{noData, unknown("today.csv"), unknown("-\\x1b[2J"), usage};
        QTest::newRow("a pattern that does not exist")
            << QStringList{QStringLiteral("/F:a.DLF"), QStringLiteral("/D:in"), QStringLiteral("/P:11")}
            << QStringList{QStringLiteral("quillory: error: プリンターパターン番号(0～10)が正しくありません: /P:11"),
                           usage};
    }
    void refusedCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLORY_HOME"), root.filePath(QStringLiteral("no-such-home")));
        environment.remove(QStringLiteral("DISPLAY"));
        const Started run = runProgram(arguments, environment);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.output.isEmpty(), run.output.constData());
        QCOMPARE(QString::fromUtf8(run.errors), lines.join(u'\n') + u'\n');
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("no-such-home"))));
    }

    // The window needs a display. Without one (a login over ssh, cron), or where the display named does not answer,
    // it is not started: one line says so, the status is 1, and the program folder is not touched (no lock taken, no
    // data set made), so that the scheduled runs on it print. Only a platform the environment names runs it
    // elsewhere.
    void windowWithoutADisplay_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("line");
        QTest::newRow("no display") << QString() << QString()
                                    << QStringLiteral("quillory: error: ウィンドウを開くディスプレイがありません"
                                                      "（DISPLAY も WAYLAND_DISPLAY も設定されていません）。");
        QTest::newRow("a display that does not answer")
            << QStringLiteral(":97") << QString()
            << QStringLiteral("quillory: error: ディスプレイに接続できないため、ウィンドウを開けません: DISPLAY=:97");
        QTest::newRow("a wayland display that does not answer")
            << QString() << QStringLiteral("no-such-wayland")
            << QStringLiteral("quillory: error: ディスプレイに接続できないため、ウィンドウを開けません: "
                              "WAYLAND_DISPLAY=no-such-wayland");
    }
    void windowWithoutADisplay() {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, line);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLORY_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const auto& [name, value] :
             {std::pair{QStringLiteral("DISPLAY"), display}, std::pair{QStringLiteral("WAYLAND_DISPLAY"), wayland}}) {
            if (value.isEmpty())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        // A window run unseen would not end by itself: the run is given a minute, and then stopped.
        const Started run = runProgram({}, environment, 0, 60000);
        QCOMPARE(run.status, 1);
        QCOMPARE(QString::fromUtf8(run.errors), line + u'\n');
        QVERIFY(run.output.isEmpty());
        QCOMPARE(listing(home.path()), QStringList());

        // Named by the environment, another platform runs it: the tests' offscreen window takes the folder.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess window;
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), QStringList());
        QVERIFY(window.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(home.filePath(QStringLiteral(".quillory.lock"))), 60000);
        window.terminate();
        QVERIFY(window.waitForFinished(30000));
    }

    void usageNamesTheProgramAsStarted() {
        QCOMPARE(usageMessage(QStringLiteral("quillory")),
                 QStringLiteral("コマンドラインで実行する場合は、下記パラメータを指定してください。\r\n\r\n"
                                "quillory /F:\"データレイアウトファイル名(*.DLF)\" /D:\"データファイルまたはフォルダ\" "
                                "[/P:プリンターパターン番号]"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
