// The back-up and restore of a program folder shared by an office's group, with the commands as installed, run by a
// clerk of the group while another member works against the clerk: the member's private file, private folder and
// sparse file of 20 GB in the shared folder are left out of the back-up and named, and the archive is made all the
// same; a restore while the member exchanges DATA with a link to a folder of the clerk's, or with a private folder of
// the clerk's, writes nothing into any folder of the clerk's, however many times it runs.
// A restore of the folder killed at each of its renames is said by the clerks' starts and settled by the clerk's next
// restore or back-up, the folder whole; an archive that is a FIFO is refused at once; the restore's own folder renamed
// away by the member is said.
#include "system/shared_machine.h"
#include "support/swap_loop.h"

#include <QDate>
#include <QStandardPaths>
#include <csignal>

using namespace sharedmachine;

class TestSharedBackup : public QObject, protected SharedMachineCase {
    Q_OBJECT

    QString prefix_;

    QString command(const QString& name) const { return prefix_ + u"/bin/"_s + name; }
    QString archive() const {
        return folderOf(Clerk) + u"/quillory-shared-"_s + QDate::currentDate().toString(Qt::ISODate) + u".tgz"_s;
    }
    Outcome asClerk(const QString& name, const QStringList& arguments) const {
        return runAs(Clerk, 022, command(name), arguments, environmentOf(Clerk, home_));
    }
    // The folder's files by their paths and bytes (folders end in "/"): the lock files and the restore's own folders
    // aside.
    QMap<QString, QByteArray> contents() const {
        QMap<QString, QByteArray> tree;
        for (const QString& name : entriesBelow(home_)) {
            if (name.endsWith(u".lock"_s) || name.startsWith(u".quillory-restore-"_s) ||
                name.startsWith(u".quillory-placing-"_s))
                continue;
            const QString path = home_ + u'/' + name;
            tree.insert(S_ISDIR(statOf(path).st_mode) ? name + u'/' : name,
                        S_ISREG(statOf(path).st_mode) ? readBytes(path) : QByteArray());
        }
        return tree;
    }
    QStringList placing() const { return QDir(home_).entryList({u".quillory-placing-*"_s}, QDir::Dirs | QDir::Hidden); }
    // A process started as the clerk (in the office's group), left running.
    void startAsClerk(QProcess& process, const QString& program, const QStringList& arguments,
                      bool traced = false) const {
        QProcessEnvironment environment = environmentOf(Clerk, home_);
        if (traced)
            testsupport::allowTracer(environment);
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier([] {
            const gid_t groups[] = {OfficeGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(OfficeGroup) != 0 || ::setuid(ClerkId) != 0)
                ::_exit(126);
        });
        process.start(program, arguments);
    }
    // A shared folder backed up, then changed by the day's work.
    void dayAfterBackUp() {
        startCase();
        makeSharedFolder();
        const Outcome ran = asClerk(u"quillory-backup"_s, {u"--shared"_s});
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QCOMPARE(doneBy(Clerk,
                        [&] {
                            writeBytes(home_ + u"/PicFile.ini"_s, "changed later\r\n");
                            return QFile::remove(home_ + u"/Version.INI"_s) ? 'y' : 'n';
                        }),
                 'y');
    }

    // The shared folder as the administrator makes it (root's, the group's to enter and write, set-group-ID), with the
    // data set the clerk's first start makes there.
    void makeSharedFolder() {
        QVERIFY(QDir().mkpath(home_));
        QVERIFY(::chown(bytesOf(home_).constData(), 0, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(home_).constData(), 02770) == 0);
        makeSampleHome(Clerk, 022);
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
        prefix_ = root_.filePath(u"prefix"_s);
        QProcess install;
        install.start(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                      {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix_});
        QVERIFY(install.waitForFinished(300000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    }
    void init() { startCase(); }
    void cleanup() { checkClerksFilesKept(); }

    // A member's private file and private folder, and a sparse file of 20 GB, in the shared folder, and a file of the
    // clerk's own kept from the group: the clerk's back-up of the folder is made, the clerk's alone, with the program's
    // files and not those, and it names each of them with why.
    void backUpOverMembersFiles() {
        makeSharedFolder();
        QCOMPARE(doneBy(SecondClerk,
                        [&] {
                            const QByteArray huge = bytesOf(home_ + u"/huge.img"_s);
                            const bool made = makeFileOwn(home_ + u"/notes-of-sato.txt"_s, "the member's own\n") &&
                                              ::mkdir(bytesOf(home_ + u"/sato"_s).constData(), 0700) == 0 &&
                                              makeFileOwn(home_ + u"/sato/letter.txt"_s, "the member's own\n") &&
                                              makeFileOwn(home_ + u"/huge.img"_s, QByteArray()) &&
                                              ::truncate(huge.constData(), qint64(20) << 30) == 0 &&
                                              ::chmod(huge.constData(), 0660) == 0;
                            return made ? 'y' : 'n';
                        }),
                 'y');
        // And a file of the clerk's own that the clerk keeps from the group.
        QCOMPARE(doneBy(Clerk, [&] { return makeFileOwn(home_ + u"/private-notes.txt"_s, "mine\n") ? 'y' : 'n'; }), 'y');
        const Outcome ran = asClerk(u"quillory-backup"_s, {u"--shared"_s});
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.errors));
        const QString member = u"ユーザー UID %1 "_s.arg(SecondClerkId);
        const auto line = [&](const QString& name, const QString& why) {
            return u"quillory-backup: %1/%2 はバックアップに含めていません（%3）\n"_s.arg(home_, name, why);
        };
        QCOMPARE(ran.output,
                 line(u"huge.img"_s, member +
                                         u"の、中身のない部分があるファイル（スパースファイル）で、このプログラムが作る"
                                         u"ファイルではありません"_s) +
                     line(u"notes-of-sato.txt"_s, member + u"のファイルで、読み取りが許可されていません"_s) +
                     line(u"private-notes.txt"_s, u"あなただけのもので、グループ GID %1 と共有していません（共有のフォルダに"
                                                  u"リストアすると共有されます）"_s.arg(OfficeGroup)) +
                     line(u"sato"_s, member + u"のフォルダで、中を読み取れません"_s));
        QCOMPARE(statOf(archive()).st_mode & 07777, mode_t(0600));
        QCOMPARE(statOf(archive()).st_uid, ClerkId);
        QProcess list;
        list.start(u"tar"_s, {u"-tzf"_s, archive()});
        QVERIFY(list.waitForFinished(60000) && list.exitCode() == 0);
        const QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& taken : {u"quillory/"_s, u"quillory/DATA/KANRI.VKT"_s, u"quillory/CommonV2_5.INI"_s})
            QVERIFY2(names.contains(taken), qPrintable(taken + u"\n"_s + names.join(u'\n')));
        for (const QString& name : names) {
            QVERIFY2(!name.contains(u"sato"_s) && !name.contains(u"huge.img"_s) && !name.contains(u"private"_s) &&
                         !name.contains(u".quillory.lock"_s),
                     qPrintable(name));
        }
    }

    // A member puts a FIFO where the clerk expects the archive: the clerk's restore ends at once, with status 1 and the
    // restore's words for an archive it cannot read, and changes nothing.
    void archiveThatIsAFifo() {
        makeSharedFolder();
        const QString fifo = home_ + u"/CSV1/shared.tgz"_s;
        QCOMPARE(doneBy(SecondClerk, [&] { return ::mkfifo(bytesOf(fifo).constData(), 0660) == 0 ? 'y' : 'n'; }), 'y');
        const QMap<QString, QByteArray> before = contents();
        QProcess process;
        startAsClerk(process, command(u"quillory-restore"_s), {u"--shared"_s, fifo});
        QVERIFY2(testsupport::endedWithin(process, 30000), "the restore waits in the open of the FIFO");
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 u"quillory-restore: 何もリストアしていません: アーカイブ %1 を読み取れません（通常のファイルでもフォル"
                 u"ダでもなく、名前付きパイプ（FIFO）です）。%2 はリストアの前のままです\n"_s.arg(fifo, home_));
        QCOMPARE(contents(), before);
    }

    // The clerk's restore of the folder killed at each of its renames (as a kill, or a power cut after the syncs
    // before that step, leaves it): every state is whole or carries the restore's placing folder; then both clerks'
    // starts say it and touch nothing, and the clerk's next restore (at odd kill points) or back-up (at even ones)
    // finishes it, says so, and leaves the folder whole, its archive that very state.
    void killedSharedRestoreIsSettled() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        int states = 0;
        int placed = 0;
        for (int nth = 1;; ++nth) {
            const QString tag = u"renameat2-%1"_s.arg(nth);
            dayAfterBackUp();
            // The two whole states: before the restore, and with every file of the archive in place.
            const QMap<QString, QByteArray> before = contents();
            QMap<QString, QByteArray> restored = before;
            const QString unpacked = root_.filePath(u"unpacked%1"_s.arg(nth));
            QVERIFY(QDir().mkpath(unpacked));
            QProcess tar;
            tar.start(u"tar"_s, {u"-xzf"_s, archive(), u"-C"_s, unpacked});
            QVERIFY(tar.waitForFinished(60000) && tar.exitCode() == 0);
            for (const QString& name : entriesBelow(unpacked + u"/quillory"_s)) {
                const QString path = unpacked + u"/quillory/"_s + name;
                restored.insert(S_ISDIR(statOf(path).st_mode) ? name + u'/' : name,
                                S_ISREG(statOf(path).st_mode) ? readBytes(path) : QByteArray());
            }
            QVERIFY(before != restored);
            const Outcome killed = runAs(Clerk, 022, strace,
                                         {u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=renameat2"_s,
                                          u"-e"_s, u"inject=renameat2:signal=KILL:when=%1"_s.arg(nth),
                                          command(u"quillory-restore"_s), u"--shared"_s, archive()},
                                         environmentOf(Clerk, home_));
            if (killed.status != -1 && killed.status != 128 + SIGKILL)
                break;
            ++states;
            const QMap<QString, QByteArray> left = contents();
            if (placing().isEmpty()) {
                QVERIFY2(left == before || left == restored, qPrintable(tag + u": a mixed folder, unsaid"_s));
                continue;
            }
            ++placed;
            for (const User& user : {Clerk, SecondClerk}) {
                const Outcome start = batchOfTheSample(user);
                QVERIFY2(start.status == 1, qPrintable(tag + u": "_s + start.errors));
                const QString who = user.uid == ClerkId ? QString() : u"ユーザー UID %1 の"_s.arg(ClerkId);
                QVERIFY2(start.errors.contains(who + u"リストアがファイルを置く途中で終わっています（"_s + home_ +
                                               u"/.quillory-placing-"_s),
                         qPrintable(tag + u": "_s + start.errors));
            }
            QCOMPARE(contents(), left);
            const bool restoreNext = nth % 2 == 1;
            const Outcome settled = restoreNext ? asClerk(u"quillory-restore"_s, {u"--shared"_s, archive()})
                                                : asClerk(u"quillory-backup"_s, {u"--shared"_s});
            const QString said = settled.output + settled.errors;
            QVERIFY2(settled.status == 0, qPrintable(tag + u": "_s + said));
            QVERIFY2(said.contains(u"ファイルを置く途中で終わっていたリストア（"_s + archive() + u"）を仕上げました"_s),
                     qPrintable(tag + u": "_s + said));
            QVERIFY(placing().isEmpty());
            QVERIFY2(contents() == restored, qPrintable(tag));
            if (!restoreNext) {
                QProcess tar;
                tar.start(u"tar"_s, {u"-xzOf"_s, archive(), u"quillory/PicFile.ini"_s});
                QVERIFY(tar.waitForFinished(60000));
                QCOMPARE(tar.readAllStandardOutput(), restored.value(u"PicFile.ini"_s));
            }
        }
        qInfo("%d states, %d of them with files being put in place", states, placed);
        QVERIFY2(states >= 10 && placed >= 5, qPrintable(u"%1 states, %2 placing"_s.arg(states).arg(placed)));
    }

    // The member renames the restore's own folder away while the restore puts the files in place: the restore puts
    // every file in place all the same, but ends with status 1 and says where the emptied folder of the clerk's is now.
    void restoresFolderRenamedAway() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        makeSharedFolder();
        Outcome ran = asClerk(u"quillory-backup"_s, {u"--shared"_s});
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        // Held at its second rename (its first step, after the one that names its folder for the steps), while the
        // member renames that folder.
        QProcess process;
        startAsClerk(process, strace,
                     {u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=renameat2"_s, u"-e"_s,
                      u"inject=renameat2:delay_enter=4000000:when=2"_s, command(u"quillory-restore"_s), u"--shared"_s,
                      archive()},
                     true);
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!placing().isEmpty() || process.state() == QProcess::NotRunning, 60000);
        QVERIFY(!placing().isEmpty());
        const QString away = home_ + u"/away"_s;
        const QString placingFolder = home_ + u'/' + placing().first();
        QCOMPARE(doneBy(SecondClerk,
                        [&] {
                            return ::rename(bytesOf(placingFolder).constData(), bytesOf(away).constData()) == 0 ? 'y'
                                                                                                                : 'n';
                        }),
                 'y');
        QVERIFY(process.waitForFinished(120000) || process.state() == QProcess::NotRunning);
        QCOMPARE(process.exitCode(), 1);
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(errors, u"quillory-restore: リストアの作業用に作ったフォルダ "_s + placingFolder +
                             u" が、リストアの間にほかのユーザーに "_s + away +
                             u" と名前を変えられたため、消せませんでした。空のフォルダ "_s + away +
                             u" を確かめて消してください\n"_s);
        QCOMPARE(entriesBelow(away), QStringList());
        QCOMPARE(statOf(away).st_uid, ClerkId);
    }

    // A member exchanges DATA, as fast as the kernel lets them, with a link to a folder of the clerk's (outside the
    // shared folder), a link to the data folder of the clerk's own program folder, or a private folder of the clerk's
    // in the shared folder, while the clerk restores the shared folder's back-up again and again: every restore ends,
    // and no folder of the clerk's gets, loses or changes anything.
    void restoreWhileMemberExchangesData_data() {
        QTest::addColumn<QString>("other"); // what DATA is exchanged with
        QTest::newRow("a link to a folder of the clerk's") << u"link-private"_s;
        QTest::newRow("a link to the clerk's own data folder") << u"link-own-data"_s;
        QTest::newRow("a folder of the clerk's own") << u"private"_s;
    }
    void restoreWhileMemberExchangesData() {
        QFETCH(QString, other);
        makeSharedFolder();
        Outcome ran = asClerk(u"quillory-backup"_s, {u"--shared"_s});
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));

        // The clerk's folders that the member points at, each with files in it.
        const QString ownData = clerkHome_ + u"/quillory/DATA"_s;
        QVERIFY(QDir().mkpath(ownData));
        writeBytes(ownData + u"/KANRI.VKT"_s, "the clerk's own data set\n");
        for (const QString& path : {clerkHome_ + u"/quillory"_s, ownData, ownData + u"/KANRI.VKT"_s})
            QVERIFY(::chown(bytesOf(path).constData(), ClerkId, ClerkPrivateGroup) == 0);
        QVERIFY(::chmod(bytesOf(ownData).constData(), 0700) == 0);
        QString watched; // the clerk's folder whose state must stay
        if (other == u"private"_s) {
            makeExchangedFolder(other);
            QCOMPARE(doneBy(Clerk, [&] { return makeFileOwn(home_ + u"/private/plans.txt"_s, "plans\n") ? 'y' : 'n'; }),
                     'y');
        } else {
            watched = other == u"link-private"_s ? clerkHome_ + u"/private"_s : ownData;
            QCOMPARE(doneBy(SecondClerk,
                            [&] {
                                return ::symlink(bytesOf(watched).constData(),
                                                 bytesOf(home_ + u'/' + other).constData()) == 0
                                           ? 'y'
                                           : 'n';
                            }),
                     'y');
        }
        const QStringList ownDataBefore = stateBelow(ownData);
        const QStringList privateBefore = stateBelow(clerkHome_ + u"/private"_s);
        const ino_t privateFolder = statOf(home_ + u"/private"_s).st_ino;
        QStringList privateInside;
        if (other == u"private"_s)
            privateInside = stateBelow(home_ + u"/private"_s).mid(1);

        QMap<int, int> statuses;
        {
            testsupport::SwapLoop loop(home_, "DATA", other.toUtf8(), SecondClerkId, OfficeGroup);
            QVERIFY(loop.ok());
            for (int i = 0; i < 20; ++i) {
                loop.awaitNextSwap();
                ran = asClerk(u"quillory-restore"_s, {u"--shared"_s, archive()});
                QVERIFY2(ran.status == 0 || ran.status == 1, qPrintable(ran.errors));
                ++statuses[ran.status];
            }
        }
        qInfo() << "statuses of the restores:" << statuses;
        QCOMPARE(stateBelow(ownData), ownDataBefore);
        QCOMPARE(stateBelow(clerkHome_ + u"/private"_s), privateBefore);
        if (other == u"private"_s) {
            // Wherever the member left it, the clerk's folder holds what it held.
            const QString at = statOf(home_ + u"/private"_s).st_ino == privateFolder ? u"private"_s : u"DATA"_s;
            QCOMPARE(statOf(home_ + u'/' + at).st_ino, privateFolder);
            QCOMPARE(stateBelow(home_ + u'/' + at).mid(1), privateInside);
        }
        // Nothing the restore made is left behind.
        QCOMPARE(QDir(home_).entryList({u".quillory-restore-*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSharedBackup)
#include "test_shared_backup.moc"
