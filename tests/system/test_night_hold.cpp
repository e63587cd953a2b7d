// The upgrade's hold of the clerks' nights (quillory-nightly --hold), run as the office guide's Upgrade part gives it,
// by the superuser over three clerks (other users, named in an account database of the test's own mounted over the
// machine's in a mount namespace of the test's own) whose crontabs run the night as the guide sets it up. The hold
// finds their nights in their crontabs, takes each clerk's lock as that clerk (a lock made where a clerk has none is
// the clerk's), says whose night it waits for, runs the install only with every night held, and lets go when it is
// done; a night started meanwhile does not start. A link or a FIFO that a clerk put at the lock's name, or a crontab
// line that runs the night without the lock, ends the hold at once, with words, having created nothing through the link
// and held no other clerk's night.
#include "support/private_mounts.h"
#include "support/readme_blocks.h"
#include "support/test_support.h"
#include "system/shared_machine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

struct Clerk {
    QString name;
    uid_t uid;
};
// Each with a group of its own, numbered as the user.
const Clerk Clerks[] = {{u"qclerk1"_s, 4280}, {u"qclerk2"_s, 4281}, {u"qclerk3"_s, 4282}};

using sharedmachine::bytesOf;

// The clerk's night as the crontab runs it: a process of the clerk's that holds the clerk's lock until it is ended.
std::unique_ptr<sharedmachine::HeldByAnother> nightPrinting(const Clerk& clerk, const QString& lock) {
    const QByteArray name = bytesOf(lock);
    return std::make_unique<sharedmachine::HeldByAnother>(sharedmachine::User{clerk.uid, clerk.uid, false}, [name] {
        const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'h' : 'n';
    });
}

// Whether some process held the lock at any of the looks taken while it ran, a look every millisecond. A look takes the
// lock shared: a process the test forks meanwhile keeps the look's lock until its exec, and a shared lock so kept is
// never taken for the night's, which is exclusive.
class LockWatch {
public:
    explicit LockWatch(const QString& lock)
        : lock_(bytesOf(lock))
        , thread_([this] {
            while (!stop_) {
                const int fd = ::open(lock_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                        held_ = true;
                    ::close(fd);
                }
                ::usleep(1000);
            }
        }) {}
    ~LockWatch() { stopped(); }
    bool stopped() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return held_;
    }

private:
    QByteArray lock_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> held_{false};
    std::thread thread_;
};

} // namespace

class TestNightHold : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString crontabs_; // the cron spool of the test's own
    QString prefix_;   // the script with its helper beside it
    QString bin_;      // sudo and apt as the test has them
    QString night_;    // the night the crontab runs: says that it ran
    QString ran_;      // what the install said of the locks while it ran

    QString homeOf(const Clerk& clerk) const { return root_.filePath(u"home/"_s + clerk.name); }
    QString lockOf(const Clerk& clerk) const { return homeOf(clerk) + u"/.quillory-nightly.lock"_s; }

    // The guide's crontab, every block of it, as each clerk has it.
    static QString guideCrontab() {
        QString crontab;
        for (const readme::Block& block : readme::blocks(readme::text(readme::Office))) {
            if (block.language == u"crontab"_s)
                crontab += block.text;
        }
        return crontab;
    }

    // The guide's job line of the night.
    static QString nightJob() {
        for (const QString& line : guideCrontab().split(u'\n')) {
            if (line.contains(u"bin/quillory-nightly"_s))
                return line.section(u' ', 5, -1, QString::SectionSkipEmpty);
        }
        return QString();
    }

    void writeCrontab(const Clerk& clerk, const QString& text) {
        const QString path = crontabs_ + u'/' + clerk.name;
        writeBytes(path, text.toUtf8());
        QVERIFY(::chown(bytesOf(path).constData(), clerk.uid, clerk.uid) == 0);
        QVERIFY(::chmod(bytesOf(path).constData(), 0600) == 0);
    }

    // The guide's Upgrade line, run here: the script of the test's prefix, the version put in.
    QString upgradeLine() const {
        QString block = readme::officeShellBlock(u"sudo /opt/quillory/bin/quillory-nightly --hold"_s);
        block.replace(u"/opt/quillory/bin/quillory-nightly"_s, prefix_ + u"/quillory-nightly"_s);
        block.replace(u"<version>"_s, u"3.1.0"_s);
        return block;
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, bin_ + u':' + environment.value(u"PATH"_s));
        environment.insert(u"CRONTABS"_s, crontabs_);
        return environment;
    }

    void startUpgrade(QProcess& hold) const {
        hold.setProcessEnvironment(environment());
        hold.setWorkingDirectory(root_.path());
        hold.start(u"/bin/sh"_s, {u"-c"_s, upgradeLine()});
    }

    // The night as cron starts it for the clerk, by the guide's line: its exit status.
    int startNight(const Clerk& clerk) const {
        QString job = nightJob();
        job.replace(u"/opt/quillory/bin/quillory-nightly"_s, night_);
        QProcess night;
        QProcessEnvironment environment;
        environment.insert(u"HOME"_s, homeOf(clerk));
        environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
        night.setProcessEnvironment(environment);
        const uid_t uid = clerk.uid;
        night.setChildProcessModifier([uid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
        night.setWorkingDirectory(homeOf(clerk));
        night.start(u"/bin/sh"_s, {u"-c"_s, job});
        if (!night.waitForFinished(60000))
            return -1;
        return night.exitStatus() == QProcess::NormalExit ? night.exitCode() : -1;
    }

    static bool bindOver(const QString& file, const char* target) {
        return ::mount(bytesOf(file).constData(), target, nullptr, MS_BIND, nullptr) == 0;
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0 || !testsupport::privateMountsEntered())
            QSKIP("the hold runs as the superuser over other users, named in an account database mounted over the "
                  "machine's (run as the superuser, as the CI does)");
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        crontabs_ = root_.filePath(u"crontabs"_s);
        prefix_ = root_.filePath(u"prefix"_s);
        bin_ = root_.filePath(u"bin"_s);
        night_ = bin_ + u"/night"_s;
        ran_ = root_.filePath(u"ran"_s);
        for (const QString& folder : {crontabs_, prefix_, bin_, root_.filePath(u"home"_s), root_.filePath(u"etc"_s)})
            QVERIFY(QDir().mkpath(folder));

        // The clerks' accounts, besides the machine's.
        QByteArray passwd = readBytes(u"/etc/passwd"_s);
        QByteArray group = readBytes(u"/etc/group"_s);
        for (const Clerk& clerk : Clerks) {
            QVERIFY2(!passwd.contains('\n' + clerk.name.toUtf8() + ':'), qPrintable(clerk.name));
            const QByteArray id = QByteArray::number(clerk.uid);
            passwd += clerk.name.toUtf8() + ":x:" + id + ':' + id + "::" + bytesOf(homeOf(clerk)) + ":/bin/sh\n";
            group += clerk.name.toUtf8() + ":x:" + id + ":\n";
        }
        writeBytes(root_.filePath(u"etc/passwd"_s), passwd);
        writeBytes(root_.filePath(u"etc/group"_s), group);
        QVERIFY(bindOver(root_.filePath(u"etc/passwd"_s), "/etc/passwd"));
        QVERIFY(bindOver(root_.filePath(u"etc/group"_s), "/etc/group"));

        // The script as installed: its helper beside it.
        const QString script = prefix_ + u"/quillory-nightly"_s;
        QVERIFY(QFile::copy(readme::sourceRoot() + u"/src/app/quillory-nightly"_s, script));
        QVERIFY(::chmod(bytesOf(script).constData(), 0755) == 0);
        QVERIFY(QFile::link(QStringLiteral(QUILLORY_BUILD_DIR "/quillory-nightly-helper"),
                            prefix_ + u"/quillory-nightly-helper"_s));
        // sudo runs what it is given; the install says whether each clerk's lock was held while it ran.
        QByteArray apt = "#!/bin/sh\nprintf '%s\\n' \"$*\" >'" + bytesOf(ran_) + "'\n";
        for (const Clerk& clerk : Clerks)
            apt += "flock -n -E 9 '" + bytesOf(lockOf(clerk)) + "' true; echo \"" + clerk.name.toUtf8() + " $?\" >>'" +
                   bytesOf(ran_) + "'\n";
        apt += "exit \"${APT_STATUS:-0}\"\n";
        writeBytes(bin_ + u"/apt"_s, apt);
        writeBytes(bin_ + u"/sudo"_s, "#!/bin/sh\nexec \"$@\"\n");
        writeBytes(night_, "#!/bin/sh\ntouch \"$HOME/night-ran\"\n");
        for (const QString& tool : {bin_ + u"/apt"_s, bin_ + u"/sudo"_s, night_})
            QVERIFY(::chmod(bytesOf(tool).constData(), 0755) == 0);
        QVERIFY(!upgradeLine().isEmpty());
        QVERIFY(!nightJob().isEmpty());
    }

    // Each case: the clerks' homes as a first night leaves them (no lock yet), their crontabs as the guide has them.
    void init() {
        QFile::remove(ran_);
        for (const Clerk& clerk : Clerks) {
            QVERIFY(QDir(homeOf(clerk)).removeRecursively() || !QFileInfo::exists(homeOf(clerk)));
            QVERIFY(QDir().mkpath(homeOf(clerk)));
            QVERIFY(::chown(bytesOf(homeOf(clerk)).constData(), clerk.uid, clerk.uid) == 0);
            QVERIFY(::chmod(bytesOf(homeOf(clerk)).constData(), 0700) == 0);
            writeCrontab(clerk, u"MAILTO="_s + clerk.name + u'\n' + guideCrontab());
        }
    }

    // While the third clerk's night prints, the hold holds the others', says that it waits for that night and has
    // installed nothing; a night started meanwhile does not start. Once that night ends, the install runs with every
    // night held and the hold ends with its status, letting every night go. The lock made for the clerk who had none
    // is the clerk's own.
    void holdsEveryNightForTheInstall() {
        auto printing = nightPrinting(Clerks[2], lockOf(Clerks[2]));
        QCOMPARE(printing->said(), 'h');
        QProcess hold;
        startUpgrade(hold);
        const QString waiting =
            u"quillory-nightly --hold: ユーザー qclerk3 の夜間の印刷（またはバックアップ）が終わる"_s
            u"のを待っています（"_s +
            lockOf(Clerks[2]) + u"）\n"_s;
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += hold.readAllStandardError()).contains(waiting.toUtf8()), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(lockOf(Clerks[0])), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(lockOf(Clerks[1])), 30000);
        QVERIFY(!QFileInfo::exists(ran_));
        QCOMPARE(startNight(Clerks[0]), 1);
        QVERIFY(!QFileInfo::exists(homeOf(Clerks[0]) + u"/night-ran"_s));
        QCOMPARE(hold.state(), QProcess::Running);

        printing.reset();
        QVERIFY(hold.waitForFinished(60000));
        said += hold.readAllStandardError();
        QCOMPARE(hold.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hold.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(readBytes(ran_)),
                 u"install ./quillory_3.1.0_amd64.deb\nqclerk1 9\nqclerk2 9\nqclerk3 9\n"_s);
        QVERIFY2(
            said.endsWith((u"quillory-nightly --hold: 夜間の印刷を止めました（ユーザー qclerk1、qclerk2、qclerk3）。"_s
                           u"実行します: apt install ./quillory_3.1.0_amd64.deb\n"_s
                           u"quillory-nightly --hold: apt install ./quillory_3.1.0_amd64.deb がステータス 0 で"_s
                           u"終わりました。夜間の印刷のロックを放しました\n"_s)
                              .toUtf8()),
            said.constData());
        for (const Clerk& clerk : Clerks)
            QVERIFY2(!testsupport::isLockHeld(lockOf(clerk)), qPrintable(clerk.name));
        struct stat st;
        QVERIFY(::lstat(bytesOf(lockOf(Clerks[0])).constData(), &st) == 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_uid, Clerks[0].uid);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        // The nights start again.
        QCOMPARE(startNight(Clerks[0]), 0);
        QVERIFY(QFileInfo::exists(homeOf(Clerks[0]) + u"/night-ran"_s));
    }

    // The install's status is the hold's, and the nights are let go whatever it was.
    void installStatusIsTheHolds() {
        QProcess hold;
        QProcessEnvironment environment = this->environment();
        environment.insert(u"APT_STATUS"_s, u"100"_s);
        hold.setProcessEnvironment(environment);
        hold.start(u"/bin/sh"_s, {u"-c"_s, upgradeLine()});
        QVERIFY(hold.waitForFinished(60000));
        QCOMPARE(hold.exitCode(), 100);
        QVERIFY(QFileInfo::exists(ran_));
        for (const Clerk& clerk : Clerks)
            QVERIFY2(!testsupport::isLockHeld(lockOf(clerk)), qPrintable(clerk.name));
    }

    void lockThatIsNoFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("a link") << u"link"_s << u"シンボリックリンク"_s;
        QTest::newRow("a FIFO") << u"fifo"_s << u"名前付きパイプ（FIFO）"_s;
    }

    // The second clerk has put a link (into a folder of the superuser's alone) or a FIFO at the lock's name, while the
    // third clerk's night prints: the hold ends at once, naming the clerk and what stands there, with nothing
    // installed, nothing made through the link and nothing waited for; the first clerk's lock is held at no time.
    void lockThatIsNoFile() {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        const QString rootsOwn = root_.filePath(u"roots-own"_s);
        QVERIFY(QDir().mkpath(rootsOwn));
        QVERIFY(::chmod(bytesOf(rootsOwn).constData(), 0700) == 0);
        const QString target = rootsOwn + u"/nologin"_s;
        const QByteArray lock = bytesOf(lockOf(Clerks[1]));
        const uid_t second = Clerks[1].uid;
        const pid_t maker = ::fork();
        if (maker == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(second) != 0 || ::setuid(second) != 0)
                ::_exit(126);
            ::_exit(kind == u"link"_s ? ::symlink(bytesOf(target).constData(), lock.constData())
                                      : ::mkfifo(lock.constData(), 0600));
        }
        int made = -1;
        QVERIFY(::waitpid(maker, &made, 0) == maker && WIFEXITED(made) && WEXITSTATUS(made) == 0);
        writeBytes(lockOf(Clerks[0]), QByteArray());
        QVERIFY(::chown(bytesOf(lockOf(Clerks[0])).constData(), Clerks[0].uid, Clerks[0].uid) == 0);
        auto printing = nightPrinting(Clerks[2], lockOf(Clerks[2]));
        QCOMPARE(printing->said(), 'h');

        LockWatch watch(lockOf(Clerks[0]));
        QProcess hold;
        startUpgrade(hold);
        QVERIFY2(hold.waitForFinished(20000), "the hold did not end at once");
        QVERIFY2(!watch.stopped(), "the first clerk's night was held");
        const QString said = QString::fromUtf8(hold.readAllStandardError());
        QCOMPARE(hold.exitCode(), 2);
        QCOMPARE(said, u"quillory-nightly --hold: ユーザー qclerk2 の夜間の印刷のロック "_s + lockOf(Clerks[1]) +
                           u" は通常のファイルではなく"_s + words +
                           u"です。ユーザー qclerk2 に消してもらってから、もう一度実行してください。何もロックせず、"_s
                           u"コマンドは実行していません\n"_s);
        QVERIFY(!QFileInfo::exists(ran_));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(QDir(rootsOwn).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        struct stat st;
        QVERIFY(::lstat(lock.constData(), &st) == 0);
        QVERIFY(kind == u"link"_s ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode));
        QVERIFY(!testsupport::isLockHeld(lockOf(Clerks[0])));
        // Once the clerk has removed it, the hold goes on as the guide says.
        QVERIFY(::unlink(lock.constData()) == 0);
        printing.reset();
        startUpgrade(hold);
        QVERIFY(hold.waitForFinished(60000));
        QCOMPARE(hold.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(readBytes(ran_)),
                 u"install ./quillory_3.1.0_amd64.deb\nqclerk1 9\nqclerk2 9\nqclerk3 9\n"_s);
    }

    // A crontab whose line runs the night without the lock cannot be held: the hold names the clerk and the line and
    // ends before it takes or makes any lock.
    void nightWithoutTheLock() {
        writeCrontab(Clerks[1], u"MAILTO=qclerk2\n0 1,4,22 * * * /opt/quillory/bin/quillory-nightly\n"_s);
        QProcess hold;
        startUpgrade(hold);
        QVERIFY(hold.waitForFinished(20000));
        QCOMPARE(hold.exitCode(), 2);
        QCOMPARE(
            QString::fromUtf8(hold.readAllStandardError()),
            u"quillory-nightly --hold: ユーザー qclerk2 の crontab "_s + crontabs_ +
                u"/qclerk2 の行「0 1,4,22 * * * /opt/quillory/bin/quillory-nightly」は、quillory-nightly を夜間の"_s
                u"印刷のロック（.quillory-nightly.lock）なしで実行するため、止められません（行を flock -n "_s
                u"\"$HOME/.quillory-nightly.lock\" で始めてください）。コマンドは実行していません\n"_s);
        QVERIFY(!QFileInfo::exists(ran_));
        for (const Clerk& clerk : Clerks)
            QVERIFY2(!QFileInfo::exists(lockOf(clerk)), qPrintable(clerk.name));
    }

    // The hold holds the nights for a command: without one it says so, with the usage, and holds nothing.
    void holdWithoutACommand() {
        QProcess hold;
        hold.setProcessEnvironment(environment());
        hold.start(prefix_ + u"/quillory-nightly"_s, {u"--hold"_s});
        QVERIFY(hold.waitForFinished(20000));
        QCOMPARE(hold.exitCode(), 2);
        const QString said = QString::fromUtf8(hold.readAllStandardError());
        QVERIFY2(
            said.startsWith(u"quillory-nightly: --hold のあとに実行するコマンドがありません\n使い方: "_s
                            u"quillory-nightly [-h | --help]\n        quillory-nightly --hold コマンド [引数...]\n"_s),
            qPrintable(said));
        for (const Clerk& clerk : Clerks)
            QVERIFY2(!QFileInfo::exists(lockOf(clerk)), qPrintable(clerk.name));
    }

    // Only the superuser holds the clerks' nights: run as a clerk, the hold runs nothing.
    void onlyTheSuperuser() {
        QProcess hold;
        hold.setProcessEnvironment(environment());
        hold.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Clerks[0].uid) != 0 || ::setuid(Clerks[0].uid) != 0)
                ::_exit(126);
        });
        hold.start(prefix_ + u"/quillory-nightly"_s, {u"--hold"_s, u"apt"_s, u"install"_s});
        QVERIFY(hold.waitForFinished(20000));
        QCOMPARE(hold.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(hold.readAllStandardError()),
                 u"quillory-nightly --hold: 管理者（root）として実行してください。コマンドは実行していません\n"_s);
        QVERIFY(!QFileInfo::exists(ran_));
    }
};

int main(int argc, char* argv[]) {
    // Before any thread starts: the account database mounted over the machine's is this test's alone.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestNightHold test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_night_hold.moc"
