// What a member of a shared program folder's group places or holds, said by the clerk's built program by name: a link,
// a FIFO, a folder or a second name at PicFile.ini or Version.INI (the batch run ends with status 1, says the file and
// why once, and prints with what the program carries); a member's lock on the program folder's lock file or on the
// profiles' lock file, said with the member's process and name (by the batch run, and by the night's helper, which no
// longer takes it for a window of the clerk's left open); a lock handed to a child by a process that ended, said with
// the child where the clerk may see it and else as not known; a socket named as the data file, said as no regular
// file; a FIFO a member puts where a folder is, said as no folder; a file exchanged with a member's FIFO while the
// clerk's runs go on, said by its name.
#include "support/swap_loop.h"
#include "system/shared_machine.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>

using namespace sharedmachine;

namespace {

// A member's process that holds an flock() on `path` until it ends.
std::unique_ptr<HeldByAnother> memberLock(const QString& path) {
    const QByteArray name = bytesOf(path);
    return std::make_unique<HeldByAnother>(SecondClerk, [name] {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'h' : 'n';
    });
}

// How the holder is said.
QString heldBy(const HeldByAnother& holder) {
    return u"ユーザー UID %1 のプロセス %2 がロックしています"_s.arg(SecondClerkId).arg(holder.pid());
}

// A process of the user that takes an flock() on `path` and hands it to a child of its own, then ends (as a shell
// that starts a job with the lock's descriptor does): the child holds the lock, and /proc/locks names the process that
// ended. The child writes its process id into `told` and ends with the process that `held` is.
std::unique_ptr<HeldByAnother> handedLock(const User& user, const QString& path, const QString& told) {
    const QByteArray name = bytesOf(path);
    const QByteArray toldName = bytesOf(told);
    return std::make_unique<HeldByAnother>(user, [name, toldName] {
        int alive[2];
        if (::pipe(alive) != 0)
            return 'p';
        const pid_t locker = ::fork();
        if (locker == 0) {
            // As a program of the user's that was started is: its descriptors may be looked at by the user (a process
            // that changed its user without starting a program is not).
            if (::prctl(PR_SET_DUMPABLE, 1) != 0)
                ::_exit(1);
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                ::_exit(1);
            if (::fork() == 0) {
                ::close(alive[1]);
                const QByteArray self = QByteArray::number(::getpid());
                const int out = ::open(toldName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                if (out < 0 || ::write(out, self.constData(), size_t(self.size())) != self.size() || ::close(out) != 0)
                    ::_exit(1);
                // Until the process that `held` is ends.
                char none;
                while (::read(alive[0], &none, 1) < 0 && errno == EINTR) {
                }
                ::_exit(0);
            }
            ::_exit(0);
        }
        ::close(alive[0]);
        int status = 0;
        return locker > 0 && ::waitpid(locker, &status, 0) == locker && WIFEXITED(status) && WEXITSTATUS(status) == 0
                   ? 'h'
                   : 'n';
    });
}

} // namespace

class TestMemberNamesSaid : public QObject, protected SharedMachineCase {
    Q_OBJECT

    void sharedSampleHome() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
    }

    // What the night's helper, run as the clerk, says of a batch run on the program folder that ended with status 3
    // (another copy runs on it); "" where the helper failed.
    QString nightOfAnotherCopy() const {
        QProcess helper;
        helper.setProcessEnvironment(environmentOf(Clerk, home_));
        helper.setChildProcessModifier([] {
            const gid_t groups[] = {OfficeGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(OfficeGroup) != 0 || ::setuid(ClerkId) != 0)
                ::_exit(126);
        });
        helper.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory-nightly-helper"), {u"status"_s, u"3"_s});
        if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
            return QString();
        return QString::fromUtf8(helper.readAllStandardOutput());
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
    }
    void init() { startCase(); }
    void cleanup() { checkClerksFilesKept(); }

    void programFilePlacedByAMember_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QString>("cause");
        for (const QString& file : {u"PicFile.ini"_s, u"Version.INI"_s}) {
            const QByteArray tag = file.toUtf8();
            QTest::newRow(tag + ", a link") << file << u"link"_s << u"シンボリックリンクです"_s;
            QTest::newRow(tag + ", a FIFO") << file << u"fifo"_s << u"通常のファイルではありません"_s;
            QTest::newRow(tag + ", a folder") << file << u"folder"_s << u"フォルダです"_s;
            QTest::newRow(tag + ", a second name") << file << u"second name"_s << u"ハードリンク"_s;
        }
    }

    // A member of the group puts a link to a private file of the clerk's, a FIFO, a folder or a second name of a file
    // at PicFile.ini or Version.INI of the shared program folder: the clerk's batch run says that file and why, once,
    // and ends with status 1; nothing is read there, and the slips print with what the program carries.
    void programFilePlacedByAMember() {
        QFETCH(QString, file);
        QFETCH(QString, placed);
        QFETCH(QString, cause);
        sharedSampleHome();
        const QString path = home_ + u'/' + file;
        const char said = doneBy(SecondClerk, [&] {
            const QByteArray name = bytesOf(path);
            if (::unlink(name.constData()) != 0)
                return 'u';
            if (placed == u"link"_s)
                return ::symlink(bytesOf(notes_).constData(), name.constData()) == 0 ? 'y' : 'n';
            if (placed == u"fifo"_s)
                return ::mkfifo(name.constData(), 0660) == 0 ? 'y' : 'n';
            if (placed == u"folder"_s)
                return ::mkdir(name.constData(), 0770) == 0 ? 'y' : 'n';
            // A file of the member's that the group may read, given a second name.
            const QByteArray own = bytesOf(home_ + u"/CSV1/member.ini"_s);
            const int fd = ::open(own.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
            const QByteArray bytes("[Title]\r\nSimpPrnPgName=Member\r\n");
            const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
            return fd >= 0 && ::close(fd) == 0 && written && ::link(own.constData(), name.constData()) == 0 ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        const QString line = u"quillory: error: ファイルを読み込めません（"_s;
        QVERIFY2(run.errors.count(path) == 1 && run.errors.contains(line) && run.errors.contains(cause),
                 qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"プログラムに含まれている同じ名前のファイルの内容を使います。"_s),
                 qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"Member"_s), qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
    }

    void fifoAtAFolder_data() {
        QTest::addColumn<QString>("folder"); // the program folder's folder a member exchanges for a FIFO
        QTest::addColumn<QString>("data");   // the run's data, below the program folder; empty: the sample's
        QTest::addColumn<QString>("said");   // the run's line, the program folder as <home>
        QTest::addColumn<QString>("wrong");  // the words of a cause it is not
        QTest::newRow("DATA") << u"DATA"_s << QString()
                              << u"登録に失敗しました。: <home>/DATA（フォルダではありません）"_s
                              << u"フォルダが見つかりません"_s;
        QTest::newRow("CSV1, a file in it")
            << u"CSV1"_s << u"CSV1/orders.csv"_s
            << u"データフォルダの中を読めません: <home>/CSV1（フォルダではありません）"_s
            << u"データファイルが見つかりません"_s;
        QTest::newRow("CSV1 itself") << u"CSV1"_s << u"CSV1"_s
                                     << u"データファイルを開けません（通常のファイルではありません）。: <home>/CSV1"_s
                                     << u"読み取りが許可されていないか"_s;
    }

    // A member of the group puts a FIFO of theirs in the place of one of the shared program folder's folders: the
    // clerk's batch run says that it is no folder (or no file, where it is the data named), never that the folder or
    // the data is missing; status 1, nothing printed.
    void fifoAtAFolder() {
        QFETCH(QString, folder);
        QFETCH(QString, data);
        QFETCH(QString, said);
        QFETCH(QString, wrong);
        sharedSampleHome();
        const QByteArray place = bytesOf(home_ + u'/' + folder);
        QCOMPARE(doneBy(SecondClerk,
                        [&] {
                            return ::rename(place.constData(), (place + ".old").constData()) == 0 &&
                                           ::mkfifo(place.constData(), 0660) == 0
                                       ? 'y'
                                       : 'n';
                        }),
                 'y');
        const Outcome run = data.isEmpty() ? batchOfTheSample(Clerk) : batch(Clerk, 022, home_ + u'/' + data);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(QString(said).replace(u"<home>"_s, home_)), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(wrong), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
    }

    void fileExchangedWithAFifo_data() {
        QTest::addColumn<QString>("file"); // below the program folder
        QTest::newRow("the data folder's setting") << u"CommonV2_5.INI"_s;
        QTest::newRow("the management file") << u"DATA/KANRI.VKT"_s;
    }

    // A member of the group exchanges a file of the shared program folder with a FIFO of theirs as fast as the kernel
    // lets them while the clerk's batch runs one after another: every run prints or names that file, with what stood
    // there or that it was replaced meanwhile; never another version of the data set in a folder that is not there,
    // a run-time error, or the folder replaced, which is where it was.
    void fileExchangedWithAFifo() {
        QFETCH(QString, file);
        sharedSampleHome();
        const QString path = home_ + u'/' + file;
        const QString folder = QFileInfo(path).path();
        QCOMPARE(
            doneBy(SecondClerk,
                   [&] { return ::mkfifo(bytesOf(folder + u"/member.fifo"_s).constData(), 0660) == 0 ? 'y' : 'n'; }),
            'y');
        int replaced = 0;
        {
            testsupport::SwapLoop loop(folder, bytesOf(QFileInfo(path).fileName()), "member.fifo", SecondClerkId,
                                       OfficeGroup);
            QVERIFY(loop.ok());
            for (int i = 0; i < 16; ++i) {
                loop.awaitNextSwap();
                const Outcome run = batchOfTheSample(Clerk);
                QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.errors));
                for (const QString& line : run.errors.split(u'\n', Qt::SkipEmptyParts))
                    QVERIFY2(line.contains(path), qPrintable(run.errors));
                for (const QString& wrong :
                     {u"バージョン"_s, u"実行時エラー"_s, u"ほかのフォルダと置き換え"_s, home_ + u"/Data/"_s})
                    QVERIFY2(!run.errors.contains(wrong), qPrintable(run.errors));
                if (run.errors.contains(u"処理中にほかのファイルと置き換えられました"_s))
                    ++replaced;
            }
        }
        QVERIFY(replaced > 0);
        // Whatever the runs met, nothing of the program folder was taken for new and written over: the file back in
        // its place, the run prints as before.
        if (S_ISFIFO(statOf(path).st_mode))
            QCOMPARE(::renameat2(AT_FDCWD, bytesOf(path).constData(), AT_FDCWD,
                                 bytesOf(folder + u"/member.fifo"_s).constData(), RENAME_EXCHANGE),
                     0);
        const Outcome after = batchOfTheSample(Clerk);
        QCOMPARE(after.errors, QString());
        QCOMPARE(after.status, 0);
    }

    // A member holds the lock of the program folder (an flock() on .quillory.lock, as a window of theirs would, or a
    // stray process): the clerk's batch run ends with status 3, naming the member's process and user and saying to ask
    // the member to close it; the night's helper says it as another user's lock, not as a window of the clerk's left
    // open.
    void memberHoldsTheProgramLock() {
        sharedSampleHome();
        const auto held = memberLock(home_ + u"/.quillory.lock"_s);
        QCOMPARE(held->said(), 'h');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 3);
        // And what to do: only the member can end it.
        QVERIFY2(
            run.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s + home_ +
                                u"（"_s + heldBy(*held) + u"）。ユーザー UID "_s + QString::number(SecondClerkId) +
                                u" にウィンドウを閉じてもらってから（夜間の印刷やバッチ実行なら、終わってから）、"_s
                                u"もう一度実行してください\n"_s),
            qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
    }

    // The same lock as the night's helper says it: on its standard output, the file back into the drop folder, and
    // who holds the lock.
    void theNightSaysWhoHoldsTheLock() {
        sharedSampleHome();
        const auto held = memberLock(home_ + u"/.quillory.lock"_s);
        QCOMPARE(held->said(), 'h');
        const QString said = nightOfAnotherCopy();
        QCOMPARE(said, u"drop 3 tell 印刷していません。"_s + home_ +
                           u" はほかのユーザーのプログラムがロックしています（"_s + heldBy(*held) +
                           u"）。そのプログラムが終われば、夜間の印刷が次の実行で印刷します（手で印刷すると、二度印刷"_s
                           u"することになります）\n"_s);
        QVERIFY(!said.contains(u"ウィンドウが開いたまま"_s));
    }

    void lockHandedToAChild_data() {
        QTest::addColumn<bool>("clerks"); // the clerk's own process took it, else a member's
        QTest::newRow("the clerk's") << true;
        QTest::newRow("a member's") << false;
    }

    // The process that took the program folder's lock handed it to a child and ended: the lock is the child's, and the
    // process /proc/locks names is gone (its number free for any other). The clerk's batch run names the child where
    // it may see it (a process of the clerk's), and else says that who holds it is not known, never the lock file's
    // owner as if the clerk held it; the night's helper says it as another program's lock, not as a window of the
    // clerk's left open, where the holder is not known.
    void lockHandedToAChild() {
        QFETCH(bool, clerks);
        sharedSampleHome();
        const QString told = home_ + u"/../holder"_s;
        writeBytes(told, QByteArray());
        QVERIFY(::chmod(bytesOf(told).constData(), 0666) == 0);
        const auto held = handedLock(clerks ? Clerk : SecondClerk, home_ + u"/.quillory.lock"_s, told);
        QCOMPARE(held->said(), 'h');
        QTRY_VERIFY_WITH_TIMEOUT(!readBytes(told).isEmpty(), 30000);
        const qint64 child = readBytes(told).toLongLong();
        QVERIFY(child > 0);

        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 3);
        const QString holder = clerks
                                   ? u"ユーザー UID %1 のプロセス %2 がロックしています"_s.arg(ClerkId).arg(child)
                                   : u"ロックしているプロセスは分かりません（このユーザーに見えるプロセスの中にありま"_s
                                     u"せん）"_s;
        QVERIFY2(run.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s + home_ +
                                     u"（"_s + holder + u"）"_s),
                 qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"ロックファイルはユーザー"_s), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());

        const QString said = nightOfAnotherCopy();
        const QString nextRun = u"夜間の印刷が次の実行で印刷します（手で印刷すると、二度印刷することになります）\n"_s;
        QCOMPARE(said, clerks
                           ? u"drop 3 tell 印刷していません。別の quillory が "_s + home_ +
                                 u" で動いています（ウィンドウが開いたまま？）。ウィンドウを閉じておけば、"_s + nextRun
                           : u"drop 3 tell 印刷していません。"_s + home_ + u" は別のプログラムがロックしています（"_s +
                                 holder + u"）。そのプログラムが終われば、"_s + nextRun);
    }

    // A member holds the lock of the profiles' writers (.quillory-ini.lock): the clerk's batch run, which writes its
    // settings back, waits for it and ends with status 1, and the failed save names the lock file and who holds it.
    void memberHoldsTheProfilesLock() {
        sharedSampleHome();
        const auto held = memberLock(home_ + u"/.quillory-ini.lock"_s);
        QCOMPARE(held->said(), 'h');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(home_ + u"/.quillory-ini.lock（ほかのプログラムが使用中です："_s + heldBy(*held) +
                                     u"）"_s),
                 qPrintable(run.errors));
    }

    // A member makes a socket and the clerk's run is told to read it: the run says, of that name, that it is no file,
    // as it says of a FIFO.
    void socketNamedAsTheData() {
        sharedSampleHome();
        const QString socket = incoming_ + u"/orders.csv"_s;
        const char said = doneBy(SecondClerk, [&] {
            // Bound by its name in the folder, whatever the folder's depth.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, "orders.csv", sizeof "orders.csv");
            return fd >= 0 && ::chdir(bytesOf(incoming_).constData()) == 0 &&
                           ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(said, 'y');
        QVERIFY(S_ISSOCK(statOf(socket).st_mode));
        const Outcome run = batch(Clerk, 022, socket);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"データファイルを開けません（通常のファイルではありません）。: "_s + socket),
                 qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestMemberNamesSaid)
#include "test_member_names_said.moc"
