// The back-up and restore of a program folder shared by an office's group, with the commands as installed, run by a
// clerk of the group while another member works against the clerk: the member's private file, private folder and
// sparse file of 20 GB in the shared folder are left out of the back-up and named, and the archive is made all the
// same; a restore while the member exchanges DATA with a link to a folder of the clerk's, or with a private folder of
// the clerk's, writes nothing into any folder of the clerk's, however many times it runs.
#include "system/shared_machine.h"
#include "support/swap_loop.h"

#include <QDate>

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
