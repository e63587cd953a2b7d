#include "platform/process/stop_signals.h"

#include <csignal>

namespace platform::process {

namespace {

// Only a flag of this type may be written by a signal handler.
volatile std::sig_atomic_t caughtSignal = 0;

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onStopSignal(int number) {
    caughtSignal = number;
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
