#pragma once

#include <QList>
#include <QString>

namespace platform::dialogs {

// Button sets, icons and default-button choices with their original numbers, so that callers combine them
// as the system writes them: MsgBox(text, vbYesNo + vbQuestion).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbDefaultButton4 = 768,
};

// The answers, as the original numbered them.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Shows a modal message box and returns the answer (vbOK, vbYes, ...). An empty title means the application
// title. A queued test answer is taken without showing anything. Without a display, and always during the
// batch run, the box is one line on standard error (messageLine) and the default button is the answer. An unknown
// button set counts as vbOKOnly.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// The title of every message box; the program sets it at start-up.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// The parts of a style value.
int msgBoxButtonSet(int style);       // 0..5 (vbOKOnly..vbRetryCancel)
int msgBoxIcon(int style);            // 0, vbCritical, vbQuestion, vbExclamation or vbInformation
QList<int> msgBoxButtons(int style);  // the answers of the buttons, left to right
int msgBoxDefaultAnswer(int style);   // the answer of the default button (the first when out of range)
QString msgBoxIconName(int style);    // "none", "critical", "question", "exclamation", "information"
QString msgBoxAnswerName(int answer); // "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"

// One box as it was shown, with its answer.
struct MessageRecord {
    QString text;
    int style = 0;     // the value passed
    int buttonSet = 0; // msgBoxButtonSet(style)
    int icon = 0;      // msgBoxIcon(style)
    int defaultAnswer = vbOK;
    QString title; // the title actually used
    int answer = vbOK;
    bool onScreen = false; // true when a real box was shown
};

// The name every line on standard error starts with, whatever the executable is called or the window's title is.
inline constexpr const char* kProgramLineName = "quillory";

// What a line says of the run: an error is something the run did not do (the run ends with status 1 or 3).
enum class LineKind { Plain, Error };

// The program's one line for standard error, without the line end, as command-line programs write theirs:
// "quillory: error: <text>", without "error: " for a plain line. Every control character of the text, a line break
// in a name too, is escaped (platform/text/escape.h).
QString programLine(const QString& text, LineKind kind);

// A box's text as one line: blank lines go, two sentences (lines ending in "。" or the like) are joined by a blank
// and any other line by ": ", so that a message and the file or slip on its next line read "message: file". The box's
// callers escape the names they put in it, so that only the message's own breaks are lines.
QString boxTextLine(const QString& text);

// The line of a box shown without a display, programLine(boxTextLine(text)): a box with the exclamation or critical
// icon is an error (it makes the batch run end with status 1); a box that offers a choice adds the answer it took,
// " (default: No)".
QString messageLine(const MessageRecord& record);

// Writes one line to standard error, every control character in it escaped: a name in it can neither add a line
// (a scheduler's log takes each line for an entry of its own) nor act on a terminal.
void writeErrorLine(const QString& line);
// Writes programLine(text, LineKind::Error): how the batch run says what it could not do.
void writeTitledErrorLine(const QString& text);
// writeErrorLine with one write(2), past the stream and its lock: for a thread that ends the process while the rest of
// it may stand inside a write of its own.
void writeErrorLineAtOnce(const QString& line);
// Sends Qt's own warnings to standard error the same way. For the program only: tests keep QtTest's handler.
void installErrorLineOutput();
// The batch run writes its own lines only (cron mails every line, every night): Qt's debug, information and warning
// lines are dropped, and only a critical or fatal one, a fault of Qt itself, is written, in the program's form
// ("quillory: error: Qt: ...").
void setQtWarningsDropped(bool dropped);
// While the window's display is tried, Qt's lines are held back: those about its platform plugins (the categories
// "qt.qpa.*") are dropped, as the program tries the displays named in turn and says itself when none answers; the
// others are written when the display is found (`write`), else dropped, so that a window that cannot start says so in
// one line.
void holdQtLines();
void releaseQtLines(bool write);

// Test seams: answers taken first in, first out (an answer that is none of the box's buttons is a test error and
// ends the process with a message), and the record of every box shown since the last clear.
void queueMessageAnswer(int answer);
int queuedMessageAnswers();
QList<MessageRecord> shownMessages();
void clearShownMessages();

} // namespace platform::dialogs
