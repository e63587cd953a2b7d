// The nightly drop-folder script as it is installed: `cmake --install` puts it beside the program, the project's file
// byte for byte, and its manual page beside the program's. It runs with its defaults (the program beside it, its own
// folders and log in the clerk's home), as a clerk who is not the superuser where the test is, beside a group member
// who may write the drop folder; the built program prints on the built-in PDF printer of a program folder prepared as
// the sample's. `--help` prints the usage and touches nothing; any other argument is refused with status 2. A good file
// (under a name that a careless script would split, read as an option or cut at its line break) ends in the done folder
// with each of its slips printed once, a file the batch run refuses ends in the failed folder, and a second run prints
// nothing again; every run logs a line of its own, an empty one too, and each line names a file by its place after the
// run (the names it files and shows a file under are test_nightly_filing's). A window open on the program folder keeps
// a file back in the drop folder; a file that a run cut short left behind is named, never printed again, and the run
// ends 1. The script's own folders replaced by links and by the member's folders, or open to the member, stop the run
// before it moves anything (status 2). A hard link of the clerk's private file in the drop folder, standing there or
// swapped in while the script takes a file, is never printed; what was swapped in goes back, or into the refused folder
// where the sender took every name, and the night goes on; so does another file put at the name of one that has stood
// its time, as the script takes it. A stopped queue keeps the files back (status 1); a stop
// signal while a file prints ends with the file filed and named. A file still being written stays in the drop folder
// for the next run. Every move of the script is synced (the record of its system calls under strace).
#include "platform/printer/private_cupsd.h"
#include "support/fs_trace.h"
#include "support/readme_blocks.h"
#include "support/slow_writer.h"
#include "support/swap_loop.h"
#include "system/nightly_script_fixture.h"

#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

using namespace nightlytest;

class TestNightlyScript : public NightlyScriptFixture {
    Q_OBJECT

private slots:
    void initTestCase() { installScript(); }
    void init() { prepareCase(); }

    // The installed script is the project's file.
    void installedScriptIsTheProjects() {
        const QByteArray installed = readBytes(script_);
        QVERIFY(installed.startsWith("#!/bin/sh\n"));
        QCOMPARE(installed, readBytes(sourceRoot() + u"/src/app/quillory-nightly"_s));
        struct stat st;
        QVERIFY(::stat(bytesOf(script_).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0755));
    }

    // Its manual page stands beside the program's, renders without a warning, names every setting of the usage and
    // points to the program's page.
    void manualPageIsInstalled() {
        const QString pages = prefix_ + u"/share/man/man1/"_s;
        QVERIFY(QFileInfo::exists(pages + u"quillory.1"_s));
        const QString page = pages + u"quillory-nightly.1"_s;
        QVERIFY(QFileInfo::exists(page));
        const QString man = QStandardPaths::findExecutable(u"man"_s);
        if (man.isEmpty())
            QSKIP("man is missing (scripts/install-deps installs man-db)");
        QProcess render;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"MANWIDTH"_s, u"200"_s);
        render.setProcessEnvironment(environment);
        render.start(man, {u"--warnings"_s, u"-l"_s, page});
        QVERIFY(render.waitForFinished(60000));
        const QString text = QString::fromUtf8(render.readAllStandardOutput());
        const QString warnings = QString::fromUtf8(render.readAllStandardError());
        QCOMPARE(render.exitCode(), 0);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
        QVERIFY2(text.contains(u"quillory-nightly --help | -h"_s), qPrintable(text));
        for (const auto& [setting, value] : Settings)
            QVERIFY2(text.contains(u"\n       "_s + setting), qPrintable(setting));
        QVERIFY2(text.contains(u"SEE ALSO\n       quillory(1)"_s), qPrintable(text));
    }

    void helpAndOtherArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // the line before the usage on standard error
        QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << QString();
        QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << QString();
        QTest::newRow("an unknown option")
            << QStringList{u"--now"_s} << 2 << u"quillory-nightly: 知らない引数です: --now"_s;
        QTest::newRow("a file") << QStringList{u"orders.csv"_s} << 2
                                << u"quillory-nightly: 知らない引数です: orders.csv"_s;
        QTest::newRow("--help and more") << QStringList{u"--help"_s, u"x\u202e\u2060\n"_s} << 2
                                         << u"quillory-nightly: 知らない引数です: x\\u202e\\u2060\\n"_s;
        QTest::newRow("-h twice") << QStringList{u"-h"_s, u"-h"_s} << 2
                                  << u"quillory-nightly: -h はほかの引数と一緒には指定できません"_s;
        QTest::newRow("--") << QStringList{u"--"_s} << 2 << u"quillory-nightly: 知らない引数です: --"_s;
    }

    // -h and --help print the usage (every setting with its default, the statuses) on standard output and end 0; any
    // other argument is named and refused with the usage on standard error and status 2. Neither touches the drop
    // folder, the log or the script's folders.
    void helpAndOtherArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript({}, arguments);
        QCOMPARE(run.status, status);
        const QString usage = status == 0 ? run.output : run.errors;
        QCOMPARE(status == 0 ? run.errors : run.output, QString());
        if (!said.isEmpty())
            QVERIFY2(run.errors.startsWith(said + u"\n使い方: quillory-nightly [-h | --help]\n"_s),
                     qPrintable(run.errors));
        else
            QVERIFY2(usage.startsWith(u"使い方: quillory-nightly [-h | --help]\n"_s), qPrintable(usage));
        static const QRegularExpression blanks(u"\\s+"_s);
        for (const auto& [setting, value] : Settings) {
            const qsizetype at = usage.indexOf(u"\n  "_s + setting + u' ');
            QVERIFY2(at >= 0, qPrintable(setting));
            const qsizetype next = usage.indexOf(QRegularExpression(u"\n  [A-Z]|\n\n"_s), at + 1);
            QVERIFY2(usage.mid(at, next - at).replace(blanks, u" "_s).contains(value), qPrintable(setting));
        }
        for (const QString& line :
             {u"\n  0  見つかったファイルをすべて印刷した"_s, u"\n  1  人の確認が必要"_s,
              u"\n  2  設定、フォルダまたは引数が正しくない"_s, u"\n  3  QUILLORY_HOME で別のプログラムが動いている"_s})
            QVERIFY2(usage.contains(line), qPrintable(line));
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(namesIn(user_), QStringList{u"private"_s});
        QCOMPARE(pdfs(), QStringList());
    }

    void goodFileDoneBadFileFailed() {
        putSample(GoodName);
        putFile(u"bad.csv"_s, "no slip in this line\r\n");

        const Outcome first = runScript();
        QCOMPARE(first.status, 1);
        // The drop folder holds nothing of the script's own.
        QCOMPARE(namesIn(drop_), QStringList());
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{GoodName});
        QCOMPARE(readBytes(own(u"done/"_s) + GoodName), readBytes(samples() + u"data/sample-slips.csv"_s));
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"bad.csv"_s});
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        checkSampleSlipsPrinted();
        // Each file's line says where it is now.
        QVERIFY2(log().contains(u" "_s + GoodNameShown + u": 印刷しました。今は "_s + own(u"done/"_s) + GoodNameShown +
                                u" にあります\n"_s),
                 qPrintable(log()));
        // The slip that did not print is named.
        const QString badLine =
            u" bad.csv: "_s + NoSlipNotPrinted + u"。今は "_s + own(u"failed/bad.csv"_s) + u" にあります\n"_s;
        QVERIFY2(log().contains(badLine), qPrintable(log()));
        // The batch run's own line, naming the file, is in the log and in what is mailed, under a line naming the log;
        // it names the file where it is now, not the printing folder's place that went with the move. In the log as
        // in the mail it stands under the file's line.
        const QString programLine = u"  quillory: "_s;
        const QString slipLine =
            u"1 件目の伝票は読み込みません。明細行が入力されていません。: "_s + own(u"failed/bad.csv"_s) + u"\n"_s;
        const QRegularExpression programSaid(QRegularExpression::escape(programLine) + u"[^\n]*"_s +
                                             QRegularExpression::escape(slipLine));
        QVERIFY2(log().indexOf(programSaid) > log().indexOf(badLine), qPrintable(log()));
        QVERIFY2(!log().contains(u"/printing/"_s), qPrintable(log()));
        QVERIFY2(first.errors.startsWith(u"quillory-nightly: この夜の記録は "_s + user_ +
                                         u"/quillory-nightly.log にあります\n"_s),
                 qPrintable(first.errors));
        QVERIFY2(first.errors.contains(badLine.mid(1)), qPrintable(first.errors));
        QVERIFY2(first.errors.indexOf(programSaid) > first.errors.indexOf(badLine.mid(1)), qPrintable(first.errors));
        QVERIFY2(!first.errors.contains(u"/printing/"_s), qPrintable(first.errors));
        // What is mailed is in the program's language, line by line, as the log is.
        QVERIFY2(inTheProgramsLanguage(first.errors), qPrintable(first.errors));
        // A file printed needs nobody: it is in the log only.
        QVERIFY2(!first.errors.contains(GoodNameShown), qPrintable(first.errors));
        checkLogOfARun(1);
        checkEndedCounts(1, 1, 0, 0, 0);

        // The next night finds nothing to print: no slip comes out twice, and the run says so in one line.
        const QStringList printed = pdfs();
        const QStringList before = logLines();
        const Outcome second = runScript();
        QCOMPARE(second.status, 0);
        QCOMPARE(second.errors, QString());
        QCOMPARE(pdfs(), printed);
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{GoodName});
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"bad.csv"_s});
        QCOMPARE(logLines().size(), before.size() + 1);
        QCOMPARE(logLines().mid(0, before.size()), before);
        checkLogOfARun(0);
    }

    // The office guide's drop folder for senders who are other users, made by its lines as written (the machine's /srv
    // below the test's folder, the senders' group and its members the test's own): a sender of the group puts a file
    // there as the guide says, and the night prints it; a file its sender kept private (0600) is named by its batch
    // run and filed as not printed in whole. The folder and the sender's other file stay as they were.
    void guidesDropFolderForOtherSenders() {
        if (!asSuperuser())
            QSKIP("a drop folder of the clerk's for a group of senders needs the superuser");
        const QString made = readme::officeShellBlock(u"sudo groupadd senders"_s);
        const QString sent = readme::officeShellBlock(u"install -m 0640 orders.csv /srv/drop/<clerk>/"_s);
        QVERIFY(!made.isEmpty() && !sent.isEmpty());
        const QString srv = root_.filePath(u"case%1/srv"_s.arg(cases_));
        const auto onThisMachine = [&](QString text) {
            return text.replace(u"/srv"_s, srv)
                .replace(u"<clerk>"_s, QString::number(ClerkId))
                .replace(QRegularExpression(u"\\bsenders\\b"_s), QString::number(OfficeGroup));
        };
        // The group and its members are the test's: the folders are made as written.
        for (const QString& line : made.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u"sudo groupadd "_s) || line.startsWith(u"sudo usermod -aG "_s))
                continue;
            QVERIFY2(line.startsWith(u"sudo install -d "_s), qPrintable(line));
            QProcess install;
            install.start(u"/bin/sh"_s, {u"-c"_s, onThisMachine(line).mid(5)});
            QVERIFY(install.waitForFinished(60000));
            QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        }
        drop_ = srv + u"/drop/"_s + QString::number(ClerkId);
        struct stat folder {};
        QVERIFY(::lstat(bytesOf(drop_).constData(), &folder) == 0);
        QCOMPARE(folder.st_uid, ClerkId);
        QCOMPARE(folder.st_gid, OfficeGroup);
        QCOMPARE(folder.st_mode & 07777, mode_t(03770));

        // The sender, in the group, in a folder of the sender's own: the guide's line, and a private file besides.
        const QString outbox = root_.filePath(u"case%1/outbox"_s.arg(cases_));
        QVERIFY(QDir().mkpath(outbox));
        writeBytes(outbox + u"/orders.csv"_s, readBytes(samples() + u"data/sample-slips.csv"_s));
        writeBytes(outbox + u"/private.csv"_s, readBytes(samples() + u"data/sample-slips.csv"_s));
        QVERIFY(giveTree(outbox, MemberId, OfficeGroup));
        const QString privately = u"install -m 0600 private.csv /srv/drop/<clerk>/private.csv"_s;
        for (const QString& command : {sent, privately}) {
            QProcess sender;
            sender.setWorkingDirectory(outbox);
            sender.start(u"setpriv"_s,
                         {u"--reuid=%1"_s.arg(MemberId), u"--regid=%1"_s.arg(OfficeGroup),
                          u"--groups=%1"_s.arg(OfficeGroup), u"--"_s, u"/bin/sh"_s, u"-c"_s, onThisMachine(command)});
            QVERIFY(sender.waitForFinished(60000));
            QVERIFY2(sender.exitCode() == 0, sender.readAllStandardError().constData());
        }
        QCOMPARE(namesIn(drop_), (QStringList{u"orders.csv"_s, u"private.csv"_s}));
        for (const QString& name : namesIn(drop_))
            QVERIFY(testsupport::changedSecondsAgo(drop_ + u'/' + name, SenderDoneSeconds));

        const Outcome night = runScript();
        QCOMPARE(night.status, 1);
        QCOMPARE(namesIn(drop_), QStringList());
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"private.csv"_s});
        checkSampleSlipsPrinted();
        QVERIFY2(night.errors.contains(u"private.csv: 全部は印刷していません"_s), qPrintable(night.errors));
        QVERIFY2(night.errors.contains(own(u"failed/private.csv"_s)), qPrintable(night.errors));
        struct stat after {};
        QVERIFY(::lstat(bytesOf(drop_).constData(), &after) == 0);
        QCOMPARE(after.st_mode & 07777, mode_t(03770));
        QCOMPARE(after.st_uid, ClerkId);
    }

    // A night without files is one line of the log: a log without it means that the script did not run.
    void emptyNightIsLogged() {
        const Outcome run = runScript();
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errors, QString());
        QCOMPARE(logLines().size(), 1);
        checkLogOfARun(0);
        checkEndedCounts(0, 0, 0, 0, 0);
        // The script's own folders are the clerk's alone.
        for (const QString& folder : {own(u"done"_s), own(u"failed"_s), own(u"printing"_s), own(u"refused"_s)}) {
            struct stat st;
            QVERIFY(::lstat(bytesOf(folder).constData(), &st) == 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_uid, clerk_);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
    }

    void windowOpenKeepsTheFileBack() {
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"HOME"_s, user_);
        environment.insert(u"XDG_RUNTIME_DIR"_s, user_);
        window.setProcessEnvironment(environment);
        const QStringList command = asClerk({prefix_ + u"/quillory"_s});
        window.start(command.first(), command.mid(1));
        QVERIFY(window.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            holdsFlock(window.processId(), home_ + u"/.quillory.lock"_s) || window.state() != QProcess::Running, 60000);
        QCOMPARE(window.state(), QProcess::Running);

        putSample(u"orders.csv"_s);
        const Outcome kept = runScript();
        QCOMPARE(kept.status, 3);
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(filesBelow(user_ + u"/quillory-nightly"_s), QStringList());
        QCOMPARE(pdfs(), QStringList());
        // Where the file is, and that the night's next run prints it: printed by hand, it would print twice.
        const QString said =
            u"orders.csv: 印刷していません。別の quillory が "_s + home_ +
            u" で動いています（ウィンドウが開いたまま？）。ウィンドウを閉じておけば、夜間の印刷が次の"_s
            u"実行で印刷します（手で印刷すると、二度印刷することになります）。今は "_s +
            drop_ + u"/orders.csv にあります"_s;
        QVERIFY2(log().contains(said), qPrintable(log()));
        QVERIFY2(log().contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します"_s),
                 qPrintable(log()));
        QVERIFY2(kept.errors.contains(said), qPrintable(kept.errors));
        checkLogOfARun(3);
        // The file waits in the drop folder, and the night's count says so.
        checkEndedCounts(0, 0, 0, 1, 0);
        QCOMPARE(window.state(), QProcess::Running);

        window.terminate();
        QVERIFY(window.waitForFinished(60000));
        const Outcome after = runScript();
        QCOMPARE(after.status, 0);
        QCOMPARE(namesIn(drop_), QStringList());
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
        checkLogOfARun(0);
    }

    // A file that another program is still writing when the night reaches it (a line every 50 ms) has not stood still
    // for the night's minute: it stays in the drop folder for the next run, unprinted, and the log says so.
    void fileStillBeingWrittenWaitsForTheNextRun() {
        // The night on the machine's own clock: the file changes as it looks at it.
        nightClockAhead_ = 0;
        const QByteArray first = readBytes(samples() + u"data/sample-slips.csv"_s).split('\n').first() + '\n';
        QList<QByteArray> lines;
        for (int i = 0; i < 4000; ++i)
            lines << QByteArray(first).replace("100001", QByteArray::number(200000 + i));
        testsupport::SlowWriter writer(drop_ + u"/orders.csv"_s, lines);
        QVERIFY(writer.started());
        QThread::msleep(200);
        const Outcome run = runScript();
        writer.stop();
        QVERIFY2(run.status == 0, qPrintable(run.errors + log()));
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(filesBelow(user_ + u"/quillory-nightly"_s), QStringList());
        QCOMPARE(pdfs(), QStringList());
        const QString said = u"orders.csv: 最後に変更されてから 60 秒たっていないため（ほかのプログラムがまだ書き込み"_s
                             u"中かもしれません）、次の実行まで "_s +
                             drop_ + u" に置いておきます"_s;
        QVERIFY2(log().contains(said), qPrintable(log()));
        checkLogOfARun(0);
        checkEndedCounts(0, 0, 0, 1, 0);
    }

    // A file that a run cut short left while it printed may have printed in part: it is named, never printed again,
    // and the run ends 1, as a person is needed.
    void fileLeftByACutRunIsNotPrinted() {
        const QString slot = own(u"printing/20260101-220000-4242"_s);
        QVERIFY(QDir().mkpath(slot));
        writeBytes(slot + u"/cut.csv"_s, readBytes(samples() + u"data/sample-slips.csv"_s));
        // An empty folder of a run cut short after its last file goes.
        QVERIFY(QDir().mkpath(own(u"printing/20260101-230000-4243"_s)));
        QVERIFY(giveTree(user_, clerk_, clerkGroup_));
        QVERIFY(::chmod(bytesOf(own(u"printing"_s)).constData(), 0700) == 0);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList{u"20260101-220000-4242/cut.csv"_s});
        QCOMPARE(namesIn(own(u"printing"_s)), QStringList{u"20260101-220000-4242"_s});
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
        const QString said = slot +
                             u"/cut.csv: 終わらなかった実行が残したファイルです。一部を印刷したかもしれないので、"
                             "もう印刷しません"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        checkLogOfARun(1);
        checkEndedCounts(1, 0, 0, 0, 1);
    }

    void ownFoldersThatOthersMayChange_data() {
        QTest::addColumn<QString>("setting"); // which folder the case sets (DONE, FAILED or PRINTING)
        QTest::addColumn<QString>("place");   // "drop": in the drop folder, as the README's script once made them
        QTest::addColumn<QString>("what");    // what stands there before the run
        QTest::addColumn<QString>("said");    // the why of the line ({drop}: the drop folder)
        // The issue's attack: the member renamed `failed` away and put a link to the clerk's ~/bin in its place.
        QTest::newRow("failed: the member's link to the clerk's folder")
            << u"FAILED"_s << u"drop"_s << u"member link"_s << u"はシンボリックリンクです"_s;
        QTest::newRow("printing: made first by the member") << u"PRINTING"_s << u"drop"_s << u"member folder"_s
                                                            << u"はあなたのものではなく、ユーザー 4261 のものです"_s;
        QTest::newRow("done: the clerk's own, in the drop folder the group may write")
            << u"DONE"_s << u"drop"_s << u"clerk folder"_s << u"は {drop} の中にあり、"_s;
        QTest::newRow("done: the clerk's, the group may write it")
            << u"DONE"_s << u"home"_s << u"group-writable folder"_s
            << u"はほかのユーザーが書き込めます（モード 770）"_s;
        QTest::newRow("failed: the clerk's own link, at the default place")
            << u"FAILED"_s << u"home"_s << u"clerk link"_s << u"はシンボリックリンクです"_s;
        QTest::newRow("printing: on another file system") << u"PRINTING"_s << u"shm"_s << u"clerk folder"_s
                                                          << u"は DROP のフォルダと同じファイルシステムにありません"_s;
        QTest::newRow("refused: made first by the member")
            << u"REFUSED"_s << u"drop"_s << u"member folder"_s << u"はあなたのものではなく、ユーザー 4261 のものです"_s;
        QTest::newRow("refused: the clerk's own link, at the default place")
            << u"REFUSED"_s << u"home"_s << u"clerk link"_s << u"はシンボリックリンクです"_s;
        // Not there yet, in a folder others may write: nothing is made there, and the folder it would be made in is
        // named.
        QTest::newRow("done: not there, in the drop folder the group may write")
            << u"DONE"_s << u"drop"_s << u"none"_s
            << u"は {drop} の中にあり、{drop} ではほかのユーザーが名前を変えられます（モード 2775）"_s;
        QTest::newRow("printing: not there, two deep in the drop folder")
            << u"PRINTING"_s << u"drop/night"_s << u"none"_s
            << u"は {drop} の中にあり、{drop} ではほかのユーザーが名前を変えられます（モード 2775）"_s;
    }

    // The script's folders are checked at every run before any move: a link, another user's folder, a folder others
    // may write or rename, or one on another file system stops the run with 2, the folder and the why named, nothing
    // moved (and nothing into the place a link points to); one not there yet is made only where nobody else may
    // change the folder it is made in, and elsewhere nothing is left behind.
    void ownFoldersThatOthersMayChange() {
        QFETCH(QString, setting);
        QFETCH(QString, place);
        QFETCH(QString, what);
        QFETCH(QString, said);
        if (!asSuperuser() && what.startsWith(u"member"_s))
            QSKIP("the member's part needs the superuser");
        // A day of the script having run before: its folders are there.
        QCOMPARE(runScript().status, 0);

        const QString name = setting.toLower();
        QString folder;
        std::unique_ptr<QTemporaryDir> shm;
        if (place == u"drop"_s) {
            folder = drop_ + u'/' + name;
        } else if (place == u"drop/night"_s) {
            folder = drop_ + u"/night/"_s + name;
        } else if (place == u"shm"_s) {
            shm = std::make_unique<QTemporaryDir>(u"/dev/shm/quillory-nightly-XXXXXX"_s);
            QVERIFY(shm->isValid());
            QVERIFY(::chown(bytesOf(shm->path()).constData(), clerk_, clerkGroup_) == 0);
            folder = shm->path();
            struct stat a, b;
            QVERIFY(::stat(bytesOf(folder).constData(), &a) == 0 && ::stat(bytesOf(drop_).constData(), &b) == 0);
            if (a.st_dev == b.st_dev)
                QSKIP("/dev/shm is on the test folder's file system");
        } else {
            folder = own(name);
            QVERIFY(QDir(folder).removeRecursively());
        }
        if (place != u"home"_s)
            extra_.insert(setting, folder);
        const QString bin = user_ + u"/bin"_s;
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(::chown(bytesOf(bin).constData(), clerk_, clerkGroup_) == 0);
        if (what.endsWith(u"link"_s)) {
            QVERIFY(QFile::link(bin, folder));
            const uid_t owner = what.startsWith(u"member"_s) ? MemberId : clerk_;
            QVERIFY(::lchown(bytesOf(folder).constData(), owner, clerkGroup_) == 0);
        } else if (place != u"shm"_s && what != u"none"_s) {
            QVERIFY(QDir().mkpath(folder));
            const uid_t owner = what.startsWith(u"member"_s) ? MemberId : clerk_;
            QVERIFY(::chown(bytesOf(folder).constData(), owner, clerkGroup_) == 0);
            QVERIFY(::chmod(bytesOf(folder).constData(), what.startsWith(u"group"_s) ? 0770 : 0700) == 0);
        }
        putFile(u"ls"_s, "#!/bin/sh\necho the member was here\n");
        putSample(u"orders.csv"_s);
        const QStringList logged = logLines();

        const Outcome run = runScript();
        QCOMPARE(run.status, 2);
        QCOMPARE(namesIn(bin), QStringList());
        QVERIFY(namesIn(drop_).contains(u"ls"_s) && namesIn(drop_).contains(u"orders.csv"_s));
        QCOMPARE(filesBelow(user_ + u"/quillory-nightly"_s), QStringList());
        QCOMPARE(pdfs(), QStringList());
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
            QCOMPARE(namesIn(folder), QStringList());
        if (what == u"none"_s)
            QCOMPARE(namesIn(drop_), (QStringList{u"ls"_s, u"orders.csv"_s}));
        const QString line = setting + u" のフォルダ "_s + folder + u' ' + QString(said).replace(u"{drop}"_s, drop_);
        QVERIFY2(run.errors.contains(line), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"。何も移動していません"_s), qPrintable(run.errors));
        QVERIFY2(log().contains(line), qPrintable(log()));
        QCOMPARE(logLines().size(), logged.size() + 2);
        checkLogOfARun(2);
    }

    // A hard link in the drop folder may be a second name of any file of the clerk's (a member makes one where the
    // kernel allows it): it is named and left, never printed.
    void hardLinkInTheDropFolderIsNotTaken() {
        QVERIFY(::link(bytesOf(secret_).constData(), bytesOf(drop_ + u"/orders.csv"_s).constData()) == 0);
        putSample(u"good.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"good.csv"_s});
        checkSampleSlipsPrinted();
        checkSecretNotPrinted();
        const QString said = u"orders.csv: 印刷しません。名前が複数あるファイル（ハードリンク）で、"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        checkLogOfARun(1);
        checkEndedCounts(1, 0, 0, 1, 0);
    }

    // The member swaps their data file and a hard link of the clerk's private file in the drop folder as fast as the
    // kernel lets them, while the script looks at the names and takes them: what it took is looked at again in its
    // own folder, and the private file is never printed nor filed; the swapped entry goes back to the drop folder.
    void swapWhileTakenIsPutBack() {
        if (!asSuperuser())
            QSKIP("the member's part needs the superuser");
        int putBack = 0;
        for (int attempt = 0; attempt < 12; ++attempt) {
            for (const QString& name : namesIn(drop_))
                QVERIFY(QFile::remove(drop_ + u'/' + name));
            putSample(u"orders.csv"_s);
            QVERIFY(::link(bytesOf(secret_).constData(), bytesOf(drop_ + u"/swap.csv"_s).constData()) == 0);
            Outcome run;
            {
                testsupport::SwapLoop loop(drop_, "orders.csv", "swap.csv", MemberId, OfficeGroup);
                QVERIFY(loop.ok());
                loop.awaitNextSwap();
                run = runScript();
            }
            QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.errors));
            QCOMPARE(readBytes(secret_).size(), QFileInfo(secret_).size());
            struct stat st;
            QVERIFY(::stat(bytesOf(secret_).constData(), &st) == 0);
            QCOMPARE(st.st_nlink, nlink_t(2)); // its second name is still in the drop folder
            for (const QString& folder : {own(u"done"_s), own(u"failed"_s)}) {
                for (const QString& name : namesIn(folder)) {
                    struct stat filed;
                    QVERIFY(::stat(bytesOf(folder + u'/' + name).constData(), &filed) == 0);
                    QVERIFY2(filed.st_ino != st.st_ino, qPrintable(folder + u'/' + name));
                }
            }
            if (run.errors.contains(u"取り出す間にリンク、フォルダまたはハードリンクに置き換えられました"_s))
                ++putBack;
        }
        checkSecretNotPrinted();
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        qInfo("the swapped entry was put back in %d of 12 runs", putBack);
    }

    // A sender who wins the race as the script takes a file, and has taken every name under which it could go back
    // (name.1.csv to name.9999.csv, every numbered name of the program's moves): what was swapped in goes into the
    // script's refused folder, untouched and never printed, and the night goes on with the next file. The sender's
    // moves come at the moments that win, through a wrapper of mv on the script's PATH: as the script takes a.csv, a
    // link to the clerk's private file stands there, and once that has gone, another link takes the name.
    void swapWithoutAWayBackIsRefused() {
        const QString realMv = QStandardPaths::findExecutable(u"mv"_s);
        QVERIFY(!realMv.isEmpty());
        const QString bin = QFileInfo(drop_).path() + u"/sender-bin"_s;
        QVERIFY(QDir().mkpath(bin));
        const QString mark = user_ + u"/swapped"_s;
        writeBytes(bin + u"/mv"_s, uR"(#!/bin/sh
if [ "$4" = a.csv ] && [ ! -e '%1' ]; then
    : >'%1' && rm -f a.csv && ln -s '%2' a.csv || exit 1
    '%3' "$@"
    status=$?
    ln -s '%2' a.csv
    exit $status
fi
exec '%3' "$@"
)"_s.arg(mark, secret_, realMv)
                                       .toUtf8());
        QVERIFY(::chmod(bytesOf(bin + u"/mv"_s).constData(), 0755) == 0);
        extra_.insert(u"PATH"_s, bin + u':' + QProcessEnvironment::systemEnvironment().value(u"PATH"_s));
        putSample(u"a.csv"_s);
        putSample(u"z.csv"_s);
        QStringList links;
        for (int n = 1; n <= 9999; ++n) {
            links << u"a.%1.csv"_s.arg(n);
            QVERIFY(QFile::link(secret_, drop_ + u'/' + links.last()));
            if (asSuperuser())
                QVERIFY(::lchown(bytesOf(drop_ + u'/' + links.last()).constData(), MemberId, OfficeGroup) == 0);
        }

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QVERIFY(QFileInfo::exists(mark));
        QCOMPARE(namesIn(own(u"refused"_s)), QStringList{u"a.csv"_s});
        const QFileInfo refused(own(u"refused/a.csv"_s));
        QVERIFY(refused.isSymLink());
        QCOMPARE(refused.symLinkTarget(), secret_);
        // The night went on: the next file printed.
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"z.csv"_s});
        checkSampleSlipsPrinted();
        checkSecretNotPrinted();
        QStringList left = namesIn(drop_);
        QVERIFY(left.removeOne(u"a.csv"_s));
        QVERIFY(QFileInfo(drop_ + u"/a.csv"_s).isSymLink());
        links.sort();
        QCOMPARE(left, links);
        QCOMPARE(namesIn(own(u"printing"_s)), QStringList());
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList());
        QCOMPARE(readBytes(secret_).size(), QFileInfo(secret_).size());
        const QString said =
            u"a.csv: 印刷しません。取り出す間にリンク、フォルダまたはハードリンクに置き換えられました。"
            "ドロップフォルダに空いている名前がないため、今は "_s +
            own(u"refused/a.csv"_s) + u" にあります"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        QVERIFY2(log().contains(u"z.csv: 印刷しました。今は "_s + own(u"done/z.csv"_s) + u" にあります"_s),
                 qPrintable(log()));
        checkLogOfARun(1);
        checkEndedCounts(1, 0, 1, 0, 0);
    }

    // A sender who replaces a file that has stood its time with another (a new file of the same name, which the night
    // has not judged: one still being written, say) just as the script takes it, through a wrapper of mv on the
    // script's PATH: what the script took is not the file it judged, and it goes back into the drop folder unprinted,
    // said; the night goes on with the next file.
    void fileReplacedWhileTakenIsPutBack() {
        const QString realMv = QStandardPaths::findExecutable(u"mv"_s);
        QVERIFY(!realMv.isEmpty());
        const QString bin = QFileInfo(drop_).path() + u"/sender-bin"_s;
        QVERIFY(QDir().mkpath(bin));
        const QString mark = user_ + u"/replaced"_s;
        const QString newer = QFileInfo(drop_).path() + u"/newer.csv"_s;
        writeBytes(newer, readBytes(samples() + u"data/sample-slips.csv"_s));
        QVERIFY(::chmod(bytesOf(newer).constData(), 0644) == 0);
        QVERIFY(::chmod(bytesOf(QFileInfo(drop_).path()).constData(), 0755) == 0);
        writeBytes(bin + u"/mv"_s, uR"(#!/bin/sh
if [ "$4" = a.csv ] && [ ! -e '%1' ]; then
    : >'%1' && cp '%2' .a.new && '%3' -f .a.new a.csv || exit 1
fi
exec '%3' "$@"
)"_s.arg(mark, newer, realMv)
                                       .toUtf8());
        QVERIFY(::chmod(bytesOf(bin + u"/mv"_s).constData(), 0755) == 0);
        extra_.insert(u"PATH"_s, bin + u':' + QProcessEnvironment::systemEnvironment().value(u"PATH"_s));
        putSample(u"a.csv"_s);
        putSample(u"z.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QVERIFY(QFileInfo::exists(mark));
        // The file put in its place is back where the sender put it, as they wrote it; only z.csv printed.
        QCOMPARE(namesIn(drop_), QStringList{u"a.csv"_s});
        QCOMPARE(readBytes(drop_ + u"/a.csv"_s), readBytes(newer));
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"z.csv"_s});
        QCOMPARE(pdfs().size(), 3);
        QCOMPARE(namesIn(own(u"printing"_s)), QStringList());
        QCOMPARE(namesIn(own(u"refused"_s)), QStringList());
        const QString said =
            u"a.csv: 印刷しません。取り出す間に、待つ時間を過ぎたファイルがほかのファイルに置き換えられ"
            u"ました。"_s +
            drop_ + u"/a.csv として戻しました"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        checkLogOfARun(1);
        checkEndedCounts(1, 0, 0, 1, 0);
    }

    // A queue that CUPS has stopped takes jobs and holds them: the script asks it first, takes no file, and ends 1.
    void stoppedQueueKeepsTheFilesBack() {
        printertest::PrivateCupsd cupsd;
        QString reason;
        if (!cupsd.start(reason))
            QSKIP(qPrintable(reason));
        QString error;
        QVERIFY2(cupsd.addFileQueue(u"nightly"_s, cupsd.root() + u"/out.prn"_s,
                                    printertest::PrivateCupsd::testData() + u"/quillory-test.ppd"_s, error),
                 qPrintable(error));
        QVERIFY(QProcess::execute(u"cupsdisable"_s, {u"nightly"_s}) == 0);
        extra_.insert(u"QUEUE"_s, u"nightly"_s);
        extra_.insert(u"CUPS_SERVER"_s, cupsd.address());
        putSample(u"orders.csv"_s);

        const Outcome stopped = runScript();
        QCOMPARE(stopped.status, 1);
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(pdfs(), QStringList());
        QVERIFY2(stopped.errors.contains(u"キュー nightly が印刷していません（"_s), qPrintable(stopped.errors));
        QVERIFY2(stopped.errors.contains(u"disabled"_s), qPrintable(stopped.errors));
        // Only an administrator may start a queue again: the clerk is told to ask for it, and the command.
        QVERIFY2(stopped.errors.contains(u"管理者に再開してもらってください（sudo cupsenable nightly）"_s),
                 qPrintable(stopped.errors));
        // What lpstat says, on lines with a tab before the reason, as one line with a blank between its words.
        static const QRegularExpression said(u"キュー nightly が印刷していません（(printer nightly disabled [^\n]*)）。"
                                             "キューを再開できるのは管理者だけです。管理者に再開してもらってください"
                                             "（sudo cupsenable nightly）\n"_s);
        const QRegularExpressionMatch lpstat = said.match(stopped.errors);
        QVERIFY2(lpstat.hasMatch(), qPrintable(stopped.errors));
        QVERIFY2(!lpstat.captured(1).contains(QRegularExpression(u"[?\\\\\t]|  |^ | $"_s)),
                 qPrintable(lpstat.captured(1)));
        QVERIFY2(log().contains(u"キュー nightly が印刷していません"_s), qPrintable(log()));
        QVERIFY2(log().contains(u"何も印刷していません。ファイルは "_s + drop_ + u" で次の実行を待ちます"_s),
                 qPrintable(log()));
        checkLogOfARun(1);
        // The file waits in the drop folder, and the night's count says so.
        checkEndedCounts(0, 0, 0, 1, 0);

        // Started again, the queue gets the night's files (here the pattern prints on the PDF printer).
        QVERIFY(QProcess::execute(u"cupsenable"_s, {u"nightly"_s}) == 0);
        const Outcome started = runScript();
        QCOMPARE(started.status, 0);
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
        checkLogOfARun(0);
    }

    void stopSignalWhilePrinting_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("HUP") << int(SIGHUP);
    }

    // A stop signal while a file prints: the program finishes the slip and ends, the file is filed by its status, and
    // the log and standard error say which file it was and where it is now.
    void stopSignalWhilePrinting() {
        QFETCH(int, signal);
        putFile(u"big.csv"_s, manySlips(400));
        QProcess script;
        startScript(script);
        QVERIFY(script.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(pdfs().size() >= 2 || script.state() != QProcess::Running, 120000);
        QCOMPARE(script.state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(script.processId()), signal), 0);
        const Outcome run = finished(script);
        QCOMPARE(run.status, 1);
        QVERIFY(pdfs().size() < 400);
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"big.csv"_s});
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        const QString name = signal == SIGTERM ? u"TERM"_s : u"HUP"_s;
        const QString said =
            name + u" により big.csv の印刷中に止められました。今は "_s + own(u"failed/big.csv"_s) + u" にあります"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        checkLogOfARun(1);
    }

    // Each move is a rename synced in both folders before the script goes on (record of its calls under strace): a
    // power cut never brings a printed file back into the drop folder.
    void everyMoveIsSynced() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps installs it)");
        // The script's folders are there, as on any night but the first.
        QCOMPARE(runScript().status, 0);
        putSample(u"good.csv"_s);
        putFile(u"bad.csv"_s, "no slip in this line\r\n");
        const QStringList roots{drop_, user_ + u"/quillory-nightly"_s};
        const testsupport::TraceSnapshot before = testsupport::snapshotBelow(roots);
        const QString record = root_.filePath(u"nightly.trace"_s);
        const Outcome run = runScript({strace, u"-f"_s, u"-y"_s, u"-qq"_s, u"-s"_s, u"300"_s, u"-o"_s, record, u"-e"_s,
                                       u"trace="_s + testsupport::tracedCalls()});
        QCOMPARE(run.status, 1);
        const QList<testsupport::TracedCall> calls = testsupport::parseStraceRecord(readBytes(record));
        QVERIFY(!calls.isEmpty());
        // The folder of this run in the printing folder, by the rename that took the good file there.
        QByteArray slot;
        for (const testsupport::TracedCall& call : calls) {
            if (call.name == "renameat2" && call.result == 0 && call.args.size() >= 4 &&
                testsupport::quotedString(call.args[1]) == "good.csv")
                slot = testsupport::quotedString(call.args[3]);
        }
        QVERIFY2(slot.endsWith("/good.csv"), slot.constData());
        slot.chop(int(qstrlen("/good.csv")));
        testsupport::DurabilityCheck check(roots, before, "quillory-nightly");
        QStringList violations = check.check(calls);
        const QByteArray drop = bytesOf(drop_);
        violations += check.missedMove(drop + "/good.csv", slot + "/good.csv");
        violations += check.missedMove(slot + "/good.csv", bytesOf(own(u"done/good.csv"_s)));
        violations += check.missedMove(drop + "/bad.csv", slot + "/bad.csv");
        violations += check.missedMove(slot + "/bad.csv", bytesOf(own(u"failed/bad.csv"_s)));
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestNightlyScript)
#include "test_nightly_script.moc"
