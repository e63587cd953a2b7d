#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// The single running copy per program folder.
namespace common {

// Exit status of a copy that ends because another copy from the same program folder runs.
constexpr int ExitStatusAnotherCopy = 3;

// True when another copy started from the same program folder runs; it has been asked to restore, raise and
// activate its main window, and the caller ends this copy (with ExitStatusAnotherCopy) before showing
// anything. False: this copy is the first one and from now on answers later copies for the rest of the run.
// The executable path names the program folder (its folder part); the window handle is not needed here. A
// fault in the check counts as a first copy.
bool Fnc_ActivatePrevInstance(const QString& strPara_ExePath, qintptr lngPara_hWnd);

// What runs in the first copy when a later copy asks for its window (the main window restores, raises and
// activates itself). A request that came earlier is delivered when the handler is set.
void setPrevInstanceActivationHandler(std::function<void()> handler);

// Ends the guard of this copy: its lock file and socket are removed (the end of the run; tests).
void releaseSingleCopyGuard();

// Why this copy runs without the guard after Fnc_ActivatePrevInstance (its runtime folder is another user's or
// open to others), as a line for standard error; empty when it has the guard or when another copy runs.
QString singleCopyGuardProblem();
// The line for standard error that says why a copy ends with ExitStatusAnotherCopy.
QString anotherCopyRunningMessage(const QString& strPara_ProgramFolder);

} // namespace common
