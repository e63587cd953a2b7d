// What a member of a shared program folder's group places or holds, said by the clerk's built program by name: a link,
// a FIFO, a folder or a second name at PicFile.ini or Version.INI (the batch run ends with status 1, says the file and
// why once, and prints with what the program carries); a member's lock on the program folder's lock file or on the
// profiles' lock file, said with the member's process and name (by the batch run, and by the night's helper, which no
// longer takes it for a window of the clerk's left open); a socket named as the data file, said as no regular file.
#include "system/shared_machine.h"

#include <cstring>
#include <sys/file.h>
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

} // namespace

class TestMemberNamesSaid : public QObject, protected SharedMachineCase {
    Q_OBJECT

    void sharedSampleHome() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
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

    // A member holds the lock of the program folder (an flock() on .quillory.lock, as a window of theirs would, or a
    // stray process): the clerk's batch run ends with status 3, naming the member's process and user; the night's
    // helper says it as another user's lock, not as a window of the clerk's left open.
    void memberHoldsTheProgramLock() {
        sharedSampleHome();
        const auto held = memberLock(home_ + u"/.quillory.lock"_s);
        QCOMPARE(held->said(), 'h');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 3);
        QVERIFY2(run.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s + home_ +
                                     u"（"_s + heldBy(*held) + u"）"_s),
                 qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
    }

    // The same lock as the night's helper says it: on its standard output, the file back into the drop folder, and
    // who holds the lock.
    void theNightSaysWhoHoldsTheLock() {
        sharedSampleHome();
        const auto held = memberLock(home_ + u"/.quillory.lock"_s);
        QCOMPARE(held->said(), 'h');
        QProcess helper;
        helper.setProcessEnvironment(environmentOf(Clerk, home_));
        helper.setChildProcessModifier([] {
            const gid_t groups[] = {OfficeGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(OfficeGroup) != 0 || ::setuid(ClerkId) != 0)
                ::_exit(126);
        });
        helper.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory-nightly-helper"), {u"status"_s, u"3"_s});
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitCode(), 0);
        const QString said = QString::fromUtf8(helper.readAllStandardOutput());
        QCOMPARE(said, u"drop 3 tell 印刷していません。"_s + home_ +
                           u" はほかのユーザーのプログラムがロックしています（"_s + heldBy(*held) + u"）\n"_s);
        QVERIFY(!said.contains(u"ウィンドウが開いたまま"_s));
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
        QVERIFY2(
            run.errors.contains(
                u"データファイルを開けません（読み取りが許可されていないか、ファイルではありません）。: "_s + socket),
            qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestMemberNamesSaid)
#include "test_member_names_said.moc"
