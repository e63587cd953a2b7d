#pragma once

#include <QList>
#include <QUrl>
#include <functional>

class QString;

namespace platform::shell {

// Each call hands exactly one file, folder or address to the desktop's handler as one argument; nothing is ever run
// through a command line. The handler is xdg-open, run by the program itself so that its end is known (Qt's own
// launch only says that it started); without it on the PATH, the launchers Qt knows (QDesktopServices). True when
// the handler was started; false when it could not be, and without a GUI application.
//
// xdg-open may end at once (it handed the file on, or found nothing to open it with) or, on a desktop it does not
// know, only when the browser it started ends. So an end with a failure within openerWatchMs of the start is the
// opening that failed: `failed` then runs on the GUI thread, later, with xdg-open's exit status (-1: it crashed).
using OpenFailed = std::function<void(int status)>;
inline constexpr int openerWatchMs = 15000;
// xdg-open's status when no program to open the file or address was found (a desktop without a browser).
inline constexpr int openerFoundNoProgram = 3;

// A file or folder; a relative path is taken from the current folder.
bool openPath(const QString& path, OpenFailed failed = {});

// A web page or other address with one of the schemes http, https, mailto or file; anything else (no scheme, an
// unknown scheme, an invalid address) is refused with false.
bool openUrl(const QString& url, OpenFailed failed = {});

// A mail to the address ("mailto:" + address).
bool openMail(const QString& address);

// The command the desktop's handler runs to open a file (xdg-open), when it is not on the PATH: a failed open is then
// said as no program to open the file rather than as a fault of the file. Empty when the command is there.
QString missingFileOpener();

// The system information tool: none exists on this platform, so this always returns false and the caller
// reports that it cannot be used.
bool startSystemInformation();

// Test seams: with a handler set, it receives the address instead of the desktop and its answer is returned.
// Every address handed over (also without a handler) is recorded.
void setOpenHandler(std::function<bool(const QUrl&)> handler);
QList<QUrl> openedUrls();
void clearOpenedUrls();

} // namespace platform::shell
