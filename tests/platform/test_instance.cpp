#include "platform/instance/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstring>

using platform::instance::SingleInstance;
using platform::instance::StartResult;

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

struct Child {
    QProcess process;

    void start(const QString& mode, const QString& folder) {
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
    void unreadableLockFileNobodyHoldsDoesNotBlock();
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
    QCOMPARE(instance.serverName(), key);
    QCOMPARE(instance.lockFilePath(), QDir(QDir::tempPath()).filePath(key + QStringLiteral(".lock")));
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
    const QString socketPath = QDir(QDir::tempPath()).filePath(SingleInstance::keyFor(dir.path()));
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

int main(int argc, char** argv) {
    if (argc > 2 && (std::strcmp(argv[1], "--child") == 0 || std::strcmp(argv[1], "--child-hold") == 0))
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_instance.moc"
