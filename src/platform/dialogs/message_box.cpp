/*
 * Emulates numbered message boxes. A style value is split into a button set, an icon and a default
 * button. MsgBox answers from a queue of test answers first, then from a real QMessageBox when
 * dialogs can be shown, and otherwise writes one line to standard error and takes the default.
 * Every call appends a MessageRecord to shared state that tests read and clear. The file also
 * formats and writes the program's standard-error lines, and installs a Qt message handler steered
 * by two switches: lines held while a display is tried, and warnings dropped for the batch run.
 */
#include "platform/dialogs/message_box.h"

#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/instance/qt_runtime_folder.h"
#include "platform/text/escape.h"

#include <QAbstractButton>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unistd.h>
#include <utility>

namespace platform::dialogs {

namespace {

// One instance per process, reached through state(): the title used when a caller passes none, the
// queued answers taken front first, and every box shown since the last clear or reset.
struct MessageBoxState {
    QString title;
    std::deque<int> answers;
    QList<MessageRecord> shown;
};

MessageBoxState& state() {
    static MessageBoxState value;
    return value;
}

// The captions the system's users know from their message boxes.
QString buttonCaption(int answer) {
    // Any other number gets an empty caption; msgBoxButtons only yields the seven answers listed
    // here.
    switch (answer) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("キャンセル");
    case vbAbort:
        return QStringLiteral("中止(&A)");
    case vbRetry:
        return QStringLiteral("再試行(&R)");
    case vbIgnore:
        return QStringLiteral("無視(&I)");
    case vbYes:
        return QStringLiteral("はい(&Y)");
    case vbNo:
        return QStringLiteral("いいえ(&N)");
    default:
        return QString();
    }
}

// The roles let QMessageBox place and treat the buttons; Abort, Retry and Ignore fall to
// ActionRole, so none of them counts as accept or reject.
QMessageBox::ButtonRole buttonRole(int answer) {
    switch (answer) {
    case vbOK:
        return QMessageBox::AcceptRole;
    case vbCancel:
        return QMessageBox::RejectRole;
    case vbYes:
        return QMessageBox::YesRole;
    case vbNo:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::ActionRole;
    }
}

// Maps the icon bits from msgBoxIcon; 0 and any other value show no icon.
QMessageBox::Icon qtIcon(int icon) {
    switch (icon) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The answer that Esc and the close box give; 0 where the box can only be closed by a button.
int escapeAnswer(const QList<int>& buttons) {
    // {vbOK} gives vbOK, {vbYes, vbNo} gives vbNo, and {vbAbort, vbRetry, vbIgnore} gives 0.
    if (buttons.size() == 1)
        return buttons.first();
    if (buttons.contains(vbCancel))
        return vbCancel;
    if (buttons.contains(vbNo))
        return vbNo;
    return 0;
}

// Builds the box one button at a time in msgBoxButtons' order, keeping a map from each button to
// its answer, because exec() does not return the numbered answers for added buttons.
int showOnScreen(const QString& prompt, const QString& title, int style) {
    const QList<int> buttons = msgBoxButtons(style);
    const int defaultAnswer = msgBoxDefaultAnswer(style);
    const int escape = escapeAnswer(buttons);

    QMessageBox box(dialogParent(nullptr));
    box.setWindowTitle(title);
    // Plain text, so that a name holding markup is shown exactly as written.
    box.setTextFormat(Qt::PlainText);
    // The system writes CR LF line breaks; a label breaks lines at LF only.
    QString text = prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A lone CR left after the CR LF pass is a break too; replacing CR first would turn each CR LF
    // into two breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    box.setIcon(qtIcon(msgBoxIcon(style)));
    QHash<QAbstractButton*, int> answerOf;
    for (int answer : buttons) {
        QPushButton* button = box.addButton(buttonCaption(answer), buttonRole(answer));
        answerOf.insert(button, answer);
        if (answer == defaultAnswer)
            box.setDefaultButton(button);
        if (answer == escape)
            box.setEscapeButton(button);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // A click on one of the added buttons gives that button's answer; if no such button is
    // recorded, the escape answer stands, or the default when the box has no escape button.
    if (clicked != nullptr && answerOf.contains(clicked))
        return answerOf.value(clicked);
    return escape != 0 ? escape : defaultAnswer;
}

} // namespace

int msgBoxButtonSet(int style) {
    // Takes the low four bits: vbYesNo + vbQuestion = 36 gives 4, while values 6 to 15 are no
    // known set and count as vbOKOnly.
    const int set = style & 0x0F;
    return set <= vbRetryCancel ? set : vbOKOnly;
}

int msgBoxIcon(int style) {
    // Takes bits 4 to 6: 48 + 4 = 52 gives vbExclamation, while 0x70 (112) is no known icon and
    // gives 0.
    const int icon = style & 0x70;
    switch (icon) {
    case vbCritical:
    case vbQuestion:
    case vbExclamation:
    case vbInformation:
        return icon;
    default:
        return 0;
    }
}

QList<int> msgBoxButtons(int style) {
    switch (msgBoxButtonSet(style)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int msgBoxDefaultAnswer(int style) {
    const QList<int> buttons = msgBoxButtons(style);
    // Bits 8 and 9 pick the button. vbYesNoCancel + vbDefaultButton2 = 259 gives index 1, which is
    // vbNo. vbOKOnly + vbDefaultButton3 gives index 2, past the only button, so the result is
    // vbOK.
    const int index = (style & 0x300) >> 8;
    return index < buttons.size() ? buttons.at(index) : buttons.first();
}

QString msgBoxIconName(int style) {
    switch (msgBoxIcon(style)) {
    case vbCritical:
        return QStringLiteral("critical");
    case vbQuestion:
        return QStringLiteral("question");
    case vbExclamation:
        return QStringLiteral("exclamation");
    case vbInformation:
        return QStringLiteral("information");
    default:
        return QStringLiteral("none");
    }
}

QString msgBoxAnswerName(int answer) {
    switch (answer) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("Cancel");
    case vbAbort:
        return QStringLiteral("Abort");
    case vbRetry:
        return QStringLiteral("Retry");
    case vbIgnore:
        return QStringLiteral("Ignore");
    case vbYes:
        return QStringLiteral("Yes");
    case vbNo:
        return QStringLiteral("No");
    default:
        // Any other number is written as digits, so a record with an unexpected answer still names
        // it.
        return QString::number(answer);
    }
}

namespace {

// A line that ends a sentence: the next sentence follows it after a blank, anything else after ": ".
bool endsSentence(const QString& line) {
    static const QString marks = QStringLiteral("。．！？!?");
    // Only the last character counts, and an empty line never ends a sentence.
    return !line.isEmpty() && marks.contains(line.back());
}

} // namespace

QString boxTextLine(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString joined;
    QString previous;
    // For example, "Saved.\r\n\r\nDone!" becomes "Saved. Done!", and "Cannot open.\nA.txt" becomes
    // "Cannot open.: A.txt".
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        // A name keeps its blanks; a line of blanks only is a gap between paragraphs.
        if (line.trimmed().isEmpty())
            continue;
        // previous holds the last kept line, so a skipped blank line never decides how two lines
        // are joined.
        if (!previous.isEmpty())
            joined += endsSentence(previous) && endsSentence(line) ? QStringLiteral(" ") : QStringLiteral(": ");
        joined += line;
        previous = line;
    }
    return joined;
}

QString programLine(const QString& text, LineKind kind) {
    QString head = QLatin1String(kProgramLineName) + QStringLiteral(": ");
    if (kind == LineKind::Error)
        head += QStringLiteral("error: ");
    // Escapes after the head is added, so the whole line, the text's breaks included, stays one
    // line.
    return text::escapeControls(head + text);
}

QString messageLine(const MessageRecord& record) {
    // Only the exclamation and critical icons make an error line; a one-button box adds no
    // default, since it offers no choice.
    const bool error = record.icon == vbExclamation || record.icon == vbCritical;
    QString line = programLine(boxTextLine(record.text), error ? LineKind::Error : LineKind::Plain);
    if (msgBoxButtons(record.style).size() > 1)
        line += QStringLiteral(" (default: ") + msgBoxAnswerName(record.answer) + QStringLiteral(")");
    return line;
}

void writeErrorLine(const QString& line) {
    const QByteArray bytes = text::escapeControls(line).toUtf8();
    // Flushed at once, so the line is out before the call returns.
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

void writeTitledErrorLine(const QString& text) {
    writeErrorLine(programLine(text, LineKind::Error));
}

void writeErrorLineAtOnce(const QString& line) {
    const QByteArray bytes = text::escapeControls(line).toUtf8() + '\n';
    // write(2) may take only part of the buffer: the loop resumes where it stopped, retries a call
    // interrupted by a signal, and gives up silently on any other error or a zero count.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(STDERR_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        done += wrote;
    }
}

namespace {

// Qt's lines held back between holdQtLines and releaseQtLines.
struct HeldQtLines {
    bool held = false;
    QStringList lines;
};

HeldQtLines& heldQtLines() {
    static HeldQtLines value;
    return value;
}

// Set through setQtWarningsDropped and read at each Qt message.
bool& qtWarningsDropped() {
    static bool dropped = false;
    return dropped;
}

} // namespace

void installErrorLineOutput() {
    // The handler checks in order. Runtime-folder lines are always dropped. Holding then wins over
    // dropping for every type but fatal. Only when neither applies is Qt's own formatted line
    // written.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Qt's lines on the runtime folder it takes where the session names none of the user's own (cron, su, ssh
        // without a login session): the program keeps nothing there (the folder Qt makes is swept at the end), so
        // they would only alarm the clerk on a terminal, in English, or fill cron's mail. Qt's other warnings stay.
        if (instance::isQtRuntimeFolderLine(type, message))
            return;
        HeldQtLines& held = heldQtLines();
        // A fatal message is never held, so it goes on to be written.
        if (held.held && type != QtFatalMsg) {
            // Platform plugin lines (categories starting with "qt.qpa.") are discarded even while
            // holding, so releaseQtLines(true) never writes them; a line with a null category is
            // kept.
            if (context.category == nullptr || std::strncmp(context.category, "qt.qpa.", 7) != 0)
                held.lines << qFormatLogMessage(type, context, message);
            return;
        }
        if (qtWarningsDropped()) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                writeErrorLine(programLine(QStringLiteral("Qt: ") + message, LineKind::Error));
            return;
        }
        writeErrorLine(qFormatLogMessage(type, context, message));
    });
}

void holdQtLines() {
    heldQtLines().held = true;
}

// Holding ends before the lines are written, and the list is cleared whether or not they were
// written, so a later hold starts empty.
void releaseQtLines(bool write) {
    HeldQtLines& held = heldQtLines();
    held.held = false;
    if (write) {
        for (const QString& line : std::as_const(held.lines))
            writeErrorLine(line);
    }
    held.lines.clear();
}

void setQtWarningsDropped(bool dropped) {
    qtWarningsDropped() = dropped;
}

// The record gets every derived part of the style first, so a test can check them whichever way
// the answer comes.
int MsgBox(const QString& prompt, int buttons, const QString& title) {
    MessageBoxState& s = state();
    MessageRecord record;
    record.text = prompt;
    record.style = buttons;
    record.buttonSet = msgBoxButtonSet(buttons);
    record.icon = msgBoxIcon(buttons);
    record.defaultAnswer = msgBoxDefaultAnswer(buttons);
    record.title = title.isEmpty() ? s.title : title;

    // A queued answer wins even when a display is there; one that is none of the box's buttons
    // ends the process through answerMismatch.
    if (!s.answers.empty()) {
        record.answer = s.answers.front();
        s.answers.pop_front();
        if (!msgBoxButtons(buttons).contains(record.answer))
            detail::answerMismatch("message box answer is none of its buttons");
    } else if (canShowDialogs()) {
        record.onScreen = true;
        record.answer = showOnScreen(prompt, record.title, buttons);
    } else {
        // Without a display the default answer is taken and the box becomes one line on standard
        // error, naming its default when the box offered a choice.
        record.answer = record.defaultAnswer;
        writeErrorLine(messageLine(record));
    }
    // Each of the three ways appends the record, in call order.
    state().shown.append(record);
    return record.answer;
}

void setApplicationTitle(const QString& title) {
    // Used by every later MsgBox called with an empty title; each record keeps the title that was
    // in force when it was made.
    state().title = title;
}

QString applicationTitle() {
    return state().title;
}

// Answers are taken first in, first out, one per MsgBox call.
void queueMessageAnswer(int answer) {
    state().answers.push_back(answer);
}

int queuedMessageAnswers() {
    return static_cast<int>(state().answers.size());
}

QList<MessageRecord> shownMessages() {
    return state().shown;
}

void clearShownMessages() {
    state().shown.clear();
}

namespace detail {

void resetMessageBoxes() {
    // Replaces the whole state: the title, the queued answers and the records are all emptied.
    state() = MessageBoxState();
}

} // namespace detail

} // namespace platform::dialogs
