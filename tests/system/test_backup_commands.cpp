// The back-up and restore commands as installed, run by a clerk in a scratch home: quiet when the back-up went well
// and said when it did not; other users' files in the drop and the night's folders left out and named, the archive
// made all the same; what a killed back-up left unfinished removed by the next one; every step of both on the disk
// before the command says it or ends (their system calls checked against the order a power cut demands); a restore on
// a full disk, or one whose rename fails half way, leaving the home as it was and saying that nothing was restored;
// a restore putting back only what a back-up holds, and nothing while a window or a night holds the folders; an
// archive that is no file (a FIFO) refused at once; every wait of both ended by a stop signal; the crontab's copy kept,
// and said, where crontab cannot list it; a folder swapped in at a file's name that cannot be put back, said.
#include "support/fs_trace.h"
#include "system/clerk_home.h"

#include <QStandardPaths>
#include <csignal>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <utility>

using namespace clerkhome;
using testsupport::TracedCall;

namespace {

// The lines a command writes that name what it did not take, in its own words.
QString leftOutLine(const QString& path, const QString& why) {
    return u"quillory-backup: %1 はバックアップに含めていません（%2）\n"_s.arg(path, why);
}

} // namespace

class TestBackupCommands : public QObject, protected ClerkHomeCase {
    Q_OBJECT

    QString strace_;

    // strace, recording into `record` (every file call the rules look at), or killing the run on entering the `nth`
    // call of `call`, or failing it there with `error`.
    QStringList traced(const QString& record) const {
        return {strace_,  u"-f"_s, u"-y"_s, u"-qq"_s, u"-s"_s,
                u"200"_s, u"-o"_s, record,  u"-e"_s,  u"trace="_s + testsupport::tracedCalls()};
    }
    QStringList injected(const QString& call, int nth, const QString& what) const {
        return {strace_,
                u"-f"_s,
                u"-qq"_s,
                u"-o"_s,
                u"/dev/null"_s,
                u"-e"_s,
                u"trace="_s + call,
                u"-e"_s,
                u"inject=%1:%2:when=%3"_s.arg(call, what).arg(nth)};
    }

    // Checks the record of a run against the rules of a power cut, for the files below the home.
    void checkDurable(const QString& home, const QString& record, const testsupport::TraceSnapshot& before,
                      const QByteArray& reportPrefix) {
        const QList<TracedCall> calls = testsupport::parseStraceRecord(testsupport::readBytes(record));
        QVERIFY(!calls.isEmpty());
        testsupport::DurabilityCheck check({QFileInfo(home).canonicalFilePath()}, before, reportPrefix);
        // The restore's record of its steps is on disk before the first, and every folder renamed into before it goes.
        check.watchPlacing(".quillory-placing-");
        const QStringList violations = check.check(calls);
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
    }

    void needStrace() {
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
    }

    // The home as the restore found it, the archives aside.
    static QMap<QString, QByteArray> restoredTree(const QString& home) {
        QMap<QString, QByteArray> tree = treeOf(home);
        for (const QString& archive : QDir(home).entryList({u"quillory-*.tgz"_s}, QDir::Files))
            tree.remove(archive);
        return tree;
    }
    static QStringList placing(const QString& home) {
        return QDir(home).entryList({u".quillory-placing-*"_s}, QDir::Dirs | QDir::Hidden);
    }
    // A home backed up, then changed as a day changes it.
    QString changedAfterBackUp(const QString& home) {
        [&] {
            const Ran ran = backUp(home);
            QVERIFY2(ran.status == 0, qPrintable(ran.errors));
            testsupport::writeBytes(home + u"/quillory/DATA/KANRI.VKT"_s, "changed later\n");
            testsupport::writeBytes(home + u"/quillory/orders.DLF"_s, "changed later\n");
            QVERIFY(QFile::remove(home + u"/quillory/Common.VKT"_s));
            if (asSuperuser())
                QVERIFY(giveTree(home, NobodyId));
        }();
        return home;
    }
    // The home as a restore that ran to its end leaves it, and as it was before, from a home of the same making.
    std::pair<QMap<QString, QByteArray>, QMap<QString, QByteArray>> bothWholeStates() {
        const QString reference = changedAfterBackUp(makeHome(u"Desktop"_s, QByteArray()));
        const QMap<QString, QByteArray> before = restoredTree(reference);
        const Ran ran = restore(reference);
        [&] { QVERIFY2(ran.status == 0, qPrintable(ran.errors)); }();
        return {before, restoredTree(reference)};
    }
    // The ordinal of the first renameat2 of the back-up on `home` that names a placing folder back, as a dry run under
    // strace counts the back-up's own calls.
    int namingBackCall(const QString& home) {
        const QString record = home + u"/settle.trace"_s;
        const Ran dry = backUp(home, {strace_, u"-f"_s, u"-qq"_s, u"-o"_s, record, u"-e"_s, u"trace=renameat2"_s});
        [&] { QVERIFY2(dry.status == 0, qPrintable(dry.errors)); }();
        // The calls of the back-up's own process (the first in the record), as the injection counts them.
        const QByteArray recorded = testsupport::readBytes(record);
        const QByteArray backer = recorded.left(recorded.indexOf(' ')) + ' ';
        QByteArray own;
        for (const QByteArray& line : recorded.split('\n')) {
            if (line.startsWith(backer))
                own += line + '\n';
        }
        int nth = 0;
        for (const TracedCall& call : testsupport::parseStraceRecord(own)) {
            if (call.name != "renameat2")
                continue;
            ++nth;
            if (call.args.value(1).contains("quillory-placing-") && call.args.value(3).contains("quillory-restore-"))
                return nth;
        }
        return 0;
    }

private slots:
    void initTestCase() {
        setUpMachine();
        strace_ = QStandardPaths::findExecutable(u"strace"_s);
    }

    // A back-up that went well says nothing (a run from cron mails nothing); one that made nothing says why on
    // standard error and ends with status 1.
    void quietOnSuccessSaidOnFailure() {
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        Ran ran = backUp(home);
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.output, QString());
        QCOMPARE(ran.errors, QString());
        QVERIFY(QFileInfo::exists(home + u'/' + archiveName()));

        const HeldLock window(home + u"/quillory/.quillory.lock"_s);
        QVERIFY(window.held());
        ran = backUp(home);
        QCOMPARE(ran.status, 1);
        QCOMPARE(ran.output, QString());
        QVERIFY2(ran.errors.startsWith(u"quillory-backup: バックアップを作りませんでした: "_s + home +
                                       u"/quillory でウィンドウが開いているか"_s),
                 qPrintable(ran.errors));
        QVERIFY2(ran.errors.endsWith(u"。以前のバックアップはそのままです\n"_s), qPrintable(ran.errors));
    }

    // Files of others in the drop folder and in the night's folders (a sender's private dot file, a stranger's file
    // the night filed, a stranger's sparse file of 20 GB, a FIFO) are not the clerk's to store: the archive is made
    // with everything else, a sender's file the clerk may read among it, and each one left out is named with why.
    void othersFilesLeftOutAndNamed() {
        if (!asSuperuser())
            QSKIP("files of other users need the superuser");
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        othersFile(home + u"/drop/.upload-part"_s, StrangerId, 0600);
        othersFile(home + u"/quillory-nightly/failed/thursday.csv"_s, StrangerId, 0600);
        othersFile(home + u"/drop/friday.csv"_s, StrangerId, 0644, "a sender's slips\n");
        othersFile(home + u"/drop/huge.csv"_s, StrangerId, 0644, QByteArray());
        testsupport::growSparse(home + u"/drop/huge.csv"_s, qint64(20) << 30);
        QVERIFY(::mkfifo(bytesOf(home + u"/drop/pipe"_s).constData(), 0644) == 0);
        QVERIFY(::chown(bytesOf(home + u"/drop/pipe"_s).constData(), StrangerId, StrangerId) == 0);

        const Ran ran = backUp(home);
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.errors));
        const QString stranger = u"ユーザー UID %1 "_s.arg(StrangerId);
        QCOMPARE(ran.output,
                 leftOutLine(home + u"/quillory-nightly/failed/thursday.csv"_s,
                             stranger + u"のファイルで、読み取りが許可されていません"_s) +
                     leftOutLine(home + u"/drop/.upload-part"_s,
                                 stranger + u"のファイルで、読み取りが許可されていません"_s) +
                     leftOutLine(home + u"/drop/huge.csv"_s,
                                 stranger +
                                     u"の、中身のない部分があるファイル（スパースファイル）で、このプログラムが作る"
                                     u"ファイルではありません"_s) +
                     leftOutLine(home + u"/drop/pipe"_s,
                                 u"通常のファイルでもフォルダでもなく、名前付きパイプ（FIFO）です"_s));
        const QStringList names = archiveNames(home + u'/' + archiveName());
        QVERIFY(names.contains(u"drop/friday.csv"_s));
        QVERIFY(names.contains(u"quillory/DATA/KANRI.VKT"_s));
        QVERIFY(names.contains(u"quillory-nightly/failed/tuesday.csv"_s));
        for (const QString& left : {u"drop/.upload-part"_s, u"drop/huge.csv"_s, u"drop/pipe"_s,
                                    u"quillory-nightly/failed/thursday.csv"_s, u"quillory/.quillory.lock"_s})
            QVERIFY2(!names.contains(left), qPrintable(left));
    }

    // A back-up killed on entering each of its syncs and renames in turn (the state after every step before it; a
    // power cut after that step's syncs leaves the same) leaves the archives of the day as they were or the new one
    // whole; what it left unfinished under a name of its own (the archive's part, the crontab copy's temporary) is
    // gone after the next back-up, which makes the archive.
    // An unfinished archive of the other kind (the shared folder's) is not this back-up's to remove.
    void killedBackUpsPartRemovedByTheNext() {
        needStrace();
        const QString otherKind = u"quillory-shared-2026-12-15.tgz.part-Ab12Cd"_s;
        int states = 0;
        int partsLeftBehind = 0;
        int crontabTemporaries = 0;
        for (const QString& call : {u"fsync"_s, u"rename"_s, u"renameat"_s, u"renameat2"_s}) {
            for (int nth = 1;; ++nth) {
                const QString home = makeHome(u"Desktop"_s, QByteArray());
                const QString tag = u"%1-%2"_s.arg(call).arg(nth);
                testsupport::writeBytes(home + u'/' + otherKind, "the shared folder's, cut short\n");
                if (asSuperuser())
                    QVERIFY(::chown(bytesOf(home + u'/' + otherKind).constData(), NobodyId, NobodyId) == 0);
                const Ran killed = backUp(home, injected(call, nth, u"signal=KILL"_s));
                if (killed.status != -1 && killed.status != 128 + SIGKILL)
                    break;
                ++states;
                partsLeftBehind += partsLeft(home).size() > 1 ? 1 : 0;
                crontabTemporaries +=
                    QDir(home).entryList({u".quillory-crontab.txt.tmp-*"_s}, QDir::Files | QDir::Hidden).size();
                const Ran ran = backUp(home);
                QVERIFY2(ran.status == 0, qPrintable(tag + u": "_s + ran.errors));
                QCOMPARE(partsLeft(home), QStringList{otherKind});
                // Nor the temporary of the crontab's copy that a back-up killed while it wrote it left.
                QCOMPARE(QDir(home).entryList({u".quillory-crontab.txt.tmp-*"_s}, QDir::AllEntries | QDir::Hidden),
                         QStringList());
                QVERIFY2(archiveNames(home + u'/' + archiveName()).contains(u"quillory/DATA/KANRI.VKT"_s),
                         qPrintable(tag));
            }
        }
        qInfo("%d states, %d of them with an unfinished archive, %d with the crontab copy's temporary", states,
              partsLeftBehind, crontabTemporaries);
        QVERIFY2(
            states >= 3 && partsLeftBehind >= 1 && crontabTemporaries >= 1,
            qPrintable(u"%1 states, %2 with an unfinished archive, %3 with the crontab copy's temporary"_s.arg(states)
                           .arg(partsLeftBehind)
                           .arg(crontabTemporaries)));
    }

    // Every step of a back-up and of a restore in the order a power cut demands: the crontab's copy and the archive
    // synced before the renames that publish them, and the home after them; every file the restore put back synced
    // before the rename that puts it in place, and every folder it renamed into synced before it says that the
    // restore is on the disk.
    void backUpAndRestoreAreDurable() {
        needStrace();
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        const QString record = root_.filePath(u"backup.trace"_s);
        testsupport::TraceSnapshot before = testsupport::snapshotBelow({QFileInfo(home).canonicalFilePath()});
        Ran ran = backUp(home, traced(record));
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        checkDurable(home, record, before, "quillory-backup: ");
        if (QTest::currentTestFailed())
            return;

        // The program folder's data set and the batch file as they were before a day's changes.
        testsupport::writeBytes(home + u"/quillory/DATA/KANRI.VKT"_s, "changed later\n");
        QVERIFY(QFile::remove(home + u"/quillory/Common.VKT"_s));
        QVERIFY(QDir(home + u"/drop"_s).removeRecursively());
        before = testsupport::snapshotBelow({QFileInfo(home).canonicalFilePath()});
        const QString restored = root_.filePath(u"restore.trace"_s);
        ran = restore(home, traced(restored));
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QVERIFY2(ran.output.contains(u"quillory-restore: "_s + home + u'/' + archiveName() + u" を "_s + home +
                                     u" にリストアしました（ディスクに書き込み済みです）\n"_s),
                 qPrintable(ran.output));
        checkDurable(home, restored, before, "quillory-restore: ");
        QCOMPARE(testsupport::readBytes(home + u"/quillory/DATA/KANRI.VKT"_s),
                 QByteArray("quillory/DATA/KANRI.VKT of the clerk\n"));
        QCOMPARE(testsupport::readBytes(home + u"/drop/wednesday.csv"_s),
                 QByteArray("drop/wednesday.csv of the clerk\n"));
    }

    // A restore on a full disk makes no change to the home and says that nothing was restored, with status 1; with room
    // again, it restores.
    void restoreOnAFullDisk() {
        if (!testsupport::privateMountsEntered())
            QSKIP("a file system of the test's own needs the superuser");
        const QString home = makeHome(u"Desktop"_s, QByteArray(), 2 << 20);
        const testsupport::DiskMount unmount{home};
        Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QVERIFY(QFile::remove(home + u"/quillory/DATA/KANRI.VKT"_s));
        testsupport::writeBytes(home + u"/quillory/Common.VKT"_s, "changed later\n");
        QVERIFY(testsupport::fillWithFile(bytesOf(home + u"/filler"_s), 0644));
        testsupport::writeBytes(root_.filePath(u"crontabs/"_s + clerkName()), "a crontab of later\n");
        const QMap<QString, QByteArray> before = restoredTree(home);

        ran = restore(home);
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.errors.startsWith(u"quillory-restore: 何もリストアしていません: "_s), qPrintable(ran.errors));
        QVERIFY2(ran.errors.endsWith(u"。"_s + home + u" はリストアの前のままです\n"_s), qPrintable(ran.errors));
        QCOMPARE(restoredTree(home), before);
        QCOMPARE(crontabOf(clerkName()), u"a crontab of later\n"_s);

        QVERIFY(QFile::remove(home + u"/filler"_s));
        ran = restore(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QCOMPARE(testsupport::readBytes(home + u"/quillory/DATA/KANRI.VKT"_s),
                 QByteArray("quillory/DATA/KANRI.VKT of the clerk\n"));
        QCOMPARE(testsupport::readBytes(home + u"/quillory/Common.VKT"_s),
                 QByteArray("quillory/Common.VKT of the clerk\n"));
    }

    // A rename that fails half way through the restore (the disk's fault) takes every rename before it back: the home
    // is as it was, and the restore says that nothing was restored.
    void failedRenameTakesTheRestoreBack() {
        needStrace();
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        testsupport::writeBytes(home + u"/quillory/DATA/KANRI.VKT"_s, "changed later\n");
        testsupport::writeBytes(home + u"/quillory/orders.DLF"_s, "changed later\n");
        testsupport::writeBytes(home + u"/quillory-nightly.log"_s, "changed later\n");
        QVERIFY(QFile::remove(home + u"/quillory/Common.VKT"_s));
        const QMap<QString, QByteArray> before = restoredTree(home);
        ran = restore(home, injected(u"renameat2"_s, 4, u"error=EIO"_s));
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.errors.startsWith(u"quillory-restore: 何もリストアしていません: "_s), qPrintable(ran.errors));
        QCOMPARE(restoredTree(home), before);
    }

    // Only what a back-up holds is put back: not a file of the home that it never takes (an archive from elsewhere),
    // not a lock file (the program folder's own stays as it is), not a temporary file of a write cut short; each named.
    void restorePutsBackOnlyWhatABackUpHolds() {
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        const QString source = root_.filePath(u"source%1"_s.arg(cases_));
        for (const QString& file :
             {u"quillory/DATA/KANRI.VKT"_s, u"quillory/.quillory.lock"_s, u"quillory/DATA/.KANRI.VKT.tmp-Ab12Cd"_s,
              u".profile"_s, u".ssh/authorized_keys"_s, u"Desktop/orders.BAT"_s, u"Desktop/notes.txt"_s}) {
            QVERIFY(QDir().mkpath(QFileInfo(source + u'/' + file).path()));
            testsupport::writeBytes(source + u'/' + file, file.toUtf8() + " of the archive\n");
        }
        QProcess tar;
        tar.setWorkingDirectory(source);
        tar.start(u"tar"_s,
                  {u"-czf"_s, home + u'/' + archiveName(), u"quillory"_s, u".profile"_s, u".ssh"_s, u"Desktop"_s});
        QVERIFY(tar.waitForFinished(60000) && tar.exitCode() == 0);
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(home + u'/' + archiveName()).constData(), NobodyId, NobodyId) == 0);
        const QByteArray lock = testsupport::readBytes(home + u"/quillory/.quillory.lock"_s);

        const Ran ran = restore(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QCOMPARE(testsupport::readBytes(home + u"/quillory/DATA/KANRI.VKT"_s),
                 QByteArray("quillory/DATA/KANRI.VKT of the archive\n"));
        QCOMPARE(testsupport::readBytes(home + u"/Desktop/orders.BAT"_s),
                 QByteArray("Desktop/orders.BAT of the archive\n"));
        QCOMPARE(testsupport::readBytes(home + u"/quillory/.quillory.lock"_s), lock);
        for (const QString& kept :
             {u".profile"_s, u".ssh"_s, u"Desktop/notes.txt"_s, u"quillory/DATA/.KANRI.VKT.tmp-Ab12Cd"_s})
            QVERIFY2(!QFileInfo::exists(home + u'/' + kept), qPrintable(kept));
        const QString notOfABackUp = u"バックアップが含める名前ではありません"_s;
        for (const auto& [path, why] :
             {std::pair{u".profile"_s, notOfABackUp}, std::pair{u".ssh"_s, notOfABackUp},
              std::pair{u"Desktop/notes.txt"_s, notOfABackUp},
              std::pair{u"quillory/DATA/.KANRI.VKT.tmp-Ab12Cd"_s, u"書き込みが途中で終わって残した一時ファイルです"_s}})
            QVERIFY2(
                ran.output.contains(u"quillory-restore: %1/%2 はリストアしていません（%3）\n"_s.arg(home, path, why)),
                qPrintable(path + u"\n"_s + ran.output));
        QCOMPARE(QDir(home).entryList({u".quillory-restore-*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // An archive that is no file (a FIFO that a member put where the archive was to be) is refused at once, with the
    // restore's words for an archive it cannot read; nothing is restored.
    void archiveThatIsNoFileRefusedAtOnce() {
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        const QString fifo = root_.filePath(u"shared%1.tgz"_s.arg(cases_));
        QVERIFY(::mkfifo(bytesOf(fifo).constData(), 0666) == 0);
        const QMap<QString, QByteArray> before = restoredTree(home);
        QProcess process;
        startAsClerk(process, {command(u"quillory-restore"_s), fifo}, home);
        QVERIFY2(testsupport::endedWithin(process, 30000), "the restore waits in the open of the FIFO");
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 u"quillory-restore: 何もリストアしていません: アーカイブ %1 を読み取れません（通常のファイルでもフォル"
                 u"ダでもなく、名前付きパイプ（FIFO）です）。%2 はリストアの前のままです\n"_s.arg(fifo, home));
        QCOMPARE(restoredTree(home), before);
    }

    // A stop signal ends every wait of the back-up and of the restore (a child that waits for ever: tar reading an
    // archive that never comes, a crontab that hangs, a compressor that takes nothing more): the command ends with
    // status 1 and says that it was stopped.
    void stopSignalEndsEveryWait_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("signal");
        QTest::newRow("the restore's tar, SIGTERM") << u"restore"_s << int(SIGTERM);
        QTest::newRow("the restore's tar, SIGINT") << u"restore"_s << int(SIGINT);
        QTest::newRow("the restore's tar, SIGHUP") << u"restore"_s << int(SIGHUP);
        QTest::newRow("the back-up's crontab, SIGTERM") << u"back-up"_s << int(SIGTERM);
        QTest::newRow("the back-up's gzip, SIGTERM") << u"gzip"_s << int(SIGTERM);
    }
    void stopSignalEndsEveryWait() {
        QFETCH(QString, what);
        QFETCH(int, signal);
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        QProcess process;
        QProcessEnvironment extra;
        if (what == u"restore"_s) {
            // The archive comes on standard input, which the test keeps open and never writes.
            startAsClerk(process, {command(u"quillory-restore"_s), u"-"_s}, home);
        } else {
            extra.insert(what == u"gzip"_s ? u"FAKE_GZIP_HANGS"_s : u"FAKE_CRONTAB_HANGS"_s, u"1"_s);
            startAsClerk(process, {command(u"quillory-backup"_s)}, home, extra);
        }
        QVERIFY(process.waitForStarted());
        // Waiting: the restore's tar runs in the folder it made, the back-up's crontab or gzip sleeps (the back-up
        // then waits for it, or to write the stream into it).
        const auto waiting = [&] {
            if (what == u"restore"_s)
                return !QDir(home).entryList({u".quillory-restore-*"_s}, QDir::Dirs | QDir::Hidden).isEmpty();
            QProcess pgrep;
            pgrep.start(u"pgrep"_s, {u"-P"_s, QString::number(process.processId()), u"sleep"_s});
            return pgrep.waitForFinished() && pgrep.exitCode() == 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(waiting(), 30000);
        QTest::qWait(500);
        QVERIFY(::kill(pid_t(process.processId()), signal) == 0);
        QVERIFY2(testsupport::endedWithin(process, 20000), "the stop signal did not end the wait");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(errors.contains(u"シグナル %1 で止められました"_s.arg(signal)), qPrintable(errors));
        QCOMPARE(QDir(home).entryList({u".quillory-restore-*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
        QCOMPARE(partsLeft(home), QStringList());
    }

    // Only "no crontab for <user>", or no crontab command at all (a machine without cron), takes the earlier copy of
    // the crontab away; where crontab refuses the clerk (or its output cannot be read), the back-up says so, ends with
    // status 1, and keeps the earlier copy, which goes into the archive.
    void crontabThatCannotBeListed_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("no crontab") << u"none"_s;
        QTest::newRow("no crontab command") << u"absent"_s;
        QTest::newRow("not allowed") << u"refused"_s;
        QTest::newRow("its output unreadable") << u"unreadable"_s;
    }
    void crontabThatCannotBeListed() {
        QFETCH(QString, how);
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        const QByteArray earlier = "MAILTO=clerk\n0 22 * * * the earlier job\n";
        testsupport::writeBytes(home + u"/quillory-crontab.txt"_s, earlier);
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(home + u"/quillory-crontab.txt"_s).constData(), NobodyId, NobodyId) == 0);
        QProcessEnvironment extra;
        QStringList wrapper;
        if (how == u"none"_s) {
            QVERIFY(QFile::remove(root_.filePath(u"crontabs/"_s + clerkName())));
        } else if (how == u"absent"_s) {
            const QString path = root_.filePath(u"without-crontab%1"_s.arg(cases_));
            testsupport::makeSearchPathWithout(path, environment(home).value(u"PATH"_s), {u"crontab"_s});
            extra.insert(u"PATH"_s, path);
        } else if (how == u"refused"_s) {
            extra.insert(u"FAKE_CRONTAB_REFUSED"_s, u"1"_s);
        } else {
            needStrace();
            // The place of crontab's output in memory is found first, by the descriptor a run gives it; then a run
            // that cannot go back to its start.
            const QString record = root_.filePath(u"lseek.trace"_s);
            Ran ran = runAsClerk({command(u"quillory-backup"_s)}, home, root_.path(), false,
                                 {strace_, u"-f"_s, u"-y"_s, u"-qq"_s, u"-o"_s, record, u"-e"_s, u"trace=lseek"_s});
            QVERIFY2(ran.status == 0, qPrintable(ran.errors));
            testsupport::writeBytes(home + u"/quillory-crontab.txt"_s, earlier);
            int nth = 0;
            int seen = 0;
            int outputFd = -1;
            for (const TracedCall& call : testsupport::parseStraceRecord(testsupport::readBytes(record))) {
                if (call.name != "lseek")
                    continue;
                ++seen;
                const QList<QByteArray> args = call.args;
                // strace names such a file "N</memfd:quillory-child>(deleted)".
                if (!args.value(0).contains("</memfd:quillory-child>"))
                    continue;
                const int fd = args.value(0).left(args.value(0).indexOf('<')).toInt();
                // Standard output's file is made before standard error's: the lower of the two.
                if (outputFd < 0 || fd < outputFd) {
                    outputFd = fd;
                    nth = seen;
                }
                if (fd > outputFd)
                    break;
            }
            QVERIFY(nth > 0);
            wrapper = {strace_, u"-qq"_s,         u"-o"_s, u"/dev/null"_s,
                       u"-e"_s, u"trace=lseek"_s, u"-e"_s, u"inject=lseek:error=EIO:when=%1"_s.arg(nth)};
        }
        const Ran ran = runAsClerk({command(u"quillory-backup"_s)}, home, root_.path(), false, wrapper, extra);
        QVERIFY(QFileInfo::exists(home + u'/' + archiveName()));
        if (how == u"none"_s || how == u"absent"_s) {
            QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.errors));
            QVERIFY(!QFileInfo::exists(home + u"/quillory-crontab.txt"_s));
            QVERIFY(!archiveNames(home + u'/' + archiveName()).contains(u"quillory-crontab.txt"_s));
            return;
        }
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.errors.startsWith(u"quillory-backup: crontab -l が失敗しました（"_s) &&
                     ran.errors.endsWith(u"）。バックアップには前の crontab の写し "_s + home +
                                         u"/quillory-crontab.txt が入っています。crontab を確かめて、もう一度実行して"
                                         u"ください\n"_s),
                 qPrintable(ran.errors));
        if (how == u"refused"_s)
            QVERIFY2(ran.errors.contains(u"not allowed to use this program"_s), qPrintable(ran.errors));
        QCOMPARE(testsupport::readBytes(home + u"/quillory-crontab.txt"_s), earlier);
        QVERIFY(archiveNames(home + u'/' + archiveName()).contains(u"quillory-crontab.txt"_s));
    }

    // A folder swapped in at a file's name as the restore exchanges it, which the restore then cannot put back (the
    // disk's fault, twice): the restore does not say that nothing was restored; it says which file and that the
    // folder could not be put back, and where the files it replaced are.
    void folderSwappedInThatCannotGoBackIsSaid() {
        needStrace();
        // A dry run finds the restore's last look before its first exchange: the look at the file it puts in place.
        QString home = makeHome(u"Desktop"_s, QByteArray());
        Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        // strace runs as the clerk, as in the run below, so that both count the same calls.
        const QString record = home + u"/look.trace"_s;
        QProcess dry;
        startAsClerk(dry,
                     {strace_, u"-f"_s, u"-y"_s, u"-qq"_s, u"-o"_s, record, u"-e"_s, u"trace=newfstatat,renameat2"_s,
                      command(u"quillory-restore"_s), u"--mail-to"_s, newAddress(), home + u'/' + archiveName()},
                     home, underTracer());
        QVERIFY(dry.waitForFinished(120000));
        QVERIFY2(dry.exitCode() == 0, dry.readAllStandardError().constData());
        // The calls of the restore's own process (the first in the record), as a run traced without -f counts them.
        QByteArray recorded = testsupport::readBytes(record);
        const QByteArray restorer = recorded.left(recorded.indexOf(' ')) + ' ';
        QByteArray own;
        for (const QByteArray& line : recorded.split('\n')) {
            if (line.startsWith(restorer))
                own += line + '\n';
        }
        int look = 0;
        int looks = 0;
        for (const TracedCall& call : testsupport::parseStraceRecord(own)) {
            if (call.name == "newfstatat")
                ++looks;
            if (call.name == "renameat2" && call.args.value(4).contains("RENAME_EXCHANGE")) {
                look = looks;
                break;
            }
        }
        QVERIFY(look > 0);

        home = makeHome(u"Desktop"_s, QByteArray());
        ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        // The first file the restore exchanges is the first unit, by the order of names.
        const QString unit = home + u"/.config/systemd/user/quillory-nightly.service"_s;
        testsupport::writeBytes(unit, "changed later\n");
        // Held after that look while the test puts a folder where the file is; the exchange brings the folder into the
        // restore's own folder, and putting it back fails (the first renameat2 names the restore's folder for its
        // steps, the second is the exchange), and so does taking the step back.
        QProcess process;
        startAsClerk(process,
                     {strace_, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=newfstatat,renameat2"_s, u"-e"_s,
                      u"inject=newfstatat:delay_exit=4000000:when=%1"_s.arg(look), u"-e"_s,
                      u"inject=renameat2:error=EIO:when=3..4"_s, command(u"quillory-restore"_s), u"--mail-to"_s,
                      newAddress(), home + u'/' + archiveName()},
                     home, underTracer());
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(home).entryList({u".quillory-placing-*"_s}, QDir::Dirs | QDir::Hidden).isEmpty() ||
                process.state() == QProcess::NotRunning,
            60000);
        // The clerk's own folder, put where the file was.
        QVERIFY(QFile::remove(unit));
        QVERIFY(QDir().mkpath(unit));
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(unit).constData(), NobodyId, NobodyId) == 0);
        QVERIFY(process.waitForFinished(120000) || process.state() == QProcess::NotRunning);
        QCOMPARE(process.exitCode(), 1);
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(!errors.contains(u"何もリストアしていません"_s), qPrintable(errors));
        QVERIFY2(errors.startsWith(u"quillory-restore: 一部だけリストアしました: "_s + unit +
                                   u" がリストアの間にフォルダに置き換えられ、入れ替えたそのフォルダを元に戻せません"
                                   u"でした（"_s),
                 qPrintable(errors));
    }

    // A restore killed once its files are in place but before it puts the crontab back leaves its record: the next
    // back-up finishes it, puts the crontab back, and archives that crontab.
    void restoreKilledBeforeItsCrontab() {
        needStrace();
        const auto [before, restored] = bothWholeStates();
        const QString home = changedAfterBackUp(makeHome(u"Desktop"_s, QByteArray()));
        // The restore starts tar, then crontab: killed as it starts the second.
        const Ran killed = restore(home, injected(u"clone,clone3"_s, 2, u"signal=KILL"_s));
        QVERIFY2(killed.status == -1 || killed.status == 128 + SIGKILL, qPrintable(killed.errors));
        QCOMPARE(placing(home).size(), 1);
        QCOMPARE(crontabOf(clerkName()), QString::fromUtf8(oldCrontab()));
        QMap<QString, QByteArray> left = restoredTree(home);
        for (auto it = left.begin(); it != left.end();)
            it = it.key().startsWith(u".quillory-placing-"_s) ? left.erase(it) : std::next(it);
        QCOMPARE(left, restored);

        const Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.output + ran.errors));
        QVERIFY2(
            ran.output.contains(u"quillory-backup: crontab を "_s + home + u"/quillory-crontab.txt から戻しました"_s),
            qPrintable(ran.output));
        QVERIFY2(ran.output.contains(u"を仕上げました"_s), qPrintable(ran.output));
        QVERIFY(placing(home).isEmpty());
        QCOMPARE(restoredTree(home), restored);
        QCOMPARE(crontabOf(clerkName()), QString::fromUtf8(oldCrontab(newAddress().toUtf8())));
        QProcess tar;
        tar.start(u"tar"_s, {u"-xzOf"_s, home + u"/quillory-"_s + today() + u".1.tgz"_s, u"quillory-crontab.txt"_s});
        QVERIFY(tar.waitForFinished(60000));
        QCOMPARE(tar.readAllStandardOutput(), oldCrontab(newAddress().toUtf8()));
    }

    // A settle whose last rename (the one that names its folder back) fails is no settle: said, status 1, nothing
    // archived, and the words name the one command that ends it, a restore of the same archive, which then restores.
    void settleWhoseLastRenameFailsIsSaid() {
        needStrace();
        const auto [before, restored] = bothWholeStates();
        // Two homes killed at the same step: the first counts the back-up's calls, the second fails the last.
        QString home = changedAfterBackUp(makeHome(u"Desktop"_s, QByteArray()));
        Ran ran = restore(home, injected(u"renameat2"_s, 4, u"signal=KILL"_s));
        QCOMPARE(placing(home).size(), 1);
        const int nth = namingBackCall(home);
        QVERIFY(nth > 0);
        home = changedAfterBackUp(makeHome(u"Desktop"_s, QByteArray()));
        const QByteArray archive = testsupport::readBytes(home + u'/' + archiveName());
        ran = restore(home, injected(u"renameat2"_s, 4, u"signal=KILL"_s));
        QCOMPARE(placing(home).size(), 1);

        ran = backUp(home, injected(u"renameat2"_s, nth, u"error=EIO"_s));
        QCOMPARE(ran.status, 1);
        QVERIFY2(!ran.output.contains(u"を仕上げました"_s), qPrintable(ran.output));
        QVERIFY2(ran.errors.contains(u"quillory-backup: ファイルを置く途中で終わっていたリストア（"_s + home + u'/' +
                                     archiveName() + u"）を、仕上げることも元に戻すこともできません: "_s) &&
                     ran.errors.contains(u"アーカイブのとおりのファイル: "_s + home +
                                         u"/.config/systemd/user/quillory-nightly.service、"_s) &&
                     ran.errors.contains(u"リストアの前のままのファイル: なし。"_s) &&
                     ran.errors.contains(u"quillory-restore "_s + home + u'/' + archiveName() +
                                         u" を実行すると、アーカイブのすべてのファイルを置き直して"_s),
                 qPrintable(ran.errors));
        QVERIFY2(ran.errors.contains(u"バックアップを作りませんでした: "_s), qPrintable(ran.errors));
        QCOMPARE(placing(home).size(), 1);
        QCOMPARE(testsupport::readBytes(home + u'/' + archiveName()), archive);
        QVERIFY(!QFileInfo::exists(home + u"/quillory-"_s + today() + u".1.tgz"_s));

        // The command the words name, where the settle fails again: it restores every file over the cut restore.
        ran = restore(home, injected(u"renameat2"_s, 1, u"error=EIO"_s));
        QVERIFY2(ran.status == 0, qPrintable(ran.output + ran.errors));
        QVERIFY2(ran.errors.contains(u"と同じアーカイブ "_s + home + u'/' + archiveName() +
                                     u" から、すべてのファイルを置き直します"_s),
                 qPrintable(ran.errors));
        QVERIFY(placing(home).isEmpty());
        QVERIFY(QDir(home).entryList({u".quillory-restore-*"_s}, QDir::Dirs | QDir::Hidden).isEmpty());
        QCOMPARE(restoredTree(home), restored);
    }

    // A restore cut on a disk that comes back under another device number (a reboot numbers loop devices, LVM and
    // device-mapper volumes anew): the record names its folders by their inodes, and the next back-up settles it.
    void cutRestoreOnADiskAttachedAgain() {
        needStrace();
        if (!testsupport::privateMountsEntered())
            QSKIP("a disk image attached to a loop device needs the superuser");
        const QString image = root_.filePath(u"disk.img"_s);
        QProcess make;
        make.start(u"mkfs.ext4"_s, {u"-q"_s, u"-F"_s, image, u"64M"_s});
        QVERIFY(make.waitForFinished(60000));
        if (make.exitCode() != 0)
            QSKIP(qPrintable(u"mkfs.ext4 cannot make a disk image here: "_s + make.readAllStandardError()));
        const auto attached = [&image] {
            QProcess losetup;
            losetup.start(u"losetup"_s, {u"-f"_s, u"--show"_s, image});
            return losetup.waitForFinished(60000) && losetup.exitCode() == 0
                       ? QString::fromUtf8(losetup.readAllStandardOutput()).trimmed()
                       : QString();
        };
        const auto detached = [](const QString& device) { QProcess::execute(u"losetup"_s, {u"-d"_s, device}); };
        const QString first = attached();
        if (first.isEmpty())
            QSKIP("no loop device can be attached here");
        // makeHome's next home, mounted before it is made.
        const QString home = root_.filePath(u"home%1"_s.arg(cases_ + 1));
        QVERIFY(QDir().mkpath(home));
        QVERIFY(::mount(bytesOf(first).constData(), bytesOf(home).constData(), "ext4", 0, nullptr) == 0);
        const testsupport::DiskMount unmount{home};
        QCOMPARE(makeHome(u"Desktop"_s, QByteArray()), home);
        changedAfterBackUp(home);
        const QMap<QString, QByteArray> before = restoredTree(home);
        const Ran killed = restore(home, injected(u"renameat2"_s, 4, u"signal=KILL"_s));
        QVERIFY2(killed.status == -1 || killed.status == 128 + SIGKILL, qPrintable(killed.errors));
        QCOMPARE(placing(home).size(), 1);
        struct stat was;
        QVERIFY(::stat(bytesOf(home).constData(), &was) == 0);

        // The same disk again, on another loop device: attached while the first still holds it, so that the number
        // differs.
        QVERIFY(::umount2(bytesOf(home).constData(), 0) == 0);
        const QString second = attached();
        detached(first);
        QVERIFY(!second.isEmpty() && second != first);
        QVERIFY(::mount(bytesOf(second).constData(), bytesOf(home).constData(), "ext4", 0, nullptr) == 0);
        struct stat now;
        QVERIFY(::stat(bytesOf(home).constData(), &now) == 0);
        QVERIFY(now.st_dev != was.st_dev);

        const Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.output + ran.errors));
        QVERIFY2((ran.output + ran.errors).contains(u"ファイルを置く途中で終わっていたリストア（"_s),
                 qPrintable(ran.output + ran.errors));
        QVERIFY(placing(home).isEmpty());
        // Whole: as before, or every file the archive's.
        if (ran.output.contains(u"を仕上げました"_s)) {
            QCOMPARE(testsupport::readBytes(home + u"/quillory/DATA/KANRI.VKT"_s),
                     QByteArray("quillory/DATA/KANRI.VKT of the clerk\n"));
            QCOMPARE(testsupport::readBytes(home + u"/quillory/Common.VKT"_s),
                     QByteArray("quillory/Common.VKT of the clerk\n"));
        } else {
            QCOMPARE(restoredTree(home), before);
        }
        QVERIFY(::umount2(bytesOf(home).constData(), 0) == 0);
        detached(second);
    }

    // While a window is open on the program folder, or a night prints, the restore changes nothing and says why.
    void restoreRefusedWhileHeld_data() {
        QTest::addColumn<QString>("held");
        QTest::newRow("a window open") << u"quillory/.quillory.lock"_s;
        QTest::newRow("a night printing") << u".quillory-nightly.lock"_s;
    }
    void restoreRefusedWhileHeld() {
        QFETCH(QString, held);
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QVERIFY(QFile::remove(home + u"/quillory/DATA/KANRI.VKT"_s));
        const QMap<QString, QByteArray> before = restoredTree(home);
        const HeldLock lock(home + u'/' + held);
        QVERIFY(lock.held());
        ran = restore(home);
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.errors.startsWith(u"quillory-restore: 何もリストアしていません: "_s), qPrintable(ran.errors));
        QCOMPARE(restoredTree(home), before);
    }
};

int main(int argc, char** argv) {
    // Before any thread starts: the full disk is this test's alone.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestBackupCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_backup_commands.moc"
