#include "platform/shell/shell_open.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace platform::shell {

namespace {

struct ShellState {
    std::function<bool(const QUrl&)> handler;
    QList<QUrl> opened;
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

// Runs the opener with the one argument, its output where the program's goes and no input. The process object lives
// until the opener ends, and is owned by nothing that could end it earlier (destroyed, it would end the opener and
// with it, on some desktops, the browser): a program that ends first leaves it to run. Its end is heard only within
// the watch, and not while the program ends.
bool runOpener(const QString& program, const QString& argument, const OpenFailed& failed) {
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({argument});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const QDeadlineTimer watch(openerWatchMs);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed, watch](int code, QProcess::ExitStatus how) {
                         process->deleteLater();
                         const bool ok = how == QProcess::NormalExit && code == 0;
                         if (!ok && failed && !watch.hasExpired() && !QCoreApplication::closingDown())
                             failed(how == QProcess::NormalExit ? code : -1);
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

// `argument` is what the opener is given: the path of a file, the address otherwise.
bool hand(const QUrl& url, const QString& argument, const OpenFailed& failed) {
    ShellState& s = state();
    s.opened.append(url);
    if (s.handler)
        return s.handler(url);
    // The desktop services live in the GUI application's platform plugin.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString opener = QStandardPaths::findExecutable(fileOpener());
    if (!opener.isEmpty())
        return runOpener(opener, argument, failed);
    return QDesktopServices::openUrl(url);
}

} // namespace

bool openPath(const QString& path, OpenFailed failed) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return hand(QUrl::fromLocalFile(absolute), absolute, failed);
}

bool openUrl(const QString& url, OpenFailed failed) {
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
    return hand(parsed, parsed.toString(QUrl::FullyEncoded), failed);
}

bool openMail(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    return openUrl(QLatin1String("mailto:") + trimmed);
}

QString missingFileOpener() {
    return QStandardPaths::findExecutable(fileOpener()).isEmpty() ? fileOpener() : QString();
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
