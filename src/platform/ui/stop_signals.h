#pragma once

// The end of an unattended run on request. Once caught, SIGTERM and SIGINT no longer end the process at once:
// they raise a flag that the long loops look at between two slips, so that the slip being printed comes out
// whole (or not at all) and the run ends cleanly, saying that it was stopped.
namespace platform::ui {

// Installs the handlers (restarting interrupted system calls); idempotent.
void catchStopSignals();
// True once one of the signals came after catchStopSignals().
bool stopSignalled();
// The number of the signal that came (0: none).
int stopSignalNumber();
// Forgets a signal that came: a new run starts without one.
void clearStopSignal();

} // namespace platform::ui
