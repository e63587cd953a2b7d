#include "platform/ui/stop_signals.h"

#include <csignal>

namespace platform::ui {

namespace {

// Only a flag of this type may be written by a signal handler.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void onStopSignal(int number) {
    caughtSignal = number;
}

} // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes in progress go on instead of failing with EINTR: the slip being printed is finished.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool stopSignalled() {
    return caughtSignal != 0;
}

int stopSignalNumber() {
    return caughtSignal;
}

void clearStopSignal() {
    caughtSignal = 0;
}

} // namespace platform::ui
