// The stop of an unattended run on request, as the night sends it (SIGTERM, SIGINT, SIGHUP): caught rather than ending
// the process, so that the run ends in order; a signal the run was started with ignored stays ignored; a read in
// progress goes on rather than failing; given back at release, where one that came takes its action then; and the stop
// thread, which ends a run that does not end by itself in time (a wait that only a kill would end) with its status,
// after saying so, and leaves alone a run that ended in time. A write to a pipe whose reader has gone fails rather than
// ending the process. Each in a process of its own, as the program runs it.
#include "platform/process/stop_signals.h"
#include "support/self_child.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace process = platform::process;

using namespace Qt::StringLiterals;

namespace {

// The descriptor number of the pipe a child reads from.
constexpr int InputFd = 8;
// The stop thread's time for the run to end by itself, and the status it ends the run with.
constexpr int GraceMs = 200;
constexpr int CutStatus = 7;

const int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void say(const QByteArray& line) {
    const QByteArray bytes = line + '\n';
    [[maybe_unused]] const ssize_t wrote = ::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

QByteArray disposition(int number) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) != 0)
        return "unknown";
    if (current.sa_flags & SA_SIGINFO)
        return "caught";
    return current.sa_handler == SIG_IGN ? "ignored" : current.sa_handler == SIG_DFL ? "default" : "caught";
}

// Waits (a minute at most) for a stop signal: its number, 0 where none came.
int awaitStop() {
    for (int waited = 0; waited < 60000 && !process::stopSignalled(); ++waited)
        ::usleep(1000);
    return process::stopSignalNumber();
}

int childMain(const QByteArray& scenario) {
    if (scenario == "caught") {
        process::catchStopSignals();
        say("ready");
        const int number = awaitStop();
        say("stopped " + QByteArray::number(number));
        return 0;
    }
    if (scenario == "dispositions" || scenario == "released-dispositions") {
        process::catchStopSignals();
        if (scenario == "released-dispositions")
            process::releaseStopSignals();
        QByteArray line;
        for (const int number : StopSignals)
            line += disposition(number) + ' ';
        say(line.trimmed());
        return 0;
    }
    if (scenario == "released") {
        process::catchStopSignals();
        say("ready");
        awaitStop();
        process::releaseStopSignals();
        say("survived");
        return 0;
    }
    if (scenario == "restarted") {
        process::catchStopSignals();
        // A thread that looks at the flag and says when the signal came; it leaves the signal to the reading thread
        // (started with the signals blocked, which it keeps).
        sigset_t stops;
        sigemptyset(&stops);
        for (const int number : StopSignals)
            sigaddset(&stops, number);
        pthread_sigmask(SIG_BLOCK, &stops, nullptr);
        std::thread watcher([] { say("stopped " + QByteArray::number(awaitStop())); });
        pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
        say("reading");
        char byte = 0;
        const ssize_t n = ::read(InputFd, &byte, 1);
        const int error = errno;
        watcher.join();
        say("read " + QByteArray::number(qint64(n)) + (n < 0 ? ' ' + QByteArray(std::strerror(error)) : QByteArray()));
        return 0;
    }
    if (scenario == "cut" || scenario == "ended-in-time") {
        process::catchStopSignals();
        process::endWithinAfterStop(
            GraceMs, [](int number) { say("cut " + QByteArray::number(number)); }, CutStatus);
        if (scenario == "ended-in-time") {
            process::endedInTime();
            say("ready");
            awaitStop();
            // Past the time the stop thread gives: it has looked by then, and found the run ended.
            ::usleep(GraceMs * 5 * 1000);
            say("done");
            return 0;
        }
        say("waiting");
        if (qEnvironmentVariableIsSet("QUILLORY_TEST_FIFO")) {
            // A wait that the signal interrupts and the handler restarts: the open of a FIFO that nobody opens for
            // writing.
            const int fd = ::open(qgetenv("QUILLORY_TEST_FIFO").constData(), O_RDONLY | O_CLOEXEC);
            say("opened " + QByteArray::number(fd));
            return 0;
        }
        // A wait that only a kill ends, where a handler never runs: the parent of vfork while its child lives. The
        // child goes with the process.
        const pid_t child = ::vfork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::pause();
            ::_exit(0);
        }
        say("vforked " + QByteArray::number(qint64(child)));
        return 0;
    }
    if (scenario == "broken-pipe") {
        process::catchBrokenPipes();
        int ends[2];
        if (::pipe(ends) != 0)
            return 2;
        ::close(ends[0]);
        const ssize_t n = ::write(ends[1], "x", 1);
        const int error = errno;
        say("wrote " + QByteArray::number(qint64(n)) + (n < 0 && error == EPIPE ? " EPIPE" : "") + ' ' +
            disposition(SIGPIPE));
        return 0;
    }
    return 2;
}

// The system call the child's main thread is in now (its number, as /proc tells it); -1 while it runs.
long currentSystemCall(pid_t pid) {
    QFile file(u"/proc/%1/syscall"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const long number = file.readAll().split(' ').value(0).trimmed().toLong(&ok);
    return ok ? number : -1;
}

// Waits (a minute at most) until the child's main thread waits in one of the system calls `numbers`.
bool awaitSystemCall(pid_t pid, std::initializer_list<long> numbers) {
    for (int waited = 0; waited < 6000; ++waited) {
        const long now = currentSystemCall(pid);
        for (const long number : numbers) {
            if (now == number)
                return true;
        }
        ::usleep(10000);
    }
    return false;
}

QByteArray signalRow(int number) {
    return number == SIGTERM ? "SIGTERM" : number == SIGINT ? "SIGINT" : "SIGHUP";
}

} // namespace

class TestStopSignals : public QObject {
    Q_OBJECT

private slots:
    void stopCaught_data() {
        QTest::addColumn<int>("number");
        for (const int number : StopSignals)
            QTest::newRow(signalRow(number).constData()) << number;
    }
    // The signal raises the flag, with its number, and the process goes on to end in order.
    void stopCaught() {
        QFETCH(int, number);
        selfchild::Child child(selfchild::Start{"caught", {}, {}, {}});
        QVERIFY(child.started());
        QCOMPARE(child.line(), QByteArray("ready"));
        QCOMPARE(::kill(child.pid(), number), 0);
        QCOMPARE(child.line(), "stopped " + QByteArray::number(number));
        const int status = child.wait();
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // What becomes of each stop signal (SIGTERM, SIGINT, SIGHUP) where the run was started with some ignored (nohup, a
    // shell's background job): those stay ignored, the others are caught; released, the caught ones take their
    // default action again.
    void dispositions_data() {
        QTest::addColumn<QList<int>>("ignored");
        QTest::addColumn<bool>("released");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("none ignored") << QList<int>{} << false << QByteArray("caught caught caught");
        QTest::newRow("SIGHUP ignored") << QList<int>{SIGHUP} << false << QByteArray("caught caught ignored");
        QTest::newRow("all ignored") << QList<int>{SIGTERM, SIGINT, SIGHUP} << false
                                     << QByteArray("ignored ignored ignored");
        QTest::newRow("released") << QList<int>{} << true << QByteArray("default default default");
        QTest::newRow("released, SIGINT ignored")
            << QList<int>{SIGINT} << true << QByteArray("default ignored default");
    }
    void dispositions() {
        QFETCH(QList<int>, ignored);
        QFETCH(bool, released);
        QFETCH(QByteArray, expected);
        selfchild::Child child(selfchild::Start{released ? "released-dispositions" : "dispositions", {}, ignored, {}});
        QVERIFY(child.started());
        QCOMPARE(child.line(), expected);
        QCOMPARE(child.wait(), 0);
    }

    void releasedTakesItsAction_data() { stopCaught_data(); }
    // A signal that came while the signals were caught takes its action once they are given back: an interactive run
    // ends as the signal asks.
    void releasedTakesItsAction() {
        QFETCH(int, number);
        selfchild::Child child(selfchild::Start{"released", {}, {}, {}});
        QVERIFY(child.started());
        QCOMPARE(child.line(), QByteArray("ready"));
        QCOMPARE(::kill(child.pid(), number), 0);
        QByteArray rest;
        const int status = child.wait(&rest);
        QVERIFY2(WIFSIGNALED(status), rest.constData());
        QCOMPARE(WTERMSIG(status), number);
        QCOMPARE(rest, QByteArray());
    }

    // A read that the signal meets while it waits goes on once the handler has run, rather than failing: the slip
    // being printed comes out whole.
    void readGoesOn() {
        int ends[2];
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        selfchild::Child child(selfchild::Start{"restarted", {{ends[0], InputFd}}, {}, {}});
        ::close(ends[0]);
        QVERIFY(child.started());
        QCOMPARE(child.line(), QByteArray("reading"));
        QVERIFY(awaitSystemCall(child.pid(), {SYS_read}));
        QCOMPARE(::kill(child.pid(), SIGTERM), 0);
        QCOMPARE(child.line(), "stopped " + QByteArray::number(SIGTERM));
        QCOMPARE(::write(ends[1], "x", 1), ssize_t(1));
        ::close(ends[1]);
        QCOMPARE(child.line(), QByteArray("read 1"));
        QCOMPARE(child.wait(), 0);
    }

    void waitEndedByTheStopThread_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("killOnly");
        for (const int number : StopSignals)
            QTest::newRow((signalRow(number) + ", a FIFO's open").constData()) << number << false;
        QTest::newRow("SIGTERM, a wait only a kill ends") << int(SIGTERM) << true;
    }
    // A run that does not end by itself (the open of a FIFO that nobody writes; a wait that only a kill ends, where
    // the signal reaches the run only through the stop thread) is ended by the stop thread once the time given has
    // passed after the signal: what it says first, then the status it was given.
    void waitEndedByTheStopThread() {
        QFETCH(int, number);
        QFETCH(bool, killOnly);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray fifo = QFile::encodeName(dir.filePath(u"fifo"_s));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        selfchild::Child child(selfchild::Start{
            "cut", {}, {}, killOnly ? QByteArrayList() : QByteArrayList{"QUILLORY_TEST_FIFO=" + fifo}});
        QVERIFY(child.started());
        QCOMPARE(child.line(), QByteArray("waiting"));
        if (killOnly) {
#ifdef SYS_vfork
            QVERIFY(awaitSystemCall(child.pid(), {SYS_vfork, SYS_clone}));
#else
            QVERIFY(awaitSystemCall(child.pid(), {SYS_clone}));
#endif
        } else {
            QVERIFY(awaitSystemCall(child.pid(), {SYS_openat, SYS_open}));
        }
        QCOMPARE(::kill(child.pid(), number), 0);
        QCOMPARE(child.line(), "cut " + QByteArray::number(number));
        QByteArray rest;
        const int status = child.wait(&rest);
        QVERIFY2(WIFEXITED(status), rest.constData());
        QCOMPARE(WEXITSTATUS(status), CutStatus);
        QCOMPARE(rest, QByteArray());
    }

    // A run that has ended by itself is not cut short by a signal that comes after.
    void endedRunNotCut() {
        selfchild::Child child(selfchild::Start{"ended-in-time", {}, {}, {}});
        QVERIFY(child.started());
        QCOMPARE(child.line(), QByteArray("ready"));
        QCOMPARE(::kill(child.pid(), SIGTERM), 0);
        QByteArray rest;
        const int status = child.wait(&rest);
        QCOMPARE(rest, QByteArray("done\n"));
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // A write to a pipe whose reader has gone fails with EPIPE; the process goes on. The handler is a function of the
    // program's, so that what the run starts gets the default back; one started with SIGPIPE ignored keeps it so.
    void brokenPipeFails_data() {
        QTest::addColumn<QList<int>>("ignored");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("caught") << QList<int>{} << QByteArray("wrote -1 EPIPE caught");
        QTest::newRow("started ignored") << QList<int>{SIGPIPE} << QByteArray("wrote -1 EPIPE ignored");
    }
    void brokenPipeFails() {
        QFETCH(QList<int>, ignored);
        QFETCH(QByteArray, expected);
        selfchild::Child child(selfchild::Start{"broken-pipe", {}, ignored, {}});
        QVERIFY(child.started());
        QByteArray rest;
        const int status = child.wait(&rest);
        QVERIFY2(WIFEXITED(status), rest.constData());
        QCOMPARE(rest, expected + '\n');
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "child")
        return childMain(QByteArray(argv[2]));
    TestStopSignals test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_stop_signals.moc"
