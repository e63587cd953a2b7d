// The README's back-up and restore, run as the README gives them (taken from its office section) with the commands as
// installed, by a clerk in a scratch home: as the superuser the test runs them as `nobody`, as a clerk who is not the
// superuser is. The back-up takes the program folder and what runs it unattended (the batch files where the clerk
// keeps them, in the home or on the desktop, the nightly script's folders, log and drop folder, the crontab's copy,
// the systemd units) and nothing else of the home, into an archive only the clerk can read, and says nothing when all
// went well; it makes none, and says so, while a window or a night holds the program folder, and then ends with
// status 1 so that a scheduled back-up reports its failure. The restore puts every file back as it was: as the clerk,
// and by the superuser through the clerk's own restore, so that every file and folder it makes is the clerk's; the
// crontab goes back with its MAILTO= set to the address given for the account it is restored into, never the old
// account's. An archive made earlier that day stays as it was whenever a later back-up makes none (a window open, a
// night printing, a file of the clerk's that cannot be read, a full disk).
#include "system/clerk_home.h"

using namespace clerkhome;

namespace {

// The office section's shell block whose first line is `line`; empty when there is none.
QString blockOf(const QString& line) {
    for (const readme::Block& block : readme::officeShellBlocks()) {
        if (block.firstLine() == line)
            return block.text;
    }
    return QString();
}

// The back-up as the README gives it.
QString backUpBlock() {
    return blockOf(u"quillory-backup"_s);
}

// What a back-up that made no archive says: its first words, the words that name why, and its end.
constexpr char16_t NoBackUp[] = u"quillory-backup: バックアップを作りませんでした: ";
constexpr char16_t Kept[] = u"。以前のバックアップはそのままです\n";

} // namespace

class TestReadmeBackup : public QObject, protected ClerkHomeCase {
    Q_OBJECT

    void checkNoBackUp(const Ran& ran, const QString& why) {
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.errors.startsWith(QString::fromUtf16(NoBackUp)) && ran.errors.contains(why) &&
                     ran.errors.endsWith(QString::fromUtf16(Kept)),
                 qPrintable(ran.errors));
        QCOMPARE(ran.output, QString());
    }

    // Why the back-up made none in each case of the tables below, as it says it.
    static QString whyOf(const QString& home, const QString& cause) {
        if (cause == u"busy"_s)
            return home + u"/quillory でウィンドウが開いているか、バッチ実行か夜間印刷が実行中です"_s;
        if (cause == u"night"_s)
            return u"夜間印刷か、ほかのバックアップかリストアが実行中です"_s;
        if (cause == u"no program folder"_s)
            return u"プログラムフォルダ "_s + home + u"/quillory がありません"_s;
        if (cause == u"unreadable"_s)
            return home + u"/quillory/Common.VKT を読み取れません（"_s;
        return u"ディスクの空き容量が足りません"_s;
    }

private slots:
    void initTestCase() {
        setUpMachine();
        QVERIFY(!backUpBlock().isEmpty());
    }

    // Where the clerk keeps the batch file: on the desktop (the program's default, ~/Desktop without a user-dirs
    // file), under the desktop's own name, in the home, and with the desktop being the home.
    void backUpAndRestore_data() {
        QTest::addColumn<QString>("batchFolder");
        QTest::addColumn<QByteArray>("desktopLine");
        QTest::newRow("on the desktop") << u"Desktop"_s << QByteArray();
        QTest::newRow("on a desktop of another name")
            << u"デスクトップ"_s << QByteArray("XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"");
        QTest::newRow("in the home") << QString() << QByteArray();
        QTest::newRow("the desktop is the home") << QString() << QByteArray("XDG_DESKTOP_DIR=\"$HOME/\"");
    }
    void backUpAndRestore() {
        QFETCH(QString, batchFolder);
        QFETCH(QByteArray, desktopLine);
        const QString home = makeHome(batchFolder, desktopLine);
        const QMap<QString, QByteArray> before = treeOf(home);
        const QString crontab = crontabOf(clerkName());

        // Run from anywhere, it goes to the home itself; all went well, and it says nothing.
        const Ran ran = sh(backUpBlock(), home, root_.path());
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty() && ran.output.isEmpty(), qPrintable(ran.output + ran.errors));
        const QString archive = home + u'/' + archiveName();
        const QString bat = (batchFolder.isEmpty() ? QString() : batchFolder + u'/') + u"orders.BAT"_s;

        // Readable by the clerk alone, and so is the crontab's copy, which holds the crontab.
        struct stat st;
        QVERIFY(::stat(bytesOf(archive).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(st.st_uid, clerk());
        QVERIFY(::stat(bytesOf(home + u"/quillory-crontab.txt"_s).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(QString::fromUtf8(testsupport::readBytes(home + u"/quillory-crontab.txt"_s)), crontab);

        // What runs the program folder unattended is in it, once each; the clerk's other files are not, nor the program
        // folder's lock file, which the program makes again.
        QStringList expected;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString& name = it.key();
            if (name == u"quillory/.quillory.lock"_s)
                continue;
            if (name.startsWith(u"quillory/"_s) || name.startsWith(u"quillory-nightly/"_s) ||
                name.startsWith(u"drop/"_s) || name == bat || name == u"quillory-nightly.log"_s ||
                name.startsWith(u".config/systemd/user/quillory-nightly."_s))
                expected << name;
        }
        expected << u"quillory-crontab.txt"_s;
        expected.sort();
        QCOMPARE(archiveNames(archive), expected);

        // The restore as the clerk: everything taken comes back as it was, and so does the crontab; the timer is
        // started again.
        QMap<QString, QByteArray> after = treeOf(home);
        QVERIFY(QDir(home + u"/quillory"_s).removeRecursively());
        QVERIFY(QDir(home + u"/quillory-nightly"_s).removeRecursively());
        QVERIFY(QDir(home + u"/drop"_s).removeRecursively());
        for (const QString& file :
             {bat, u"quillory-nightly.log"_s, u"quillory-crontab.txt"_s,
              u".config/systemd/user/quillory-nightly.service"_s, u".config/systemd/user/quillory-nightly.timer"_s})
            QVERIFY(QFile::remove(home + u'/' + file));
        testsupport::writeBytes(root_.filePath(u"crontabs/"_s + clerkName()), "a crontab of later\n");
        testsupport::writeBytes(root_.filePath(u"systemctl-calls"_s), "");
        QString restore = blockOf(u"quillory-restore --mail-to '<address>' ~/quillory-<date>.tgz"_s);
        QVERIFY(!restore.isEmpty());
        restore.replace(u"<date>"_s, QDate::currentDate().toString(Qt::ISODate)).replace(u"<address>"_s, newAddress());
        Ran restored = sh(restore, home, root_.path());
        QVERIFY2(restored.status == 0 && restored.errors.isEmpty(), qPrintable(restored.errors));
        // The crontab's copy now names the account's address, as the crontab does.
        const QByteArray restoredCrontab = oldCrontab(newAddress().toUtf8());
        after.insert(u"quillory-crontab.txt"_s, restoredCrontab);
        // The program folder's lock file is the program's to make again.
        after.remove(u"quillory/.quillory.lock"_s);
        QCOMPARE(treeOf(home), after);
        QCOMPARE(crontabOf(clerkName()), QString::fromUtf8(restoredCrontab));
        QVERIFY(::stat(bytesOf(home + u"/quillory-crontab.txt"_s).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(QString::fromUtf8(testsupport::readBytes(root_.filePath(u"systemctl-calls"_s))),
                 u"--user enable --now quillory-nightly.timer\n"_s);

        // The restore by the superuser into an empty home (a new machine), from a folder only the superuser reads:
        // every file and folder it makes is the clerk's.
        if (!asSuperuser())
            return;
        const QString vault = root_.filePath(u"vault%1"_s.arg(cases_));
        QVERIFY(QDir().mkpath(vault));
        QVERIFY(::chmod(bytesOf(vault).constData(), 0700) == 0);
        QVERIFY(QFile::copy(archive, vault + u'/' + archiveName()));
        const QString newHome = root_.filePath(u"new-home%1"_s.arg(cases_));
        QVERIFY(QDir().mkpath(newHome));
        QVERIFY(::chown(bytesOf(newHome).constData(), NobodyId, NobodyId) == 0);
        QFile::remove(root_.filePath(u"crontabs/nobody"_s));
        QString asRoot =
            blockOf(u"cat quillory-<date>.tgz | runuser -u <clerk> -- quillory-restore --mail-to '<address>' -"_s);
        QVERIFY(!asRoot.isEmpty());
        // runuser gives the clerk the home that the account names; `nobody`'s names none (/nonexistent), so the test
        // gives it the new home.
        asRoot.replace(u"-- quillory-restore"_s, u"-- env HOME=%1 quillory-restore"_s.arg(newHome))
            .replace(u"<clerk>"_s, clerkName())
            .replace(u"<date>"_s, QDate::currentDate().toString(Qt::ISODate))
            .replace(u"<address>"_s, newAddress());
        restored = sh(asRoot, newHome, vault, true);
        QVERIFY2(restored.status == 0 && restored.errors.isEmpty(), qPrintable(restored.errors));
        QMap<QString, QByteArray> expectedTree;
        for (const QString& name : expected) {
            expectedTree.insert(name, after.value(name));
            for (QString folder = QFileInfo(name).path(); folder != u"."_s; folder = QFileInfo(folder).path())
                expectedTree.insert(folder + u'/', QByteArray());
        }
        for (const QString& folder : {u"quillory/"_s, u"quillory-nightly/"_s, u"drop/"_s})
            expectedTree.insert(folder, QByteArray());
        // Folders that held nothing still come back; the night's lock is the restore's as well.
        expectedTree.insert(u"quillory-nightly/printing/"_s, QByteArray());
        expectedTree.insert(u".quillory-nightly.lock"_s, QByteArray());
        QCOMPARE(treeOf(newHome), expectedTree);
        QDirIterator it(newHome, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY(::lstat(bytesOf(path).constData(), &st) == 0);
            QVERIFY2(st.st_uid == NobodyId && st.st_gid == NobodyId, qPrintable(path));
        }
        QCOMPARE(crontabOf(u"nobody"_s), QString::fromUtf8(restoredCrontab));
    }

    // While a window is open on the program folder, or a night prints, the back-up makes no archive, says why and
    // ends with status 1; so it does where there is no program folder, or where a file of the clerk's in it cannot be
    // read.
    void noBackUp_data() {
        QTest::addColumn<QString>("held");   // the lock held meanwhile, relative to the home
        QTest::addColumn<QString>("change"); // what is done to the home first
        QTest::addColumn<QString>("cause");  // why it makes none (whyOf)
        QTest::newRow("a window open") << u"quillory/.quillory.lock"_s << QString() << u"busy"_s;
        QTest::newRow("a night printing") << u".quillory-nightly.lock"_s << QString() << u"night"_s;
        QTest::newRow("no program folder") << QString() << u"no program folder"_s << u"no program folder"_s;
        QTest::newRow("a file of the clerk's that cannot be read") << QString() << u"unreadable"_s << u"unreadable"_s;
    }
    void noBackUp() {
        QFETCH(QString, held);
        QFETCH(QString, change);
        QFETCH(QString, cause);
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        if (change == u"no program folder"_s)
            QVERIFY(QDir(home + u"/quillory"_s).removeRecursively());
        if (change == u"unreadable"_s) {
            QVERIFY(::chmod(bytesOf(home + u"/quillory/Common.VKT"_s).constData(), 0) == 0);
        }
        std::unique_ptr<HeldLock> lock;
        if (!held.isEmpty()) {
            lock = std::make_unique<HeldLock>(home + u'/' + held);
            QVERIFY(lock->held());
        }
        const Ran ran = sh(backUpBlock(), home, root_.path());
        checkNoBackUp(ran, whyOf(home, cause));
        QVERIFY(!QFileInfo::exists(home + u'/' + archiveName()));
        QCOMPARE(partsLeft(home), QStringList());
    }

    // The back-up run twice in one day, as from the crontab in the morning and in the evening: the second one meets a
    // window open on the program folder, a night printing, a file of the clerk's that cannot be read, or a full disk.
    // It makes no archive, says that the earlier ones are left, and ends with status 1; the archive made in the morning
    // is as it was, and nothing of the second one is left in the home.
    void earlierBackUpKept_data() {
        QTest::addColumn<QString>("held");   // the lock held, relative to the home
        QTest::addColumn<QString>("change"); // what is done to the home before the second back-up
        QTest::addColumn<QString>("cause");  // why it makes none (whyOf)
        QTest::newRow("a window open") << u"quillory/.quillory.lock"_s << QString() << u"busy"_s;
        QTest::newRow("a night printing") << u".quillory-nightly.lock"_s << QString() << u"night"_s;
        QTest::newRow("a file of the clerk's that cannot be read") << QString() << u"unreadable"_s << u"unreadable"_s;
        QTest::newRow("a full disk") << QString() << u"full disk"_s << u"full disk"_s;
    }
    void earlierBackUpKept() {
        QFETCH(QString, held);
        QFETCH(QString, change);
        QFETCH(QString, cause);
        const bool fullDisk = change == u"full disk"_s;
        if (fullDisk && !testsupport::privateMountsEntered())
            QSKIP("a file system of the test's own needs the superuser");
        const QString home = makeHome(u"Desktop"_s, QByteArray(), fullDisk ? 1 << 20 : 0);
        const testsupport::DiskMount unmount{fullDisk ? home : QString()};
        if (QTest::currentTestFailed())
            return;
        const QString block = backUpBlock();
        Ran ran = sh(block, home, root_.path());
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        const QString archive = home + u'/' + archiveName();
        const QByteArray morning = testsupport::readBytes(archive);
        QVERIFY(!morning.isEmpty());
        struct stat before;
        QVERIFY(::stat(bytesOf(archive).constData(), &before) == 0);

        // The program folder changes during the day: the evening's archive, were it made, would differ.
        testsupport::writeBytes(home + u"/quillory/PDF/20261215-002.pdf"_s, "printed in the afternoon\n");
        if (change == u"unreadable"_s)
            QVERIFY(::chmod(bytesOf(home + u"/quillory/Common.VKT"_s).constData(), 0) == 0);
        if (fullDisk)
            QVERIFY(testsupport::fillWithFile(bytesOf(home + u"/filler"_s), 0644));
        std::unique_ptr<HeldLock> lock;
        if (!held.isEmpty()) {
            lock = std::make_unique<HeldLock>(home + u'/' + held);
            QVERIFY(lock->held());
        }
        ran = sh(block, home, root_.path());
        checkNoBackUp(ran, whyOf(home, cause));
        QCOMPARE(testsupport::readBytes(archive), morning);
        struct stat after;
        QVERIFY(::stat(bytesOf(archive).constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(partsLeft(home), QStringList());
    }
};

int main(int argc, char** argv) {
    // Before any thread starts: the full disk is this test's alone.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestReadmeBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_readme_backup.moc"
