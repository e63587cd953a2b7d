// The upgrade's hold of every night by the installation's lock (quillory-nightly --hold), run as the office guide's
// Upgrade part gives it, over nights started as the guide sets them up: as cron starts the crontab's line (/bin/sh -c,
// with cron's environment and the crontab's settings) and as the systemd unit runs its command (directly, with the
// unit's environment). The install stands for apt: it runs until the test lets it end, long enough for the nights to
// try, and notes each signal it gets. The program stands for the batch run: it notes each file it is given, and prints
// for as long as the case wants. A night that meets the held lock leaves its files in the drop folder and writes one
// line; a later night prints them once. Where the test runs as the superuser, the nights run as clerks (other users,
// named in an account database of the test's own mounted over the machine's in a mount namespace of the test's own),
// and the rows that need other users (a clerk's --hold, a clerk's shared lock named by its user, a clerk that ends
// every process it may) run; without it, the nights are the test's user's, and those rows skip, saying why.
#include "support/private_mounts.h"
#include "support/readme_blocks.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

struct Clerk {
    QString name;
    uid_t uid;
};
// Each with a group of its own, numbered as the user; ids no other test runs as, for one of them ends every process
// it may.
const Clerk Clerks[] = {{u"qclerk1"_s, 4295}, {u"qclerk2"_s, 4296}};

// How the night is started.
enum class Start {
    Cron,  // the crontab's line, as cron runs it: /bin/sh -c, in the home, with cron's environment
    Timer, // the unit's command, as systemd runs it: directly, in the home, with the unit's environment
};

// A process of the user's that runs `act` and stays until it is ended: what it holds is held meanwhile.
class Holder {
public:
    Holder(uid_t user, const std::function<bool()>& act) {
        int report[2];
        if (::pipe(report) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            if (user != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
                ::_exit(126);
            const char said = act() ? 'y' : 'n';
            if (::write(report[1], &said, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(report[1]);
        if (pid_ < 0 || ::read(report[0], &said_, 1) != 1)
            said_ = 0;
        ::close(report[0]);
    }
    ~Holder() { end(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool acted() const { return said_ == 'y'; }
    pid_t pid() const { return pid_; }
    void end() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    char said_ = 0;
};

// The command line of a process, its arguments joined by blanks.
QString commandLineOf(pid_t pid) {
    QByteArray line = readBytes(u"/proc/%1/cmdline"_s.arg(pid));
    while (line.endsWith('\0'))
        line.chop(1);
    return QString::fromUtf8(line.replace('\0', ' '));
}

// The process that runs the hold of the installation's lock `lock`: the helper the script became (another test's
// holds are not this one's).
pid_t holdProcess(const QString& lock) {
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (number && commandLineOf(pid).contains(u"quillory-nightly-helper hold "_s + lock + u' '))
            return pid;
    }
    return 0;
}

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Why the rows of other users skip without the superuser.
constexpr char OthersNeeded[] =
    "needs other users, which only the superuser can run the program as (run as the superuser, as the CI does)";

} // namespace

Q_DECLARE_METATYPE(Start)

class TestNightHold : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString prefix_;  // the installation: the script, its helper, the lock
    QString bin_;     // sudo and apt as the test has them
    QString program_; // the batch run's stand-in
    QString aptLog_;  // what the install said: that it ran, and each signal it got
    QString release_; // the install ends once this is there
    int homes_ = 0;
    bool others_ = false; // the nights run as clerks, other users

    QString lock() const { return prefix_ + u"/nights.lock"_s; }
    uid_t clerkId(int clerk = 0) const { return others_ ? Clerks[clerk].uid : ::geteuid(); }
    QString clerkName(int clerk = 0) const {
        return others_ ? Clerks[clerk].name : QString::fromLocal8Bit(qgetenv("USER"));
    }

    // A fresh home for a night: its drop folder, its program folder with the layout the night takes, the clerk's.
    QString newHome(int clerk = 0) {
        const QString home = root_.filePath(u"homes/%1"_s.arg(++homes_));
        for (const QString& folder : {home + u"/drop"_s, home + u"/quillory"_s})
            [&] { QVERIFY(QDir().mkpath(folder)); }();
        writeBytes(home + u"/quillory/orders.DLF"_s, "layout");
        for (const QString& path : {home, home + u"/drop"_s, home + u"/quillory"_s, home + u"/quillory/orders.DLF"_s}) {
            [&] { QVERIFY(::chown(bytesOf(path).constData(), clerkId(clerk), clerkId(clerk)) == 0); }();
        }
        [&] { QVERIFY(::chmod(bytesOf(home).constData(), 0700) == 0); }();
        return home;
    }

    // A sender's file in the home's drop folder, written as it was long before the night.
    void putFile(const QString& home, const QString& name) {
        const QString path = home + u"/drop/"_s + name;
        writeBytes(path, "slips of " + name.toUtf8() + '\n');
        QVERIFY(::chown(bytesOf(path).constData(), clerkId(), clerkId()) == 0);
    }

    static QStringList logLines(const QString& home) {
        return readText(home + u"/quillory-nightly.log"_s).split(u'\n', Qt::SkipEmptyParts);
    }
    static QStringList printed(const QString& home) {
        return readText(home + u"/printed"_s).split(u'\n', Qt::SkipEmptyParts);
    }
    static QStringList waiting(const QString& home) { return QDir(home + u"/drop"_s).entryList(QDir::Files); }

    // The guide's crontab, every block of it.
    static QString guideCrontab() {
        QString crontab;
        for (const readme::Block& block : readme::blocks(readme::text(readme::Office))) {
            if (block.language == u"crontab"_s)
                crontab += block.text;
        }
        return crontab;
    }
    // The guide's job line of the night: its command, as cron hands it to the shell.
    static QString guideJob() {
        for (const QString& line : guideCrontab().split(u'\n')) {
            if (line.contains(u"bin/quillory-nightly"_s))
                return line.section(u' ', 5, -1, QString::SectionSkipEmpty);
        }
        return QString();
    }
    // The guide's unit of the night: its Environment= settings and its command.
    static QStringList guideUnit() {
        for (const readme::Block& block : readme::blocks(readme::text(readme::Office))) {
            if (block.language == u"ini"_s && block.text.contains(u"ExecStart=/opt/quillory/bin/quillory-nightly\n"_s))
                return block.text.split(u'\n', Qt::SkipEmptyParts);
        }
        return {};
    }
    QString installed(QString text) const { return text.replace(u"/opt/quillory"_s, prefix_); }

    // What every night of a case has besides the guide's settings: the program's stand-in, and the clock ahead so
    // that the files put just before it have stood the minute the night lets a file stand. The guide's QUEUE names a
    // queue this machine does not have: it is left out.
    QProcessEnvironment nightSettings(const QString& home, int printSeconds) const {
        QProcessEnvironment settings;
        settings.insert(u"QUILLORY"_s, program_);
        settings.insert(u"PRINTED"_s, home + u"/printed"_s);
        settings.insert(u"PRINT_SECONDS"_s, QString::number(printSeconds));
        settings.insert(u"LD_PRELOAD"_s, QStringLiteral(QUILLORY_FIXED_CLOCK_LIBRARY));
        settings.insert(u"QUILLORY_CLOCK_AT"_s, QString::number(QDateTime::currentSecsSinceEpoch() + 120));
        return settings;
    }

    // Starts the night of `home` as `start` starts it: by cron, the job `job` (the guide's where empty) with the
    // crontab's settings before it; by the timer, the unit's command with its Environment= lines. The home given to
    // the night is `home`, as cron gives it the HOME= of the crontab.
    void startNight(QProcess& night, Start start, const QString& home, const QString& job = QString(),
                    int printSeconds = 0, int clerk = 0) const {
        QProcessEnvironment environment;
        environment.insert(u"HOME"_s, home);
        environment.insert(u"LOGNAME"_s, clerkName(clerk));
        environment.insert(u"USER"_s, clerkName(clerk));
        environment.insert(u"SHELL"_s, u"/bin/sh"_s);
        QString program;
        QStringList arguments;
        if (start == Start::Cron) {
            environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
            for (const QString& line : guideCrontab().split(u'\n')) {
                if (line.contains(u'=') && !line.contains(u' ') && !line.startsWith(u"QUEUE="_s))
                    environment.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
            }
            program = u"/bin/sh"_s;
            arguments = {u"-c"_s, installed(job.isEmpty() ? guideJob() : job)};
        } else {
            environment.insert(u"PATH"_s, u"/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"_s);
            for (const QString& line : guideUnit()) {
                if (line.startsWith(u"Environment="_s) && !line.startsWith(u"Environment=QUEUE="_s))
                    environment.insert(line.mid(12).section(u'=', 0, 0), line.mid(12).section(u'=', 1));
                if (line.startsWith(u"ExecStart="_s))
                    program = installed(line.mid(10));
            }
        }
        const QProcessEnvironment settings = nightSettings(home, printSeconds);
        for (const QString& key : settings.keys())
            environment.insert(key, settings.value(key));
        night.setProcessEnvironment(environment);
        night.setWorkingDirectory(home);
        const uid_t uid = clerkId(clerk);
        if (uid != ::geteuid()) {
            night.setChildProcessModifier([uid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            });
        }
        night.start(program, arguments);
    }

    // The night run to its end: its exit status (-1 where it did not end).
    int runNight(Start start, const QString& home, const QString& job = QString(), int clerk = 0) const {
        QProcess night;
        startNight(night, start, home, job, 0, clerk);
        if (!night.waitForFinished(60000))
            return -1;
        return night.exitStatus() == QProcess::NormalExit ? night.exitCode() : -1;
    }

    // The guide's Upgrade line, run here: the script of the test's installation, the version put in.
    QString upgradeLine() const {
        QString block = readme::officeShellBlock(u"sudo /opt/quillory/bin/quillory-nightly --hold"_s);
        block.replace(u"<version>"_s, u"3.1.0"_s);
        return installed(block);
    }
    QProcessEnvironment holdEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, bin_ + u':' + environment.value(u"PATH"_s));
        environment.insert(u"APT_LOG"_s, aptLog_);
        environment.insert(u"APT_RELEASE"_s, release_);
        return environment;
    }
    void startHold(QProcess& hold, const QProcessEnvironment& environment) const {
        hold.setProcessEnvironment(environment);
        hold.setWorkingDirectory(root_.path());
        hold.start(u"/bin/sh"_s, {u"-c"_s, upgradeLine()});
    }
    // Starts the guide's hold, and waits until it runs the install with every night held.
    void startHeld(QProcess& hold, QByteArray& said) {
        startHold(hold, holdEnvironment());
        const QByteArray held = (u"quillory-nightly --hold: 夜間の印刷を止めました（"_s + lock() +
                                 u"）。実行します: apt install ./quillory_3.1.0_amd64.deb\n"_s)
                                    .toUtf8();
        QTRY_VERIFY_WITH_TIMEOUT((said += hold.readAllStandardError()).contains(held), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(readText(aptLog_).contains(u"ran install ./quillory_3.1.0_amd64.deb\n"_s), 30000);
    }
    // Lets the install end, and waits for the hold: its status.
    int endHold(QProcess& hold, QByteArray& said) {
        writeBytes(release_, "");
        if (!hold.waitForFinished(60000))
            return -1;
        said += hold.readAllStandardError();
        return hold.exitStatus() == QProcess::NormalExit ? hold.exitCode() : -1;
    }

    QString heldLine(const QString& why, const QString& home) const {
        return u"実行しません（ステータス 3）: "_s + why + u"。ファイルは "_s + home + u"/drop で次の実行を待ちます"_s;
    }
    QString heldByUpgrade(const QString& home) const {
        return heldLine(u"アップグレードが夜間の印刷を止めています（"_s + lock() + u'）', home);
    }

    // The night held: status 3, its files where they were, nothing printed, and one line more in its log.
    void checkHeld(int status, const QString& home, const QStringList& before, const QString& line) {
        QCOMPARE(status, 3);
        QCOMPARE(waiting(home), before);
        QCOMPARE(printed(home), QStringList());
        const QStringList lines = logLines(home);
        QVERIFY(!lines.isEmpty());
        static const QRegularExpression timed(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "_s);
        QVERIFY2(timed.match(lines.last()).hasMatch(), qPrintable(lines.last()));
        QCOMPARE(lines.last().mid(20), line);
        QCOMPARE(lines.size(), 1);
    }
    // The night after: every file waiting printed once, in the done folder, nothing failed.
    void checkPrintedOnce(const QString& home, const QStringList& files) {
        QCOMPARE(waiting(home), QStringList());
        QStringList once = printed(home);
        once.sort();
        QCOMPARE(once, files);
        QCOMPARE(QDir(home + u"/quillory-nightly/done"_s).entryList(QDir::Files), files);
        QCOMPARE(QDir(home + u"/quillory-nightly/failed"_s).entryList(QDir::Files), QStringList());
    }

    static bool bindOver(const QString& file, const char* target) {
        return ::mount(bytesOf(file).constData(), target, nullptr, MS_BIND, nullptr) == 0;
    }

    // The clerks' accounts, besides the machine's, seen by this test and its children alone.
    void mountClerksAccounts() {
        QByteArray passwd = readBytes(u"/etc/passwd"_s);
        QByteArray group = readBytes(u"/etc/group"_s);
        for (const Clerk& clerk : Clerks) {
            QVERIFY2(!passwd.contains('\n' + clerk.name.toUtf8() + ':'), qPrintable(clerk.name));
            const QByteArray id = QByteArray::number(clerk.uid);
            passwd += clerk.name.toUtf8() + ":x:" + id + ':' + id + "::/nonexistent:/bin/sh\n";
            group += clerk.name.toUtf8() + ":x:" + id + ":\n";
        }
        QVERIFY(QDir().mkpath(root_.filePath(u"etc"_s)));
        writeBytes(root_.filePath(u"etc/passwd"_s), passwd);
        writeBytes(root_.filePath(u"etc/group"_s), group);
        QVERIFY(bindOver(root_.filePath(u"etc/passwd"_s), "/etc/passwd"));
        QVERIFY(bindOver(root_.filePath(u"etc/group"_s), "/etc/group"));
    }

    // The package's maintainer script, as the package holds it, for the test's installation.
    QString packageScript(const QString& name) const {
        QString text =
            QString::fromUtf8(readBytes(readme::sourceRoot() + u"/src/app/install/package/"_s + name + u".in"_s));
        text.replace(u"@PREFIX@"_s, prefix_).replace(u"@VERSION@"_s, u"9.9.9"_s);
        const QString path = root_.filePath(u"package-"_s + name);
        writeBytes(path, text.toUtf8());
        return path;
    }
    int runPackageScript(const QString& name, const QStringList& arguments, QString* said = nullptr) const {
        QProcess script;
        script.start(u"/bin/sh"_s, QStringList{packageScript(name)} + arguments);
        if (!script.waitForFinished(60000))
            return -1;
        if (said)
            *said = QString::fromUtf8(script.readAllStandardError());
        return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        others_ = ::geteuid() == 0 && testsupport::privateMountsEntered();
        if (others_)
            mountClerksAccounts();
        prefix_ = root_.filePath(u"prefix"_s);
        bin_ = root_.filePath(u"bin"_s);
        program_ = bin_ + u"/print"_s;
        aptLog_ = root_.filePath(u"apt.log"_s);
        release_ = root_.filePath(u"release"_s);
        for (const QString& folder : {prefix_ + u"/bin"_s, bin_, root_.filePath(u"homes"_s)})
            QVERIFY(QDir().mkpath(folder));

        // The script as installed: its helper beside it, the command on the search path a link to it, and the lock.
        const QString script = prefix_ + u"/quillory-nightly"_s;
        QVERIFY(QFile::copy(readme::sourceRoot() + u"/src/app/quillory-nightly"_s, script));
        QVERIFY(::chmod(bytesOf(script).constData(), 0755) == 0);
        QVERIFY(QFile::link(QStringLiteral(QUILLORY_BUILD_DIR "/quillory-nightly-helper"),
                            prefix_ + u"/quillory-nightly-helper"_s));
        QVERIFY(QFile::link(u"../quillory-nightly"_s, prefix_ + u"/bin/quillory-nightly"_s));
        writeBytes(lock(), QByteArray());
        QVERIFY(::chmod(bytesOf(lock()).constData(), 0644) == 0);

        // sudo runs what it is given; apt runs until the test lets it end, noting each stop signal it gets; the
        // program notes the file it prints, and prints for as long as the case asks.
        writeBytes(bin_ + u"/sudo"_s, "#!/bin/sh\nexec \"$@\"\n");
        writeBytes(bin_ + u"/apt"_s,
                   "#!/bin/sh\n"
                   "for signal in TERM HUP INT USR1; do trap \"echo $signal >>'$APT_LOG'\" $signal; done\n"
                   "echo \"ran $*\" >>\"$APT_LOG\"\n"
                   "while [ ! -e \"$APT_RELEASE\" ]; do sleep 0.05; done\n"
                   "exit \"${APT_STATUS:-0}\"\n");
        writeBytes(program_, "#!/bin/sh\n"
                             "for argument; do case $argument in /D:*) file=${argument#/D:} ;; esac; done\n"
                             "printf '%s\\n' \"${file##*/}\" >>\"$PRINTED\"\n"
                             "sleep \"$PRINT_SECONDS\"\n");
        for (const QString& tool : {bin_ + u"/sudo"_s, bin_ + u"/apt"_s, program_})
            QVERIFY(::chmod(bytesOf(tool).constData(), 0755) == 0);
        QVERIFY(!upgradeLine().isEmpty());
        QVERIFY(!guideJob().isEmpty());
        QVERIFY(!guideUnit().isEmpty());
    }

    void init() {
        QFile::remove(aptLog_);
        QFile::remove(release_);
        writeBytes(lock(), QByteArray());
    }

    // A case that failed half way leaves no hold behind to hold the next one's nights.
    void cleanup() {
        if (holdProcess(lock()) <= 0)
            return;
        writeBytes(release_, "");
        QTest::qWait(300);
        for (pid_t left = holdProcess(lock()); left > 0; left = holdProcess(lock())) {
            ::kill(left, SIGKILL);
            QTest::qWait(100);
        }
    }

    void nightsStartedDuringTheHold_data() {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QString>("job"); // the crontab line's command; empty: the guide's
        QTest::newRow("cron: the guide's line") << Start::Cron << QString();
        QTest::newRow("cron: a line of an earlier set-up, under flock -n")
            << Start::Cron << u"flock -n \"$HOME/.quillory-nightly.lock\" /opt/quillory/bin/quillory-nightly"_s;
        QTest::newRow("cron: the clerk's lock kept elsewhere")
            << Start::Cron
            << u"flock -n \"$HOME/elsewhere/.quillory-nightly.lock\" /opt/quillory/bin/quillory-nightly"_s;
        QTest::newRow("cron: the lock named in a comment only")
            << Start::Cron << u"/opt/quillory/bin/quillory-nightly # .quillory-nightly.lock"_s;
        QTest::newRow("cron: the lock taken and let go before the night")
            << Start::Cron << u"flock -n \"$HOME/.quillory-nightly.lock\" true; /opt/quillory/bin/quillory-nightly"_s;
        QTest::newRow("timer: the unit's command") << Start::Timer << QString();
        QTest::newRow("cron: the clerk's lock replaced during the install")
            << Start::Cron
            << u"mv -f \"$HOME/other\" \"$HOME/.quillory-nightly.lock\"; /opt/quillory/bin/quillory-nightly"_s;
    }

    // Whatever the line that starts it, a night that starts while the hold's install runs moves nothing, ends with 3
    // and writes one line; the install runs on, and once the hold has let go the next night prints the file once. The
    // home is the one cron or the unit gives the night (a crontab's HOME= included), not one the hold looks up.
    void nightsStartedDuringTheHold() {
        QFETCH(Start, start);
        QFETCH(QString, job);
        const QString home = newHome();
        writeBytes(home + u"/other"_s, "another file");
        QVERIFY(::chown(bytesOf(home + u"/other"_s).constData(), clerkId(), clerkId()) == 0);
        QVERIFY(QDir().mkpath(home + u"/elsewhere"_s));
        QVERIFY(::chown(bytesOf(home + u"/elsewhere"_s).constData(), clerkId(), clerkId()) == 0);
        putFile(home, u"orders.csv"_s);
        QProcess hold;
        QByteArray said;
        startHeld(hold, said);

        checkHeld(runNight(start, home, job), home, {u"orders.csv"_s}, heldByUpgrade(home));
        QCOMPARE(hold.state(), QProcess::Running);
        QCOMPARE(readText(aptLog_), u"ran install ./quillory_3.1.0_amd64.deb\n"_s);

        QCOMPARE(endHold(hold, said), 0);
        QVERIFY2(
            said.endsWith("quillory-nightly --hold: apt install ./quillory_3.1.0_amd64.deb がステータス 0 で終わりま"
                          "した。夜間の印刷のロックを放しました\n"),
            said.constData());
        QCOMPARE(runNight(start, home, job), 0);
        checkPrintedOnce(home, {u"orders.csv"_s});
    }

    // A night that prints is waited for, and named; no night starts meanwhile (the hold holds the gate); the install
    // runs once it has ended, and that night's file is printed once and filed.
    void holdWaitsWhileANightPrints() {
        const QString printing = newHome();
        const QString later = newHome();
        putFile(printing, u"first.csv"_s);
        putFile(later, u"second.csv"_s);
        QProcess night;
        startNight(night, Start::Cron, printing, QString(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(printed(printing) == QStringList{u"first.csv"_s}, 30000);

        QProcess hold;
        startHold(hold, holdEnvironment());
        QByteArray said;
        const QByteArray waitingLine =
            (u"quillory-nightly --hold: 動いている夜間の印刷が終わるのを待っています。新しい"_s
             u"夜間の印刷は始まりません（"_s +
             lock() + u" をロックしているプロセス: ユーザー "_s + clerkName() + u" のプロセス "_s)
                .toUtf8();
        QTRY_VERIFY_WITH_TIMEOUT((said += hold.readAllStandardError()).contains(waitingLine), 30000);
        // Among the processes named, the night's shell.
        static const QRegularExpression process(u"のプロセス (\\d+)（"_s);
        bool nightNamed = false;
        for (const QRegularExpressionMatch& m : process.globalMatch(QString::fromUtf8(said)))
            nightNamed = nightNamed || commandLineOf(pid_t(m.captured(1).toInt())).endsWith(u"/bin/quillory-nightly"_s);
        QVERIFY2(nightNamed, said.constData());
        QVERIFY(!QFileInfo::exists(aptLog_));
        checkHeld(runNight(Start::Timer, later), later, {u"second.csv"_s}, heldByUpgrade(later));

        QVERIFY(night.waitForFinished(60000));
        QCOMPARE(night.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(aptLog_), 30000);
        QCOMPARE(endHold(hold, said), 0);
        checkPrintedOnce(printing, {u"first.csv"_s});
        QCOMPARE(runNight(Start::Timer, later), 0);
        checkPrintedOnce(later, {u"second.csv"_s});
    }

    void stopSignalsReachTheInstall_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << SIGTERM << u"TERM"_s;
        QTest::newRow("SIGHUP, a terminal closed") << SIGHUP << u"HUP"_s;
        QTest::newRow("SIGINT from another process") << SIGINT << u"INT"_s;
    }

    // A stop signal to the hold while the install runs goes on to the install, and ends no hold: nights are held until
    // the install has ended, and the hold says what it got and ends with the install's status.
    void stopSignalsReachTheInstall() {
        QFETCH(int, signal);
        QFETCH(QString, name);
        QProcess hold;
        QByteArray said;
        startHeld(hold, said);
        const pid_t holding = holdProcess(lock());
        QVERIFY(holding > 0);
        QCOMPARE(::kill(holding, signal), 0);
        QTRY_VERIFY_WITH_TIMEOUT(readText(aptLog_).endsWith(name + u'\n'), 30000);
        QTest::qWait(200);
        QCOMPARE(hold.state(), QProcess::Running);
        QCOMPARE(readText(aptLog_), u"ran install ./quillory_3.1.0_amd64.deb\n"_s + name + u'\n');
        const QString home = newHome();
        putFile(home, u"orders.csv"_s);
        checkHeld(runNight(Start::Cron, home), home, {u"orders.csv"_s}, heldByUpgrade(home));

        QCOMPARE(endHold(hold, said), 0);
        QVERIFY2(
            said.contains((u"quillory-nightly --hold: SIG"_s + name +
                           u" を受けました。コマンドにも届けます。コマンドが終わるまで夜間の印刷は止めたままです\n"_s)
                              .toUtf8()),
            said.constData());
        QCOMPARE(runNight(Start::Cron, home), 0);
        checkPrintedOnce(home, {u"orders.csv"_s});
    }

    // A stop signal while the hold still waits for a night ends the hold there: nothing installed, the nights let go.
    void stopSignalBeforeTheInstall() {
        const QString printing = newHome();
        putFile(printing, u"first.csv"_s);
        QProcess night;
        startNight(night, Start::Cron, printing, QString(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(printed(printing) == QStringList{u"first.csv"_s}, 30000);
        QProcess hold;
        startHold(hold, holdEnvironment());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += hold.readAllStandardError()).contains("待っています"), 30000);
        QCOMPARE(::kill(holdProcess(lock()), SIGTERM), 0);
        QVERIFY(hold.waitForFinished(30000));
        said += hold.readAllStandardError();
        QCOMPARE(hold.exitCode(), 2);
        QVERIFY2(said.endsWith("quillory-nightly --hold: SIGTERM で止められました。コマンドは実行していません\n"),
                 said.constData());
        QVERIFY(!QFileInfo::exists(aptLog_));
        const QString later = newHome();
        putFile(later, u"second.csv"_s);
        QCOMPARE(runNight(Start::Timer, later), 0);
        checkPrintedOnce(later, {u"second.csv"_s});
        QVERIFY(night.waitForFinished(60000));
        QCOMPARE(night.exitCode(), 0);
    }

    // The hold needs no HOME: the guide's line from an environment without one holds the nights and runs the install.
    void holdWithoutHome() {
        QProcessEnvironment environment = holdEnvironment();
        environment.remove(u"HOME"_s);
        QProcess hold;
        hold.setProcessEnvironment(environment);
        hold.start(u"/bin/sh"_s, {u"-c"_s, upgradeLine()});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(aptLog_), 30000);
        const QString home = newHome();
        putFile(home, u"orders.csv"_s);
        checkHeld(runNight(Start::Timer, home), home, {u"orders.csv"_s}, heldByUpgrade(home));
        QCOMPARE(endHold(hold, said), 0);
        QVERIFY2(!said.contains("HOME"), said.constData());
    }

    // The hold reads no crontab: a spool whose files would stop a reader (a FIFO, a crontab of 2 MiB, one of a user who
    // is gone) changes nothing of it.
    void holdReadsNoCrontab() {
        const QString spool = root_.filePath(u"crontabs"_s);
        QVERIFY(QDir().mkpath(spool));
        ::unlink(bytesOf(spool + u"/qclerk1"_s).constData());
        QVERIFY(::mkfifo(bytesOf(spool + u"/qclerk1"_s).constData(), 0600) == 0);
        writeBytes(spool + u"/stranger"_s, QByteArray(2 << 20, '#') + "\n* * * * * quillory-nightly\n");
        QProcessEnvironment environment = holdEnvironment();
        environment.insert(u"CRONTABS"_s, spool);
        writeBytes(release_, "");
        QProcess hold;
        hold.setProcessEnvironment(environment);
        hold.start(u"/bin/sh"_s, {u"-c"_s, upgradeLine()});
        QVERIFY2(hold.waitForFinished(30000), "the hold waited");
        QCOMPARE(hold.exitCode(), 0);
        const QString said = QString::fromUtf8(hold.readAllStandardError());
        QVERIFY2(!said.contains(u"crontab"_s), qPrintable(said));
        QCOMPARE(said.count(u'\n'), 2);
    }

    void holdStatusIsTheInstalls_data() {
        QTest::addColumn<QString>("command"); // in place of apt's; empty: apt
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("words");
        QTest::newRow("the install failed") << QString() << 100 << QString();
        QTest::newRow("no such command") << u"no-such-install"_s << 127
                                         << u"quillory-nightly --hold: no-such-install install を実行できません（"_s;
    }

    // The hold's status is its command's, and the nights run again whatever it was.
    void holdStatusIsTheInstalls() {
        QFETCH(QString, command);
        QFETCH(int, status);
        QFETCH(QString, words);
        QProcessEnvironment environment = holdEnvironment();
        environment.insert(u"APT_STATUS"_s, u"100"_s);
        writeBytes(release_, "");
        QProcess hold;
        hold.setProcessEnvironment(environment);
        hold.start(prefix_ + u"/bin/quillory-nightly"_s,
                   QStringList{u"--hold"_s, command.isEmpty() ? u"apt"_s : command, u"install"_s});
        QVERIFY(hold.waitForFinished(60000));
        const QString said = QString::fromUtf8(hold.readAllStandardError());
        QCOMPARE(hold.exitCode(), status);
        QVERIFY2(said.contains(words), qPrintable(said));
        QVERIFY2(said.contains(u"がステータス %1 で終わりました。夜間の印刷のロックを放しました\n"_s.arg(status)),
                 qPrintable(said));
        const QString home = newHome();
        putFile(home, u"orders.csv"_s);
        QCOMPARE(runNight(Start::Cron, home), 0);
        checkPrintedOnce(home, {u"orders.csv"_s});
    }

    // The hold holds the nights for a command: without one it says so, with the usage, and holds nothing.
    void holdWithoutACommand() {
        QProcess hold;
        hold.setProcessEnvironment(holdEnvironment());
        hold.start(prefix_ + u"/bin/quillory-nightly"_s, {u"--hold"_s});
        QVERIFY(hold.waitForFinished(20000));
        QCOMPARE(hold.exitCode(), 2);
        const QString said = QString::fromUtf8(hold.readAllStandardError());
        QVERIFY2(
            said.startsWith(u"quillory-nightly: --hold のあとに実行するコマンドがありません\n使い方: "_s
                            u"quillory-nightly [-h | --help]\n        quillory-nightly --hold コマンド [引数...]\n"_s),
            qPrintable(said));
    }

    void nightHeldByItsOwnLock_data() {
        QTest::addColumn<bool>("earlierNight"); // else a back-up's process holds the clerk's lock
        QTest::newRow("an earlier night that prints") << true;
        QTest::newRow("a back-up") << false;
    }

    // A night of the guide's line whose clerk's lock an earlier night or a back-up holds writes one line naming the
    // holder, leaves its files, and ends with 3; the night after prints every file once, none filed as failed.
    void nightHeldByItsOwnLock() {
        QFETCH(bool, earlierNight);
        const QString home = newHome();
        const QString clerkLock = home + u"/.quillory-nightly.lock"_s;
        putFile(home, u"first.csv"_s);
        QProcess night;
        std::unique_ptr<Holder> backup;
        pid_t holder = 0;
        if (earlierNight) {
            startNight(night, Start::Cron, home, QString(), 3);
            QTRY_VERIFY_WITH_TIMEOUT(printed(home) == QStringList{u"first.csv"_s}, 30000);
        } else {
            const QByteArray name = bytesOf(clerkLock);
            backup = std::make_unique<Holder>(clerkId(), [name] {
                const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
                return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            });
            QVERIFY(backup->acted());
            holder = backup->pid();
        }
        putFile(home, u"second.csv"_s);
        const QStringList before = logLines(home);
        QProcess held;
        startNight(held, Start::Cron, home);
        QVERIFY(held.waitForFinished(60000));
        QCOMPARE(held.exitCode(), 3);
        QVERIFY(waiting(home).contains(u"second.csv"_s));
        const QStringList lines = logLines(home);
        QCOMPARE(lines.size(), before.size() + 1);
        static const QRegularExpression words(
            u"^実行しません（ステータス 3）: 前の夜間の印刷かバックアップが (.*) を"_s
            u"ロックしています（ユーザー (.*) のプロセス (\\d+) がロックしています）。"_s
            u"ファイルは (.*)/drop で次の実行を待ちます$"_s);
        const QRegularExpressionMatch said = words.match(lines.last().mid(20));
        QVERIFY2(said.hasMatch(), qPrintable(lines.last()));
        QCOMPARE(said.captured(1), clerkLock);
        QCOMPARE(said.captured(2), clerkName());
        QCOMPARE(said.captured(4), home);
        if (earlierNight)
            QVERIFY2(commandLineOf(pid_t(said.captured(3).toInt())).contains(u"quillory-nightly"_s),
                     qPrintable(said.captured(3)));
        else
            QCOMPARE(pid_t(said.captured(3).toInt()), holder);

        if (earlierNight) {
            QVERIFY(night.waitForFinished(60000));
            QCOMPARE(night.exitCode(), 0);
        }
        backup.reset();
        QCOMPARE(runNight(Start::Cron, home), 0);
        checkPrintedOnce(home, {u"first.csv"_s, u"second.csv"_s});
    }

    void lockThatCannotBeTaken_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why"); // %1 the lock; the night's words after "インストールのロック "
        QTest::newRow("missing") << u"missing"_s << u"%1 がありません（インストールし直してください）"_s;
        QTest::newRow("writable by others") << u"0666"_s << u"%1 はほかのユーザーが書き込めます（モード 666）"_s;
        QTest::newRow("a link") << u"link"_s << u"%1 を取れません（シンボリックリンクです）"_s;
        QTest::newRow("a FIFO") << u"fifo"_s << u"%1 を取れません（通常のファイルではありません）"_s;
    }

    // A lock that cannot be held as it must (not there, one that others could hold or replace, no file) refuses the
    // night with status 2 and its words, nothing moved; the hold says it too and runs nothing, waiting on nothing.
    void lockThatCannotBeTaken() {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QByteArray name = bytesOf(lock());
        QVERIFY(::unlink(name.constData()) == 0);
        if (kind == u"0666"_s) {
            writeBytes(lock(), QByteArray());
            QVERIFY(::chmod(name.constData(), 0666) == 0);
        } else if (kind == u"link"_s) {
            writeBytes(root_.filePath(u"target"_s), QByteArray());
            QVERIFY(::symlink(bytesOf(root_.filePath(u"target"_s)).constData(), name.constData()) == 0);
        } else if (kind == u"fifo"_s) {
            QVERIFY(::mkfifo(name.constData(), 0644) == 0);
        }
        const QString home = newHome();
        putFile(home, u"orders.csv"_s);
        QProcess night;
        startNight(night, Start::Cron, home);
        QVERIFY(night.waitForFinished(60000));
        const QString words = u"インストールのロック "_s + QString(why).arg(lock()) + u"。何も移動していません"_s;
        QCOMPARE(night.exitCode(), 2);
        QVERIFY2(QString::fromUtf8(night.readAllStandardError()).contains(words + u'\n'), qPrintable(words));
        QVERIFY2(logLines(home).first().endsWith(words), qPrintable(logLines(home).join(u'\n')));
        QCOMPARE(waiting(home), QStringList{u"orders.csv"_s});
        QCOMPARE(printed(home), QStringList());

        QProcess hold;
        startHold(hold, holdEnvironment());
        QVERIFY2(hold.waitForFinished(20000), "the hold did not end at once");
        QCOMPARE(hold.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(hold.readAllStandardError()), u"quillory-nightly --hold: インストールのロック "_s +
                                                                     QString(why).arg(lock()) +
                                                                     u"。コマンドは実行していません\n"_s);
        QVERIFY(!QFileInfo::exists(aptLog_));
        ::unlink(name.constData());
    }

    // The package's own scripts, run as dpkg runs them over an upgrade: the preinst waits for the night that prints
    // (and no night starts meanwhile), then holds every night by its mark until the postinst has configured the
    // package; a night meanwhile says which package holds it.
    void packageHoldsTheNightsUntilConfigured() {
        const QString printing = newHome();
        const QString later = newHome();
        putFile(printing, u"first.csv"_s);
        putFile(later, u"second.csv"_s);
        QProcess night;
        startNight(night, Start::Cron, printing, QString(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(printed(printing) == QStringList{u"first.csv"_s}, 30000);

        QProcess preinst;
        preinst.start(u"/bin/sh"_s, {packageScript(u"preinst"_s), u"upgrade"_s, u"3.1.0"_s, u"9.9.9"_s});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += preinst.readAllStandardError())
                .contains((u"quillory: 動いている夜間の印刷が終わるのを待っています。新しい夜間の印刷"_s
                           u"は始まりません（"_s +
                           lock() + u" をロックしているプロセス: ユーザー "_s)
                              .toUtf8()),
            30000);
        checkHeld(runNight(Start::Timer, later), later, {u"second.csv"_s}, heldByUpgrade(later));
        QVERIFY(night.waitForFinished(60000));
        QVERIFY(preinst.waitForFinished(30000));
        QCOMPARE(preinst.exitCode(), 0);
        QCOMPARE(readBytes(lock()), QByteArray("quillory 9.9.9\n"));
        QVERIFY(QFile::remove(later + u"/quillory-nightly.log"_s));
        checkHeld(runNight(Start::Cron, later), later, {u"second.csv"_s},
                  heldLine(u"パッケージ（quillory 9.9.9）のインストールが終わるまで、夜間の印刷は止まっています（"_s +
                               lock() + u'）',
                           later));

        QCOMPARE(runPackageScript(u"postinst"_s, {u"configure"_s, u"3.1.0"_s}), 0);
        QCOMPARE(readBytes(lock()), QByteArray());
        QCOMPARE(runNight(Start::Cron, later), 0);
        checkPrintedOnce(later, {u"second.csv"_s});
        checkPrintedOnce(printing, {u"first.csv"_s});
    }

    // Under the hold the preinst waits for nothing (the hold's own lock covers it); where the install ends before the
    // package is configured, the hold says that the nights stay held, and they do until a step ends the package.
    void packageUnderTheHold() {
        QProcessEnvironment environment = holdEnvironment();
        QProcess hold;
        hold.setProcessEnvironment(environment);
        hold.start(prefix_ + u"/bin/quillory-nightly"_s,
                   {u"--hold"_s, u"sh"_s, packageScript(u"preinst"_s), u"upgrade"_s, u"3.1.0"_s, u"9.9.9"_s});
        QVERIFY2(hold.waitForFinished(30000), "the preinst waited for the hold");
        const QString said = QString::fromUtf8(hold.readAllStandardError());
        QCOMPARE(hold.exitCode(), 0);
        QVERIFY2(
            said.endsWith(u"quillory-nightly --hold: パッケージ（quillory 9.9.9）のインストールが終わっていないため、"_s
                          u"夜間の印刷は止まったままです（sudo dpkg --configure -a で終えてください）\n"_s),
            qPrintable(said));
        const QString home = newHome();
        putFile(home, u"orders.csv"_s);
        QCOMPARE(runNight(Start::Timer, home), 3);
        // dpkg undoes the failed upgrade: the installed program's nights run again.
        QCOMPARE(runPackageScript(u"postrm"_s, {u"abort-upgrade"_s, u"3.1.0"_s}), 0);
        QCOMPARE(readBytes(lock()), QByteArray());
        QCOMPARE(runNight(Start::Timer, home), 0);
        checkPrintedOnce(home, {u"orders.csv"_s});
    }

    // Over a build without the lock (its helper does not know how to hold the nights), or on a first install, the
    // preinst makes the lock and writes the mark itself; a removal takes the lock and its folder away.
    void packageOverABuildWithoutTheLock() {
        const QString helper = prefix_ + u"/quillory-nightly-helper"_s;
        QVERIFY(QFile::rename(helper, helper + u".kept"_s));
        writeBytes(helper, "#!/bin/sh\necho 'usage: quillory-nightly-helper shown TEXT' >&2\nexit 64\n");
        QVERIFY(::chmod(bytesOf(helper).constData(), 0755) == 0);
        QVERIFY(QFile::remove(lock()));
        const QString status = [&] {
            QString said;
            const int ended = runPackageScript(u"preinst"_s, {u"upgrade"_s, u"3.0.0"_s, u"9.9.9"_s}, &said);
            return QString::number(ended) + u' ' + said;
        }();
        QVERIFY(QFile::remove(helper));
        QVERIFY(QFile::rename(helper + u".kept"_s, helper));
        QCOMPARE(status, u"0 "_s);
        QCOMPARE(readBytes(lock()), QByteArray("quillory 9.9.9\n"));
        struct stat st;
        QVERIFY(::lstat(bytesOf(lock()).constData(), &st) == 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
        QCOMPARE(runPackageScript(u"postinst"_s, {u"configure"_s, u"3.0.0"_s}), 0);
        QCOMPARE(readBytes(lock()), QByteArray());

        // A removal: the nights that print end first, and the lock goes with the program.
        const QString removed = root_.filePath(u"removed"_s);
        QVERIFY(QDir().mkpath(removed));
        writeBytes(removed + u"/nights.lock"_s, QByteArray());
        QString text = QString::fromUtf8(readBytes(packageScript(u"postrm"_s))).replace(prefix_, removed);
        writeBytes(root_.filePath(u"postrm-removed"_s), text.toUtf8());
        QProcess postrm;
        postrm.start(u"/bin/sh"_s, {root_.filePath(u"postrm-removed"_s), u"remove"_s});
        QVERIFY(postrm.waitForFinished(30000));
        QCOMPARE(postrm.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(removed));
        QCOMPARE(runPackageScript(u"prerm"_s, {u"remove"_s}), 0);
        QCOMPARE(readBytes(lock()), QByteArray("quillory 9.9.9\n"));
    }

    // No user but the installer can hold the nights: a clerk's --hold is refused, and so is a clerk's exclusive lock.
    void aClerkCannotHoldTheNights() {
        if (!others_)
            QSKIP(OthersNeeded);
        QProcess hold;
        hold.setProcessEnvironment(holdEnvironment());
        const uid_t clerk = Clerks[0].uid;
        hold.setChildProcessModifier([clerk] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(clerk) != 0 || ::setuid(clerk) != 0)
                ::_exit(126);
        });
        hold.start(prefix_ + u"/bin/quillory-nightly"_s, {u"--hold"_s, u"apt"_s, u"install"_s});
        QVERIFY(hold.waitForFinished(20000));
        QCOMPARE(hold.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(hold.readAllStandardError()),
                 u"quillory-nightly --hold: 管理者（root）として実行してください。コマンドは実行していません\n"_s);
        QVERIFY(!QFileInfo::exists(aptLog_));
        const QByteArray name = bytesOf(lock());
        Holder exclusive(clerk, [name] {
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            struct flock range {};
            range.l_type = F_WRLCK;
            range.l_whence = SEEK_SET;
            return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &range) == 0;
        });
        QVERIFY(!exclusive.acted());
    }

    // Any user may hold the lock shared, and so delay an upgrade: the hold names the process and its user, waits, and
    // runs the install once it has ended.
    void aClerksSharedLockDelaysTheHold() {
        if (!others_)
            QSKIP(OthersNeeded);
        const QByteArray name = bytesOf(lock());
        Holder shared(Clerks[1].uid, [name] {
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            struct flock range {};
            range.l_type = F_RDLCK;
            range.l_whence = SEEK_SET;
            return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &range) == 0;
        });
        QVERIFY(shared.acted());
        QProcess hold;
        startHold(hold, holdEnvironment());
        QByteArray said;
        const QByteArray named =
            (u" をロックしているプロセス: ユーザー qclerk2 のプロセス %1（"_s.arg(shared.pid())).toUtf8();
        QTRY_VERIFY_WITH_TIMEOUT((said += hold.readAllStandardError()).contains(named), 30000);
        QVERIFY(!QFileInfo::exists(aptLog_));
        shared.end();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(aptLog_), 30000);
        QCOMPARE(endHold(hold, said), 0);
    }

    // A clerk who ends every process it may while the install runs ends nothing of the hold's: the install runs on,
    // the clerk's nights are held, and the hold ends with the install's status. Nothing of the hold runs as a clerk.
    void aClerkEndingEveryProcessItMay() {
        if (!others_)
            QSKIP(OthersNeeded);
        QProcess hold;
        QByteArray said;
        startHeld(hold, said);
        const pid_t holding = holdProcess(lock());
        QVERIFY(holding > 0);
        for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
            const QString status = readText(u"/proc/"_s + entry + u"/status"_s);
            static const QRegularExpression parent(u"\\nPPid:\\s*(\\d+)\\n"_s);
            if (parent.match(status).captured(1).toInt() == holding)
                QVERIFY2(status.contains(u"\nUid:\t0\t"_s), qPrintable(commandLineOf(entry.toInt())));
        }
        for (const int signal : {SIGTERM, SIGHUP, SIGKILL}) {
            Holder killer(Clerks[0].uid, [signal] { return ::kill(-1, signal) == 0 || errno == ESRCH; });
        }
        const QString home = newHome();
        putFile(home, u"orders.csv"_s);
        checkHeld(runNight(Start::Timer, home), home, {u"orders.csv"_s}, heldByUpgrade(home));
        QCOMPARE(hold.state(), QProcess::Running);
        QCOMPARE(readText(aptLog_), u"ran install ./quillory_3.1.0_amd64.deb\n"_s);
        QCOMPARE(endHold(hold, said), 0);
        QCOMPARE(runNight(Start::Cron, home), 0);
        checkPrintedOnce(home, {u"orders.csv"_s});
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
