#include "nightly/night_hold.h"

#include "nightly/install_lock.h"
#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/fs/fd.h"
#include "platform/fs/system_fault.h"

#include <QElapsedTimer>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = platform::fs;

namespace nightly {

namespace {

constexpr int NotRun = 2;
// What stops the hold before its command runs, and what it passes on to the command once it does.
constexpr int StopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2};
// How often a wait looks at the lock again, and how long it lets pass before it names the holders again.
constexpr long LookNs = 100L * 1000 * 1000;
constexpr qint64 NameAgainMs = 10000;

// The command's process while it runs; the stop signals that arrived and have not been said yet, one bit each.
volatile sig_atomic_t commandProcess = 0;
volatile sig_atomic_t arrivedSignals = 0;

void say(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    (void)fs::writeAll(STDERR_FILENO, bytes.constData(), bytes.size());
}

void onStopSignal(int signal, siginfo_t* info, void*) {
    const int saved = errno;
    arrivedSignals = arrivedSignals | (1 << signal);
    // The terminal sends its signals (an interrupt, a hang-up) to the command's process group as well: passed on, the
    // command would get them twice.
    if (commandProcess > 0 && info->si_code != SI_KERNEL)
        ::kill(pid_t(commandProcess), signal);
    errno = saved;
}

void catchStopSignals() {
    struct sigaction caught {};
    caught.sa_sigaction = onStopSignal;
    caught.sa_flags = SA_SIGINFO; // no SA_RESTART: a wait ends to say what arrived
    sigemptyset(&caught.sa_mask);
    for (const int signal : StopSignals)
        sigaddset(&caught.sa_mask, signal);
    for (const int signal : StopSignals)
        ::sigaction(signal, &caught, nullptr);
    // A terminal closed under the hold: its words are lost, the hold is not.
    ::signal(SIGPIPE, SIG_IGN);
}

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : StopSignals)
        sigaddset(&set, signal);
    return set;
}

// The stop signals that arrived since the last look, by name ("SIGTERM").
QStringList takeArrivedSignals() {
    const sigset_t stops = stopSignalSet();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &stops, &before);
    const int arrived = arrivedSignals;
    arrivedSignals = 0;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    QStringList names;
    for (const int signal : StopSignals) {
        if (arrived & (1 << signal))
            names << QStringLiteral("SIG") + QString::fromLatin1(::sigabbrev_np(signal));
    }
    return names;
}

// Says the stop signals that reached the hold while its command runs, passed on to the command.
void sayArrived() {
    if (const QStringList arrived = takeArrivedSignals(); !arrived.isEmpty())
        say(nightText("hold-signal", {arrived.join(QStringLiteral("、"))}));
}

QString shownCommand(const QList<QByteArray>& command) {
    QStringList words;
    for (const QByteArray& word : command)
        words << shownName(word);
    return words.join(u' ');
}

enum class Waited { Held, Stopped };

// Takes the install's lock open as `fd` exclusive: its gate first, so that no night starts meanwhile, then its runs,
// once every night that runs has ended. Says the line `waitingKey` (the lock, the holders) when it has to wait, and
// again where the holders have changed after a while; a stop signal ends the wait.
fs::Result<Waited> waitForEveryNight(int fd, const QByteArray& lock, QByteArrayView waitingKey) {
    bool gate = false;
    QString named;
    QElapsedTimer sinceNamed;
    for (;;) {
        const fs::Result<bool> gateTaken = gate ? fs::Result<bool>(true) : takeLockPart(fd, LockPart::Gate, true);
        if (!gateTaken)
            return gateTaken.fault();
        gate = gateTaken.value();
        const fs::Result<bool> runs = gate ? takeLockPart(fd, LockPart::Runs, true) : fs::Result<bool>(false);
        if (!runs)
            return runs.fault();
        if (runs.value())
            return Waited::Held;
        if (named.isNull() || sinceNamed.elapsed() >= NameAgainMs) {
            const QString holders = lockHoldersText(lockHolders(fd));
            if (holders != named)
                say(nightText(waitingKey, {shownName(lock), holders}));
            named = holders;
            sinceNamed.start();
        }
        if (arrivedSignals != 0)
            return Waited::Stopped;
        const struct timespec look { 0, LookNs };
        ::nanosleep(&look, nullptr);
    }
}

// Runs the command as this process's user, as it would run without the hold, and waits for it, saying each stop
// signal that reaches the hold meanwhile: its exit status, or 128 and the signal's number.
int runHeld(const QList<QByteArray>& command) {
    std::vector<char*> argv;
    for (const QByteArray& word : command)
        argv.push_back(const_cast<char*>(word.constData()));
    argv.push_back(nullptr);
    // Blocked until the command's process is known, so that none arrives unpassed.
    const sigset_t stops = stopSignalSet();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &stops, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const int signal : StopSignals)
            ::signal(signal, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        ::execvp(argv[0], argv.data());
        say(nightText("hold-unrun", {shownCommand(command), fs::systemFaultText(errno)}));
        ::_exit(127);
    }
    const int forkError = errno;
    commandProcess = pid > 0 ? pid : 0;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (pid < 0) {
        say(nightText("hold-unrun", {shownCommand(command), fs::systemFaultText(forkError)}));
        return 127;
    }
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR)
        sayArrived();
    commandProcess = 0;
    sayArrived();
    if (waited < 0)
        return 127;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The install's lock at `path` opened for an exclusive hold, checked; the line `keyPrefix` + "-…" said where it
// cannot be, and -1.
int openedForHolding(const QByteArray& path, const char* keyPrefix) {
    const QByteArray prefix(keyPrefix);
    const fs::Result<int> opened = openInstallLock(path, true, false);
    if (!opened) {
        const int error = opened.fault().error;
        if (error == ENOENT)
            say(nightText(prefix + "-lock-missing", {shownName(path)}));
        else if ((error == EACCES || error == EPERM) && prefix == "hold")
            say(nightText("hold-not-root"));
        else
            say(nightText(prefix + "-lock-unopened", {shownName(path), fs::systemFaultText(error)}));
        return -1;
    }
    fs::FileHandle fd(opened.value());
    if (const std::optional<QString> why = whyOthersMayChangeLock(path, fd.get())) {
        say(nightText(prefix + "-lock-refused", {shownName(path), *why}));
        return -1;
    }
    return fd.release();
}

} // namespace

int holdNightsFor(const QByteArray& lock, const QList<QByteArray>& command) {
    if (command.isEmpty()) {
        say(nightText("hold-no-command"));
        return NotRun;
    }
    catchStopSignals();
    fs::FileHandle fd(openedForHolding(lock, "hold"));
    if (fd.get() < 0)
        return NotRun;
    const fs::Result<Waited> waited = waitForEveryNight(fd.get(), lock, "hold-waiting");
    if (!waited) {
        say(nightText("hold-lock-unopened", {shownName(lock), fs::systemFaultText(waited.fault().error)}));
        return NotRun;
    }
    if (waited.value() == Waited::Stopped) {
        say(nightText("hold-stopped", {takeArrivedSignals().join(QStringLiteral("、"))}));
        return NotRun;
    }
    const QString shown = shownCommand(command);
    say(nightText("hold-held", {shownName(lock), shown}));
    const int status = runHeld(command);
    // A package whose install the command began and did not finish keeps the nights held by its mark.
    const fs::Result<std::optional<QByteArray>> mark = packageMark(fd.get());
    ::close(fd.release());
    say(nightText("hold-released", {shown, QString::number(status)}));
    if (mark && mark.value())
        say(nightText("hold-package-unfinished", {shownName(*mark.value())}));
    return status;
}

int markPackage(const QByteArray& lock, const QByteArray& mark) {
    const fs::FileHandle fd(openedForHolding(lock, "package"));
    if (fd.get() < 0)
        return 1;
    // Under the hold (or anything else of its caller's that holds the lock exclusive), no night runs meanwhile.
    if (!mark.isEmpty() && !heldByCaller(fd.get(), true)) {
        const fs::Result<Waited> waited = waitForEveryNight(fd.get(), lock, "package-waiting");
        if (!waited) {
            say(nightText("package-lock-unopened", {shownName(lock), fs::systemFaultText(waited.fault().error)}));
            return 1;
        }
    }
    if (const fs::Result<void> written = writePackageMark(fd.get(), mark); !written) {
        say(nightText("package-unmarked", {shownName(lock), fs::systemFaultText(written.fault().error)}));
        return 1;
    }
    return 0;
}

} // namespace nightly
