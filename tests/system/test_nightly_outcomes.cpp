// What the installed nightly script says of a file after its batch run, and where it files it, from what the run did:
// the account the run keeps of each slip for the night (never its sentences). A run that printed every slip and ended
// with status 1 for another cause (the layout or the slip kind of the run not stored, Version.INI unreadable) has its
// file filed as printed, the cause said in a line of its own, naming the file not stored; a run that refused a slip has
// the slip named, and one cut inside its last slip says that nothing after the cut was read; the batch run's lines
// stand under the file's line, in the log as in the mail. Every line of the night is on disk before it ends. A disk
// that fills while a file prints, or syncs that fail as it is taken, leave later nights saying what that night said of
// it, and no raw line of the shell reaches the mail. A night stopped while its batch run waits in an open that the
// signal does not end ends all the same, its file back in the drop folder where the next night takes it.
#include "system/nightly_script_fixture.h"
#include "support/fs_trace.h"
#include "support/permission_hold.h"
#include "support/private_mounts.h"

#include <QStandardPaths>
#include <csignal>

using namespace nightlytest;

namespace {

// The sample with the value of one of slip 100002's quantities no number: that slip is refused, the others print.
QByteArray sampleWithSlip2Refused() {
    QByteArray bytes = readBytes(samples() + u"data/sample-slips.csv"_s);
    const qsizetype at = bytes.indexOf(",3,450,");
    return at < 0 ? QByteArray() : bytes.replace(at, 7, ",3X,450,");
}

// The sample cut inside the line of its last slip, after the slip's number: as a transfer cut short leaves it.
QByteArray sampleCutInItsLastSlip() {
    const QByteArray bytes = readBytes(samples() + u"data/sample-slips.csv"_s);
    const qsizetype number = bytes.lastIndexOf(",100003,");
    return number < 0 ? QByteArray() : bytes.left(number + 12);
}

// Lines of the mail that are no line of the night's own or of the program's: a shell's or a command's raw words.
QStringList rawLines(const QString& errors) {
    QStringList raw;
    for (const QString& line : errors.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.contains(u"printf:"_s) || line.contains(u"sync:"_s) || line.startsWith(u"sh:"_s) ||
            line.contains(u"I/O error"_s) || line.contains(u"No space left"_s))
            raw << line;
    }
    return raw;
}

} // namespace

class TestNightlyOutcomes : public NightlyScriptFixture {
    Q_OBJECT

    // A program the night runs in place of the installed one: the shell script `body`.
    void standIn(const QString& body) {
        const QString bin = QFileInfo(drop_).path() + u"/program-bin"_s;
        QVERIFY(QDir().mkpath(bin));
        writeBytes(bin + u"/quillory"_s, (u"#!/bin/sh\n"_s + body + u'\n').toUtf8());
        QVERIFY(::chmod(bytesOf(bin).constData(), 0755) == 0);
        QVERIFY(::chmod(bytesOf(bin + u"/quillory"_s).constData(), 0755) == 0);
        extra_.insert(u"QUILLORY"_s, bin + u"/quillory"_s);
    }

    // Every program of the night with syncs that fail for paths holding `text` (support/fail_sync.cpp), its clock
    // ahead as every case's.
    void failingSyncs(const QString& text) {
        extra_.insert(u"LD_PRELOAD"_s,
                      QStringLiteral(QUILLORY_FIXED_CLOCK_LIBRARY) + u':' + QStringLiteral(QUILLORY_FAIL_SYNC_LIBRARY));
        extra_.insert(u"QUILLORY_FAIL_SYNC"_s, text);
    }

    // The file's line as the log and the mail have it.
    QString filedLine(const QString& name, const QString& meaning, const QString& folder) const {
        return name + u": "_s + meaning + u"。今は "_s + own(folder) + u'/' + name + u" にあります\n"_s;
    }

private slots:
    void initTestCase() { installScript(); }
    void init() { prepareCase(); }

    void everySlipPrintedAndAnotherCause_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("said"); // the cause in the night's words
        QTest::newRow("the run's layout not stored")
            << u"layout"_s << u"この実行のデータレイアウトを DefData.Lay に保存できませんでした"_s;
        QTest::newRow("the run's slip kind not stored")
            << u"kind"_s << u"この実行の伝票種類を Common.VKT に保存できませんでした"_s;
        QTest::newRow("Version.INI unreadable")
            << u"version"_s << u"プログラムフォルダのファイル（Version.INI など）を読めませんでした"_s;
    }

    // A batch run that prints all three slips of the sample and ends with status 1 for something else: the night files
    // the file as printed, and says the other cause in a line of its own, under the file's, with the batch run's lines
    // under them; nothing says that a slip did not print.
    void everySlipPrintedAndAnotherCause() {
        QFETCH(QString, cause);
        QFETCH(QString, said);
        if (cause == u"layout"_s)
            failingSyncs(u"DefData.Lay"_s);
        else if (cause == u"kind"_s)
            failingSyncs(u"Common.VKT"_s);
        else
            QVERIFY(::chmod(bytesOf(home_ + u"/Version.INI"_s).constData(), 0) == 0);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList());
        checkSampleSlipsPrinted();
        const QString filed = filedLine(u"orders.csv"_s, u"印刷しました"_s, u"done"_s);
        const QString besides =
            u"orders.csv: 伝票はすべて印刷しました。ただし、"_s + said + u"（quillory の行を見てください）\n"_s;
        for (const QString& text : {log(), run.errors}) {
            QVERIFY2(text.contains(filed) && text.indexOf(besides) > text.indexOf(filed), qPrintable(text));
            QVERIFY2(text.indexOf(u"  quillory: error: "_s) > text.indexOf(besides), qPrintable(text));
            QVERIFY2(!text.contains(u"全部は印刷していません"_s), qPrintable(text));
        }
        checkLogOfARun(1);
        checkEndedCounts(1, 0, 0, 0, 0);
    }

    void slipsNotPrintedAreNamed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<int>("printed");
        QTest::newRow("a slip refused")
            << sampleWithSlip2Refused()
            << u"全部は印刷していません。印刷していない伝票: 2 件目の伝票（伝票番号 100002）。印刷した伝票は 2 件です"_s
            << 2;
        QTest::newRow("a file cut inside its last slip")
            << sampleCutInItsLastSlip()
            << u"全部は印刷していません。印刷していない伝票: 3 件目の伝票（伝票番号 100003）（ファイルがこの伝票の途中で"_s
               u"終わっていて、その後は何も読み込んでいません）。印刷した伝票は 2 件です"_s
            << 2;
    }

    // A batch run that does not print a slip: the file goes into the failed folder and its line names that slip (one
    // the end of the file cut, as cut, with nothing after it read) and how many printed; the batch run's line that says
    // why stands under it, in the log as in the mail.
    void slipsNotPrintedAreNamed() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, meaning);
        QFETCH(int, printed);
        QVERIFY(!bytes.isEmpty());
        putFile(u"orders.csv"_s, bytes);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"orders.csv"_s});
        QCOMPARE(pdfs().size(), printed);
        const QString filed = filedLine(u"orders.csv"_s, meaning, u"failed"_s);
        const QString runLine = u"  quillory: error: "_s;
        for (const QString& text : {log(), run.errors})
            QVERIFY2(text.contains(filed) && text.indexOf(runLine) > text.indexOf(filed), qPrintable(text));
        checkLogOfARun(1);
        checkEndedCounts(0, 1, 0, 0, 0);
    }

    void verdictFromTheAccountAlone_data() {
        QTest::addColumn<QString>("account"); // what the run keeps in its account (descriptor 3)
        QTest::addColumn<QString>("lines");   // what it says on standard error
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("meaning");
        const QString counted = u"quillory-account 1\nfile orders.csv\ncounted 3\n"_s;
        QTest::newRow("every slip printed, said as changed")
            << counted + u"slip 1 printed 100001\nslip 2 printed 100002\nslip 3 printed 100003\n"_s
                         u"not-done run-layout-unsaved\nend 1\n"_s
            << u"quillory: error: データファイルが読み込み中に変更されました。2 件目の伝票から後は読み込みません。: "_s
               u"orders.csv"_s
            << u"done"_s << u"印刷しました"_s;
        QTest::newRow("a slip refused, nothing said")
            << counted + u"slip 1 printed 100001\nslip 2 refused 100002\nslip 3 printed 100003\nend 1\n"_s << QString()
            << u"failed"_s
            << u"全部は印刷していません。印刷していない伝票: 2 件目の伝票（伝票番号 100002）。印刷した伝票は 2 件です"_s;
    }

    // The night judges a run by its account alone: a run that says in a sentence that its file changed while it read
    // it, and whose account says every slip printed, has its file filed as printed; one that says nothing and whose
    // account names a slip refused has that slip named. The program is a stand-in that keeps the account it is given.
    void verdictFromTheAccountAlone() {
        QFETCH(QString, account);
        QFETCH(QString, lines);
        QFETCH(QString, folder);
        QFETCH(QString, meaning);
        const QString kept = QFileInfo(drop_).path() + u"/account"_s;
        const QString said = QFileInfo(drop_).path() + u"/lines"_s;
        writeBytes(kept, account.toUtf8());
        writeBytes(said, lines.isEmpty() ? QByteArray() : lines.toUtf8() + '\n');
        standIn(u"[ \"$QUILLORY_ACCOUNT_FD\" = 3 ] || exit 99\ncat '"_s + kept + u"' >&3\ncat '"_s + said +
                u"' >&2\nexit 1"_s);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(own(folder)), QStringList{u"orders.csv"_s});
        QVERIFY2(log().contains(filedLine(u"orders.csv"_s, meaning, folder)), qPrintable(log()));
        QVERIFY2(!log().contains(u"読み込む間にファイルが変更された"_s), qPrintable(log()));
    }

    // The line that ends the night is on disk before the night ends: under strace, the log is synced after its last
    // write, and nothing is written to it after that sync.
    void endLineIsSynced() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps installs it)");
        putSample(u"orders.csv"_s);
        const QString record = root_.filePath(u"night-end.trace"_s);
        const Outcome run = runScript({strace, u"-f"_s, u"-y"_s, u"-qq"_s, u"-s"_s, u"300"_s, u"-o"_s, record, u"-e"_s,
                                       u"trace="_s + testsupport::tracedCalls()});
        QCOMPARE(run.status, 0);
        QVERIFY2(logLines().last().contains(u"実行終了（ステータス 0）"_s), qPrintable(log()));
        const QByteArray logPath = bytesOf(user_ + u"/quillory-nightly.log"_s);
        qsizetype lastWrite = -1;
        qsizetype lastSync = -1;
        const QList<testsupport::TracedCall> calls = testsupport::parseStraceRecord(readBytes(record));
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const testsupport::TracedCall& call = calls[i];
            const QByteArray on = call.args.isEmpty() ? QByteArray() : testsupport::annotatedPath(call.args[0]);
            if (on != logPath || call.result < 0)
                continue;
            if (call.name == "write" || call.name == "writev" || call.name == "pwrite64")
                lastWrite = i;
            else if (call.name == "fsync" || call.name == "fdatasync")
                lastSync = i;
        }
        QVERIFY(lastWrite >= 0);
        QVERIFY2(lastSync > lastWrite, "the log's last line was not synced before the night ended");
    }

    void saidAgainAfterANoteOnAFailingDisk_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told"); // what that night says ({folders}: the night's folders)
        QTest::addColumn<QString>("said"); // what the next says of the file in the printing folder
        QTest::addColumn<int>("pdfs");
        const QString notFiled = u"印刷しました。フォルダに移していません: {folders}/done に移せませんでした（記録 "_s;
        QTest::newRow("a disk that fills while the file prints") << u"full"_s << notFiled << notFiled << 3;
        QTest::newRow("syncs that fail as the file is taken")
            << u"sync"_s << u"orders.csv: 印刷しません。{folders}/printing/"_s
            << u"印刷していません。{folders}/printing/"_s << 0;
    }

    // A night that could not write or sync what it had to (a record of the file's on a disk that filled while it
    // printed; the move that took it, whose sync failed) leaves the file in its folder under the printing folder and
    // says why; the next night says the same of it, not that a run that did not end left it, and neither mails a raw
    // line of the shell or of sync.
    void saidAgainAfterANoteOnAFailingDisk() {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        QFETCH(QString, said);
        QFETCH(int, pdfs);
        if (!asSuperuser() || !testsupport::privateMountsEntered())
            QSKIP("a disk of the test's own needs the superuser");
        // The drop folder and the night's folders on a small disk of their own.
        const QString disk = QFileInfo(drop_).path() + u"/disk"_s;
        QVERIFY(QDir().mkpath(disk));
        QVERIFY(testsupport::mountSmallDisk(disk, 1 << 20));
        const testsupport::DiskMount mounted{disk};
        QVERIFY(::chmod(bytesOf(disk).constData(), 0755) == 0);
        const QString drop = disk + u"/drop"_s;
        QVERIFY(QDir().mkpath(drop));
        QVERIFY(::chown(bytesOf(drop).constData(), 0, clerkGroup_) == 0);
        QVERIFY(::chmod(bytesOf(drop).constData(), 02775) == 0);
        const QString folders = disk + u"/nightly"_s;
        told.replace(u"{folders}"_s, folders);
        said.replace(u"{folders}"_s, folders);
        QVERIFY(QDir().mkpath(folders));
        QVERIFY(::chown(bytesOf(folders).constData(), clerk_, clerkGroup_) == 0);
        QVERIFY(::chmod(bytesOf(folders).constData(), 0700) == 0);
        drop_ = drop;
        extra_.insert(u"DROP"_s, drop);
        extra_.insert(u"FOLDERS"_s, folders);
        const QString filler = disk + u"/filler"_s;
        if (fault == u"full"_s) {
            // The program fills the disk as it starts, and prints all the same (its PDFs go elsewhere).
            writeBytes(filler, QByteArray());
            QVERIFY(::chown(bytesOf(filler).constData(), clerk_, clerkGroup_) == 0);
            standIn(u"cat /dev/zero >>'"_s + filler + u"' 2>/dev/null\nexec '"_s + prefix_ + u"/quillory' \"$@\""_s);
        } else {
            failingSyncs(u"/nightly/printing/"_s);
        }
        putSample(u"orders.csv"_s);

        const Outcome first = runScript();
        QCOMPARE(first.status, 1);
        QCOMPARE(this->pdfs().size(), pdfs);
        const QStringList left = filesBelow(folders + u"/printing"_s).filter(QRegularExpression(u"/orders\\.csv$"_s));
        QCOMPARE(left.size(), 1);
        QVERIFY2(first.errors.contains(told), qPrintable(first.errors));
        QVERIFY2(rawLines(first.errors).isEmpty(), qPrintable(first.errors));

        // The disk freed, the syncs mended: the next night.
        QFile::remove(filler);
        const QString place = folders + u"/printing/"_s + left.first() + u": "_s + said;
        extra_.remove(u"LD_PRELOAD"_s);
        extra_.remove(u"QUILLORY_FAIL_SYNC"_s);
        extra_.remove(u"QUILLORY"_s);
        const Outcome later = runScript();
        QCOMPARE(later.status, 1);
        QVERIFY2(later.errors.contains(place), qPrintable(later.errors));
        QVERIFY2(!later.errors.contains(u"終わらなかった実行が残したファイルです"_s), qPrintable(later.errors));
        QVERIFY2(rawLines(later.errors).isEmpty(), qPrintable(later.errors));
        QCOMPARE(this->pdfs().size(), pdfs);
    }

    // A log that cannot be written (its disk full) is said in the night's own words, never in the shell's raw ones.
    void logOnAFullDisk() {
        if (!asSuperuser() || !testsupport::privateMountsEntered())
            QSKIP("a disk of the test's own needs the superuser");
        const QString folder = user_ + u"/logs"_s;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testsupport::mountFullDisk(folder, clerk_, 0700));
        const testsupport::DiskMount mounted{folder};
        extra_.insert(u"LOG"_s, folder + u"/quillory-nightly.log"_s);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"記録 "_s + folder + u"/quillory-nightly.log に書き込めません"_s),
                 qPrintable(run.errors));
        QVERIFY2(rawLines(run.errors).isEmpty(), qPrintable(run.errors));
        QVERIFY2(inTheProgramsLanguage(run.errors), qPrintable(run.errors));
    }

    // A night stopped (SIGTERM) while its batch run waits in the open of its layout file, which the kernel holds and
    // the signal does not end (as it may a FIFO's, or a share's that does not answer): the run ends within seconds,
    // saying so, and the night with it; nothing printed, the file is back in the drop folder, where the next night
    // prints it.
    void stoppedWhileItsRunWaitsInAnOpen() {
        if (!asSuperuser())
            QSKIP("holding another process's open needs the superuser");
        const QString layouts = user_ + u"/layouts"_s;
        QVERIFY(QDir().mkpath(layouts));
        QVERIFY(QFile::copy(home_ + u"/orders.DLF"_s, layouts + u"/orders.DLF"_s));
        QVERIFY(giveTree(layouts, clerk_, clerkGroup_));
        extra_.insert(u"LAYOUT"_s, layouts + u"/orders.DLF"_s);
        putSample(u"orders.csv"_s);

        testsupport::SignalWhileOpenHeld stop(layouts, SIGTERM);
        if (!stop.ok())
            QSKIP("fanotify permission events are not available");
        QProcess night;
        startScript(night);
        QVERIFY(night.waitForStarted());
        stop.target(night.processId());
        const Outcome run = finished(night);
        // The hold lets the open go once it has seen the end.
        QTRY_VERIFY_WITH_TIMEOUT(stop.acted(), 30000);
        QVERIFY(stop.endedWhileHeld());
        QCOMPARE(run.status, 1);
        QCOMPARE(pdfs(), QStringList());
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(filesBelow(user_ + u"/quillory-nightly"_s), QStringList());
        const QString stopped =
            u"TERM により orders.csv の印刷中に止められました。今は "_s + drop_ + u"/orders.csv にあります\n"_s;
        const QString cut = u"を受けてから 10 秒たっても処理が終わらないため、その場で終了しました。印刷した伝票は 0 "_s
                            u"件です。"_s;
        for (const QString& text : {log(), run.errors})
            QVERIFY2(text.contains(stopped) && text.contains(cut), qPrintable(text));
        checkLogOfARun(1);
        checkEndedCounts(0, 0, 0, 1, 0);

        extra_.remove(u"LAYOUT"_s);
        const Outcome next = runScript();
        QCOMPARE(next.status, 0);
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
    }
};

int main(int argc, char* argv[]) {
    // The small disks of the cases are mounts of this test's own, which its nights see.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestNightlyOutcomes test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_nightly_outcomes.moc"
