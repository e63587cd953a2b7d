// A program folder on a machine that others use: the built program run, as the superuser makes it run, by two clerks
// of one office group and beside an outsider who shares no group with them. What the program makes in a private
// program folder is the clerk's alone (0600 files, 0700 folders, lock files included) and, in a folder shared with its
// group (set-group-ID and group-writable), the group's too, whatever the umask; an older folder's files lose at the
// next start what others should not have and gain nothing, so a private file of the clerk's that a member renames to a
// name of the data set stays private, and the README's command shares a folder that becomes the group's. The outsider
// can open no file of the data set (so cannot lock it); a group member's lock on the management file is said as another
// program's use; the second clerk of the group saves settings and prints after the first. The superuser's link renamed
// into a group-writable folder is not followed, a member's link in place of DATA is refused by name and nothing is
// written through it, and hard links of the clerk's private files put at a lock file, at the management file and at a
// named data file (with fs.protected_hardlinks 0, as some machines have it) are refused by name, the private files
// untouched. A clerk whose session is not in the shared folder's group is told that group's name and to log in again.
#include "platform/fs/lock_file.h"
#include "support/readme_blocks.h"
#include "system/shared_machine.h"

#include <QRegularExpression>
#include <memory>
#include <sys/file.h>

using namespace sharedmachine;

class TestSharedProgramFolder : public QObject, protected SharedMachineCase {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
    }
    void init() { startCase(); }
    void cleanup() { checkClerksFilesKept(); }

    void modesOfWhatTheProgramMakes_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("shared");
        QTest::newRow("private 0700, umask 022") << 0700 << 022 << false;
        QTest::newRow("private 0755, umask 022") << 0755 << 022 << false;
        QTest::newRow("private 0700, umask 002") << 0700 << 002 << false;
        QTest::newRow("private 0700, umask 077") << 0700 << 077 << false;
        QTest::newRow("shared 2770, umask 022") << 02770 << 022 << true;
        QTest::newRow("shared 2770, umask 077") << 02770 << 077 << true;
        QTest::newRow("shared 2775, umask 002") << 02775 << 002 << true;
    }

    // Everything the program makes in the program folder (the data set and its folders, the settings, the lock files,
    // the PDF folder and PDFs, the delivered files) has the folder's sharing, whatever the umask.
    void modesOfWhatTheProgramMakes() {
        QFETCH(int, folderMode);
        QFETCH(int, mask);
        QFETCH(bool, shared);
        makeProgramFolder(mode_t(folderMode));
        makeSampleHome(Clerk, mode_t(mask));
        const Outcome run = batchOfTheSample(Clerk, mode_t(mask));
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);

        const QStringList entries = entriesBelow(home_);
        for (const QString& name :
             {u".quillory.lock"_s, u".quillory-ini.lock"_s, u"DATA/KANRI.VKT"_s, u"DATA/DenpyouPrintInfo.VKT"_s,
              u"Data2/KANRI2.VKT"_s, u"Common.VKT"_s, u"CommonV2_5.INI"_s, u"PDF"_s, u"FORM"_s, u"HELP/HELP.HTM"_s})
            QVERIFY2(entries.contains(name), qPrintable(name));
        for (const QString& name : entries) {
            const struct stat st = statOf(home_ + u'/' + name);
            const mode_t mode = st.st_mode & 07777;
            if (S_ISDIR(st.st_mode)) {
                QVERIFY2(mode == (shared ? mode_t(02770) : mode_t(0700)),
                         qPrintable(name + u": "_s + QString::number(mode, 8)));
            } else {
                QVERIFY2(S_ISREG(st.st_mode), qPrintable(name));
                QVERIFY2(mode == (shared ? mode_t(0660) : mode_t(0600)),
                         qPrintable(name + u": "_s + QString::number(mode, 8)));
            }
            QCOMPARE(st.st_uid, ClerkId);
            if (shared)
                QVERIFY2(st.st_gid == OfficeGroup, qPrintable(name));
        }
    }

    // A program folder made before the modes were kept (everything open to others under umask 022, a group
    // folder's files without the group's write): the clerk's next start takes from the data set's files and the lock
    // files, by their names, what others should not have (everybody's bits) and gives nothing (the group's write is
    // not added: the README's command for a folder that becomes shared does that); the folders, which the start did
    // not make, and other files (the print image's forms) stay as they are.
    void olderModesNarrowedAtStart_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("shared");
        QTest::newRow("private") << 0755 << false;
        QTest::newRow("shared") << 02770 << true;
    }
    void olderModesNarrowedAtStart() {
        QFETCH(int, folderMode);
        QFETCH(bool, shared);
        makeProgramFolder(mode_t(folderMode));
        makeSampleHome(Clerk, 022);
        for (const QString& name : entriesBelow(home_)) {
            const QString path = home_ + u'/' + name;
            QVERIFY(::chmod(bytesOf(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644) == 0);
        }
        QVERIFY(!QFileInfo::exists(home_ + u"/PDF"_s));
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        for (const QString& name : {u"DATA"_s, u"Data2"_s, u"FORM"_s, u"CSV1"_s})
            QCOMPARE(statOf(home_ + u'/' + name).st_mode & 07777, mode_t(0755));
        // The PDF folder, made by this run, has the mode of what the program makes.
        QCOMPARE(statOf(home_ + u"/PDF"_s).st_mode & 07777, shared ? mode_t(02770) : mode_t(0700));
        QCOMPARE(statOf(home_ + u"/FORM/Form0.png"_s).st_mode & 07777, mode_t(0644));
        for (const QString& name :
             {u"DATA/KANRI.VKT"_s, u"DATA/DPrintOk.VKT"_s, u"DATA/DenpyouPrintInfo.VKT"_s, u"Data2/SPRINT.VKT"_s,
              u"CommonV2_5.INI"_s, u"PicFile.ini"_s, u".quillory.lock"_s, u".quillory-ini.lock"_s})
            QVERIFY2((statOf(home_ + u'/' + name).st_mode & 07777) == (shared ? mode_t(0640) : mode_t(0600)),
                     qPrintable(name + u": "_s + QString::number(statOf(home_ + u'/' + name).st_mode & 07777, 8)));
        // A file the run writes anew gets the mode of what the program makes.
        QCOMPARE(statOf(home_ + u"/Common.VKT"_s).st_mode & 07777, shared ? mode_t(0660) : mode_t(0600));
    }

    void memberRenamedFileKeepsItsMode_data() {
        QTest::addColumn<QString>("name"); // the name in the program folder the member renames the file to
        QTest::newRow("a data set file of DATA") << u"DATA/Notes.VKT"_s;
        QTest::newRow("a data set file of Data2") << u"Data2/Notes.VKT"_s;
        QTest::newRow("a name of the PDF folder") << u"PDF/x.VKT"_s;
        QTest::newRow("a settings file") << u"PaperForms.ini"_s;
        QTest::newRow("the program's lock file") << u".quillory.lock"_s;
    }

    // In a program folder shared with the office, a member of the group renames a private file of the clerk's (0600,
    // in the clerk's own group) from the office's incoming folder, which the group may write, to a name of the data
    // set. The clerk's run gives it no bit and no group: it stays 0600 in the clerk's group, its bytes as they were,
    // and the member still cannot open it.
    void memberRenamedFileKeepsItsMode() {
        QFETCH(QString, name);
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const QString privateFile = incoming_ + u"/private.txt"_s;
        // What the run reads must read whole: at a settings file's name, a file of settings.
        const QByteArray privateBytes =
            name.endsWith(u".ini"_s) ? QByteArray("[Forms]\r\nCount=0\r\n") : QByteArray("the clerk's private file\n");
        writeBytes(privateFile, privateBytes);
        QVERIFY(::chown(bytesOf(privateFile).constData(), ClerkId, ClerkPrivateGroup) == 0);
        QVERIFY(::chmod(bytesOf(privateFile).constData(), 0600) == 0);
        const QString renamed = home_ + u'/' + name;
        const char said = doneBy(SecondClerk, [&] {
            return ::rename(bytesOf(privateFile).constData(), bytesOf(renamed).constData()) == 0 ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');

        run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 6);
        const struct stat st = statOf(renamed);
        QCOMPARE(st.st_uid, ClerkId);
        QCOMPARE(st.st_gid, ClerkPrivateGroup);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(readBytes(renamed), privateBytes);
        const char opened = doneBy(SecondClerk, [&] {
            const int fd = ::open(bytesOf(renamed).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0 ? 'o' : 'n';
        });
        QCOMPARE(opened, 'n');
    }

    void clerkNotYetInTheGroup_data() {
        QTest::addColumn<bool>("within"); // the program folder stands in a folder of the group's
        QTest::addColumn<QString>("said");
        const QString group = platform::fs::groupName(OfficeGroup);
        const QString logIn =
            u"に入っていないため使用できません（グループに追加されたあとは、ログインし直してください）: "
            u"<home>"_s;
        QTest::newRow("the program folder")
            << false
            << u"プログラムフォルダはグループ %1 のフォルダですが、このログインのセッションはグループ %1 "_s.arg(
                   group) +
                   logIn;
        QTest::newRow("a folder on its way")
            << true
            << u"プログラムフォルダはグループ %1 のフォルダ <way> の中にありますが、このログインのセッションはグループ "
               u"%1 "_s.arg(group) +
                   logIn;
    }

    // The office's shared folder as the guide makes it (the superuser's, its group's to enter and write, set-group-ID),
    // started by a clerk whose session is not in that group (not yet put in it, or put in it after logging in): the
    // batch run and the window end with status 1 and name the folder's group and that this session is not in it,
    // rather than another account's folder, and touch nothing. The clerk's next session, in the group, prints there.
    void clerkNotYetInTheGroup() {
        QFETCH(bool, within);
        QFETCH(QString, said);
        const QString way = QFileInfo(home_).path() + u"/office"_s;
        if (within) {
            QVERIFY(QDir().mkpath(way));
            QVERIFY(::chown(bytesOf(way).constData(), 0, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(way).constData(), 02750) == 0);
            home_ = way + u"/quillory"_s;
        }
        QVERIFY(QDir().mkpath(home_));
        QVERIFY(::chown(bytesOf(home_).constData(), 0, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(home_).constData(), 02770) == 0);
        const QString line =
            u"quillory: error: "_s + QString(said).replace(u"<home>"_s, home_).replace(u"<way>"_s, way);
        const User notYet{ClerkId, ClerkPrivateGroup, false};
        const QStringList before = stateBelow(home_);

        Outcome run = batchOfTheSample(notYet);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errors, line + u'\n');
        QProcessEnvironment offscreen = environmentOf(notYet, home_);
        offscreen.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        run = runAs(notYet, 022, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {}, offscreen);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(line.mid(17)), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"別のアカウント"_s), qPrintable(run.errors));
        QCOMPARE(stateBelow(home_), before);

        const User loggedInAgain{ClerkId, ClerkPrivateGroup, true};
        makeSampleHome(loggedInAgain, 022);
        run = batchOfTheSample(loggedInAgain);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
    }

    // A program folder that a clerk has used alone (a private group of the clerk's, umask 022) becomes the office's by
    // the README's steps: the clerk's command shares what is in it, then the folder is opened to the group. The
    // second clerk of the office, who could not run there before, saves settings and prints, and so does the first.
    void readmeSharesAFolder() {
        makeProgramFolder(0700);
        QVERIFY(::chown(bytesOf(home_).constData(), ClerkId, ClerkPrivateGroup) == 0);
        makeSampleHome(ClerkOfOwnGroup, 022);
        Outcome run = batch(ClerkOfOwnGroup, 022, samples() + u"/data/sample-slips.csv"_s);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(batchOfTheSample(SecondClerk).status, 1);

        QString block;
        for (const readme::Block& each : readme::blocks(readme::text(u"docs/shared-machine.md"_s))) {
            if (each.language == u"sh"_s && each.firstLine().startsWith(u"cd /srv/quillory && find"_s))
                block = each.text;
        }
        QVERIFY2(!block.isEmpty(), "the README's command that shares a program folder is missing");
        block.replace(u"\\\n"_s, QString());
        block.replace(u"/srv/quillory"_s, home_);
        block.replace(QRegularExpression(u"\\boffice\\b"_s), QString::number(OfficeGroup));
        QStringList clerks;
        QStringList superusers;
        for (const QString& line : block.split(u'\n', Qt::SkipEmptyParts))
            (line.startsWith(u"sudo "_s) ? superusers : clerks) << line;
        QCOMPARE(clerks.size(), 1);
        QCOMPARE(superusers.size(), 1);
        QProcessEnvironment environment = environmentOf(Clerk, home_);
        const Outcome shared = runAs(ClerkOfOwnGroup, 022, u"/bin/sh"_s, {u"-c"_s, clerks[0]}, environment);
        QVERIFY2(shared.status == 0, qPrintable(shared.errors));
        const Outcome opened =
            runAs(Superuser, 022, u"/bin/sh"_s,
                  {u"-c"_s, superusers[0].replace(QRegularExpression(u"\\bsudo "_s), QString())}, environment);
        QVERIFY2(opened.status == 0, qPrintable(opened.errors));
        for (const QString& name : QStringList{QString()} + entriesBelow(home_)) {
            const struct stat st = statOf(name.isEmpty() ? home_ : home_ + u'/' + name);
            QVERIFY2(st.st_gid == OfficeGroup, qPrintable(name));
            QVERIFY2((st.st_mode & S_IRWXO) == 0, qPrintable(name));
            QVERIFY2((st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP), qPrintable(name));
            if (S_ISDIR(st.st_mode))
                QVERIFY2((st.st_mode & 07777) == 02770, qPrintable(name));
        }

        run = batchOfTheSample(SecondClerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        run = batch(ClerkOfOwnGroup, 022, samples() + u"/data/sample-slips.csv"_s);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 9);
    }

    // A user who shares no group with the clerk opens no file of the data set (an open for reading is all that a
    // lock on its bytes needs), in a program folder they may pass through; the clerk's run prints.
    void outsiderCannotOpenTheDataSet() {
        makeProgramFolder(0755);
        makeSampleHome(Clerk, 022);
        QStringList files;
        for (const QString& name : entriesBelow(home_)) {
            if (QFileInfo(home_ + u'/' + name).isFile())
                files << home_ + u'/' + name;
        }
        QVERIFY(files.size() > 50);
        const char said = doneBy(Outsider, [&] {
            for (const QString& file : files) {
                const int fd = ::open(bytesOf(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    return 'o';
                }
            }
            return 'n';
        });
        QCOMPARE(said, 'n');
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
    }

    // A clerk of the group who holds a read lock on the four bytes of the management file that its opens mark their
    // share modes with (an open-file-description lock, which needs only a descriptor open for reading): the other
    // clerk's run ends with 1 and says that another program uses the file, not that it cannot be written.
    void memberLockIsSaidAsInUse() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QByteArray kanri = bytesOf(home_ + u"/DATA/KANRI.VKT"_s);
        const HeldByAnother held(SecondClerk, [&] {
            const int fd = ::open(kanri.constData(), O_RDONLY | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = off_t(1) << 62;
            lock.l_len = 4;
            return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'h' : 'n';
        });
        QCOMPARE(held.said(), 'h');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"ほかのプログラムが使用中です"_s), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(home_ + u"/DATA/KANRI.VKT"_s), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"書き込めません"_s), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
    }

    // Two clerks share a program folder through its group (set-group-ID, group-writable) under umask 022: after the
    // first has made it and printed, the second's run saves its settings and prints, and the first's still does.
    void secondClerkOfTheGroupSavesAndPrints() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        run = batchOfTheSample(SecondClerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 6);
        // The second clerk's PDFs and settings are the group's as well.
        for (const QString& name : pdfs() + QStringList{u"../Common.VKT"_s}) {
            const struct stat st = statOf(home_ + u"/PDF/"_s + name);
            QCOMPARE(st.st_mode & 07777, mode_t(0660));
            QCOMPARE(st.st_gid, OfficeGroup);
        }
        run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 9);
    }

    void superuserLinkInAGroupWritableFolder_data() {
        QTest::addColumn<bool>("folderLink");
        QTest::newRow("at the data file") << false;
        QTest::newRow("on the way to it") << true;
    }

    // The administrator's link in the office's incoming folder, which a member may rename into the clerk's data path:
    // the group may change that folder, so the superuser's link there is not followed, and the clerk's private file
    // is not printed.
    void superuserLinkInAGroupWritableFolder() {
        QFETCH(bool, folderLink);
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString link = incoming_ + (folderLink ? u"/today"_s : u"/orders.csv"_s);
        QVERIFY(QFile::link(folderLink ? clerkHome_ : secret_, link));
        QVERIFY(::lchown(bytesOf(link).constData(), 0, 0) == 0);
        const QString data = folderLink ? link + u"/customers.csv"_s : link;
        const Outcome run = batch(Clerk, 022, data);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"リンク"_s), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(link), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
        // In a folder that only the superuser may change, the same link is followed.
        const QString trusted = root_.filePath(u"trusted-%1"_s.arg(cases_));
        QVERIFY(QDir().mkpath(trusted));
        QVERIFY(::chmod(bytesOf(trusted).constData(), 0755) == 0);
        QVERIFY(QFile::link(samples() + u"/data/sample-slips.csv"_s, trusted + u"/orders.csv"_s));
        const Outcome followed = batch(Clerk, 022, trusted + u"/orders.csv"_s);
        QVERIFY2(followed.status == 0, qPrintable(followed.errors));
        QCOMPARE(pdfs().size(), 3);
        checkSecretNotPrinted();
    }

    // A member of the group renames DATA away in the shared program folder and puts a link to a private folder of
    // the clerk's in its place: the clerk's run refuses it by name and writes nothing there.
    void memberLinkAtData() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString data = home_ + u"/DATA"_s;
        const QString aside = home_ + u"/DATA.old"_s;
        const QString privateFolder = clerkHome_ + u"/private"_s;
        const char said = doneBy(SecondClerk, [&] {
            return ::rename(bytesOf(data).constData(), bytesOf(aside).constData()) == 0 &&
                           ::symlink(bytesOf(privateFolder).constData(), bytesOf(data).constData()) == 0
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(said, 'y');
        QCOMPARE(statOf(data).st_uid, SecondClerkId);
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"リンク"_s), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(data), qPrintable(run.errors));
        QCOMPARE(entriesBelow(privateFolder), QStringList());
        QCOMPARE(pdfs(), QStringList());
    }

    void memberFileRewrittenGetsNoSetIdBit_data() {
        QTest::addColumn<bool>("members"); // the member's copy; else the clerk's own file
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("after");
        QTest::newRow("the member's, 4777") << true << 04777 << 0660;
        QTest::newRow("the member's, 6770") << true << 06770 << 0660;
        QTest::newRow("the member's, 2775") << true << 02775 << 0660;
        QTest::newRow("the member's, 4770") << true << 04770 << 0660;
        QTest::newRow("the member's, 1777") << true << 01777 << 0660;
        QTest::newRow("the member's, 0666") << true << 0666 << 0660;
        QTest::newRow("the clerk's own, 4770") << false << 04770 << 0770;
        QTest::newRow("the clerk's own, 1640") << false << 01640 << 0640;
    }

    // A member of the group puts a copy of theirs, with set-id or sticky bits, at the layout in force that every batch
    // run rewrites (DefData.Lay), in the shared program folder. The clerk's run rewrites it as a file of the clerk's
    // with at most what the program gives a file it makes there (0660 in the office's group), never a set-id or sticky
    // bit; the clerk's own file keeps its permission bits and loses those.
    void memberFileRewrittenGetsNoSetIdBit() {
        QFETCH(bool, members);
        QFETCH(int, mode);
        QFETCH(int, after);
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const QString layout = home_ + u"/DefData.Lay"_s;
        const QByteArray bytes = readBytes(layout);
        QVERIFY(!bytes.isEmpty());
        const QString copy = home_ + u"/CSV1/DefData.Lay"_s;
        const char said = doneBy(members ? SecondClerk : Clerk, [&] {
            return makeFileOwn(copy, bytes) && ::chmod(bytesOf(copy).constData(), mode_t(mode)) == 0 &&
                           ::rename(bytesOf(copy).constData(), bytesOf(layout).constData()) == 0
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(said, 'y');
        QCOMPARE(statOf(layout).st_mode & 07777, mode_t(mode));

        run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 6);
        const struct stat st = statOf(layout);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_uid, ClerkId);
        QCOMPARE(st.st_gid, OfficeGroup);
        QCOMPARE(QString::number(st.st_mode & 07777, 8), QString::number(after, 8));
        QCOMPARE(readBytes(layout), bytes);
    }

    // The clerk's own link in the shared program folder's CSV1, to a file of the clerk's home: a member renames it to
    // the layout in force (DefData.Lay). The clerk's batch run writes nothing through it: it says the link by name and
    // ends with 1, the file it points to stays as it was, and the link stays a link. In the clerk's private program
    // folder the same link is the clerk's own choice and is written through.
    void clerksLinkRenamedInIsRefused() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const QString target = clerkHome_ + u"/target.txt"_s;
        writeBytes(target, "the clerk's target\n");
        QVERIFY(::chown(bytesOf(target).constData(), ClerkId, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(target).constData(), 0600) == 0);
        const struct stat targetBefore = statOf(target);
        const QString link = home_ + u"/CSV1/target"_s;
        QCOMPARE(
            doneBy(Clerk,
                   [&] { return ::symlink(bytesOf(target).constData(), bytesOf(link).constData()) == 0 ? 'y' : 'n'; }),
            'y');
        const QString layout = home_ + u"/DefData.Lay"_s;
        QCOMPARE(
            doneBy(SecondClerk,
                   [&] { return ::rename(bytesOf(link).constData(), bytesOf(layout).constData()) == 0 ? 'y' : 'n'; }),
            'y');
        QCOMPARE(statOf(layout).st_uid, ClerkId);

        run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(layout + u"（シンボリックリンクです）"_s), qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 6);
        QCOMPARE(readBytes(target), QByteArray("the clerk's target\n"));
        const struct stat targetAfter = statOf(target);
        QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
        QCOMPARE(targetAfter.st_uid, targetBefore.st_uid);
        QCOMPARE(targetAfter.st_gid, targetBefore.st_gid);
        QCOMPARE(targetAfter.st_mtim.tv_nsec, targetBefore.st_mtim.tv_nsec);
        QVERIFY(S_ISLNK(statOf(layout).st_mode));

        // The clerk's own program folder, which nobody else may write: the link is the clerk's choice.
        QVERIFY(::chmod(bytesOf(home_).constData(), 0700) == 0);
        run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QVERIFY(S_ISLNK(statOf(layout).st_mode));
        QVERIFY(readBytes(target) != QByteArray("the clerk's target\n"));
    }

    void memberFifoSaidAsNoFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("the program's lock file") << u".quillory.lock"_s;
        QTest::newRow("the profiles' lock file") << u".quillory-ini.lock"_s;
        QTest::newRow("the management file") << u"DATA/KANRI.VKT"_s;
        QTest::newRow("the common settings") << u"Common.VKT"_s;
        QTest::newRow("the data folder's setting") << u"CommonV2_5.INI"_s;
    }

    // A member of the group puts a FIFO at a file of the shared program folder that the clerk's run opens: the run ends
    // with 1 and says of that name that it is no regular file, whichever it is, never that it is a folder, that it
    // cannot be written, or an "Invalid argument".
    void memberFifoSaidAsNoFile() {
        QFETCH(QString, name);
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString path = home_ + u'/' + name;
        const char said = doneBy(SecondClerk, [&] {
            ::unlink(bytesOf(path).constData());
            return ::mkfifo(bytesOf(path).constData(), 0660) == 0 ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(path) && run.errors.contains(u"通常のファイルではありません"_s),
                 qPrintable(run.errors));
        for (const QString& wrong : {u"同じ名前のフォルダがあります"_s, u"書き込めません"_s, u"Invalid argument"_s})
            QVERIFY2(!run.errors.contains(wrong), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
        QVERIFY(S_ISFIFO(statOf(path).st_mode));
    }

    // The clerk's window runs (it holds the program folder's lock) where a member of the group has made the folder
    // that the clerk's copies would keep their socket in, "quillory-<uid>" in the shared temporary folder. A second
    // start of the clerk's cannot ask the window to come to the front: it ends with 3 and names that folder and whose
    // it is. A window of the clerk's started there says so itself, once, as it starts.
    void secondStartNamesTheBlockedSocketFolder() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString tmp = QFileInfo(home_).path() + u"/tmp"_s;
        QVERIFY(QDir().mkpath(tmp));
        QVERIFY(::chmod(bytesOf(tmp).constData(), 01777) == 0);
        const QString blocked = tmp + u"/quillory-"_s + QString::number(ClerkId);
        QCOMPARE(doneBy(SecondClerk, [&] { return ::mkdir(bytesOf(blocked).constData(), 0700) == 0 ? 'y' : 'n'; }),
                 'y');
        const QByteArray lock = bytesOf(home_ + u"/.quillory.lock"_s);
        auto window = std::make_unique<HeldByAnother>(Clerk, [&] {
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'h' : 'n';
        });
        QCOMPARE(window->said(), 'h');

        QProcessEnvironment environment = environmentOf(Clerk, home_);
        environment.remove(u"XDG_RUNTIME_DIR"_s);
        environment.insert(u"TMPDIR"_s, tmp);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        const Outcome run = runAs(Clerk, 022, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {}, environment);
        QCOMPARE(run.status, 3);
        QVERIFY2(run.errors.contains(
                     u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s + home_ +
                     u"（ユーザー UID %1 のプロセス %2 がロックしています）"_s.arg(ClerkId).arg(window->pid()) +
                     u"（実行中のウィンドウを前面に出せません。"_s + blocked + u" はほかのユーザー（UID "_s +
                     QString::number(SecondClerkId) + u"）のものです）"_s),
                 qPrintable(run.errors));
        window.reset();

        QProcess shown;
        shown.setProcessEnvironment(environment);
        shown.setChildProcessModifier([] {
            const gid_t groups[] = {OfficeGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(OfficeGroup) != 0 || ::setuid(ClerkId) != 0)
                ::_exit(126);
        });
        shown.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {});
        const QByteArray said = (u"このウィンドウを、あとから起動したプログラムから前面に出せません（"_s + blocked +
                                 u" はほかのユーザー（UID "_s + QString::number(SecondClerkId) + u"）のものです）。"_s)
                                    .toUtf8();
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += shown.readAllStandardError()).contains(said), 60000);
        QCOMPARE(runAs(Clerk, 022, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {}, environment).status, 3);
        shown.terminate();
        QVERIFY(shown.waitForFinished(60000));
        errors += shown.readAllStandardError();
        QCOMPARE(errors.count(said), 1);
    }

    void dataFolderSettingWrittenWithItsLineEnds_data() {
        QTest::addColumn<QByteArray>("text"); // the setting's bytes, "@" standing for the data folder's path
        QTest::newRow("cut between CR and LF") << QByteArray("[FILE]\r");
        QTest::newRow("cut in the folder's name") << QByteArray("[FILE]\r\nFOLDER=/x/DA");
        QTest::newRow("cut in the folder's line end") << QByteArray("; data folder\r\n[FILE]\r\nFOLDER=/x\r");
        QTest::newRow("lines ended by LF") << QByteArray("; data folder\n[FILE]\nFOLDER=/old/DATA\n");
        QTest::newRow("lines joined by a lone CR") << QByteArray("; data folder\r[FILE]\rFOLDER=/old/DATA");
        QTest::newRow("the folder's line cut, more after it")
            << QByteArray("[FILE]\r\nFOLDER=/old/DATA\r\n[MORE]\nKEY=1");
    }

    // The data folder's setting (CommonV2_5.INI) cut short, or with the line ends of another program, that the start
    // writes again with the data folder: every line it writes ends with CR LF, its last line too, and each line reads
    // back as the line it was.
    void dataFolderSettingWrittenWithItsLineEnds() {
        QFETCH(QByteArray, text);
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString setting = home_ + u"/CommonV2_5.INI"_s;
        const QByteArray data = bytesOf(home_ + u"/DATA"_s);
        QCOMPARE(readBytes(setting), "[FILE]\r\nFOLDER=" + data + "\r\n");
        writeBytes(setting, text);
        QVERIFY(::chown(bytesOf(setting).constData(), ClerkId, OfficeGroup) == 0);
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
        QByteArray expected;
        for (const QByteArray& line : QByteArray(text).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
            if (!line.isEmpty())
                expected += (line.startsWith("FOLDER=") ? "FOLDER=" + data : line) + "\r\n";
        }
        if (!expected.contains("FOLDER="))
            expected += "FOLDER=" + data + "\r\n";
        QCOMPARE(readBytes(setting), expected);
    }

    void hardLinksRefused_data() {
        QTest::addColumn<QString>("place"); // where the member puts the second name
        QTest::addColumn<QString>("victim");
        QTest::newRow("the program's lock file") << u".quillory.lock"_s << u"notes"_s;
        QTest::newRow("the management file") << u"DATA/KANRI.VKT"_s << u"notes"_s;
        QTest::newRow("a data file named on the command line") << u"incoming"_s << u"secret"_s;
    }

    // With the kernel's guard off, a member of the group gives a private file of the clerk's a second name in a
    // folder the group may write: the clerk's run neither writes it, nor changes its mode, nor prints it.
    void hardLinksRefused() {
        QFETCH(QString, place);
        QFETCH(QString, victim);
        const HardLinksUnprotected unprotected;
        if (!unprotected.ok())
            QSKIP("fs.protected_hardlinks cannot be changed here");
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString target = victim == u"notes"_s ? notes_ : secret_;
        const QString second = place == u"incoming"_s ? incoming_ + u"/orders.csv"_s : home_ + u'/' + place;
        const char said = doneBy(SecondClerk, [&] {
            ::unlink(bytesOf(second).constData());
            return ::link(bytesOf(target).constData(), bytesOf(second).constData()) == 0 ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');
        QCOMPARE(statOf(target).st_nlink, nlink_t(2));

        const Outcome run = place == u"incoming"_s ? batch(Clerk, 022, second) : batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(second), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"リンク"_s), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
        checkSecretNotPrinted();
    }

    void memberDataFolderChangesNothing_data() {
        QTest::addColumn<QString>("named"); // the folder of the clerk's that the member's FOLDER= names
        QTest::newRow("the clerk's home") << u""_s;
        QTest::newRow("the clerk's ~/.ssh") << u".ssh"_s;
    }

    // A member of the group writes FOLDER= of the shared program folder's CommonV2_5.INI to name a folder of the
    // clerk's: the clerk's next run changes the mode, owner or group of nothing there, the folder included.
    void memberDataFolderChangesNothing() {
        QFETCH(QString, named);
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString ssh = clerkHome_ + u"/.ssh"_s;
        QVERIFY(QDir().mkpath(ssh));
        writeBytes(clerkHome_ + u"/.profile"_s, "PATH=$HOME/bin:$PATH\n");
        writeBytes(ssh + u"/id_ed25519"_s, "the clerk's private key\n");
        writeBytes(ssh + u"/authorized_keys"_s, "ssh-ed25519 AAAA the clerk\n");
        for (const auto& [path, mode] : {std::pair{ssh, 0700},
                                         {clerkHome_ + u"/.profile"_s, 0644},
                                         {ssh + u"/id_ed25519"_s, 0600},
                                         {ssh + u"/authorized_keys"_s, 0600}}) {
            QVERIFY(::chown(bytesOf(path).constData(), ClerkId, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(path).constData(), mode_t(mode)) == 0);
        }
        const QString folder = named.isEmpty() ? clerkHome_ : clerkHome_ + u'/' + named;
        const QStringList before = stateBelow(clerkHome_);
        const QByteArray setting = bytesOf(home_ + u"/CommonV2_5.INI"_s);
        const char said = doneBy(SecondClerk, [&] {
            const QByteArray text = "[FILE]\r\nFOLDER=" + bytesOf(folder) + "\r\n";
            const int fd = ::open(setting.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            return fd >= 0 && ::close(fd) == 0 && written ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
        QCOMPARE(stateBelow(clerkHome_), before);
    }

    void superuserRefusesAFolderOthersMayChange_data() {
        QTest::addColumn<QString>("folder"); // what another user may change
        QTest::newRow("a program folder the clerk owns") << u"program folder"_s;
        QTest::newRow("a program folder the group may write") << u"group"_s;
        QTest::newRow("a folder on its way that the clerk owns") << u"way"_s;
        QTest::newRow("a data folder of the clerk's that FOLDER= names") << u"data folder"_s;
    }

    // The superuser's run (root's cron job) on a program folder, or a data folder that its FOLDER= names, that the
    // clerk could change: one line that names the folder and why, status 1, and nothing written or changed there,
    // the lock file included.
    void superuserRefusesAFolderOthersMayChange() {
        QFETCH(QString, folder);
        const QString parent = QFileInfo(home_).path();
        QString place = home_;
        if (folder == u"program folder") {
            makeProgramFolder(0700);
            makeSampleHome(Clerk, 022);
        } else if (folder == u"group") {
            QVERIFY(QDir().mkpath(home_));
            QVERIFY(::chown(bytesOf(home_).constData(), 0, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(home_).constData(), 02770) == 0);
            makeSampleHome(Clerk, 022);
        } else {
            QVERIFY(QDir().mkpath(home_));
            QVERIFY(::chmod(bytesOf(home_).constData(), 0700) == 0);
            makeSampleHome(Superuser, 022);
            if (folder == u"way") {
                QVERIFY(::chown(bytesOf(parent).constData(), ClerkId, OfficeGroup) == 0);
                place = parent;
            } else {
                place = parent + u"/data"_s;
                QVERIFY(QDir().mkpath(place));
                QVERIFY(::chown(bytesOf(place).constData(), ClerkId, OfficeGroup) == 0);
                writeBytes(home_ + u"/CommonV2_5.INI"_s, "[FILE]\r\nFOLDER=" + bytesOf(place) + "\r\n");
            }
        }
        const QStringList before = stateBelow(parent);
        const Outcome run = batchOfTheSample(Superuser);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errors, u"quillory: error: "_s + place +
                                 u" は管理者以外のユーザーが変更できるため、管理者では使用しません。"_s +
                                 u"そのユーザーで実行してください。\n"_s);
        QCOMPARE(stateBelow(parent), before);
        // The same folder the superuser alone may change is used.
        if (folder == u"way")
            QVERIFY(::chown(bytesOf(parent).constData(), 0, 0) == 0);
        else if (folder == u"data folder")
            QVERIFY(::chown(bytesOf(place).constData(), 0, 0) == 0);
        else
            return;
        const Outcome trusted = batchOfTheSample(Superuser);
        QVERIFY2(trusted.status == 0, qPrintable(trusted.errors));
        QCOMPARE(pdfs().size(), 3);
    }

    // The superuser's run on a program folder whose data folder setting was cut short inside its FOLDER= value (a copy
    // or a write that stopped): the cut name would leave a folder others may change (/tmp). The run names the setting
    // file and why, not that folder; status 1, nothing written. The file restored, the run prints.
    void superuserNamesACutDataFolderSetting() {
        QVERIFY(QDir().mkpath(home_));
        QVERIFY(::chmod(bytesOf(home_).constData(), 0700) == 0);
        makeSampleHome(Superuser, 022);
        const QString setting = home_ + u"/CommonV2_5.INI"_s;
        const QByteArray whole = readBytes(setting);
        QVERIFY(whole.startsWith("[FILE]\r\nFOLDER=/tmp/"));
        writeBytes(setting, "[FILE]\r\nFOLDER=/tmp");
        const QString parent = QFileInfo(home_).path();
        const QStringList before = stateBelow(parent);
        const Outcome run = batchOfTheSample(Superuser);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errors, u"quillory: error: ファイルが壊れています（最後の行に改行がありません）。"_s +
                                 u"バックアップから戻してください。: "_s + setting + u"\n"_s);
        QCOMPARE(stateBelow(parent), before);
        writeBytes(setting, whole);
        const Outcome restored = batchOfTheSample(Superuser);
        QVERIFY2(restored.status == 0, qPrintable(restored.errors));
        QCOMPARE(pdfs().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestSharedProgramFolder)
#include "test_shared_program_folder.moc"
