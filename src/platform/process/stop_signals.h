#pragma once

#include <functional>

// The end of an unattended run on request. Once caught, SIGTERM, SIGINT and SIGHUP no longer end the process at
// once: they raise a flag that the long loops look at between two slips, so that the slip being printed comes out
// whole (or not at all) and the run ends cleanly, saying that it was stopped.
namespace platform::process {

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

// For a run that must end at any step once asked to stop: where it has not ended `ms` after the first stop signal
// (blocked in an open that the signal does not interrupt, a FIFO's or one the kernel holds), `cutShort` is called
// with the signal's number, on a thread of its own while the rest of the run stands where it is, and the process ends
// at once with `status`. Call once, after catchStopSignals(): from then on the stop signals are taken on that thread
// (the calling thread and the threads it starts block them), so that a thread that waits where only a kill wakes it
// cannot keep one. endedInTime() tells that the run has ended by itself, so that nothing is cut short after that.
void endWithinAfterStop(int ms, std::function<void(int signal)> cutShort, int status);
void endedInTime();

// A write to a pipe whose reader has gone (standard error into a logger that died) fails with EPIPE instead of
// ending the process: a line that cannot be written is lost, and the run goes on to the status that tells its
// outcome. A handler that does nothing rather than SIG_IGN, so that programs started from here get the default
// back at exec. A process started with SIGPIPE ignored keeps it so. For every run, window or batch.
void catchBrokenPipes();

} // namespace platform::process
