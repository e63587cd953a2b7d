#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// The single running copy per program folder.
namespace common {

// Exit status of a copy that ends because another copy from the same program folder runs.
constexpr int ExitStatusAnotherCopy = 3;

// True when this copy must end before it touches the program folder: another copy started from the same program
// folder runs, by whatever session or user (it has been asked to restore, raise and activate its main window where
// this copy can reach it), or the check itself could not be made (singleCopyGuardProblem() then says why). False:
// this copy is the first one; it holds the program folder's lock until the process ends and answers later copies.
// The executable path names the program folder (its folder part), which is made when it does not exist yet; the
// window handle is not needed here. A copy that ends for the running one sends it `stoppedRun`, what this copy was to
// do (a batch run's values), for the running copy's window to say.
bool Fnc_ActivatePrevInstance(const QString& strPara_ExePath, qintptr lngPara_hWnd,
                              const QStringList& stoppedRun = QStringList());

// What runs in the first copy when a later copy asks for its window (the main window restores, raises and
// activates itself). A request that came earlier is delivered when the handler is set.
void setPrevInstanceActivationHandler(std::function<void()> handler);

// What the later copies that ended for this one sent of the runs they did not do, oldest first; the call takes them.
QList<QStringList> takeStoppedRuns();

// The main window is gone: later copies are no longer answered. The lock stays until the process ends.
void stopAnsweringLaterCopies();
// Ends the guard of this copy: the lock is released and the socket removed (tests; a new start in one process).
void releaseSingleCopyGuard();

// True when the last Fnc_ActivatePrevInstance found another copy running and reached it with the request for its
// window; false when that copy could not be reached (another user's, another session's), so nothing came up.
bool prevInstanceAsked();
// Why the last Fnc_ActivatePrevInstance could not check for another copy, as a message: where the program folder is
// another account's (otherAccountFolderText), that; else the lock file in the program folder that cannot be opened or
// locked, by its name. Empty otherwise.
QString singleCopyGuardProblem();
// Where the last Fnc_ActivatePrevInstance made this copy the running one with a window that later copies cannot reach
// (the folder of its socket refused, the socket not made), what the window says once as it starts: that it cannot be
// brought to the front nor told of a run it stopped, and why. Empty otherwise.
QString windowUnreachableText();

// A program folder that another account keeps this user out of (a batch file or QUILLORY_HOME of a clerk moved to
// another account still names the old one): the first folder on the way to it that this user may not pass, or, the
// last one there (the program folder itself, or the folder it would be made in), one in which this user may not make
// and open files, where it is not this user's own. `account` is its owner's name (or "UID n" where the system has
// none); both empty when there is no such folder (this user's own, one shared with them, the superuser's runs).
// `group` is the folder's group where that group may do what this user needs there and this process is not in it (a
// clerk not yet put in the office's group, or put in it after the session began): empty otherwise.
struct OtherAccountFolder {
    QString account;
    QString folder;
    QString group;
};
OtherAccountFolder otherAccountFolder(const QString& strPara_ProgramFolder);
// The message that names the cause: the account, the folder when it is one on the way, and the program folder; empty
// when otherAccountFolder() finds none.
QString otherAccountFolderText(const QString& strPara_ProgramFolder);
// A folder of the user's runtime folders refused as not the user's alone (another user's "quillory-<uid>" in the
// temporary folder, a link, a folder others may enter), said with whose it is or what stands there.
QString refusedFolderText(const QString& folder);

// The line for standard error that says why a copy ends with ExitStatusAnotherCopy; where the running copy could not be
// asked for its window because the folder of its socket was refused (another user's "quillory-<uid>" in the temporary
// folder, a link, a folder others may enter), also that folder and whose it is or what it is.
QString anotherCopyRunningMessage(const QString& strPara_ProgramFolder);
// The same as a message box says it, the folder on a line of its own.
QString anotherCopyRunningBoxText(const QString& strPara_ProgramFolder);

} // namespace common
