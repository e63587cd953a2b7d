#pragma once

// The end of an unattended run on request. Once caught, SIGTERM, SIGINT and SIGHUP no longer end the process at
// once: they raise a flag that the long loops look at between two slips, so that the slip being printed comes out
// whole (or not at all) and the run ends cleanly, saying that it was stopped.
namespace platform::ui {

// Installs the handlers (restarting interrupted system calls); a signal that the process was started with ignored
// (nohup, a background job of a shell) stays ignored. Idempotent. The program calls it first thing, before it knows
// what kind of run it is.
void catchStopSignals();
// Gives the signals back their default action, as an interactive run has them; a signal that came while they were
// caught takes that action now.
void releaseStopSignals();
// True once one of the signals came after catchStopSignals().
bool stopSignalled();
// The number of the signal that came (0: none).
int stopSignalNumber();

} // namespace platform::ui
