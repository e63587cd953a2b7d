#include "platform/shell/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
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

bool hand(const QUrl& url) {
    ShellState& s = state();
    s.opened.append(url);
    if (s.handler)
        return s.handler(url);
    // The desktop services live in the GUI application's platform plugin.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace

bool openPath(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    return hand(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openUrl(const QString& url) {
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
    return hand(parsed);
}

bool openMail(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    return openUrl(QLatin1String("mailto:") + trimmed);
}

QString missingFileOpener() {
    // Qt's handler on Linux desktops asks xdg-open first, and the desktop's settings for a file's type are its.
    const QString opener = QStringLiteral("xdg-open");
    return QStandardPaths::findExecutable(opener).isEmpty() ? opener : QString();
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
