// The nightly script as it is installed, over files whose senders are not done with them, and the night's own record
// of what it did. A file changed 2 s or 50 s before the night (or at a time ahead of the clock) has not stood still for
// the night's minute: it stays in the drop folder and the log says so; one changed 61 s before prints. A sender that
// goes on writing a file after the batch run counted it (while its last slip prints: the kernel holds the program's
// open of the PDF while the sender writes) has the file filed into the failed folder, its line saying that it changed
// while it was read and must be sent again whole, the batch run's line under it naming the slips counted and printed.
// Each record of a file filed goes only once the log line that replaces it is synced (the night's system calls under
// strace). A FIFO, a socket or a device in the drop folder is named and left there, and so, as no error, are a link
// and a folder. A run that a window open on the program folder ends is told where the night puts its file back: the
// drop folder.
#include "support/fs_trace.h"
#include "support/permission_hold.h"
#include "system/nightly_script_fixture.h"

#include <QStandardPaths>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

using namespace nightlytest;

namespace {

// How the night says a file that has not stood still for its minute.
QString youngLine(const QString& name, const QString& drop) {
    return name +
           u": 最後に変更されてから 60 秒たっていないため（ほかのプログラムがまだ書き込み中かもしれません）、"_s
           u"次の実行まで "_s +
           drop + u" に置いておきます"_s;
}

// Whether every removal of a filing record in the traced night comes after a line of the log and once every line
// written to the log before it is synced; what is wrong, each in a line. `removals` counts the records removed.
QStringList recordsGoneBeforeTheirLines(const QList<testsupport::TracedCall>& calls, const QByteArray& log,
                                        int& removals) {
    QStringList wrong;
    bool written = false;  // a line was written to the log
    bool unsynced = false; // a line was written to the log since its last sync
    removals = 0;
    for (const testsupport::TracedCall& call : calls) {
        const QByteArray on = call.args.isEmpty() ? QByteArray() : testsupport::annotatedPath(call.args[0]);
        if ((call.name == "write" || call.name == "writev" || call.name == "pwrite64") && on == log &&
            call.result > 0) {
            written = unsynced = true;
        } else if ((call.name == "fsync" || call.name == "fdatasync") && on == log && call.result == 0) {
            unsynced = false;
        } else if ((call.name == "unlink" || call.name == "unlinkat") && call.result == 0) {
            const QByteArray path = testsupport::quotedString(call.args.value(call.name == "unlinkat" ? 1 : 0));
            const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
            if (!name.startsWith(".filing-") || name.endsWith(".new"))
                continue;
            ++removals;
            if (!written || unsynced)
                wrong << QStringLiteral("line %1: %2 removed while the log's last line is not on disk")
                             .arg(call.line)
                             .arg(QString::fromUtf8(path));
        }
    }
    return wrong;
}

} // namespace

class TestNightlyChanges : public NightlyScriptFixture {
    Q_OBJECT

private slots:
    void initTestCase() { installScript(); }
    void init() { prepareCase(); }

    void standTime_data() {
        QTest::addColumn<int>("secondsAgo"); // when the sender last wrote the file, before the night
        QTest::addColumn<bool>("taken");
        QTest::newRow("changed 2 s before") << 2 << false;
        QTest::newRow("changed 50 s before") << 50 << false;
        QTest::newRow("changed 61 s before") << 61 << true;
        QTest::newRow("a time ahead of the clock") << -30 << false;
    }

    // The night takes a file only once it has stood unchanged for a minute, and waits for nothing: a younger one
    // stays in the drop folder for the next night, unprinted, and the log says so (the status stays 0).
    void standTime() {
        QFETCH(int, secondsAgo);
        QFETCH(bool, taken);
        putSample(u"orders.csv"_s);
        QVERIFY(testsupport::changedSecondsAgo(drop_ + u"/orders.csv"_s, secondsAgo));
        const Outcome run = runScript();
        QVERIFY2(run.status == 0, qPrintable(run.errors + log()));
        QCOMPARE(run.errors, QString());
        if (taken) {
            QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
            checkSampleSlipsPrinted();
            checkEndedCounts(1, 0, 0, 0, 0);
        } else {
            QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
            QCOMPARE(pdfs(), QStringList());
            QVERIFY2(log().contains(youngLine(u"orders.csv"_s, drop_) + u'\n'), qPrintable(log()));
            checkEndedCounts(0, 0, 0, 1, 0);
        }
        checkLogOfARun(0);
    }

    // The sender of a file of one slip goes on with two more while the night's batch run prints the first: the file
    // goes into the failed folder, whole as the sender left it; its line says that it changed while it was read and
    // must be sent again whole, and the batch run's line names the slips counted and printed. One slip printed.
    void fileChangedWhileReadGoesToFailed() {
        const QList<QByteArray> lines = readBytes(samples() + u"data/sample-slips.csv"_s).split('\n');
        QByteArray counted;
        QByteArray rest;
        for (qsizetype i = 0; i < lines.size(); ++i)
            (i < 2 ? counted : rest) += lines[i] + (i + 1 < lines.size() ? "\n" : "");
        putFile(u"orders.csv"_s, counted);
        // The sender's file stays open: what it writes next lands wherever the night has moved the file.
        const int sender = ::open(bytesOf(drop_ + u"/orders.csv"_s).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        QVERIFY(sender >= 0);
        const auto closeSender = qScopeGuard([sender] { ::close(sender); });
        const QString pdf = pdfFolder();
        QVERIFY(QDir().mkpath(pdf));
        QVERIFY(::chmod(bytesOf(pdf).constData(), 0700) == 0);
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(pdf).constData(), clerk_, clerkGroup_) == 0);
        bool sent = false;
        testsupport::PermissionHold hold(pdf, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, 1, [&] {
            sent = ::write(sender, rest.constData(), size_t(rest.size())) == rest.size();
        });
        if (!hold.ok())
            QSKIP("fanotify permission events are not available (they need the superuser)");

        const Outcome run = runScript();
        QVERIFY(hold.acted());
        QVERIFY(sent);
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(drop_), QStringList());
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"orders.csv"_s});
        QCOMPARE(readBytes(own(u"failed/orders.csv"_s)), counted + rest);
        QCOMPARE(pdfs().size(), 1);
        const QString filed = u"orders.csv: 全部は印刷していません。読み込む間にファイルが変更されたため、送り元から"_s
                              u"ファイル全体を送り直してもらう必要があります。今は "_s +
                              own(u"failed/orders.csv"_s) + u" にあります"_s;
        const QString changed =
            u"  quillory: error: データファイルが、伝票を数えた後に変更されました（大きさか更新日時が変わりました）。"_s
            u"数えた伝票は 1 件目の伝票（伝票番号 100001）までの 1 件で、そのうち印刷したのは 1 件です。その後に書き"_s
            u"込まれた分は読み込んでいません。書き込まれた分が 1 件目の伝票（伝票番号 100001）の続きであれば、その伝"_s
            u"票は一部だけ印刷されています。: "_s +
            own(u"failed/orders.csv"_s);
        for (const QString& said : {filed, changed}) {
            QVERIFY2(log().contains(said + u'\n'), qPrintable(log()));
            QVERIFY2(run.errors.contains(said + u'\n'), qPrintable(run.errors));
        }
        checkLogOfARun(1);
        checkEndedCounts(0, 1, 0, 0, 0);
    }

    // Every record of a file filed goes once the log holds the line that replaces it on disk: the files of this night
    // (one printed, one not printed in whole) and a file an earlier night filed without its line, which this night
    // says from its record. The night's calls under strace: each removal of a record comes after a sync of the log
    // that follows its last line.
    void logSyncedBeforeEachRecordGoes() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps installs it)");
        QCOMPARE(runScript().status, 0);
        // An earlier night that filed earlier.csv into the done folder and ended before its line.
        putFile(u"earlier.csv"_s, readBytes(samples() + u"data/sample-slips.csv"_s));
        QVERIFY(QFile::rename(drop_ + u"/earlier.csv"_s, own(u"done/earlier.csv"_s)));
        struct stat st;
        QVERIFY(::stat(bytesOf(own(u"done/earlier.csv"_s)).constData(), &st) == 0);
        const QString slot = own(u"printing/20260101-220000-4242"_s);
        QVERIFY(QDir().mkpath(slot));
        writeBytes(slot + u"/.filing-"_s + QString::number(st.st_ino), "done log 印刷しました\nearlier.csv\n");
        if (asSuperuser())
            QVERIFY(giveTree(user_ + u"/quillory-nightly"_s, clerk_, clerkGroup_));
        putSample(u"good.csv"_s);
        putFile(u"bad.csv"_s, "no slip in this line\r\n");

        const QString record = root_.filePath(u"nightly-log.trace"_s);
        const Outcome run = runScript({strace, u"-f"_s, u"-y"_s, u"-qq"_s, u"-s"_s, u"300"_s, u"-o"_s, record, u"-e"_s,
                                       u"trace="_s + testsupport::tracedCalls()});
        QCOMPARE(run.status, 1);
        QVERIFY2(log().contains(u"earlier.csv: 印刷しました。今は "_s + own(u"done/earlier.csv"_s) +
                                u" にあります（前の実行は、この行を書く前に終わりました）\n"_s),
                 qPrintable(log()));
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        int removals = 0;
        const QStringList wrong = recordsGoneBeforeTheirLines(testsupport::parseStraceRecord(readBytes(record)),
                                                              bytesOf(user_ + u"/quillory-nightly.log"_s), removals);
        QCOMPARE(removals, 3);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void notAFileIsNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("FIFO") << u"fifo"_s << u"名前付きパイプ（FIFO）"_s;
        QTest::newRow("socket") << u"socket"_s << u"ソケット"_s;
        QTest::newRow("device") << u"device"_s << u"デバイス"_s;
    }

    // A FIFO, a socket or a device where a sender's file was to come is no file the night prints: it stays in the
    // drop folder, named on the log and on standard error, and the night's status says a person is needed; the
    // files beside it print.
    void notAFileIsNamed() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QByteArray path = bytesOf(drop_ + u"/orders.csv"_s);
        if (kind == u"fifo") {
            QVERIFY(::mkfifo(path.constData(), 0660) == 0);
        } else if (kind == u"socket") {
            // Bound by its name in the drop folder, whose path may be longer than a socket's address holds.
            const QString here = QDir::currentPath();
            QVERIFY(QDir::setCurrent(drop_));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, "orders.csv");
            const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0)
                ::close(fd);
            QVERIFY(QDir::setCurrent(here));
            QVERIFY(bound);
        } else {
            if (!asSuperuser())
                QSKIP("a device node needs the superuser");
            QVERIFY(::mknod(path.constData(), S_IFCHR | 0660, makedev(1, 3)) == 0);
        }
        if (asSuperuser())
            QVERIFY(::lchown(path.constData(), MemberId, OfficeGroup) == 0);
        putSample(u"good.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"good.csv"_s});
        checkSampleSlipsPrinted();
        const QString line = u"orders.csv: 印刷しません。通常のファイルではなく"_s + said + u"です。"_s + drop_ +
                             u" に置いたままにします\n"_s;
        QVERIFY2(log().contains(line), qPrintable(log()));
        QVERIFY2(run.errors.contains(line), qPrintable(run.errors));
        checkLogOfARun(1);
        checkEndedCounts(1, 0, 0, 0, 0);
    }

    // A symbolic link or a folder in the drop folder is no sender's file: it stays where it is, and the log names each
    // once, as no error (nothing on standard error, the status as the files make it); the files beside them print. Of
    // more than ten, the first ten are named and the rest counted.
    void linkAndFolderAreNamedInTheLog() {
        QStringList links{u"orders.csv"_s};
        for (int n = 1; n <= 10; ++n)
            links << u"x%1.csv"_s.arg(n, 2, 10, QChar(u'0'));
        for (const QString& link : links) {
            QVERIFY(QFile::link(secret_, drop_ + u'/' + link));
            if (asSuperuser())
                QVERIFY(::lchown(bytesOf(drop_ + u'/' + link).constData(), MemberId, OfficeGroup) == 0);
        }
        QVERIFY(QDir().mkpath(drop_ + u"/archive"_s));
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(drop_ + u"/archive"_s).constData(), MemberId, OfficeGroup) == 0);
        putSample(u"good.csv"_s);

        const Outcome run = runScript();
        QVERIFY2(run.status == 0, qPrintable(run.errors + log()));
        QCOMPARE(run.errors, QString());
        QCOMPARE(namesIn(drop_), QStringList{u"archive"_s} + links);
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"good.csv"_s});
        checkSampleSlipsPrinted();
        checkSecretNotPrinted();
        const QString left = u"は送り元のファイルとして取り出しません。"_s + drop_ + u" に置いたままにします\n"_s;
        QCOMPARE(log().count(u"archive: フォルダ"_s + left), 1);
        for (qsizetype i = 0; i < links.size(); ++i)
            QCOMPARE(log().count(links[i] + u": シンボリックリンク"_s + left), i < 9 ? 1 : 0);
        QCOMPARE(log().count(u"ほかに 2 件のシンボリックリンクまたはフォルダを、送り元のファイルとして取り出さずに "_s +
                             drop_ + u" に置いたままにしました\n"_s),
                 1);
        checkLogOfARun(0);
        checkEndedCounts(1, 0, 0, 0, 0);
    }

    // A window open on the program folder ends the night's batch run (status 3) and the file goes back into the drop
    // folder: the run is told that place, for the window's box to name it, not the printing folder it left. The
    // program the night runs is a stand-in that keeps what it was told and ends as such a run does.
    void windowStopIsToldTheDropFolder() {
        const QString bin = QFileInfo(drop_).path() + u"/program-bin"_s;
        QVERIFY(QDir().mkpath(bin));
        const QString told = user_ + u"/told"_s;
        writeBytes(bin + u"/quillory"_s,
                   (u"#!/bin/sh\nprintf '%s' \"$QUILLORY_NIGHT_DROP_FILE\" >'"_s + told + u"'\nexit 3\n"_s).toUtf8());
        QVERIFY(::chmod(bytesOf(bin + u"/quillory"_s).constData(), 0755) == 0);
        extra_.insert(u"QUILLORY"_s, bin + u"/quillory"_s);
        putSample(GoodName);

        const Outcome run = runScript();
        QCOMPARE(run.status, 3);
        QCOMPARE(namesIn(drop_), QStringList{GoodName});
        QCOMPARE(QString::fromUtf8(readBytes(told)), drop_ + u'/' + GoodName);
    }
};

QTEST_GUILESS_MAIN(TestNightlyChanges)
#include "test_nightly_changes.moc"
