#include "platform/instance/single_instance.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::instance::SingleInstance;
using platform::instance::StartResult;
using testsupport::EnvGuard;

namespace {

// What a child copy says about its start.
const char* resultWord(const SingleInstance& instance, StartResult result) {
    switch (result) {
    case StartResult::AnotherCopyRunning:
        return "another";
    case StartResult::CannotCheck:
        return "cannot";
    case StartResult::FirstCopy:
        break;
    }
    return instance.isListening() ? "first" : "first-quiet";
}

// The child copy: "--child <folder>" checks and ends with 3 when another copy runs, 1 when it cannot check (after a
// line with the reason), else 0; "--child-hold <folder>" stays running as the first copy, says "ready", and ends
// with 0 after the first activation request (after printing "activated"), or with 4 after a minute.
int childMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool hold = std::strcmp(argv[1], "--child-hold") == 0;
    SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    const StartResult result = instance.start();
    std::printf("%s\n", resultWord(instance, result));
    if (result == StartResult::CannotCheck)
        std::printf("%s\n", instance.problem().toUtf8().constData());
    std::fflush(stdout);
    if (result != StartResult::FirstCopy)
        return result == StartResult::AnotherCopyRunning ? 3 : 1;
    if (!hold)
        return 0;
    std::printf("ready\n");
    std::fflush(stdout);
    instance.setActivationHandler([]() {
        std::printf("activated\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(60000, []() { QCoreApplication::exit(4); });
    return app.exec();
}

// Another user of the machine, as a process of that user's.
constexpr uid_t kStranger = 4242;

// The address of a socket by its name in its folder, which becomes the working folder: a socket's path may be longer
// than an address holds (a long temporary folder). An empty address where the folder cannot be entered.
sockaddr_un addressInItsFolder(const char* socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path(socketPath);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    if (::chdir(path.left(path.lastIndexOf('/') + 1).constData()) == 0 &&
        name.size() < qsizetype(sizeof address.sun_path))
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

// "--stranger-listen <socket>": a listener of another user's on the socket name (bound while it may still
// write the folder, then listening as the other user). Prints "ready", then "heard" if a copy writes anything to it,
// and "done" when the first caller has gone or after ten seconds.
int strangerListen(const char* socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = addressInItsFolder(socketPath);
    ::unlink(address.sun_path);
    if (fd < 0 || address.sun_path[0] == '\0' ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::setresgid(kStranger, kStranger, kStranger) != 0 || ::setresuid(kStranger, kStranger, kStranger) != 0 ||
        ::listen(fd, 4) != 0)
        return 5;
    std::printf("ready\n");
    std::fflush(stdout);
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 10000) == 1) {
        const int caller = ::accept(fd, nullptr, nullptr);
        QByteArray heard;
        char buffer[64];
        pollfd reading{caller, POLLIN, 0};
        while (caller >= 0 && ::poll(&reading, 1, 2000) == 1) {
            const ssize_t n = ::read(caller, buffer, sizeof buffer);
            if (n <= 0)
                break;
            heard.append(buffer, n);
        }
        // A copy of ours writes nothing to another user's listener: neither its request nor what it was to do.
        if (!heard.isEmpty())
            std::printf("heard\n");
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

// "--stranger-ask <socket> [<line>]": another user's process that asks the running copy to activate, with the
// request line given or the plain one. It reaches the socket with the superuser's file access but is another user to
// the socket's peer (its effective user id).
int strangerAsk(const char* socketPath, const char* line) {
    sockaddr_un address = addressInItsFolder(socketPath);
    if (address.sun_path[0] == '\0' || ::setresgid(kStranger, kStranger, 0) != 0 ||
        ::setresuid(kStranger, kStranger, 0) != 0)
        return 5;
    ::setfsuid(0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 6;
    const QByteArray message = line ? QByteArray(line) + '\n' : QByteArray("quillory-activate\n");
    if (::write(fd, message.constData(), size_t(message.size())) != ssize_t(message.size()))
        return 7;
    ::sleep(1);
    ::close(fd);
    std::printf("sent\n");
    std::fflush(stdout);
    return 0;
}

struct Child {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    // As another user (from its first instruction) when `user` is not 0.
    void start(const QString& mode, const QString& folder, uid_t user = 0) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        if (user != 0) {
            process.setChildProcessModifier([user] {
                if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 ||
                    ::setresuid(user, user, user) != 0)
                    ::_exit(126);
            });
        }
        process.start(QCoreApplication::applicationFilePath(), {mode, folder});
    }

    // Waits while serving the event loop, so that this process's own server can answer the child.
    bool waitFinished() {
        QDeadlineTimer deadline(30000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process.waitForFinished(10);
        }
        return process.state() == QProcess::NotRunning;
    }

    bool waitForLine(const QByteArray& line) {
        QDeadlineTimer deadline(30000);
        QByteArray seen;
        while (!deadline.hasExpired()) {
            if (process.canReadLine()) {
                seen = process.readLine().trimmed();
                if (seen == line)
                    return true;
                continue;
            }
            if (process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(50);
        }
        return false;
    }

    void stop() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(30000);
        }
    }
};

// A folder only its user may enter, fit to be a runtime folder.
QString privateFolder(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return QString();
    return path;
}

} // namespace

class TestInstance : public QObject {
    Q_OBJECT

private slots:
    void keyFollowsCanonicalFolder();
    void secondCopyInProcessAsksTheFirst();
    void handlerSetLaterGetsPendingRequest();
    void secondProcessIsRefusedAndActivatesTheFirst();
    void otherFolderRunsBoth();
    void firstCopyInChildActivatedByThisProcess();
    void killedCopyLeavesNoLock_data();
    void killedCopyLeavesNoLock();
    void copyOfAnotherSessionRefuses();
    void lockFileMode_data();
    void lockFileMode();
    void lockFileThatCannotBeUsed_data();
    void lockFileThatCannotBeUsed();
    void missingProgramFolderIsMadeFirst();
    void runtimeFolderIsTheUsersOwn();
    void fallbackFolderMadeAgainBeforeListening();
    void strangersFallbackFolderLeavesTheGuard();
    void strangersListenerIsNotAsked_data();
    void strangersListenerIsNotAsked();
    void strangerCannotActivate_data();
    void strangerCannotActivate();
    void otherUserOnASharedFolder_data();
    void otherUserOnASharedFolder();
};

void TestInstance::keyFollowsCanonicalFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("prog")));
    const QString prog = QDir(dir.path()).filePath(QStringLiteral("prog"));
    QVERIFY(QFile::link(prog, QDir(dir.path()).filePath(QStringLiteral("link"))));

    const QString key = SingleInstance::keyFor(prog);
    QVERIFY(key.startsWith(QStringLiteral("quillory-")));
    QCOMPARE(key.size(), 9 + 32);
    QCOMPARE(SingleInstance::keyFor(prog + QStringLiteral("/")), key);
    QCOMPARE(SingleInstance::keyFor(dir.path() + QStringLiteral("/prog/../prog")), key);
    QCOMPARE(SingleInstance::keyFor(QDir(dir.path()).filePath(QStringLiteral("link"))), key);
    QVERIFY(SingleInstance::keyFor(dir.path()) != key);

    SingleInstance instance(prog);
    const QString runtime = SingleInstance::runtimeFolder();
    QVERIFY(!runtime.isEmpty());
    QCOMPARE(instance.serverName(), runtime + QLatin1Char('/') + key + QStringLiteral(".socket"));
    // The lock lives in the program folder itself.
    QCOMPARE(instance.lockFilePath(), prog + QStringLiteral("/.quillory.lock"));
    QVERIFY(SingleInstance::isLockFileName(QStringLiteral(".quillory.lock")));
    QVERIFY(SingleInstance::isLockFileName(QStringLiteral(".quillory-ini.lock")));
    QVERIFY(!SingleInstance::isLockFileName(QStringLiteral("quillory.lock")));
}

void TestInstance::secondCopyInProcessAsksTheFirst() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance first(dir.path());
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(first.start(), StartResult::FirstCopy);
    QVERIFY(first.isGuarding());
    QVERIFY(first.isListening());
    QVERIFY(testsupport::isLockHeld(first.lockFilePath()));
    QCOMPARE(first.start(), StartResult::FirstCopy); // asked again: the same answer

    {
        SingleInstance second(dir.path());
        QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
        QVERIFY(!second.isGuarding());
        QVERIFY(!second.isListening());
    }
    QTRY_COMPARE(activations, 1);
    QVERIFY(testsupport::isLockHeld(first.lockFilePath())); // the refused copy left the lock alone
}

void TestInstance::handlerSetLaterGetsPendingRequest() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance first(dir.path());
    QSignalSpy spy(&first, &SingleInstance::activationRequested);
    QCOMPARE(first.start(), StartResult::FirstCopy);
    SingleInstance second(dir.path());
    QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
    QTRY_COMPARE(spy.count(), 1);
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(activations, 1);
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(activations, 1); // delivered once only
}

void TestInstance::secondProcessIsRefusedAndActivatesTheFirst() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance first(dir.path());
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(first.start(), StartResult::FirstCopy);

    Child child;
    child.start(QStringLiteral("--child"), dir.path());
    QVERIFY(child.waitFinished());
    QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.process.exitCode(), 3);
    QCOMPARE(child.process.readAllStandardOutput().trimmed(), QByteArray("another"));
    QTRY_COMPARE(activations, 1);

    // The same folder spelled through a symbolic link is the same program folder.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const QString link = QDir(other.path()).filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(dir.path(), link));
    Child viaLink;
    viaLink.start(QStringLiteral("--child"), link);
    QVERIFY(viaLink.waitFinished());
    QCOMPARE(viaLink.process.exitCode(), 3);
    QTRY_COMPARE(activations, 2);
}

void TestInstance::otherFolderRunsBoth() {
    QTemporaryDir dirA;
    QTemporaryDir dirB;
    QVERIFY(dirA.isValid() && dirB.isValid());
    SingleInstance first(dirA.path());
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(first.start(), StartResult::FirstCopy);

    Child child;
    child.start(QStringLiteral("--child"), dirB.path());
    QVERIFY(child.waitFinished());
    QCOMPARE(child.process.exitCode(), 0);
    QCOMPARE(child.process.readAllStandardOutput().trimmed(), QByteArray("first"));
    QCoreApplication::processEvents();
    QCOMPARE(activations, 0);
}

void TestInstance::firstCopyInChildActivatedByThisProcess() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Child child;
    child.start(QStringLiteral("--child-hold"), dir.path());
    QVERIFY(child.waitForLine("ready"));

    SingleInstance second(dir.path());
    QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
    QVERIFY(child.waitForLine("activated"));
    QVERIFY(child.waitFinished());
    QCOMPARE(child.process.exitCode(), 0);

    // The first copy has ended normally: its lock is gone and the next copy is the first.
    SingleInstance next(dir.path());
    QCOMPARE(next.start(), StartResult::FirstCopy);
    QVERIFY(next.isGuarding());
}

void TestInstance::killedCopyLeavesNoLock_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGKILL") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// The lock goes with the process, however it ends: nothing is left for the next copy to clear but, after SIGKILL,
// a socket file, which it replaces.
void TestInstance::killedCopyLeavesNoLock() {
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Child child;
    child.start(QStringLiteral("--child-hold"), dir.path());
    QVERIFY(child.waitForLine("ready"));
    const SingleInstance probe(dir.path());
    QVERIFY(testsupport::isLockHeld(probe.lockFilePath()));
    QVERIFY(QFileInfo::exists(probe.serverName()));

    ::kill(pid_t(child.process.processId()), signalNumber);
    QVERIFY(child.process.waitForFinished(30000));
    QCOMPARE(child.process.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo::exists(probe.lockFilePath())); // the file stays; nobody holds it
    QVERIFY(!testsupport::isLockHeld(probe.lockFilePath()));
    // A signal that can be caught takes the socket with it.
    QCOMPARE(QFileInfo::exists(probe.serverName()), signalNumber == SIGKILL);

    SingleInstance next(dir.path());
    int activations = 0;
    next.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(next.start(), StartResult::FirstCopy);
    QVERIFY(next.isGuarding());
    QVERIFY(next.isListening());

    // And it answers later copies on the replaced socket.
    Child later;
    later.start(QStringLiteral("--child"), dir.path());
    QVERIFY(later.waitFinished());
    QCOMPARE(later.process.exitCode(), 3);
    QTRY_COMPARE(activations, 1);
}

// A copy of another session (another runtime folder, or none, as a scheduler starts one) holds the folder all the
// same: a later copy is refused though it cannot reach that copy's window, and the other way round.
void TestInstance::copyOfAnotherSessionRefuses() {
    QTemporaryDir dir;
    QTemporaryDir runtimes;
    QVERIFY(dir.isValid() && runtimes.isValid());
    const QString other = privateFolder(runtimes, QStringLiteral("other"));
    QVERIFY(!other.isEmpty());

    Child first;
    first.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), other);
    first.start(QStringLiteral("--child-hold"), dir.path());
    QVERIFY(first.waitForLine("ready"));
    SingleInstance second(dir.path());
    QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
    QVERIFY(!second.isGuarding());
    first.stop();
    QCOMPARE(first.process.readAllStandardOutput().trimmed(), QByteArray()); // never asked

    // A lock without any socket (a copy that is still starting, or one whose runtime folder was refused).
    const int fd = ::open(QFile::encodeName(second.lockFilePath()).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    SingleInstance third(dir.path());
    QCOMPARE(third.start(), StartResult::AnotherCopyRunning);
    ::close(fd);

    SingleInstance fourth(dir.path());
    QCOMPARE(fourth.start(), StartResult::FirstCopy);
    Child later;
    later.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), other);
    later.start(QStringLiteral("--child"), dir.path());
    QVERIFY(later.waitFinished());
    QCOMPARE(later.process.exitCode(), 3);
}

void TestInstance::lockFileMode_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("before"); // -1: no lock file yet
    QTest::addColumn<int>("after");
    QTest::newRow("made under the usual umask") << 0700 << 022 << -1 << 0600;
    QTest::newRow("made under a private umask") << 0700 << 077 << -1 << 0600;
    QTest::newRow("made under a group's umask") << 0700 << 002 << -1 << 0600;
    QTest::newRow("left by an older copy, others may read") << 0755 << 022 << 0644 << 0600;
    QTest::newRow("changed since, others may write") << 0700 << 022 << 0606 << 0600;
    // Only what others should not have goes: the owner's own bits stay.
    QTest::newRow("executable bits") << 0700 << 022 << 0770 << 0700;
    QTest::newRow("the owner's alone") << 0700 << 022 << 0600 << 0600;
    QTest::newRow("the group may read, in a folder of the user's alone") << 0700 << 022 << 0640 << 0600;
    // Without the set-group-ID bit too: the lock file gets the folder's group, not the user's own.
    QTest::newRow("in a folder shared with its group, made under a private umask") << 0770 << 077 << -1 << 0660;
    // A file found there gets no bit and no group: it is not the folder's group's, so the group's bits go too.
    QTest::newRow("in a folder shared with its group, others may read") << 0770 << 022 << 0644 << 0600;
    QTest::newRow("in a folder shared with its group, the owner's alone") << 0770 << 022 << 0600 << 0600;
}

// Whoever may open the lock file may hold the lock and stop every run: it is made to be read and written by its owner
// alone, or in a program folder shared with its group (group-writable) by the group too, whatever the umask; from a
// file of this user's found there the bits others should not have are taken at the start, and none given, nor a group
// (a private file renamed to its name stays private). Its bytes stay as they are, and the lock goes with the copy.
void TestInstance::lockFileMode() {
    QFETCH(int, folderMode);
    QFETCH(int, umask);
    QFETCH(int, before);
    QFETCH(int, after);
    const bool groupShared = (folderMode & 020) != 0;
    if (groupShared && ::geteuid() != 0)
        QSKIP("a folder of another group needs the superuser");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)) == 0);
    if (groupShared)
        QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), uid_t(-1), gid_t(kStranger)) == 0);
    const QString lockFile = dir.filePath(QStringLiteral(".quillory.lock"));
    gid_t groupBefore = gid_t(kStranger);
    if (before >= 0) {
        testsupport::writeBytes(lockFile, "left by an older copy\n");
        QVERIFY(::chmod(QFile::encodeName(lockFile).constData(), mode_t(before)) == 0);
        struct stat found {};
        QVERIFY(::lstat(QFile::encodeName(lockFile).constData(), &found) == 0);
        groupBefore = found.st_gid;
    }
    const mode_t oldMask = ::umask(mode_t(umask));
    {
        SingleInstance first(dir.path());
        QCOMPARE(first.start(), StartResult::FirstCopy);
        QCOMPARE(first.lockFilePath(), lockFile);
        QVERIFY(testsupport::isLockHeld(lockFile));
    }
    ::umask(oldMask);
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(lockFile).constData(), &st) == 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(after));
    if (groupShared)
        QCOMPARE(st.st_gid, groupBefore);
    QCOMPARE(testsupport::readBytes(lockFile), QByteArray(before >= 0 ? "left by an older copy\n" : ""));
    QVERIFY(!testsupport::isLockHeld(lockFile));
}

void TestInstance::lockFileThatCannotBeUsed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link to a file") << QStringLiteral("link") << QStringLiteral("シンボリックリンクです");
    QTest::newRow("a link to nowhere") << QStringLiteral("dangling") << QStringLiteral("シンボリックリンクです");
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("通常のファイルではありません");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("通常のファイルではありません");
}

// What stands in the lock file's place and is no regular file is not followed, not waited on and not taken for a
// guard: the copy cannot check and says why.
void TestInstance::lockFileThatCannotBeUsed() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QVERIFY(dir.isValid() && elsewhere.isValid());
    const QString lockFile = dir.filePath(QStringLiteral(".quillory.lock"));
    const QByteArray lockName = QFile::encodeName(lockFile);
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    if (kind == u"link") {
        testsupport::writeBytes(target, "a file of the user's");
        QVERIFY(QFile::link(target, lockFile));
    } else if (kind == u"dangling") {
        QVERIFY(QFile::link(target, lockFile));
    } else if (kind == u"fifo") {
        QVERIFY(::mkfifo(lockName.constData(), 0644) == 0);
    } else {
        QVERIFY(QDir().mkdir(lockFile));
    }

    SingleInstance copy(dir.path());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(copy.start(), StartResult::CannotCheck);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(copy.problem(), reason);
    QVERIFY(!copy.isGuarding());
    QVERIFY(!copy.isListening());
    if (kind == u"link")
        QCOMPARE(testsupport::readBytes(target), QByteArray("a file of the user's"));
    if (kind == u"dangling")
        QVERIFY(!QFileInfo::exists(target));
}

// A window's first start in a folder that does not exist yet makes it, then locks it.
void TestInstance::missingProgramFolderIsMadeFirst() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("new/program"));
    SingleInstance first(folder);
    QCOMPARE(first.start(), StartResult::FirstCopy);
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(testsupport::isLockHeld(folder + QStringLiteral("/.quillory.lock")));
    QCOMPARE(first.serverName(),
             SingleInstance::runtimeFolder() + QLatin1Char('/') + SingleInstance::keyFor(folder) + ".socket");

    testsupport::writeBytes(dir.filePath(QStringLiteral("file")), "");
    SingleInstance underAFile(dir.filePath(QStringLiteral("file/program")));
    QCOMPARE(underAFile.start(), StartResult::CannotCheck);
    QVERIFY(!underAFile.problem().isEmpty());
}

// The socket lives in a folder only this user may enter: $XDG_RUNTIME_DIR when it is such a folder, else one of the
// user's own in the temporary folder, never another user's or one reached by a link.
void TestInstance::runtimeFolderIsTheUsersOwn() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray base = QFile::encodeName(dir.path());
    const EnvGuard tmp("TMPDIR", base);
    const QString fallback = dir.path() + QStringLiteral("/quillory-") + QString::number(::geteuid());

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("run")));
    QVERIFY(::chmod(base + "/run", 0700) == 0);
    {
        const EnvGuard runtime("XDG_RUNTIME_DIR", base + "/run");
        QCOMPARE(SingleInstance::runtimeFolder(), dir.path() + QStringLiteral("/run"));
        SingleInstance first(dir.path());
        QCOMPARE(first.start(), StartResult::FirstCopy);
        QVERIFY(first.isListening());
        QVERIFY(first.serverName().startsWith(dir.path() + QStringLiteral("/run/")));
        QVERIFY(QFileInfo::exists(first.serverName()));
    }
    QVERIFY(!QFileInfo::exists(fallback));

    // A runtime folder open to others is not taken: the user's own folder in the temporary folder is made.
    QVERIFY(::chmod(base + "/run", 0755) == 0);
    {
        const EnvGuard runtime("XDG_RUNTIME_DIR", base + "/run");
        QCOMPARE(SingleInstance::runtimeFolder(), fallback);
    }
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(fallback).constData(), &st) == 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_mode & 0777, mode_t(0700));
    QCOMPARE(st.st_uid, ::geteuid());

    // A fallback name that is a link (even to a folder of the user's own) is refused.
    const EnvGuard noRuntime("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(QDir(fallback).removeRecursively());
    QVERIFY(::chmod(base + "/run", 0700) == 0);
    QVERIFY(QFile::link(dir.path() + QStringLiteral("/run"), fallback));
    QString refused;
    QCOMPARE(SingleInstance::runtimeFolder(&refused), QString());
    QCOMPARE(refused, fallback);
}

// Another window of the user's that ends removes the fallback folder when it finds it empty, and a third that starts
// makes it again, while this copy, which looked the folder up, has not yet bound its socket there: the copy listens in
// the folder now at the name. The temporary folder is deep, so that the socket is bound through the folder held.
void TestInstance::fallbackFolderMadeAgainBeforeListening() {
    QTemporaryDir dir;
    QTemporaryDir prog;
    QVERIFY(dir.isValid() && prog.isValid());
    const QString tmp = dir.path() + QLatin1Char('/') + QString(120, QLatin1Char('t'));
    QVERIFY(QDir().mkdir(tmp));
    const EnvGuard tmpdir("TMPDIR", QFile::encodeName(tmp));
    const EnvGuard noRuntime("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QByteArray fallback = QFile::encodeName(tmp) + "/quillory-" + QByteArray::number(::geteuid());

    SingleInstance first(prog.path());
    QVERIFY(first.serverName().startsWith(QFile::decodeName(fallback) + QLatin1Char('/')));
    QCOMPARE(::rmdir(fallback.constData()), 0);
    QCOMPARE(::mkdir(fallback.constData(), 0700), 0);
    QCOMPARE(first.start(), StartResult::FirstCopy);
    QVERIFY2(first.isListening(), qPrintable(first.listenFailure()));
    QVERIFY(QFileInfo::exists(first.serverName()));

    SingleInstance second(prog.path());
    QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
}

// Another user who makes the user's fallback folder first takes away the raise, never the guard: the first copy
// holds the folder, a second one is refused.
void TestInstance::strangersFallbackFolderLeavesTheGuard() {
    if (::geteuid() != 0)
        QSKIP("making another user's folder needs the superuser");
    QTemporaryDir tmp;
    QTemporaryDir prog;
    QVERIFY(tmp.isValid() && prog.isValid());
    QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 01777) == 0);
    const EnvGuard tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    const EnvGuard noRuntime("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = tmp.path() + QStringLiteral("/quillory-") + QString::number(::geteuid());
    QVERIFY(QDir().mkdir(fallback));
    QVERIFY(::chown(QFile::encodeName(fallback).constData(), kStranger, kStranger) == 0);
    QVERIFY(::chmod(QFile::encodeName(fallback).constData(), 0777) == 0);

    SingleInstance first(prog.path());
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(first.start(), StartResult::FirstCopy);
    QVERIFY(first.isGuarding());
    QVERIFY(!first.isListening());
    QCOMPARE(first.serverName(), QString());
    QCOMPARE(first.refusedFolder(), fallback);

    Child second;
    second.start(QStringLiteral("--child"), prog.path());
    QVERIFY(second.waitFinished());
    QCOMPARE(second.process.exitCode(), 3);
    QCOMPARE(second.process.readAllStandardOutput().trimmed(), QByteArray("another"));
    QCoreApplication::processEvents();
    QCOMPARE(activations, 0);
    QCOMPARE(QDir(fallback).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestInstance::strangersListenerIsNotAsked_data() {
    QTest::addColumn<bool>("windowless");
    QTest::newRow("a window's request") << false;
    QTest::newRow("a run without windows and what it was to do") << true;
}

// A listener of another user's on the socket name is not asked, nor told what a run without windows was to do.
void TestInstance::strangersListenerIsNotAsked() {
    QFETCH(bool, windowless);
    if (::geteuid() != 0)
        QSKIP("running as another user needs the superuser");
    QTemporaryDir prog;
    QTemporaryDir runtimes;
    QVERIFY(prog.isValid() && runtimes.isValid());
    const QString other = privateFolder(runtimes, QStringLiteral("other"));
    QVERIFY(!other.isEmpty());
    Child first; // of another session: it cannot be reached
    first.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), other);
    first.start(QStringLiteral("--child-hold"), prog.path());
    QVERIFY(first.waitForLine("ready"));

    // This session's runtime folder is the test's own: the shared one in the temporary folder goes whenever another
    // copy of the user's (another test's) ends and finds it empty, as it is until the stranger has bound its socket
    // there, and on a loaded machine the stranger takes seconds to start.
    const QString own = privateFolder(runtimes, QStringLiteral("own"));
    QVERIFY(!own.isEmpty());
    const EnvGuard runtime("XDG_RUNTIME_DIR", QFile::encodeName(own));
    SingleInstance probe(prog.path());
    Child stranger;
    stranger.process.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--stranger-listen"), probe.serverName()});
    QVERIFY(stranger.waitForLine("ready"));

    SingleInstance second(prog.path(),
                          windowless ? platform::instance::Role::Windowless : platform::instance::Role::Window);
    if (windowless)
        second.setStoppedRun(
            {QStringLiteral("/home/clerk/orders.DLF"), QStringLiteral("/srv/in"), QStringLiteral("0")});
    QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
    QVERIFY(!second.askedRunningCopy());
    QVERIFY(stranger.waitFinished());
    QCOMPARE(stranger.process.exitCode(), 0);
    const QByteArray said = stranger.process.readAllStandardOutput();
    // The stranger's socket stands where this user's copies look: it goes with the test.
    QVERIFY(QFile::remove(probe.serverName()));
    QVERIFY2(!said.contains("heard"), said.constData());
    first.stop();
}

void TestInstance::strangerCannotActivate_data() {
    QTest::addColumn<QByteArray>("line"); // empty: the plain request
    QTest::newRow("the request") << QByteArray();
    QTest::newRow("a stopped run's values") << QByteArray("quillory-stopped-run ") + QByteArray("/x").toBase64();
}

// Another user's request to activate is not heard, nor what it says it was to do; the user's own copies still are.
void TestInstance::strangerCannotActivate() {
    QFETCH(QByteArray, line);
    if (::geteuid() != 0)
        QSKIP("running as another user needs the superuser");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance first(dir.path());
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(first.start(), StartResult::FirstCopy);

    Child stranger;
    QStringList arguments{QStringLiteral("--stranger-ask"), first.serverName()};
    if (!line.isEmpty())
        arguments << QString::fromLatin1(line);
    stranger.process.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(stranger.waitFinished());
    QCOMPARE(stranger.process.exitCode(), 0);
    QCOMPARE(stranger.process.readAllStandardOutput().trimmed(), QByteArray("sent"));
    QCoreApplication::processEvents();
    QCOMPARE(activations, 0);
    QVERIFY(first.takeStoppedRuns().isEmpty());

    Child own;
    own.start(QStringLiteral("--child"), dir.path());
    QVERIFY(own.waitFinished());
    QCOMPARE(own.process.exitCode(), 3);
    QTRY_COMPARE(activations, 1);
}

void TestInstance::otherUserOnASharedFolder_data() {
    QTest::addColumn<int>("lockMode"); // -1: no lock file yet
    QTest::addColumn<bool>("shared");  // the lock file's group is the other user's
    QTest::addColumn<bool>("held");    // by a copy of this user's
    QTest::addColumn<QByteArray>("said");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("modeAfter");
    const QString denied = QStringLiteral("アクセスが許可されていません");
    QTest::newRow("shared by the group, this user's copy runs")
        << 0660 << true << true << QByteArray("another") << QString() << 3 << 0660;
    QTest::newRow("shared by the group, this user's copy has ended")
        << 0660 << true << false << QByteArray("first") << QString() << 0 << 0660;
    // Made before the lock file was kept from others: the owner's start takes it from them (the folder is not shared
    // with a group: the owner's alone), so the other user's copy can hold nothing; the other user's own start cannot,
    // and says so.
    QTest::newRow("others may read, this user's copy runs")
        << 0644 << false << true << QByteArray("cannot") << denied << 1 << 0600;
    QTest::newRow("others may read, nobody runs")
        << 0644 << false << false << QByteArray("cannot")
        << QStringLiteral("他のユーザーも開けるファイルで、変更できません") << 1 << 0644;
    QTest::newRow("lock file the other may not read")
        << 0600 << false << false << QByteArray("cannot") << denied << 1 << 0600;
    QTest::newRow("no lock file, a folder the other may not write")
        << -1 << false << false << QByteArray("cannot") << denied << 1 << -1;
}

// A program folder used by two users: the folder's lock is the same file for both. The other user may read the
// folder, and write it only where it is shared with their group; the lock file is theirs to open only through its
// group.
void TestInstance::otherUserOnASharedFolder() {
    QFETCH(int, lockMode);
    QFETCH(bool, shared);
    QFETCH(bool, held);
    QFETCH(QByteArray, said);
    QFETCH(QString, reason);
    QFETCH(int, status);
    QFETCH(int, modeAfter);
    if (::geteuid() != 0)
        QSKIP("running as another user needs the superuser");
    QTemporaryDir prog;
    QTemporaryDir tmp;
    QVERIFY(prog.isValid() && tmp.isValid());
    // A folder shared by the group is its group's to write; any other is its owner's alone.
    QVERIFY(::chmod(QFile::encodeName(prog.path()).constData(), shared ? 02775 : 0755) == 0);
    if (shared)
        QVERIFY(::chown(QFile::encodeName(prog.path()).constData(), 0, gid_t(kStranger)) == 0);
    QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 01777) == 0);
    const QString lockFile = prog.filePath(QStringLiteral(".quillory.lock"));
    const QByteArray lockName = QFile::encodeName(lockFile);
    std::unique_ptr<SingleInstance> own;
    if (lockMode >= 0) {
        testsupport::writeBytes(lockFile, "");
        QVERIFY(::chmod(lockName.constData(), mode_t(lockMode)) == 0);
        if (shared)
            QVERIFY(::chown(lockName.constData(), 0, gid_t(kStranger)) == 0);
    }
    if (held) {
        own = std::make_unique<SingleInstance>(prog.path());
        QCOMPARE(own->start(), StartResult::FirstCopy);
    }

    Child other;
    other.environment.insert(QStringLiteral("TMPDIR"), tmp.path());
    other.environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    other.start(QStringLiteral("--child"), prog.path(), kStranger);
    QVERIFY(other.waitFinished());
    const QList<QByteArray> lines = other.process.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.first(), said);
    QCOMPARE(other.process.exitCode(), status);
    if (said == "cannot")
        QCOMPARE(QString::fromUtf8(lines.value(1)), reason);
    // The other user's copy changed nothing of the lock file.
    struct stat st {};
    if (lockMode >= 0) {
        QVERIFY(::lstat(lockName.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(modeAfter));
        QCOMPARE(st.st_uid, uid_t(0));
    } else {
        QVERIFY(!QFileInfo::exists(lockFile));
    }
}

int main(int argc, char** argv) {
    if (argc > 2 && (std::strcmp(argv[1], "--child") == 0 || std::strcmp(argv[1], "--child-hold") == 0))
        return childMain(argc, argv);
    // The stranger's children have changed their user, so a leak checker cannot stop and read them at exit and
    // would replace their exit status with its own failure: they leave without the exit handlers.
    if (argc > 2 && std::strcmp(argv[1], "--stranger-listen") == 0)
        std::_Exit(strangerListen(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], "--stranger-ask") == 0)
        std::_Exit(strangerAsk(argv[2], argc > 3 ? argv[3] : nullptr));
    QCoreApplication app(argc, argv);
    TestInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_instance.moc"
