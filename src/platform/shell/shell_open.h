#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace platform::shell {

// Each call hands exactly one file, folder or address to the desktop's handler as one argument; nothing is ever run
// through a command line. The handler is xdg-open, run by the program itself so that its end is known (Qt's own
// launch only says that it started); without it on the PATH, the launchers Qt knows (QDesktopServices). True when
// the handler was started; false when it could not be, and without a GUI application.
//
// xdg-open may end at once (it handed the file on, or found nothing to open it with) or, on a desktop it does not
// know, only when the browser it started ends. So an end with a failure within openerWatchMs of the start is the
// opening that failed: `failed` then runs on the GUI thread, later, with xdg-open's exit status (-1: it crashed).
// Until xdg-open ends, and within the watch, the pointer shows that the program is busy (it searches for a program
// for some seconds where none is installed) and the program's windows take no input (ui::Application::holdUserInput):
// what the user clicks or types meanwhile is dropped, never acted on once the opener has ended.
using OpenFailed = std::function<void(int status)>;
// Runs once when the opening worked: xdg-open ended well within the watch, or was still running at its end (it waits
// for the program it started); at once on the other roads, which say only that they started.
using Opened = std::function<void()>;
inline constexpr int openerWatchMs = 15000;
// xdg-open's status when no program to open the file or address was found (a desktop without a browser).
inline constexpr int openerFoundNoProgram = 3;

// A file or folder; a relative path is taken from the current folder.
bool openPath(const QString& path, OpenFailed failed = {}, Opened opened = {});

// A web page or other address with one of the schemes http, https, mailto or file; anything else (no scheme, an
// unknown scheme, an invalid address) is refused with false.
bool openUrl(const QString& url, OpenFailed failed = {}, Opened opened = {});

// What a failed opening says, in the words of what was to be opened.
struct OpenerWords {
    QString cannotOpen; // a sentence: "ヘルプファイルを開けません。"
    QString noProgram;  // without its full stop: "HTML ファイルを開くプログラムが見つかりません"
    QString instead; // how to open it otherwise, a sentence: "ブラウザで次のファイルを開いてください。"
};

enum class Target {
    File,    // a file's path (openPath)
    Address, // an address (openUrl)
};

// The road of every opening the user asks for: the target handed over as openPath or openUrl do it, and any failure
// said in one message (exclamation icon) that names `named` (the file, the address, the mail address), the way to
// open it otherwise and, where the opener ended with a failure, its status:
//   no xdg-open, and Qt's launchers failed:  noProgram（xdg-open がありません）。instead / named
//   not started:                            cannotOpen / named
//   xdg-open ended with status 3:           noProgram。 / instead / named / （xdg-open の終了コード 3）
//   any other status:                       cannotOpen / instead / named / （xdg-open の終了コード N）
// True when the opener was started (its failure may be said later). `opened` runs when it worked, as above.
bool openSaying(Target kind, const QString& target, const QString& named, const OpenerWords& words, Opened opened = {});

// The system information tool: none exists on this platform, so this always returns false and the caller
// reports that it cannot be used.
bool startSystemInformation();

// Test seams: with a handler set, it receives the address instead of the desktop and its answer is returned.
// Every address handed over (also without a handler) is recorded.
void setOpenHandler(std::function<bool(const QUrl&)> handler);
QList<QUrl> openedUrls();
void clearOpenedUrls();

} // namespace platform::shell
