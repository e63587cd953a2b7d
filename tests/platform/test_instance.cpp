#include "platform/instance/single_instance.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::instance::SingleInstance;
using platform::instance::StartResult;
using testsupport::EnvGuard;

namespace {

// The child copy: "--child <folder>" checks and ends with 3 when another copy runs, else 0;
// "--child-hold <folder>" stays running as the first copy, says "ready", and ends with 0 after the first
// activation request (after printing "activated"), or with 4 after a minute.
int childMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool hold = std::strcmp(argv[1], "--child-hold") == 0;
    SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    const StartResult result = instance.start();
    if (result == StartResult::AnotherCopyRunning) {
        std::printf("another\n");
        std::fflush(stdout);
        return 3;
    }
    std::printf(instance.isGuarding() ? "first\n" : "unguarded\n");
    if (!hold) {
        std::fflush(stdout);
        return 0;
    }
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

// "--stranger-listen <socket>": a listener of another user's on the socket name (bound while it may still
// write the folder, then listening as the other user). Prints "ready", then "heard" if a copy asks it to
// activate, and "done" when the first caller has gone or after ten seconds.
int strangerListen(const char* socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath, sizeof address.sun_path - 1);
    ::unlink(socketPath);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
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
        if (heard.contains("activate"))
            std::printf("heard\n");
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

// "--stranger-ask <socket>": another user's process that asks the running copy to activate. It reaches the
// socket with the superuser's file access but is another user to the socket's peer (its effective user id).
int strangerAsk(const char* socketPath) {
    if (::setresgid(kStranger, kStranger, 0) != 0 || ::setresuid(kStranger, kStranger, 0) != 0)
        return 5;
    ::setfsuid(0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath, sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 6;
    const char message[] = "quillory-activate\n";
    if (::write(fd, message, sizeof message - 1) != ssize_t(sizeof message - 1))
        return 7;
    ::sleep(1);
    ::close(fd);
    std::printf("sent\n");
    std::fflush(stdout);
    return 0;
}

// "--stranger-hold-lock <file>": another user's process that holds a lock file of that name until its standard
// input ends.
int strangerHoldLock(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (::setresgid(kStranger, kStranger, kStranger) != 0 || ::setresuid(kStranger, kStranger, kStranger) != 0)
        return 5;
    QLockFile lock(QString::fromLocal8Bit(argv[2]));
    if (!lock.tryLock(0))
        return 6;
    std::printf("ready\n");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

struct Child {
    QProcess process;

    void start(const QString& mode, const QString& folder) {
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.setProcessChannelMode(QProcess::SeparateChannels);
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
};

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
    void staleLockOfKilledCopyDoesNotBlock();
    void strangerOnTheSocketIsIgnored();
    void lockWithoutServerStillRefuses();
    void lockOfOursIsAQtLockOfThisProcess();
    void unreadableLockFileNobodyHoldsDoesNotBlock();
    void runtimeFolderIsTheUsersOwn();
    void strangersFilesInTheTemporaryFolderDoNotStopAStart();
    void strangersFallbackFolderIsNotUsed();
    void strangersListenerIsNotAsked();
    void strangerCannotActivate();
    void sigtermRemovesLockAndSocket();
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
    QCOMPARE(instance.lockFilePath(), runtime + QLatin1Char('/') + key + QStringLiteral(".lock"));
}

void TestInstance::secondCopyInProcessAsksTheFirst() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance first(dir.path());
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(first.start(), StartResult::FirstCopy);
    QVERIFY(first.isGuarding());
    QVERIFY(QFile::exists(first.lockFilePath()));
    QCOMPARE(first.start(), StartResult::FirstCopy); // asked again: the same answer

    {
        SingleInstance second(dir.path());
        QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
        QVERIFY(!second.isGuarding());
    }
    QTRY_COMPARE(activations, 1);
    QVERIFY(QFile::exists(first.lockFilePath())); // the refused copy left the lock alone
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

void TestInstance::staleLockOfKilledCopyDoesNotBlock() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Child child;
    child.start(QStringLiteral("--child-hold"), dir.path());
    QVERIFY(child.waitForLine("ready"));
    const QString lockPath = SingleInstance(dir.path()).lockFilePath();
    const QString socketPath = SingleInstance(dir.path()).serverName();
    QVERIFY(QFile::exists(lockPath));

    child.process.kill();
    QVERIFY(child.process.waitForFinished(30000));
    QCOMPARE(child.process.exitStatus(), QProcess::CrashExit);
    // The killed copy left its lock file and its socket behind.
    QVERIFY(QFile::exists(lockPath));
    QVERIFY(QFile::exists(socketPath));

    SingleInstance next(dir.path());
    int activations = 0;
    next.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(next.start(), StartResult::FirstCopy);
    QVERIFY(next.isGuarding());

    // And it answers later copies on the replaced socket.
    Child later;
    later.start(QStringLiteral("--child"), dir.path());
    QVERIFY(later.waitFinished());
    QCOMPARE(later.process.exitCode(), 3);
    QTRY_COMPARE(activations, 1);
}

void TestInstance::strangerOnTheSocketIsIgnored() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance first(dir.path());
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(first.start(), StartResult::FirstCopy);

    QLocalSocket socket;
    socket.connectToServer(first.serverName());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("hello\n");
    socket.write(QByteArray(200, 'x'));
    socket.flush();
    QTest::qWait(100);
    QCOMPARE(activations, 0);
    socket.abort();

    // The server still serves well-behaved copies.
    SingleInstance second(dir.path());
    QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
    QTRY_COMPARE(activations, 1);
}

void TestInstance::lockWithoutServerStillRefuses() {
    // A running copy that holds the lock but does not answer (still starting, or hung) still counts as running.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance probe(dir.path());
    QLockFile lock(probe.lockFilePath());
    QVERIFY(lock.tryLock(0));
    SingleInstance second(dir.path());
    QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
}

// The guard's lock file is one any QLockFile takes for a held lock of this process, with the same lines a
// QLockFile of this process writes; it goes when the guard ends.
void TestInstance::lockOfOursIsAQtLockOfThisProcess() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray qtContents;
    {
        QLockFile reference(dir.filePath(QStringLiteral("reference.lock")));
        QVERIFY(reference.tryLock(0));
        qtContents = testsupport::readBytes(dir.filePath(QStringLiteral("reference.lock")));
    }
    QString lockPath;
    {
        SingleInstance first(dir.path());
        QCOMPARE(first.start(), StartResult::FirstCopy);
        QVERIFY(first.isGuarding());
        lockPath = first.lockFilePath();
        QCOMPARE(testsupport::readBytes(lockPath), qtContents);

        QLockFile other(lockPath);
        other.setStaleLockTime(0);
        QVERIFY(!other.tryLock(0));
        QCOMPARE(other.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host;
        QString application;
        QVERIFY(other.getLockInfo(&pid, &host, &application));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        QVERIFY(!other.removeStaleLockFile()); // held: not taken for a stale one
        QVERIFY(QFile::exists(lockPath));
    }
    QVERIFY(!QFile::exists(lockPath));
    SingleInstance next(dir.path());
    QCOMPARE(next.start(), StartResult::FirstCopy);
    QVERIFY(next.isGuarding());
}

void TestInstance::unreadableLockFileNobodyHoldsDoesNotBlock() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance probe(dir.path());
    {
        QFile empty(probe.lockFilePath());
        QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    QVERIFY(QFile::exists(probe.lockFilePath()));
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), StartResult::FirstCopy);
    QVERIFY(first.isGuarding());
    SingleInstance second(dir.path());
    QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
}

// The lock file and the socket live in a folder only this user may enter: $XDG_RUNTIME_DIR when it is such a
// folder, else one of the user's own in the temporary folder, never another user's or one reached by a link.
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
        QVERIFY(first.isGuarding());
        QVERIFY(first.lockFilePath().startsWith(dir.path() + QStringLiteral("/run/")));
        QVERIFY(QFileInfo::exists(first.lockFilePath()));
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

// The names of the lock file and socket in the shared temporary folder, taken by another user (a lock held by a
// running process and a listener on the socket name), stop nothing.
void TestInstance::strangersFilesInTheTemporaryFolderDoNotStopAStart() {
    if (::geteuid() != 0)
        QSKIP("running as another user needs the superuser");
    QTemporaryDir tmp;
    QTemporaryDir prog;
    QVERIFY(tmp.isValid() && prog.isValid());
    QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 01777) == 0); // as the shared /tmp is
    const EnvGuard tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    const EnvGuard noRuntime("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString key = SingleInstance::keyFor(prog.path());
    Child lock;
    lock.process.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--stranger-hold-lock"), tmp.path() + QLatin1Char('/') + key + ".lock"});
    QVERIFY(lock.waitForLine("ready"));
    Child listener;
    listener.process.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--stranger-listen"), tmp.path() + QLatin1Char('/') + key});
    QVERIFY(listener.waitForLine("ready"));

    SingleInstance first(prog.path());
    QCOMPARE(first.start(), StartResult::FirstCopy);
    QVERIFY(first.isGuarding());
    QVERIFY(first.refusedFolder().isEmpty());
    lock.process.closeWriteChannel();
    QVERIFY(lock.waitFinished());
    listener.process.kill();
    listener.process.waitForFinished();
}

// Another user who makes the user's fallback folder first cannot stop the start: the copy goes on without the
// guard and names the folder it refused.
void TestInstance::strangersFallbackFolderIsNotUsed() {
    if (::geteuid() == 0) {
        QTemporaryDir tmp;
        QTemporaryDir prog;
        QVERIFY(tmp.isValid() && prog.isValid());
        const EnvGuard tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
        const EnvGuard noRuntime("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const QString fallback = tmp.path() + QStringLiteral("/quillory-") + QString::number(::geteuid());
        QVERIFY(QDir().mkdir(fallback));
        const QString key = SingleInstance::keyFor(prog.path());
        testsupport::writeBytes(fallback + QLatin1Char('/') + key + QStringLiteral(".lock"), "");
        QVERIFY(::chown(QFile::encodeName(fallback).constData(), kStranger, kStranger) == 0);
        QVERIFY(::chmod(QFile::encodeName(fallback).constData(), 0777) == 0);

        SingleInstance first(prog.path());
        QCOMPARE(first.start(), StartResult::FirstCopy);
        QVERIFY(!first.isGuarding());
        QCOMPARE(first.refusedFolder(), fallback);
        QVERIFY(QFileInfo::exists(fallback + QLatin1Char('/') + key + QStringLiteral(".lock")));
    } else {
        QSKIP("making another user's folder needs the superuser");
    }
}

// A listener of another user's on the socket name is not asked and is not taken for a running copy: the lock
// file nobody holds is taken over.
void TestInstance::strangersListenerIsNotAsked() {
    if (::geteuid() != 0)
        QSKIP("running as another user needs the superuser");
    QTemporaryDir prog;
    QVERIFY(prog.isValid());
    SingleInstance probe(prog.path());
    testsupport::writeBytes(probe.lockFilePath(), "");
    Child stranger;
    stranger.process.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--stranger-listen"), probe.serverName()});
    QVERIFY(stranger.waitForLine("ready"));

    SingleInstance first(prog.path());
    QCOMPARE(first.start(), StartResult::FirstCopy);
    QVERIFY(first.isGuarding());
    QVERIFY(stranger.waitFinished());
    QCOMPARE(stranger.process.exitCode(), 0);
    const QByteArray said = stranger.process.readAllStandardOutput();
    QVERIFY2(!said.contains("heard"), said.constData());
}

// Another user's request to activate is not heard; the user's own copies still are.
void TestInstance::strangerCannotActivate() {
    if (::geteuid() != 0)
        QSKIP("running as another user needs the superuser");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SingleInstance first(dir.path());
    int activations = 0;
    first.setActivationHandler([&activations]() { ++activations; });
    QCOMPARE(first.start(), StartResult::FirstCopy);

    Child stranger;
    stranger.process.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--stranger-ask"), first.serverName()});
    QVERIFY(stranger.waitFinished());
    QCOMPARE(stranger.process.exitCode(), 0);
    QCOMPARE(stranger.process.readAllStandardOutput().trimmed(), QByteArray("sent"));
    QCoreApplication::processEvents();
    QCOMPARE(activations, 0);

    Child own;
    own.start(QStringLiteral("--child"), dir.path());
    QVERIFY(own.waitFinished());
    QCOMPARE(own.process.exitCode(), 3);
    QTRY_COMPARE(activations, 1);
}

// A running copy ended by SIGTERM takes its lock file and its socket with it.
void TestInstance::sigtermRemovesLockAndSocket() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Child child;
    child.start(QStringLiteral("--child-hold"), dir.path());
    QVERIFY(child.waitForLine("ready"));
    const SingleInstance probe(dir.path());
    QVERIFY(QFileInfo::exists(probe.lockFilePath()));
    QVERIFY(QFileInfo::exists(probe.serverName()));

    child.process.terminate();
    QVERIFY(child.process.waitForFinished(30000));
    QCOMPARE(child.process.exitStatus(), QProcess::CrashExit);
    QVERIFY(!QFileInfo::exists(probe.lockFilePath()));
    QVERIFY(!QFileInfo::exists(probe.serverName()));
}

int main(int argc, char** argv) {
    if (argc > 2 && (std::strcmp(argv[1], "--child") == 0 || std::strcmp(argv[1], "--child-hold") == 0))
        return childMain(argc, argv);
    // The stranger's children have changed their user, so a leak checker cannot stop and read them at exit and
    // would replace their exit status with its own failure: they leave without the exit handlers.
    if (argc > 2 && std::strcmp(argv[1], "--stranger-listen") == 0)
        std::_Exit(strangerListen(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], "--stranger-ask") == 0)
        std::_Exit(strangerAsk(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], "--stranger-hold-lock") == 0)
        std::_Exit(strangerHoldLock(argc, argv));
    QCoreApplication app(argc, argv);
    TestInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_instance.moc"
