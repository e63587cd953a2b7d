#pragma once

#include "program/command_line.h"

#include <QString>

namespace slipwindow {
class Form1;
}

// The program run: the start-up of the main window with the program's arguments, and how the run ends.
//
//   0  every slip read was printed, or the window was closed; also after the usage message asked for with "/?"
//   1  a message with the exclamation or critical icon was shown, a slip could not be printed, a file of the
//      batch run could not be read, or the data set cannot be used
//   2  the usage message after a bad command line
//   3  another copy from the same program folder runs (it was brought to the front)
namespace program {

enum ExitStatus : int {
    ExitOk = 0,
    ExitFailure = 1,
    ExitUsage = 2,
    ExitAnotherCopy = 3,
};

// What the command line asks before anything starts, answered without touching any folder: "--help", "-h" and "/?"
// print the usage on standard output (ExitOk), "--version" the program's name and version (ExitOk), a refused
// command line its reason and the usage as lines on standard error (ExitUsage); ExitFailure when standard output
// could not be written. -1 when the program is to start. `programName` is the executable's file name.
int answerBeforeStart(const CommandLineValues& commandLine, const QString& programName);

// The lines of a window that cannot open: without a display named at all, and where the display(s) named (for
// example "DISPLAY=:1") did not answer.
QString noDisplayMessage();
QString displayNotAnsweringMessage(const QString& displays);

// Loads the main window as the program's start: the whole start-up runs. Returns the exit status when the program
// ends during its start-up (a command line that asks for the usage ends it there), or -1 when the window is to be
// shown: the window system then runs until the window is closed, and the close ends the run with
// programExitStatus(). `programPath` is the executable as it was started. A command line of the batch run
// (commandLine.unattended()) is runBatch()'s.
int startProgram(const CommandLineValues& commandLine, const QString& programPath);

// The batch run of "/F:" and "/D:": the start-up's steps on the window's boxes, without showing or loading the window
// as a start, then the run; returns its exit status. A command line refused for its printer pattern ends with the
// usage after the start-up, as the window's start would.
int runBatch(const CommandLineValues& commandLine, const QString& programPath);

// The exit status of a run whose window has been closed (-1 while it runs).
int programExitStatus();

// The start kind and the data layout of the run, kept at its end (the window's close, the batch run's end) where the
// run loaded, read or edited a layout; false when a save failed (said as every failed save is).
bool keepRunLayOut(slipwindow::Form1& form);

// The end of a run, the window's close (Commands::Form_Unload) and the batch run's end (BatchRun::end) alike: the start
// kind and the layout of the run kept (keepRunLayOut), the boxes let go, and later copies no longer answered (the
// program folder's lock stays until the process ends, so that no other copy's start-up meets what is left of this run).
// `status` is the run's exit status so far (-1: the window's, which has none of its own while it runs); a run about to
// end well whose save failed ends with status 1. Returns the status.
int endRun(slipwindow::Form1& form, int status);

// Registers what the lower floors reach of the program's main window (the window's layout hook); startProgram() and
// runBatch() run it, and tests that drive the window without starting the program may run it themselves.
void install();

} // namespace program
