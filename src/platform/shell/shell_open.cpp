#include "platform/shell/shell_open.h"

#include "platform/dialogs/message_box.h"
#include "platform/shell/shell_texts.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <utility>

namespace platform::shell {

using namespace Qt::Literals::StringLiterals;

namespace {

struct ShellState {
    std::function<bool(const QUrl&)> handler;
    QList<QUrl> opened;
    int searching = 0; // openers started and neither ended nor past their watch
};

ShellState& state() {
    static ShellState value;
    return value;
}

const QString& fileOpener() {
    // Qt's handler on Linux desktops asks xdg-open first, and the desktop's settings for a file's type are its.
    static const QString opener = QStringLiteral("xdg-open");
    return opener;
}

// The pointer says "busy" from the start of the first opener until the last one has ended or is past its watch; a
// pointer that something else set meanwhile (a long loop's hourglass) is left to it. Meanwhile the windows take no
// input: a click made then would act only later, its box coming up over the opener's own or over the next question.
void beginSearch() {
    if (state().searching++ != 0)
        return;
    ui::app().holdUserInput();
    if (ui::app().mousePointer() == ui::PointerDefault)
        ui::app().setMousePointer(ui::PointerArrowHourglass);
}

void endSearch() {
    if (state().searching == 0 || --state().searching != 0)
        return;
    ui::app().releaseUserInput();
    if (ui::app().mousePointer() == ui::PointerArrowHourglass)
        ui::app().setMousePointer(ui::PointerDefault);
}

// Runs the opener with the one argument, its output where the program's goes and no input. The process object lives
// until the opener ends, and is owned by nothing that could end it earlier (destroyed, it would end the opener and
// with it, on some desktops, the browser): a program that ends first leaves it to run. Its end is heard only within
// the watch, and not while the program ends.
bool runOpener(const QString& program, const QString& argument, const OpenFailed& failed, const Opened& opened) {
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({argument});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const QDeadlineTimer watch(openerWatchMs);
    // Ended once, whichever comes first: the opener's end or the end of the watch (true for the first).
    const auto searching = std::make_shared<bool>(true);
    const auto searched = [searching] {
        if (!std::exchange(*searching, false))
            return false;
        endSearch();
        return true;
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed, opened, watch, searched](int code, QProcess::ExitStatus how) {
                         process->deleteLater();
                         const bool first = searched();
                         const bool ok = how == QProcess::NormalExit && code == 0;
                         if (!ok && failed && !watch.hasExpired() && !QCoreApplication::closingDown())
                             failed(how == QProcess::NormalExit ? code : -1);
                         if (ok && opened && first && !QCoreApplication::closingDown())
                             opened();
                     });
    beginSearch();
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        searched();
        return false;
    }
    // Still running at the watch's end: it waits for the program it handed the target to.
    QTimer::singleShot(openerWatchMs, process, [opened, searched] {
        if (searched() && opened && !QCoreApplication::closingDown())
            opened();
    });
    return true;
}

// `argument` is what the opener is given: the path of a file, the address otherwise.
bool hand(const QUrl& url, const QString& argument, const OpenFailed& failed, const Opened& opened) {
    ShellState& s = state();
    s.opened.append(url);
    // The roads that only say whether they started: started is all that can be known.
    const auto started = [&opened](bool ok) {
        if (ok && opened)
            opened();
        return ok;
    };
    if (s.handler)
        return started(s.handler(url));
    // The desktop services live in the GUI application's platform plugin.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString opener = QStandardPaths::findExecutable(fileOpener());
    if (!opener.isEmpty())
        return runOpener(opener, argument, failed, opened);
    return started(QDesktopServices::openUrl(url));
}

// The command the desktop's handler runs to open a file (xdg-open), when it is not on the PATH: a failed open is then
// said as no program to open the file rather than as a fault of the file. Empty when the command is there.
QString missingFileOpener() {
    return QStandardPaths::findExecutable(fileOpener()).isEmpty() ? fileOpener() : QString();
}

void warn(const QString& text) {
    dialogs::MsgBox(text, dialogs::vbOKOnly | dialogs::vbExclamation);
}

// The message of an opener that was started and ended with a failure.
QString openerFailedText(const OpenerWords& words, const QString& shown, int status) {
    const QString why = status < 0 ? texts::openerCrashed() : texts::openerExitStatus(status);
    if (status == openerFoundNoProgram)
        return texts::noProgramFound(words.noProgram, words.instead, shown, why);
    return texts::openerFailed(words.cannotOpen, words.instead, shown, why);
}

} // namespace

bool openPath(const QString& path, OpenFailed failed, Opened opened) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return hand(QUrl::fromLocalFile(absolute), absolute, failed, opened);
}

bool openUrl(const QString& url, OpenFailed failed, Opened opened) {
    if (url.contains(QChar(0)))
        return false;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative())
        return false;
    // Only addresses that open a page, a mail or a file; other schemes could start arbitrary handlers.
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto") &&
        scheme != QLatin1String("file"))
        return false;
    return hand(parsed, parsed.toString(QUrl::FullyEncoded), failed, opened);
}

bool openSaying(Target kind, const QString& target, const QString& named, const OpenerWords& words, Opened opened) {
    const QString shown = text::escapeControls(named);
    const auto failed = [words, shown](int status) { warn(openerFailedText(words, shown, status)); };
    if (kind == Target::File ? openPath(target, failed, opened) : openUrl(target, failed, opened))
        return true;
    const QString opener = missingFileOpener();
    if (opener.isEmpty())
        warn(texts::notOpened(words.cannotOpen, shown));
    else
        warn(texts::openerMissing(words.noProgram, opener, words.instead, shown));
    return false;
}

bool startSystemInformation() {
    return false;
}

void setOpenHandler(std::function<bool(const QUrl&)> handler) {
    state().handler = std::move(handler);
}

QList<QUrl> openedUrls() {
    return state().opened;
}

void clearOpenedUrls() {
    state().opened.clear();
}

} // namespace platform::shell
