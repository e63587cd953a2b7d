// The office guide's two clerks on one program folder, step by step as docs/office.md gives them, run by two clerks of
// one office group as the superuser makes them run: the administrator's folder (root's, its group's, set-group-ID),
// each clerk's profile line and crontab line that point the window, the terminal and the scheduled runs at it; one
// clerk's window holding it against the other clerk's start and batch run; each clerk's batch run printing there, with
// everything the program makes the group's; each clerk's own back-up without the shared folder; and the shared
// folder's back-up and restore by one clerk, neither of which does anything while the other clerk's window is open.
#include "support/readme_blocks.h"
#include "support/stand_in_crontab.h"
#include "system/shared_machine.h"

#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>
#include <csignal>

using namespace sharedmachine;

namespace {

// The office section's shell block that holds `text`; empty when there is none.
QString blockHolding(const QString& text) {
    for (const readme::Block& block : readme::officeShellBlocks()) {
        if (block.text.contains(text))
            return block.text;
    }
    return QString();
}

// The crontab line of the guide's section on a shared folder (`NAME=value`).
QString crontabLine() {
    static const QRegularExpression line(u"line `(QUILLORY_HOME=[^`]*)` in the crontab"_s);
    return line.match(readme::section(readme::Office, u"## A shared folder for several clerks"_s)).captured(1);
}

QString today() {
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

class TestReadmeTwoClerks : public QObject, protected SharedMachineCase {
    Q_OBJECT

    QString srv_;        // the machine's /srv, below the case's folder
    QString prefix_;     // the install
    QString crontabBin_; // the crontab of the test's own

    // A README block as it runs here: /srv below the case's folder, the office's group by its number.
    QString onThisMachine(QString text) const {
        text.replace(u"/srv"_s, srv_);
        text.replace(QRegularExpression(u"\\boffice\\b"_s), QString::number(OfficeGroup));
        text.replace(u"<date>"_s, today());
        return text;
    }

    // A README block in a shell of the user's, in the user's home, with the environment given.
    readme::Ran shell(const User& user, const QString& script, QProcessEnvironment environment) const {
        environment.insert(u"HOME"_s, folderOf(user));
        // The installed commands on the search path, as the profile file puts them; crontab is the test's own, which
        // knows the clerks (ids without names, which cron's own refuses), whatever the machine has installed.
        if (!environment.contains(u"PATH"_s))
            environment.insert(u"PATH"_s, crontabBin_ + u':' + prefix_ + u"/bin:/usr/bin:/bin"_s);
        const Outcome ran = runAs(user, 022, u"/bin/sh"_s, {u"-c"_s, u"cd && "_s + script}, environment);
        return {ran.status, ran.output, ran.errors};
    }

    // Cron's environment for a job of the user's, with the settings of the README's crontab line.
    QProcessEnvironment cronOf(const User& user) const {
        QProcessEnvironment environment;
        environment.insert(u"HOME"_s, folderOf(user));
        environment.insert(u"LOGNAME"_s, u"clerk"_s);
        environment.insert(u"SHELL"_s, u"/bin/sh"_s);
        environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(name))
                environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        }
        const QString line = onThisMachine(crontabLine());
        environment.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        return environment;
    }

    // The shared folder's back-up, when it makes none: what it says.
    static QString noBackUpLine(const QString& why) {
        return u"quillory-backup: バックアップを作りませんでした: "_s + why + u"。以前のバックアップはそのままです\n"_s;
    }
    // A window or a run of the other clerk's holds the folder: the line names the folder and who holds its lock.
    void checkBusy(const readme::Ran& ran, const QString& start) const {
        QCOMPARE(ran.status, 1);
        const QString busy =
            home_ + u" でウィンドウが開いているか、バッチ実行か夜間印刷が実行中です（ユーザー UID %1 のプロセス "_s.arg(
                        ClerkId);
        QVERIFY2(ran.errors.startsWith(start + busy) && ran.errors.contains(u" がロックしています）"_s),
                 qPrintable(ran.errors));
    }
    // What a back-up that made no archive left of the one it was writing, in the clerk's home.
    QStringList partsLeft() const {
        return QDir(folderOf(SecondClerk)).entryList({u"quillory-*.tgz.part-*"_s}, QDir::AllEntries | QDir::Hidden);
    }

    // What a run of the program said, as a block's run says it.
    static readme::Ran said(const Outcome& run) { return {run.status, QString(), run.errors}; }

    readme::Ran batchUnderCron(const User& user) const {
        return said(
            runAs(user, 022, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
                  {u"/F:"_s + samples() + u"/e-format.DLF"_s, u"/D:"_s + samples() + u"/data/sample-slips.csv"_s},
                  cronOf(user)));
    }

    // The user's window on the folder that the profile names, on the offscreen platform, until it is ended.
    void startWindow(QProcess& window, const User& user, const QString& programFolder) const {
        QProcessEnvironment environment = environmentOf(user, programFolder);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        window.setProcessEnvironment(environment);
        const uid_t uid = user.uid;
        const gid_t group = user.group;
        window.setChildProcessModifier([uid, group] {
            const gid_t groups[] = {OfficeGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(group) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
        window.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {});
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("two clerks of a group need the superuser");
        setUpUsers();
        prefix_ = root_.filePath(u"prefix"_s);
        QProcess install;
        install.start(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                      {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix_});
        QVERIFY(install.waitForFinished(300000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        crontabBin_ = root_.filePath(u"crontab-bin"_s);
        testsupport::makeStandInCrontab(crontabBin_, root_.filePath(u"crontabs"_s));
        if (QTest::currentTestFailed())
            return;
        startCase();
        srv_ = QFileInfo(home_).path() + u"/srv"_s;
        QVERIFY(QDir().mkpath(srv_));
        home_ = srv_ + u"/quillory"_s;
    }
    void cleanupTestCase() {
        if (::geteuid() == 0)
            checkClerksFilesKept();
    }

    void twoClerksOnOneFolder() {
        // The administrator's steps: the group and its members are the test's; the folder is made as written.
        const QStringList admin = blockHolding(u"sudo groupadd office"_s).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(admin.size(), 3);
        QVERIFY(admin[0].startsWith(u"sudo groupadd "_s) && admin[1].startsWith(u"sudo usermod -aG "_s));
        readme::Ran ran =
            said(runAs(Superuser, 022, u"/bin/sh"_s, {u"-c"_s, onThisMachine(admin[2]).remove(u"sudo "_s)},
                       environmentOf(Superuser, home_)));
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QCOMPARE(statOf(home_).st_mode & 07777, mode_t(02770));
        QCOMPARE(statOf(home_).st_uid, uid_t(0));
        QCOMPARE(statOf(home_).st_gid, OfficeGroup);

        // Each clerk's profile line, read by a login after the profile file: the program folder is the shared one.
        const QString profileFile = readme::officeShellBlock(u"sudo tee /etc/profile.d/quillory.sh"_s)
                                        .section(u'\n', 1)
                                        .section(u"\nEND\n"_s, 0, 0);
        QVERIFY(profileFile.contains(u"QUILLORY_HOME"_s));
        for (const User& user : {Clerk, SecondClerk}) {
            ran = shell(user, onThisMachine(blockHolding(u"export QUILLORY_HOME=/srv/quillory"_s)), {});
            QVERIFY2(ran.status == 0, qPrintable(ran.errors));
            testsupport::writeBytes(folderOf(user) + u"/profile"_s, profileFile.toUtf8());
            // What a login leaves in QUILLORY_HOME, said on standard error.
            ran = shell(user, u". ./profile && . ./.profile && printf %s \"$QUILLORY_HOME\" >&2"_s, {});
            QCOMPARE(ran.errors, home_);
        }
        QCOMPARE(crontabLine(), u"QUILLORY_HOME=/srv/quillory"_s);

        // Before any start the shared folder's back-up has nothing to take, and makes no lock file that only its clerk
        // could open.
        // The clerk's terminal, where the profile line points QUILLORY_HOME at the shared folder.
        QProcessEnvironment login;
        login.insert(u"QUILLORY_HOME"_s, home_);
        const QString backUp = onThisMachine(blockHolding(u"quillory-backup --shared"_s));
        QVERIFY(!backUp.isEmpty());
        ran = shell(SecondClerk, backUp, login);
        QCOMPARE(ran.status, 1);
        QCOMPARE(ran.errors, noBackUpLine(u"プログラムはまだ "_s + home_ +
                                          u" で実行されていません（ロックファイルがありません）"_s));
        QCOMPARE(entriesBelow(home_), QStringList());

        // The first clerk's window makes the data set there and holds the folder: the second clerk's start and batch
        // run end with status 3, naming it, and so does the shared folder's back-up, which makes nothing.
        QProcess window;
        startWindow(window, Clerk, home_);
        const auto stop = qScopeGuard([&] {
            if (window.state() != QProcess::NotRunning) {
                window.kill();
                window.waitForFinished();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(home_ + u"/.quillory.lock"_s), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home_ + u"/Common.VKT"_s), 60000);
        const QByteArray running =
            u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s.toUtf8() + bytesOf(home_);
        QProcessEnvironment offscreen = environmentOf(SecondClerk, home_);
        offscreen.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        ran = said(runAs(SecondClerk, 022, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {}, offscreen));
        QCOMPARE(ran.status, 3);
        QVERIFY2(ran.errors.toUtf8().contains(running), qPrintable(ran.errors));
        // The refusal names the other clerk and the process, and says what to do: ask that clerk to close the window.
        const QString askTheOther =
            u"（ユーザー UID %1 のプロセス %2 がロックしています）。ユーザー UID %1 にウィンドウを閉じてもらってから"_s
            u"（夜間の印刷やバッチ実行なら、終わってから）、もう一度実行してください\n"_s.arg(ClerkId)
                .arg(window.processId());
        QVERIFY2(ran.errors.contains(askTheOther), qPrintable(ran.errors));
        ran = batchUnderCron(SecondClerk);
        QCOMPARE(ran.status, 3);
        QVERIFY2(ran.errors.toUtf8().contains(running), qPrintable(ran.errors));
        ran = shell(SecondClerk, backUp, login);
        checkBusy(ran, u"quillory-backup: バックアップを作りませんでした: "_s);
        const QString archive = folderOf(SecondClerk) + u"/quillory-shared-"_s + today() + u".tgz"_s;
        QVERIFY(!QFileInfo::exists(archive));
        QCOMPARE(partsLeft(), QStringList());
        // The clerk's own back-up takes the clerk's own files, not the shared folder, and waits for no window on it.
        QVERIFY(QDir().mkpath(folderOf(SecondClerk) + u"/drop"_s));
        QVERIFY(giveTo(SecondClerk, folderOf(SecondClerk), folderOf(SecondClerk) + u"/drop"_s));
        ran = shell(SecondClerk, blockHolding(u"quillory-backup\n"_s), login);
        QVERIFY2(ran.status == 0 && ran.output.isEmpty() && ran.errors.isEmpty(), qPrintable(ran.output + ran.errors));
        QProcess list;
        list.start(u"tar"_s, {u"-tzf"_s, folderOf(SecondClerk) + u"/quillory-"_s + today() + u".tgz"_s});
        QVERIFY(list.waitForFinished(60000) && list.exitCode() == 0);
        QCOMPARE(list.readAllStandardOutput(), QByteArray("drop/\n"));
        ::kill(pid_t(window.processId()), SIGTERM);
        QVERIFY(window.waitForFinished(60000));

        // Each clerk prints there from the crontab (the print setting of the sample's first run, made by the first
        // clerk as 印刷設定 would); all of it is the group's.
        ran = said(runAs(Clerk, 077, QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                         {home_, samples() + u"/e-format.DLF"_s}, environmentOf(Clerk, home_)));
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        for (const User& user : {SecondClerk, Clerk}) {
            ran = batchUnderCron(user);
            QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        }
        QCOMPARE(pdfs().size(), 6);
        for (const QString& name : entriesBelow(home_)) {
            const struct stat st = statOf(home_ + u'/' + name);
            QVERIFY2(st.st_gid == OfficeGroup, qPrintable(name));
            QVERIFY2((st.st_mode & 07777) == (S_ISDIR(st.st_mode) ? 02770 : 0660), qPrintable(name));
        }

        // The shared folder's back-up by one clerk, readable by that clerk alone; the restore puts back what was
        // removed since, the group's to write as before, and the other clerk prints there again.
        ran = shell(SecondClerk, backUp, login);
        QVERIFY2(ran.status == 0 && ran.output.isEmpty() && ran.errors.isEmpty(), qPrintable(ran.output + ran.errors));
        QCOMPARE(statOf(archive).st_mode & 07777, mode_t(0600));
        const QStringList before = pdfs();
        QVERIFY(QDir(home_ + u"/PDF"_s).removeRecursively());
        const QString restore = onThisMachine(blockHolding(u"quillory-restore --shared"_s));
        QVERIFY(!restore.isEmpty());
        QProcess again;
        startWindow(again, Clerk, home_);
        const auto stopAgain = qScopeGuard([&] {
            if (again.state() != QProcess::NotRunning) {
                again.kill();
                again.waitForFinished();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(home_ + u"/.quillory.lock"_s), 60000);
        ran = shell(SecondClerk, restore, login);
        checkBusy(ran, u"quillory-restore: 何もリストアしていません: "_s);
        QVERIFY(!QFileInfo::exists(home_ + u"/PDF"_s));
        // The shared folder's back-up run a second time that day, with the window open: the archive made before is
        // as it was, and the block says that it made none.
        const QByteArray earlier = readBytes(archive);
        const ino_t earlierFile = statOf(archive).st_ino;
        ran = shell(SecondClerk, backUp, login);
        checkBusy(ran, u"quillory-backup: バックアップを作りませんでした: "_s);
        QCOMPARE(readBytes(archive), earlier);
        QCOMPARE(statOf(archive).st_ino, earlierFile);
        QCOMPARE(partsLeft(), QStringList());
        ::kill(pid_t(again.processId()), SIGTERM);
        QVERIFY(again.waitForFinished(60000));
        ran = shell(SecondClerk, restore, login);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QCOMPARE(pdfs(), before);
        for (const QString& name : entriesBelow(home_)) {
            const struct stat st = statOf(home_ + u'/' + name);
            QVERIFY2(st.st_gid == OfficeGroup, qPrintable(name));
            QVERIFY2((st.st_mode & 07777) == (S_ISDIR(st.st_mode) ? 02770 : 0660), qPrintable(name));
        }
        ran = batchUnderCron(Clerk);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
    }
};

QTEST_GUILESS_MAIN(TestReadmeTwoClerks)
#include "test_readme_two_clerks.moc"
