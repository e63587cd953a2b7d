#pragma once

#include <QString>
#include <QStringList>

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
int answerBeforeStart(const QStringList& arguments, const QString& programName);

// The lines of a window that cannot open: without a display named at all, and where the display(s) named (for
// example "DISPLAY=:1") did not answer.
QString noDisplayMessage();
QString displayNotAnsweringMessage(const QString& displays);

// Loads the main window as the program's start: the whole start-up runs, and with "/F:" and "/D:" the batch run
// as well, which drives the window without showing it. Returns the exit status when the program ends during its
// start-up, or -1 when the window is to be shown: the window system then runs until the window is closed, and
// the close ends the run with programExitStatus(). `programPath` is the executable as it was started.
int startProgram(const QStringList& arguments, const QString& programPath);

// True when the arguments ask for the batch run (no window is ever shown), also when they are refused only for
// their printer pattern.
bool isBatchRun(const QStringList& arguments);

// The exit status of a run whose window has been closed (-1 while it runs).
int programExitStatus();

// Registers what the lower floors reach of the program's main window (the window's layout hook); startProgram()
// runs it, and tests that drive the window without starting the program may run it themselves.
void install();

} // namespace program
