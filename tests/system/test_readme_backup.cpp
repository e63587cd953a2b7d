// The README's back-up and restore, run as the README gives them (taken from its office section) by a clerk in a
// scratch home: as the superuser the test runs them as `nobody`, as a clerk who is not the superuser is. The back-up
// takes the program folder and what runs it unattended (the batch files where the clerk keeps them, in the home or on
// the desktop, the nightly script's folders, log and drop folder, the crontab's copy, the systemd units) and nothing
// else of the home, into an archive only the clerk can read; it makes none, and says so, while a window or a night
// holds the program folder, and then ends with status 1 so that a scheduled back-up reports its failure. The restore
// puts every file back as it was: as the clerk, and by the superuser through the clerk's own tar, so that every file
// and folder it makes is the clerk's; the crontab goes back with its MAILTO= set to the address given for the account
// it is restored into, never the old account's. An archive made earlier that day stays as it was whenever a later
// back-up makes none (a window open, a night printing, a file tar cannot read, a full disk).
#include "support/private_mounts.h"
#include "support/readme_blocks.h"
#include "support/test_support.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t NobodyId = 65534;

bool asSuperuser() {
    return ::geteuid() == 0;
}

using readme::Ran;

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

// Every file and folder below a folder, by its path relative to it ("x/" for a folder), with the bytes of each file.
QMap<QString, QByteArray> treeOf(const QString& folder) {
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        if (info.isDir() && !info.isSymLink())
            tree.insert(relative + u'/', QByteArray());
        else
            tree.insert(relative, testsupport::readBytes(info.filePath()));
    }
    return tree;
}

// Gives a folder and everything below it to the user.
bool giveTree(const QString& folder, uid_t user) {
    bool ok = ::lchown(bytesOf(folder).constData(), user, user) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(bytesOf(it.next()).constData(), user, user) == 0 && ok;
    return ok;
}

// An flock held on a file for as long as the object lives: a window open on the program folder, or a night.
class HeldLock {
public:
    explicit HeldLock(const QString& path)
        : fd_(::open(bytesOf(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

} // namespace

class TestReadmeBackup : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString bin_;
    QString home_;
    int cases_ = 0;

    QString clerkName() const {
        if (asSuperuser())
            return u"nobody"_s;
        const passwd* entry = ::getpwuid(::geteuid());
        return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
    }
    uid_t clerk() const { return asSuperuser() ? NobodyId : ::geteuid(); }

    QProcessEnvironment environment(const QString& home, bool asRoot = false) const {
        QProcessEnvironment environment;
        environment.insert(u"HOME"_s, home);
        // The superuser's search path holds the system's commands (runuser) as well.
        environment.insert(u"PATH"_s,
                           bin_ + (asRoot ? u":/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"_s
                                          : u":/usr/local/bin:/usr/bin:/bin"_s));
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        environment.insert(u"FAKE_CRONTABS"_s, root_.filePath(u"crontabs"_s));
        environment.insert(u"SYSTEMCTL_CALLS"_s, root_.filePath(u"systemctl-calls"_s));
        environment.insert(u"LOGNAME"_s, clerkName());
        environment.insert(u"USER"_s, clerkName());
        return environment;
    }

    // A block in a shell of the clerk's (with `asRoot`, of the superuser's), in `folder`.
    Ran sh(const QString& script, const QString& home, const QString& folder, bool asRoot = false) const {
        QStringList command{u"/bin/sh"_s, u"-c"_s, script};
        if (asSuperuser() && !asRoot)
            command = QStringList{u"setpriv"_s, u"--reuid=%1"_s.arg(NobodyId), u"--regid=%1"_s.arg(NobodyId),
                                  u"--clear-groups"_s, u"--"_s} +
                      command;
        return readme::run(command, environment(home, asRoot), folder, 120000);
    }

    QString crontabOf(const QString& user) const {
        return QString::fromUtf8(testsupport::readBytes(root_.filePath(u"crontabs/"_s + user)));
    }

    static void tool(const QString& path, const QByteArray& script) {
        testsupport::writeBytes(path, "#!/bin/sh\n" + script);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                QFile::ExeOther));
    }

    // A clerk's home as the program, the script and the clerk leave it, the batch file in `batchFolder` (relative to
    // the home); with `desktopLine`, a user-dirs file names the desktop. With `smallDisk`, the home is a file system of
    // its own of that many bytes.
    QString makeHome(const QString& batchFolder, const QByteArray& desktopLine, qint64 smallDisk = 0) {
        const QString home = root_.filePath(u"home%1"_s.arg(++cases_));
        if (smallDisk > 0) {
            [&] {
                QVERIFY(QDir().mkpath(home));
                QVERIFY(testsupport::mountSmallDisk(home, smallDisk));
            }();
        }
        const QStringList files{u"quillory/DATA/KANRI.VKT"_s,
                                u"quillory/Common.VKT"_s,
                                u"quillory/orders.DLF"_s,
                                u"quillory/PDF/20261215-001.pdf"_s,
                                u"quillory/.quillory.lock"_s,
                                u".quillory-nightly.lock"_s,
                                u"quillory-nightly/done/monday.csv"_s,
                                u"quillory-nightly/failed/tuesday.csv"_s,
                                u"quillory-nightly.log"_s,
                                u"drop/wednesday.csv"_s,
                                u".config/systemd/user/quillory-nightly.service"_s,
                                u".config/systemd/user/quillory-nightly.timer"_s,
                                u"notes.txt"_s,
                                u".config/systemd/user/other.service"_s,
                                u"Desktop/photo.png"_s,
                                (batchFolder.isEmpty() ? QString() : batchFolder + u'/') + u"orders.BAT"_s};
        for (const QString& file : files) {
            [&] { QVERIFY(QDir().mkpath(QFileInfo(home + u'/' + file).path())); }();
            testsupport::writeBytes(home + u'/' + file, file.toUtf8() + " of the clerk\n");
        }
        [&] { QVERIFY(QDir().mkpath(home + u"/quillory-nightly/printing"_s)); }();
        if (!desktopLine.isEmpty())
            testsupport::writeBytes(home + u"/.config/user-dirs.dirs"_s, desktopLine + '\n');
        if (asSuperuser())
            [&] { QVERIFY(giveTree(home, NobodyId)); }();
        [&] { QVERIFY(::chmod(bytesOf(home).constData(), 0755) == 0); }();
        const QString crontab = root_.filePath(u"crontabs/"_s + clerkName());
        testsupport::writeBytes(crontab, oldCrontab());
        [&] { QVERIFY(::chmod(bytesOf(crontab).constData(), 0666) == 0); }();
        return home;
    }

    QStringList archiveNames(const QString& archive) const {
        QProcess list;
        list.start(u"tar"_s, {u"-tzf"_s, archive});
        if (!list.waitForFinished(60000) || list.exitCode() != 0)
            return {u"<unreadable>"_s};
        QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    static QString archiveName() { return u"quillory-"_s + QDate::currentDate().toString(Qt::ISODate) + u".tgz"_s; }
    // What a back-up that made no archive left of the one it was writing.
    static QStringList partsLeft(const QString& home) {
        return QDir(home).entryList({u"quillory-*.tgz.part-*"_s}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    // The crontab of the account backed up, which mails the old clerk; with `address`, as it is restored into an
    // account whose address that is.
    static QByteArray oldCrontab(const QByteArray& address = "old-clerk") {
        return "MAILTO=" + address +
               "\nQUEUE=office\n0 1,4,22 * * * flock -n \"$HOME/.quillory-nightly.lock\" "
               "/opt/quillory/bin/quillory-nightly\n";
    }
    // An account's address as the restore is given it, with the marks that a sed replacement would take for its own.
    static QString newAddress() { return u"sales&office/night@example.com"_s; }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        bin_ = root_.filePath(u"bin"_s);
        QVERIFY(QDir().mkpath(bin_));
        QVERIFY(QDir().mkpath(root_.filePath(u"crontabs"_s)));
        QVERIFY(::chmod(bytesOf(root_.filePath(u"crontabs"_s)).constData(), 0777) == 0);
        // The crontabs of a machine without cron: "crontab -l" prints the user's, "crontab [-u user] file" sets it.
        tool(bin_ + u"/crontab"_s,
             "user=$LOGNAME\n"
             "if [ \"$1\" = -u ]; then user=$2; shift 2; fi\n"
             "if [ \"$1\" = -l ]; then\n"
             "    [ -e \"$FAKE_CRONTABS/$user\" ] || { echo \"no crontab for $user\" >&2; exit 1; }\n"
             "    exec cat \"$FAKE_CRONTABS/$user\"\n"
             "fi\n"
             "cat \"$1\" >\"$FAKE_CRONTABS/$user\"\n");
        tool(bin_ + u"/systemctl"_s, "printf '%s\\n' \"$*\" >>\"$SYSTEMCTL_CALLS\"\n");
        testsupport::writeBytes(root_.filePath(u"systemctl-calls"_s), "");
        QVERIFY(::chmod(bytesOf(root_.filePath(u"systemctl-calls"_s)).constData(), 0666) == 0);
        QVERIFY(!readme::officeShellBlock(u"("_s).isEmpty());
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

        // Run from anywhere: the block goes to the home itself.
        const Ran ran = sh(readme::officeShellBlock(u"("_s), home, root_.path());
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.output + ran.errors));
        const QString archive = home + u'/' + archiveName();
        QVERIFY2(ran.output.startsWith(u"backed up into ~/"_s + archiveName() + u":\n"_s), qPrintable(ran.output));
        const QString bat = (batchFolder.isEmpty() ? QString() : batchFolder + u'/') + u"orders.BAT"_s;
        for (const QString& taken :
             {u"quillory"_s, bat, u"quillory-crontab.txt"_s, u"quillory-nightly"_s, u"quillory-nightly.log"_s,
              u"drop"_s, u".config/systemd/user/quillory-nightly.service"_s})
            QVERIFY2(ran.output.contains(u"\n  "_s + taken + u'\n'), qPrintable(taken + u"\n"_s + ran.output));

        // Readable by the clerk alone, and so is the crontab's copy, which holds the crontab.
        struct stat st;
        QVERIFY(::stat(bytesOf(archive).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(st.st_uid, clerk());
        QVERIFY(::stat(bytesOf(home + u"/quillory-crontab.txt"_s).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(QString::fromUtf8(testsupport::readBytes(home + u"/quillory-crontab.txt"_s)), crontab);

        // What runs the program folder unattended is in it, once each; the clerk's other files are not.
        QStringList expected;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString& name = it.key();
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
        QString restore = readme::officeShellBlock(u"cd && tar -xzf quillory-<date>.tgz"_s);
        QVERIFY(!restore.isEmpty());
        restore.replace(u"<date>"_s, QDate::currentDate().toString(Qt::ISODate)).replace(u"<address>"_s, newAddress());
        Ran restored = sh(restore, home, root_.path());
        QVERIFY2(restored.status == 0 && restored.errors.isEmpty(), qPrintable(restored.errors));
        // The crontab's copy now names the account's address, as the crontab does.
        const QByteArray restoredCrontab = oldCrontab(newAddress().toUtf8());
        after.insert(u"quillory-crontab.txt"_s, restoredCrontab);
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
        QString asRoot = readme::officeShellBlock(u"cat quillory-<date>.tgz | runuser -u <clerk> -- tar"_s);
        QVERIFY(!asRoot.isEmpty());
        asRoot.replace(u"~<clerk>"_s, newHome)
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
        // Folders that held nothing still come back.
        expectedTree.insert(u"quillory-nightly/printing/"_s, QByteArray());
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

    // While a window is open on the program folder, or a night prints, the block makes no archive, says why and ends
    // with status 1; so it does where there is no program folder, or where tar cannot read a file of it.
    void noBackUp_data() {
        QTest::addColumn<QString>("held");   // the lock held meanwhile, relative to the home
        QTest::addColumn<QString>("change"); // what is done to the home first
        QTest::addColumn<QString>("said");
        const QString kept = u" (earlier back-ups are left as they were)\n"_s;
        QTest::newRow("a window open") << u"quillory/.quillory.lock"_s << QString()
                                       << u"no back-up made: a window is open on ~/quillory, or a night is printing"_s +
                                              kept;
        QTest::newRow("a night printing")
            << u".quillory-nightly.lock"_s << QString()
            << u"no back-up made: a window is open on ~/quillory, or a night is printing"_s + kept;
        QTest::newRow("no program folder") << QString() << u"no program folder"_s
                                           << u"no back-up made: there is no program folder ~/quillory"_s + kept;
        QTest::newRow("a file tar cannot read")
            << QString() << u"unreadable"_s << u"no back-up made: tar failed"_s + kept;
    }
    void noBackUp() {
        QFETCH(QString, held);
        QFETCH(QString, change);
        QFETCH(QString, said);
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
        const Ran ran = sh(readme::officeShellBlock(u"("_s), home, root_.path());
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.errors.endsWith(said), qPrintable(ran.errors));
        QVERIFY2(!ran.output.contains(u"backed up"_s), qPrintable(ran.output));
        QVERIFY(!QFileInfo::exists(home + u'/' + archiveName()));
        QCOMPARE(partsLeft(home), QStringList());
    }

    // The back-up run twice in one day, as from the crontab in the morning and in the evening: the second one meets a
    // window open on the program folder, a night printing, a file tar cannot read, or a full disk. It makes no archive,
    // says that the earlier ones are left, and ends with status 1; the archive made in the morning is as it was, and
    // nothing of the second one is left in the home.
    void earlierBackUpKept_data() {
        QTest::addColumn<QString>("held");   // the lock held, relative to the home
        QTest::addColumn<QString>("change"); // what is done to the home before the second back-up
        QTest::addColumn<QString>("said");
        const QString kept = u" (earlier back-ups are left as they were)\n"_s;
        const QString busy = u"no back-up made: a window is open on ~/quillory, or a night is printing"_s + kept;
        QTest::newRow("a window open") << u"quillory/.quillory.lock"_s << QString() << busy;
        QTest::newRow("a night printing") << u".quillory-nightly.lock"_s << QString() << busy;
        QTest::newRow("a file tar cannot read")
            << QString() << u"unreadable"_s << u"no back-up made: tar failed"_s + kept;
        QTest::newRow("a full disk") << QString() << u"full disk"_s << u"no back-up made: tar failed"_s + kept;
    }
    void earlierBackUpKept() {
        QFETCH(QString, held);
        QFETCH(QString, change);
        QFETCH(QString, said);
        const bool fullDisk = change == u"full disk"_s;
        if (fullDisk && !testsupport::privateMountsEntered())
            QSKIP("a file system of the test's own needs the superuser");
        const QString home = makeHome(u"Desktop"_s, QByteArray(), fullDisk ? 1 << 20 : 0);
        const testsupport::DiskMount unmount{fullDisk ? home : QString()};
        if (QTest::currentTestFailed())
            return;
        const QString block = readme::officeShellBlock(u"("_s);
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
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.errors.endsWith(said), qPrintable(ran.errors));
        QVERIFY2(!ran.output.contains(u"backed up"_s), qPrintable(ran.output));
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
