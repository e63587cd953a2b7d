// Share modes and record locks between processes. The test executable re-runs itself as a child ("child"
// argument) that opens files and takes locks on command, one command per line on its standard input.
#include "platform/io/files.h"
#include "platform/vb/runtime_error.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

namespace io = platform::io;
using io::Access;
using io::OpenMode;
using io::Share;
using platform::vb::RuntimeError;

namespace {

using testsupport::errorOf;

// Turns a command word into an OpenMode. An unknown word falls back to Binary instead of failing.
OpenMode modeFrom(const QString& s) {
    static const QHash<QString, OpenMode> modes{{"input", OpenMode::Input},
                                                {"output", OpenMode::Output},
                                                {"append", OpenMode::Append},
                                                {"binary", OpenMode::Binary},
                                                {"random", OpenMode::Random}};
    return modes.value(s, OpenMode::Binary);
}

// An unknown word gives Access::Default.
Access accessFrom(const QString& s) {
    static const QHash<QString, Access> access{{"default", Access::Default},
                                               {"read", Access::Read},
                                               {"write", Access::Write},
                                               {"readwrite", Access::ReadWrite}};
    return access.value(s, Access::Default);
}

// An unknown word gives Share::Default.
Share shareFrom(const QString& s) {
    static const QHash<QString, Share> shares{{"default", Share::Default},
                                              {"lockread", Share::LockRead},
                                              {"lockwrite", Share::LockWrite},
                                              {"lockreadwrite", Share::LockReadWrite},
                                              {"shared", Share::Shared}};
    return shares.value(s, Share::Default);
}

// Commands: "open <mode> <access> <share> <record length> <path>", "lock <from> <to>" (0 0: whole file),
// "unlock <from> <to>", "close", "quit". Answers "ok" or "err <number>".
int childMain() {
    // The child holds at most one file at a time, always as number 1, so a second open without a
    // close is refused.
    const int fileNumber = 1;
    std::string input;
    // Serves one command per line until quit arrives or its standard input closes.
    while (std::getline(std::cin, input)) {
        const QString line = QString::fromStdString(input);
        const QStringList words = line.split(' ');
        const QString command = words.value(0);
        if (command == "quit")
            break;
        // Each command runs inside errorOf, so a raised error becomes its number, with 0 meaning
        // success, and the loop keeps serving.
        const int error = errorOf([&] {
            if (command == "open") {
                // section(' ', 5) takes everything from the sixth word on, so a path containing
                // spaces arrives whole.
                const QString path = line.section(' ', 5);
                io::Open(path, modeFrom(words.value(1)), fileNumber, accessFrom(words.value(2)),
                         shareFrom(words.value(3)), words.value(4).toInt());
            } else if (command == "lock" || command == "unlock") {
                // A from of 0 asks for the whole file, whatever to says.
                const qint64 from = words.value(1).toLongLong();
                const qint64 to = words.value(2).toLongLong();
                if (command == "lock")
                    from == 0 ? io::Lock(fileNumber) : io::Lock(fileNumber, from, to);
                else
                    from == 0 ? io::Unlock(fileNumber) : io::Unlock(fileNumber, from, to);
            } else if (command == "close") {
                io::Close(fileNumber);
            } else {
                // An unknown command answers err 5.
                throw RuntimeError(5);
            }
        });
        // std::endl flushes, so the parent's canReadLine sees each answer as soon as it is
        // written.
        std::cout << (error == 0 ? std::string("ok") : "err " + std::to_string(error)) << std::endl;
    }
    return 0;
}

// The child process seen from the test.
class Child {
public:
    Child() {
        // The child is this test executable itself, started with the argument that main checks
        // for.
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("child")});
        // The child's standard error passes straight to the test's, so only answers come through
        // the channel that send reads.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        // Waits up to 30 s; started() lets a test fail plainly instead of talking to a process
        // that never ran.
        started_ = process_.waitForStarted(30000);
    }
    ~Child() {
        // A running child is asked to quit and killed only if it has not ended within 30 s. Its
        // process ending drops whatever locks it still holds.
        if (process_.state() != QProcess::NotRunning) {
            process_.write("quit\n");
            if (!process_.waitForFinished(30000))
                process_.kill();
        }
    }
    bool started() const { return started_; }

    // Sends one command and returns the answer ("ok", "err 70", or "" when the child did not answer).
    QString send(const QString& command) {
        // One line per command, matching the child's getline.
        process_.write(command.toUtf8() + '\n');
        // Waits for a whole line, since an answer may arrive in pieces. Each wait gives up after
        // 30 s, and the empty result then fails the test's comparison.
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(30000))
                return QString();
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

private:
    QProcess process_;
    bool started_ = false;
};

QString openCommand(const QString& mode, const QString& access, const QString& share, int recordLength,
                    const QString& path) {
    // The path goes last because the child takes everything after the fifth space as the path.
    return QStringLiteral("open %1 %2 %3 %4 %5").arg(mode, access, share).arg(recordLength).arg(path);
}

} // namespace

class TestIoLocks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordLockHeldByAnotherProcess();
    void wholeFileLockHeldByAnotherProcess();
    void locksEndWithTheOtherProcess();
    void ownLocksAreTracked();
    void locksBetweenTwoOpensOfOneProgram();
    void sequentialFilesLockWhole();
    void shareModesBetweenProcesses_data();
    void shareModesBetweenProcesses();
    void failedOutputOpenKeepsTheContents();
    void shareModesWithinOneProgram();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    void makeRecords(const QString& file, int records, int length);
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestIoLocks::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestIoLocks::cleanup() {
    io::Reset();
    dir_.reset();
}

// Record r is filled with the digit '0' + r, so with 16-byte records record 2 reads back as
// sixteen '2's.
void TestIoLocks::makeRecords(const QString& file, int records, int length) {
    QByteArray bytes;
    for (int r = 1; r <= records; ++r)
        bytes += QByteArray(length, char('0' + r));
    testsupport::writeBytes(file, bytes);
}

void TestIoLocks::recordLockHeldByAnotherProcess() {
    const QString file = path("KANRI.VKT");
    makeRecords(file, 3, 16);
    Child child;
    QVERIFY(child.started());
    // The child opens the file with 16-byte records and then locks record 2, bytes 17 to 32.
    QCOMPARE(child.send(openCommand("random", "readwrite", "shared", 16, file)), QStringLiteral("ok"));
    QCOMPARE(child.send("lock 2 2"), QStringLiteral("ok"));

    const int fn = io::FreeFile(1);
    io::Open(file, OpenMode::Random, fn, Access::ReadWrite, Share::Shared, 16);
    // While the child holds record 2, each of these raises 70: locking it, reading it, writing it,
    // locking the range 1 to 3 around it, or locking the whole file. So the lock guards Get and
    // Put as well as Lock.
    QCOMPARE(errorOf([&] { io::Lock(fn, 2); }), 70);
    QCOMPARE(errorOf([&] { io::Get(fn, 2); }), 70);
    QCOMPARE(errorOf([&] { io::Put(fn, 2, "x"); }), 70);
    QCOMPARE(errorOf([&] { io::Lock(fn, 1, 3); }), 70);
    QCOMPARE(errorOf([&] { io::Lock(fn); }), 70);
    // The records around it stay free.
    QCOMPARE(io::Get(fn, 1), QByteArray(16, '1'));
    QCOMPARE(io::Get(fn, 3), QByteArray(16, '3'));
    io::Put(fn, 3, QByteArray(16, 'c'));
    io::Lock(fn, 3);
    io::Unlock(fn, 3);

    QCOMPARE(child.send("unlock 2 2"), QStringLiteral("ok"));
    // Once the child unlocks, the same lock succeeds, and the record still holds its original
    // bytes because the refused Put wrote nothing.
    io::Lock(fn, 2);
    QCOMPARE(io::Get(fn, 2), QByteArray(16, '2'));
    io::Put(fn, 2, QByteArray(16, 'b'));
    io::Unlock(fn, 2);
    // Now the child is the one that has to wait.
    io::Lock(fn, 1);
    // The child now gets 70 for record 1, and ok again once this process unlocks it.
    QCOMPARE(child.send("lock 1 1"), QStringLiteral("err 70"));
    io::Unlock(fn, 1);
    QCOMPARE(child.send("lock 1 1"), QStringLiteral("ok"));
}

void TestIoLocks::wholeFileLockHeldByAnotherProcess() {
    const QString file = path("whole.rnd");
    makeRecords(file, 2, 8);
    Child child;
    QVERIFY(child.started());
    QCOMPARE(child.send(openCommand("random", "readwrite", "shared", 8, file)), QStringLiteral("ok"));
    // 0 0 locks the whole file in the child.
    QCOMPARE(child.send("lock 0 0"), QStringLiteral("ok"));

    io::Open(file, OpenMode::Random, 1, Access::ReadWrite, Share::Shared, 8);
    QCOMPARE(errorOf([] { io::Lock(1, 1); }), 70);
    QCOMPARE(errorOf([] { io::Get(1, 2); }), 70);
    // The whole-file lock covers records yet to be written too.
    QCOMPARE(errorOf([] { io::Put(1, 1000, "x"); }), 70);
    // After the child unlocks, reads succeed. This process's own whole-file lock then keeps the
    // child off record 2.
    QCOMPARE(child.send("unlock 0 0"), QStringLiteral("ok"));
    QCOMPARE(io::Get(1, 2), QByteArray(8, '2'));
    io::Lock(1);
    QCOMPARE(child.send("lock 2 2"), QStringLiteral("err 70"));
    io::Unlock(1);
}

void TestIoLocks::locksEndWithTheOtherProcess() {
    const QString file = path("gone.rnd");
    makeRecords(file, 1, 8);
    {
        Child child;
        QVERIFY(child.started());
        QCOMPARE(child.send(openCommand("random", "readwrite", "shared", 8, file)), QStringLiteral("ok"));
        QCOMPARE(child.send("lock 1 1"), QStringLiteral("ok"));
        io::Open(file, OpenMode::Random, 1, Access::ReadWrite, Share::Shared, 8);
        QCOMPARE(errorOf([] { io::Lock(1, 1); }), 70);
        // Closing the file in the child drops its lock without an explicit unlock.
        QCOMPARE(child.send("close"), QStringLiteral("ok"));
        io::Lock(1, 1);
        io::Unlock(1, 1);
        // This command is built by hand, with the path still last.
        QCOMPARE(child.send("open random readwrite shared 8 " + file), QStringLiteral("ok"));
        QCOMPARE(child.send("lock 1 1"), QStringLiteral("ok"));
    } // the child ends holding its lock
    // The child is gone after the block, and its lock with it, so record 1 locks here although the
    // child never unlocked it.
    io::Lock(1, 1);
}

void TestIoLocks::ownLocksAreTracked() {
    makeRecords(path("own.rnd"), 4, 4);
    io::Open(path("own.rnd"), OpenMode::Random, 1, Access::ReadWrite, Share::Shared, 4);
    // Unlocking what was never locked fails, although the system call alone would succeed.
    QCOMPARE(errorOf([] { io::Unlock(1, 2); }), 70);
    QCOMPARE(errorOf([] { io::Unlock(1); }), 70);
    // Records 2 to 3 are locked as one range.
    io::Lock(1, 2, 3);
    QCOMPARE(errorOf([] { io::Lock(1, 3); }), 70);   // overlaps a lock of this open
    QCOMPARE(errorOf([] { io::Unlock(1, 2); }), 70); // only the exact range unlocks
    QCOMPARE(io::Get(1, 2), QByteArray(4, '2'));     // the holder itself reads and writes freely
    io::Put(1, 3, "CCCC");
    io::Unlock(1, 2, 3);
    // After the exact unlock the range is no longer held, so a second unlock fails.
    QCOMPARE(errorOf([] { io::Unlock(1, 2, 3); }), 70);
    // Neighbouring single records lock and unlock separately.
    io::Lock(1, 3);
    io::Lock(1, 4);
    io::Unlock(1, 3);
    io::Unlock(1, 4);
    // Record 0 and a reversed range raise 63.
    QCOMPARE(errorOf([] { io::Lock(1, 0); }), 63);
    QCOMPARE(errorOf([] { io::Lock(1, 3, 2); }), 63);
}

void TestIoLocks::locksBetweenTwoOpensOfOneProgram() {
    makeRecords(path("two.rnd"), 2, 4);
    io::Open(path("two.rnd"), OpenMode::Random, 1, Access::ReadWrite, Share::Shared, 4);
    io::Open(path("two.rnd"), OpenMode::Random, 2, Access::ReadWrite, Share::Shared, 4);
    // Within one program, a lock through number 1 blocks both locking and reading the record
    // through number 2 on the same file.
    io::Lock(1, 1);
    QCOMPARE(errorOf([] { io::Lock(2, 1); }), 70);
    QCOMPARE(errorOf([] { io::Get(2, 1); }), 70);
    io::Close(1); // closing releases the locks of that number
    io::Lock(2, 1);
}

void TestIoLocks::sequentialFilesLockWhole() {
    testsupport::writeBytes(path("seq.txt"), "line\r\n");
    io::Open(path("seq.txt"), OpenMode::Input, 1, Access::Read, Share::Shared);
    io::Open(path("seq.txt"), OpenMode::Binary, 2, Access::Read, Share::Shared);
    io::Lock(1, 5, 5); // a sequential file is always locked whole
    QCOMPARE(errorOf([] { io::Get(2, 1, 1); }), 70);
    // Byte 100 lies past the six-byte file and is still refused.
    QCOMPARE(errorOf([] { io::Get(2, 100, 1); }), 70);
    // An unlock with any range removes the whole-file lock, as the read afterwards shows.
    io::Unlock(1, 7, 9);
    QCOMPARE(io::Get(2, 1, 4), QByteArray("line"));
}

// childOpen holds the mode, access and share of the child's open. The other columns describe this
// process's open of the same file and the error it should meet, with 0 for success.
void TestIoLocks::shareModesBetweenProcesses_data() {
    QTest::addColumn<QString>("childOpen"); // mode access share
    QTest::addColumn<QString>("ownMode");
    QTest::addColumn<QString>("ownAccess");
    QTest::addColumn<QString>("ownShare");
    QTest::addColumn<int>("error");
    // Lock Write keeps out writers, Lock Read keeps out readers, and Lock Read Write keeps out
    // both. The check also runs the other way: an open is refused when the child already does what
    // it would lock out.
    QTest::newRow("Lock Write blocks a second writer") << "binary readwrite lockwrite"
                                                       << "binary"
                                                       << "readwrite"
                                                       << "shared" << 70;
    QTest::newRow("Lock Write lets a reader in") << "binary readwrite lockwrite"
                                                 << "binary"
                                                 << "read"
                                                 << "shared" << 0;
    QTest::newRow("Lock Write blocks Output") << "random readwrite lockwrite"
                                              << "output"
                                              << "default"
                                              << "shared" << 70;
    QTest::newRow("Lock Read blocks a reader") << "binary readwrite lockread"
                                               << "input"
                                               << "default"
                                               << "shared" << 70;
    QTest::newRow("Lock Read lets a writer in") << "binary readwrite lockread"
                                                << "binary"
                                                << "write"
                                                << "shared" << 0;
    QTest::newRow("Lock Read Write blocks a reader") << "binary read lockreadwrite"
                                                     << "binary"
                                                     << "read"
                                                     << "shared" << 70;
    QTest::newRow("Lock Read Write blocks a writer") << "binary read lockreadwrite"
                                                     << "append"
                                                     << "default"
                                                     << "shared" << 70;
    QTest::newRow("Shared lets everyone in") << "random readwrite shared"
                                             << "random"
                                             << "readwrite"
                                             << "shared" << 0;
    QTest::newRow("a writer keeps out Lock Write") << "random readwrite shared"
                                                   << "binary"
                                                   << "read"
                                                   << "lockwrite" << 70;
    QTest::newRow("a reader keeps out Lock Read") << "input default shared"
                                                  << "binary"
                                                  << "write"
                                                  << "lockread" << 70;
    QTest::newRow("a reader allows Lock Write") << "input default shared"
                                                << "binary"
                                                << "readwrite"
                                                << "lockwrite" << 0;
    QTest::newRow("default of a writer is Lock Write") << "output default default"
                                                       << "binary"
                                                       << "write"
                                                       << "shared" << 70;
    QTest::newRow("default of a writer lets readers in") << "output default default"
                                                         << "input"
                                                         << "default"
                                                         << "default" << 0;
    QTest::newRow("default of a reader is Shared") << "input default default"
                                                   << "binary"
                                                   << "readwrite"
                                                   << "shared" << 0;
}

void TestIoLocks::shareModesBetweenProcesses() {
    QFETCH(QString, childOpen);
    QFETCH(QString, ownMode);
    QFETCH(QString, ownAccess);
    QFETCH(QString, ownShare);
    QFETCH(int, error);
    const QString file = path("shared.dat");
    makeRecords(file, 2, 8);
    Child child;
    QVERIFY(child.started());
    // The three words feed the child's open, with 8-byte records.
    const QStringList c = childOpen.split(' ');
    QCOMPARE(child.send(openCommand(c[0], c[1], c[2], 8, file)), QStringLiteral("ok"));
    QCOMPARE(errorOf([&] { io::Open(file, modeFrom(ownMode), 1, accessFrom(ownAccess), shareFrom(ownShare), 8); }),
             error);
    // A refused open leaves number 1 free.
    QCOMPARE(io::isOpen(1), error == 0);
    // Reset closes this process's open, so the child's close is the only change before the retry.
    io::Reset();
    // Once the child has closed, the same open succeeds.
    QCOMPARE(child.send("close"), QStringLiteral("ok"));
    io::Open(file, modeFrom(ownMode), 1, accessFrom(ownAccess), shareFrom(ownShare), 8);
}

void TestIoLocks::failedOutputOpenKeepsTheContents() {
    const QString file = path("keep.txt");
    makeRecords(file, 1, 10);
    Child child;
    QVERIFY(child.started());
    // The child's Lock Write keeps writers out. The refused Output open must not have truncated
    // the ten bytes on its way to failing.
    QCOMPARE(child.send(openCommand("binary", "readwrite", "lockwrite", 0, file)), QStringLiteral("ok"));
    QCOMPARE(errorOf([&] { io::Open(file, OpenMode::Output, 1); }), 70);
    QCOMPARE(testsupport::readBytes(file), QByteArray(10, '1'));
}

void TestIoLocks::shareModesWithinOneProgram() {
    makeRecords(path("one.dat"), 1, 4);
    // Share modes apply between opens of one program too: Lock Read Write on number 1 refuses even
    // a shared reader.
    io::Open(path("one.dat"), OpenMode::Binary, 1, Access::ReadWrite, Share::LockReadWrite);
    QCOMPARE(errorOf([&] { io::Open(path("one.dat"), OpenMode::Binary, 2, Access::Read, Share::Shared); }), 70);
    QVERIFY(!io::isOpen(2));
    // Closing number 1 lets the same open through.
    io::Close(1);
    io::Open(path("one.dat"), OpenMode::Binary, 2, Access::Read, Share::Shared);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Run with the child argument, the executable serves commands instead of running the tests.
    if (argc > 1 && QByteArray(argv[1]) == "child")
        return childMain();
    TestIoLocks test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_io_locks.moc"
