// The night's data layout (LAYOUT) as the installed nightly script meets it: something that is no regular file at its
// name is named as what it is, and the night moves nothing (status 2); a layout in a folder that a member of the
// office's group may write, which the member exchanges with a FIFO of theirs in a loop while the nights run (the batch
// run's opens of the layout held back a moment by a tracer, so that the name has been exchanged many times when it is
// opened), holds no night up: each ends within seconds, its file printed, or filed with the batch run's line that says
// what stood there, or left in the drop folder with the script's.
#include "system/nightly_script_fixture.h"
#include "support/swap_loop.h"

#include <QStandardPaths>
#include <csignal>

using namespace nightlytest;

class TestNightlyLayout : public NightlyScriptFixture {
    Q_OBJECT

private slots:
    void initTestCase() { installScript(); }
    void init() { prepareCase(); }

    void layoutNotAFile_data() {
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause"); // what the batch run says of it, as its layout
        QTest::newRow("a FIFO") << u"fifo"_s << u"名前付きパイプ（FIFO）"_s << u"通常のファイルではありません"_s;
        QTest::newRow("a folder") << u"folder"_s << u"フォルダ"_s << u"フォルダです"_s;
        // A link of the clerk's in the clerk's own folder is followed, by the run as by the night.
        QTest::newRow("a link to /dev/zero, followed")
            << u"link"_s << u"デバイス"_s << u"通常のファイルではありません"_s;
        // In a folder the group may write, neither follows it.
        QTest::newRow("a link to /dev/zero where the group may write")
            << u"link, group"_s << u"シンボリックリンク"_s << u"シンボリックリンクです"_s;
    }

    // A FIFO, a folder or a link to a device at the layout's name: the night says what stands there as the batch run
    // meets it, not that the layout is missing, and moves nothing; the batch run given that layout says the same.
    void layoutNotAFile() {
        QFETCH(QString, placed);
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const QString layOut = home_ + u"/orders.DLF"_s;
        QVERIFY(QFile::remove(layOut));
        if (placed == u"fifo"_s) {
            QVERIFY(::mkfifo(bytesOf(layOut).constData(), 0600) == 0);
        } else if (placed == u"folder"_s) {
            QVERIFY(QDir().mkpath(layOut));
        } else {
            QVERIFY(::symlink("/dev/zero", bytesOf(layOut).constData()) == 0);
            if (placed == u"link, group"_s)
                QVERIFY(::chmod(bytesOf(home_).constData(), 02770) == 0);
        }
        // The clerk's own, as what the clerk puts in the clerk's program folder is.
        QVERIFY(::lchown(bytesOf(layOut).constData(), clerk_, clerkGroup_) == 0);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 2);
        const QString said = u"LAYOUT のデータレイアウトファイル "_s + layOut + u" は通常のファイルではなく"_s + kind +
                             u"です。何も移動していません"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(pdfs(), QStringList());
        checkLogOfARun(2);

        QProcess batch;
        batch.setProcessEnvironment(environment());
        const QStringList command =
            asClerk({prefix_ + u"/quillory"_s, u"/F:"_s + layOut, u"/D:"_s + samples() + u"data/sample-slips.csv"_s});
        batch.start(command.first(), command.mid(1));
        const Outcome batchRun = finished(batch);
        QCOMPARE(batchRun.status, 1);
        QVERIFY2(batchRun.errors.contains(layOut + u" (ファイルを開けません（"_s + cause + u"）)"_s),
                 qPrintable(batchRun.errors));
    }

    // The member exchanges the layout with a FIFO as fast as the kernel lets them, night after night: no night is held
    // up, each ends with what the script or the batch run found, and some meet the FIFO.
    void layoutExchangedWithAFifo() {
        if (!asSuperuser())
            QSKIP("the member's part needs the superuser");
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps installs it)");
        // The office's folder of layouts, which the group may write.
        const QString folder = QFileInfo(home_).path() + u"/layouts"_s;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chown(bytesOf(folder).constData(), 0, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(folder).constData(), 02775) == 0);
        const QString layOut = folder + u"/orders.DLF"_s;
        const QString fifo = folder + u"/orders.fifo"_s;
        // The batch run, its opens of the layout held back a tenth of a second each.
        const QString traced = QFileInfo(home_).path() + u"/quillory-traced"_s;
        writeBytes(traced, "#!/bin/sh\nexec '" + bytesOf(strace) + "' -f -qq -o /dev/null -P '" + bytesOf(layOut) +
                               "' -e trace=open,openat -e inject=open,openat:delay_enter=100000 '" +
                               bytesOf(prefix_ + u"/quillory"_s) + "' \"$@\"\n");
        QVERIFY(::chmod(bytesOf(traced).constData(), 0755) == 0);
        extra_.insert(u"QUILLORY"_s, traced);
        extra_.insert(u"LAYOUT"_s, layOut);
        // The sanitized tree's leak check cannot run under the tracer; the settings of the night's own (the preloaded
        // clock's) stay.
        extra_.insert(u"ASAN_OPTIONS"_s, testsupport::withoutLeakCheck(environment().value(u"ASAN_OPTIONS"_s)));
        const QByteArray sample = readBytes(samples() + u"e-format.DLF"_s);

        int heldUp = 0;
        int met = 0;
        for (int night = 0; night < 10; ++night) {
            for (const QString& name : namesIn(drop_))
                QVERIFY(QFile::remove(drop_ + u'/' + name));
            putSample(u"orders.csv"_s);
            QFile::remove(layOut);
            QFile::remove(fifo);
            writeBytes(layOut, sample);
            QVERIFY(::chown(bytesOf(layOut).constData(), MemberId, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(layOut).constData(), 0664) == 0);
            QVERIFY(::mkfifo(bytesOf(fifo).constData(), 0660) == 0);
            QVERIFY(::chown(bytesOf(fifo).constData(), MemberId, OfficeGroup) == 0);
            testsupport::SwapLoop loop(folder, "orders.DLF", "orders.fifo", MemberId, OfficeGroup);
            QVERIFY(loop.ok());
            loop.awaitNextSwap();

            QProcess process;
            // Its own process group: a night held up is ended with every process of it.
            process.setChildProcessModifier([] { ::setpgid(0, 0); });
            startScript(process);
            if (!process.waitForFinished(120000)) {
                ::kill(-pid_t(process.processId()), SIGKILL);
                process.waitForFinished();
                ++heldUp;
                break; // one is enough
            }
            const QString errors = QString::fromUtf8(process.readAllStandardError());
            const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
            if (status == 2) {
                QVERIFY2(errors.contains(u"LAYOUT のデータレイアウトファイル "_s + layOut +
                                         u" は通常のファイルではなく名前付きパイプ（FIFO）です"_s),
                         qPrintable(errors));
                QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
                ++met;
            } else if (status == 1) {
                QVERIFY2(errors.contains(layOut + u" (ファイルを開けません（通常のファイルではありません）)"_s),
                         qPrintable(errors));
                QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"orders.csv"_s});
                QVERIFY(QFile::remove(own(u"failed/orders.csv"_s)));
                ++met;
            } else {
                QVERIFY2(status == 0, qPrintable(errors));
                QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
                QVERIFY(QFile::remove(own(u"done/orders.csv"_s)));
            }
            QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        }
        qInfo("the FIFO was met in %d runs, %d held up", met, heldUp);
        QCOMPARE(heldUp, 0);
        QVERIFY(met > 0);
    }
};

QTEST_GUILESS_MAIN(TestNightlyLayout)
#include "test_nightly_layout.moc"
