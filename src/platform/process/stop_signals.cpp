#include "platform/process/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform::process {

namespace {

// Only a flag of this type may be written by a signal handler.
volatile std::sig_atomic_t caughtSignal = 0;

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe that wakes the thread of endWithinAfterStop (-1: none).
volatile std::sig_atomic_t stopPipe = -1;

extern "C" void onStopSignal(int number) {
    caughtSignal = number;
    if (const int fd = stopPipe; fd >= 0) {
        const int kept = errno;
        const char woken = 1;
        [[maybe_unused]] const ssize_t wrote = ::write(fd, &woken, 1);
        errno = kept;
    }
}

// Whether the run has ended by itself, and the lock that keeps that and a cut from coming both.
struct Deadline {
    std::mutex mutex;
    bool ended = false;
};

Deadline& deadline() {
    static Deadline kept;
    return kept;
}

// Waits for the first stop signal, then `ms` on the monotonic clock (a clock set meanwhile changes nothing). False
// when it cannot wait: nothing is cut short then.
bool awaitDeadline(int readEnd, int ms) {
    while (caughtSignal == 0) {
        pollfd ready{readEnd, POLLIN, 0};
        if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
            return false;
        char drained[16];
        while (::read(readEnd, drained, sizeof drained) > 0) {
        }
    }
    timespec until{};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += long(ms % 1000) * 1000000;
    if (until.tv_nsec >= 1000000000) {
        ++until.tv_sec;
        until.tv_nsec -= 1000000000;
    }
    int slept = 0;
    while ((slept = ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr)) == EINTR) {
    }
    return slept == 0;
}

extern "C" void onBrokenPipe(int) {}

} // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes in progress go on instead of failing with EINTR: the slip being printed is finished.
    action.sa_flags = SA_RESTART;
    for (const int number : stopSignals) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_IGN)
            continue;
        sigaction(number, &action, nullptr);
    }
}

void releaseStopSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : stopSignals) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == onStopSignal)
            sigaction(number, &action, nullptr);
    }
    if (const int number = caughtSignal) {
        caughtSignal = 0;
        std::raise(number);
    }
}

void endWithinAfterStop(int ms, std::function<void(int signal)> cutShort, int status) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    stopPipe = ends[1];
    // A signal that came before the pipe was there is not missed: the thread looks at the flag first.
    try {
        std::thread([readEnd = ends[0], ms, cutShort = std::move(cutShort), status] {
            if (!awaitDeadline(readEnd, ms))
                return;
            Deadline& kept = deadline();
            const std::lock_guard<std::mutex> lock(kept.mutex);
            if (kept.ended)
                return;
            if (cutShort)
                cutShort(caughtSignal);
            ::_exit(status);
        }).detach();
    } catch (const std::system_error&) {
        // No thread may be started (a process limit at its floor): the stop is left to the steps that look at it, as
        // it is where the signals stay with every thread.
        stopPipe = -1;
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    // The kernel hands a signal to one thread: one that waits where only a kill wakes it (an open the kernel holds)
    // would keep it, and the handler would never run. The calling thread, and every thread it starts from now on,
    // leave the stop signals to that thread (the flag they look at is the process's).
    sigset_t stops;
    sigemptyset(&stops);
    for (const int number : stopSignals)
        sigaddset(&stops, number);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

void endedInTime() {
    Deadline& kept = deadline();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    kept.ended = true;
}

void catchBrokenPipes() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = onBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

bool stopSignalled() {
    return caughtSignal != 0;
}

int stopSignalNumber() {
    return caughtSignal;
}

} // namespace platform::process
