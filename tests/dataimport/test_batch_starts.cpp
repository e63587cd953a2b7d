// Starts of the program on a program folder that it cannot use as it is: one it cannot write, one where a killed
// job left a temporary file, one on which another run or another user's window is going on, and a start with its open
// files nearly used up. The built program runs as the README runs it, on a copy of the prepared sample program folder
// (batch_fault_run.h); as the superuser, as "nobody", so that permissions count.
#include "batch_fault_run.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>
#include <csignal>
#include <future>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace batchslips;
using namespace batchfaults;

class TestBatchStarts : public QObject {
    Q_OBJECT

    CaseFolders folders_;

private slots:
    void initTestCase() {
        folders_.prepare();
        // The program asks the print server at its start, also when it prints on its own PDF printer; here one where
        // nothing listens answers it at once, whatever scheduler the machine runs.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        qputenv("CUPS_SERVER", u"127.0.0.1:%1"_s.arg(probe.serverPort()).toLatin1());
    }

    // The window started in a program folder it cannot write ends at once, with one box that says which folder or
    // file and why (without a display the box is a line on standard error), and stores nothing.
    void windowStartInAFolderItCannotWrite_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("said");
        // An empty folder has no lock file yet, and none can be made: the folder is said as the other account's.
        QTest::newRow("empty folder of another user")
            << true
            << u"quillory: error: プログラムフォルダが別のアカウント（root）のもののため使用できません"
               u"（QUILLORY_HOME またはバッチファイルの指すフォルダを確認してください）: <home>"_s;
        QTest::newRow("read-only program folder")
            << false
            << u"quillory: error: 登録に失敗しました。: <home>/CommonV2_5.INI（書き込みが許可されていません）"_s;
    }
    void windowStartInAFolderItCannotWrite() {
        QFETCH(bool, empty);
        QFETCH(QString, said);
        if (!asSuperuser())
            QSKIP("the program runs as another user only for the superuser");
        Run run = folders_.newRun();
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
        CaseFolders::handOver(run);
        if (empty) {
            // The superuser's folder: "nobody" may enter it, not write it.
            run.home = run.root + u"/locked-home"_s;
            QVERIFY(QDir().mkpath(run.home));
        } else {
            makeReadOnly(run.home);
        }
        const Files before = listing(run.home);
        const Outcome outcome = runProgram(run, {});
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.errors, QString(said).replace(u"<home>"_s, run.home) + u'\n');
        QCOMPARE(listing(run.home), before);
    }

    // A job killed before its file was whole leaves only a temporary file, which the next start removes; the
    // files of the jobs that came out stay as they are.
    void nextStartRemovesWhatAKilledJobLeft() {
        Run run = folders_.newRun();
        const QString leftover = run.pdfFolder() + u"/.20260101-120000-001.pdf.tmp-Ab12Cd"_s;
        const QString ours = run.pdfFolder() + u"/20260101-115959-001.pdf"_s;
        QVERIFY(QDir().mkpath(run.pdfFolder()));
        testsupport::writeBytes(leftover, "%PDF-1.4\n half a job");
        QVERIFY(QFile::copy(QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF"), ours));
        CaseFolders::handOver(run);
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
        const QByteArray before = testsupport::readBytes(ours);
        run.data = run.root + u"/nothing.csv"_s;
        const Outcome outcome = runBatch(run);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.errors.contains(u"データファイルが見つかりません"_s), qPrintable(outcome.errors));
        QVERIFY(!QFile::exists(leftover));
        QCOMPARE(testsupport::readBytes(ours), before);
    }

    void secondRunOnTheSameFolder_data() {
        QTest::addColumn<QString>("second");
        QTest::newRow("another session's runtime folder") << u"session"_s;
        QTest::newRow("no runtime folder, another user made the fallback first") << u"taken fallback"_s;
        QTest::newRow("another user") << u"user"_s;
    }

    // Runs started while a long run prints on the same program folder, whatever their session or user, are refused
    // with status 3 and their line before they touch the folder (no sweep of the first run's temporary PDFs, no
    // completion of its rename journals); the first run prints every slip, each PDF whole.
    void secondRunOnTheSameFolder() {
        QFETCH(QString, second);
        if (!asSuperuser() && second != u"session")
            QSKIP("another user's files need the superuser");
        constexpr int Slips = 500;
        Run first = folders_.newRun();
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(first); });
        testsupport::writeBytes(first.data, manySlips(Slips));
        CaseFolders::handOver(first);
        Run other = first;
        other.data = samples() + u"data/sample-slips.csv"_s;
        if (second == u"session") {
            other.session.own = first.root + u"/other"_s;
            QVERIFY(makeOwnFolder(other.session.own, NobodyId));
        } else if (second == u"taken fallback") {
            const QString shared = first.root + u"/shared"_s;
            QVERIFY(QDir().mkpath(shared));
            QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
            const QByteArray taken = QFile::encodeName(shared + u"/quillory-"_s + QString::number(NobodyId));
            QVERIFY(::mkdir(taken.constData(), 0777) == 0 && ::chown(taken.constData(), StrangerId, StrangerId) == 0 &&
                    ::chmod(taken.constData(), 0777) == 0);
            for (Session* session : {&first.session, &other.session}) {
                session->tmp = shared;
                session->runtimeFolder = false;
            }
        } else {
            // Sharing the program folder through its group, as two users who share one do (the folder group-writable,
            // what is in it the group's): the lock file is theirs to open only so.
            shareWithItsGroup(first.home);
            QVERIFY(::chmod(QFile::encodeName(first.home).constData(), 02775) == 0);
            other.session.user = StrangerId;
            other.session.sharedGroup = NobodyId;
            other.session.own = first.root + u"/stranger"_s;
            QVERIFY(makeOwnFolder(other.session.own, StrangerId));
        }
        const Files dataSet = listing(first.home + u"/DATA"_s);
        const Files data2 = listing(first.home + u"/Data2"_s);

        QList<Outcome> refused;
        const Outcome outcome = runBatch(first, [&](const Run& run, qint64 pid) {
            waitForFirstPdf(run);
            // The first run is held while the others start, so that each of them surely meets it running (a slow
            // machine could otherwise let the first end before the next one starts). They start at once: each waits
            // a moment for an answer of the first, which does not listen.
            ::kill(pid_t(pid), SIGSTOP);
            std::vector<std::future<Outcome>> others;
            for (int i = 0; i < 3; ++i)
                others.push_back(std::async(std::launch::async, [&other] { return runBatch(other); }));
            for (std::future<Outcome>& o : others)
                refused << o.get();
            ::kill(pid_t(pid), SIGCONT);
        });
        QCOMPARE(refused.size(), 3);
        for (const Outcome& o : refused) {
            QVERIFY2(o.status == 3, qPrintable(u"exit status %1\n"_s.arg(o.status) + o.errors));
            QVERIFY2(
                o.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s + first.home),
                qPrintable(o.errors));
        }
        QVERIFY2(outcome.status == 0, qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
        const QStringList pdfs = pdfFiles(first.pdfFolder());
        QCOMPARE(pdfs.size(), Slips);
        QCOMPARE(notWholePdfs(first.pdfFolder(), pdfs), QStringList());
        QCOMPARE(temporaryFiles(first.pdfFolder()), QStringList());
        QCOMPARE(listing(first.home + u"/DATA"_s), dataSet);
        QCOMPARE(listing(first.home + u"/Data2"_s), data2);
    }

    // A run whose process has nearly used up its open files (its limit a little above what the start-up needs) finds
    // no font when it prints: the slips are not printed, and the line names the open files as the cause, not fonts
    // missing from the PC. The limits tried go up from one the start-up cannot live with, until a run gets as far as
    // its print.
    void openFilesNearlyUsedUp() {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers test memory through a pipe of their own: with the descriptors used up they take sound
        // objects for bad ones and stop the run before it reaches its print.
        QSKIP("the sanitizers need free descriptors of their own");
#endif
        bool reachedPrint = false;
        for (int limit = 8; limit <= 40 && !reachedPrint; ++limit) {
            Run run = folders_.newRun();
            const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
            CaseFolders::handOver(run);
            run.session.inChild = [limit] {
                const rlimit few{rlim_t(limit), rlim_t(limit)};
                if (::setrlimit(RLIMIT_NOFILE, &few) != 0)
                    ::_exit(125);
            };
            const Outcome outcome = runBatch(run);
            if (outcome.status == 0)
                break; // enough files for everything: the fonts were found
            if (!outcome.errors.contains(u"伝票を印刷できませんでした。"_s))
                continue;
            reachedPrint = true;
            QCOMPARE(outcome.status, 1);
            QVERIFY2(outcome.errors.contains(u"開いているファイルが多すぎます"_s), qPrintable(outcome.errors));
            QVERIFY2(!outcome.errors.contains(u"このPCに"_s), qPrintable(outcome.errors));
            QCOMPARE(pdfFiles(run.pdfFolder()), QStringList());
        }
        QVERIFY2(reachedPrint, "no limit of open files let the run reach its print and fail there");
    }

    // Two users on one shared program folder: while one user's window is open, the other's window and batch run
    // are refused with status 3 and change nothing in the folder (the layout of the last run is the first's).
    void windowsOfTwoUsers() {
        if (!asSuperuser())
            QSKIP("another user needs the superuser");
        Run first = folders_.newRun();
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(first); });
        QFile::remove(first.home + u"/Common.VKT"_s);
        CaseFolders::handOver(first);
        Run other = first;
        // The program folder is shared through its group: group-writable, what is in it the group's, the other user a
        // member of its group.
        shareWithItsGroup(first.home);
        QVERIFY(::chmod(QFile::encodeName(first.home).constData(), 02775) == 0);
        other.session.user = StrangerId;
        other.session.sharedGroup = NobodyId;
        other.session.own = first.root + u"/stranger"_s;
        QVERIFY(makeOwnFolder(other.session.own, StrangerId));

        QProcess window;
        launch(window, first, {});
        QVERIFY(window.waitForStarted(60000));
        struct Close {
            QProcess& window;
            ~Close() {
                window.kill();
                window.waitForFinished();
            }
        } close{window};
        // The last file the window's start writes is the common settings, put in place whole by a rename: once it is
        // there, the folder is as the window leaves it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(first.home + u"/Common.VKT"_s), 60000);
        const Files before = listing(first.home);
        QVERIFY(testsupport::isLockHeld(first.home + u"/.quillory.lock"_s));

        // Both started at once: each waits a moment for an answer of the window, which is not theirs to ask.
        std::future<Outcome> batch = std::async(std::launch::async, [&other] { return runBatch(other); });
        const Outcome otherWindow = runProgram(other, {});
        QVERIFY2(otherWindow.status == 3,
                 qPrintable(u"exit status %1\n"_s.arg(otherWindow.status) + otherWindow.errors));
        const Outcome otherBatch = batch.get();
        QVERIFY2(otherBatch.status == 3, qPrintable(u"exit status %1\n"_s.arg(otherBatch.status) + otherBatch.errors));
        QVERIFY2(otherBatch.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s),
                 qPrintable(otherBatch.errors));
        QCOMPARE(window.state(), QProcess::Running);
        QCOMPARE(listing(first.home), before);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestBatchStarts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_batch_starts.moc"
