#pragma once

#include <QList>
#include <QUrl>
#include <functional>

class QString;

namespace platform::shell {

// Each call hands exactly one file, folder or address to the desktop's handler (QDesktopServices); nothing is
// ever run through a command line. True when the handler accepted it; false without a GUI application.

// A file or folder; a relative path is taken from the current folder.
bool openPath(const QString& path);

// A web page or other address with one of the schemes http, https, mailto or file; anything else (no scheme, an
// unknown scheme, an invalid address) is refused with false.
bool openUrl(const QString& url);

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
