/*
 * Works out paths and the program's standard folders on a system whose separator is "/". The
 * folder lookups read raw environment bytes, the kernel's link for the running executable or an
 * external command's output, decode them through decodeName, and fall back to Qt's own answers
 * where those give nothing. normalizePath brings Windows-form paths to this form, and the string
 * helpers below it work on "/" alone without touching the file system. fullPath, currentFolder and
 * the executable fallback depend on the process's current folder.
 */
#include "platform/fs/paths.h"

#include "platform/fs/names.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace platform::fs {

namespace {

// How long the desktop may take to name its folder.
constexpr int kDesktopAnswerMs = 3000;

// Stops at one character so that the root survives: "///" gives "/", never an empty string, while
// "a//" gives "a".
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString currentFolder() {
    // A null buffer with size 0 makes getcwd allocate one of the needed size, freed below. A
    // failure, such as a current folder that was removed, falls back to Qt's answer.
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd)
        return QDir::currentPath();
    const QString folder = decodeName(QByteArray(cwd));
    std::free(cwd);
    return folder;
}

QString executableFolder() {
    // The kernel knows the executable, by the bytes of its name.
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL and returns the byte count; a count equal to the buffer
    // size may be cut short, so only a strictly smaller one is used.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n > 0 && n < ssize_t(sizeof buffer))
        return parentFolder(decodeName(QByteArray(buffer, n)));
    // Without the link, Qt's answer is used if an application object exists, and the current
    // folder otherwise.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return currentFolder();
}

} // namespace

QString normalizePath(const QString& path) {
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only an ASCII letter and a colon followed by the end or "/" count as a drive:
    // "C:\DATA\x.csv" becomes "C:/DATA/x.csv", then "/DATA/x.csv"; "C:x" and "ab:" stay as they
    // are.
    if (result.size() >= 2 && result.at(1) == QLatin1Char(':') && result.at(0).unicode() < 128 &&
        result.at(0).isLetter() && (result.size() == 2 || result.at(2) == QLatin1Char('/'))) {
        result.remove(0, 2);
        if (result.isEmpty())
            result = QStringLiteral("/");
    } else if (result.startsWith(QLatin1String("//"))) {
        // "\\server\share" has become "//server/share" and loses leading slashes until one is
        // left: "/server/share".
        while (result.startsWith(QLatin1String("//")))
            result.remove(0, 1);
    }
    return result;
}

bool isAbsolutePath(const QString& path) {
    return path.startsWith(QLatin1Char('/'));
}

QString programFolder() {
    // A set, non-empty value overrides the executable's folder; a relative value is resolved
    // against the current folder.
    const QByteArray home = qgetenv("QUILLORY_HOME");
    if (!home.isEmpty())
        return withoutTrailingSlash(fullPath(decodeName(home)));
    return withoutTrailingSlash(executableFolder());
}

// A folder named by an environment variable, by the bytes it holds.
static QString folderFromEnvironment(const char* name) {
    // Unset and empty both give a null string, so each caller falls back to Qt's folder.
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QString() : withoutTrailingSlash(decodeName(value));
}

QString tempFolder() {
    const QString folder = folderFromEnvironment("TMPDIR");
    return withTrailingSlash(folder.isEmpty() ? QDir::tempPath() : folder);
}

QString homeFolder() {
    const QString folder = folderFromEnvironment("HOME");
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString desktopFolder() {
    // The desktop's own answer, which follows the user's folder settings and their language; a command that is
    // missing, fails, hangs or names no folder from the root leaves the usual place.
    const QString command = QStandardPaths::findExecutable(QStringLiteral("xdg-user-dir"));
    if (!command.isEmpty()) {
        QProcess process;
        // Input comes from the null device so the command cannot wait on it, its errors are
        // discarded, and the wait is bounded by the answer limit.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(command, {QStringLiteral("DESKTOP")});
        if (process.waitForFinished(kDesktopAnswerMs) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0) {
            QByteArray answer = process.readAllStandardOutput();
            // One trailing newline is dropped; an answer that still holds a newline or NUL, or
            // does not start at "/", is not used. "/home/u/Desktop\n" gives "/home/u/Desktop".
            if (answer.endsWith('\n'))
                answer.chop(1);
            const QString folder = withoutTrailingSlash(decodeName(answer));
            if (folder.startsWith(QLatin1Char('/')) && !answer.contains('\n') && !answer.contains('\0'))
                return folder;
        } else if (process.state() != QProcess::NotRunning) {
            // A command still running after the wait is killed and waited for again, within the
            // same limit, before the process object goes out of scope.
            process.kill();
            process.waitForFinished(kDesktopAnswerMs);
        }
    }
    return joinPath(homeFolder(), QStringLiteral("Desktop"));
}

QString fullPath(const QString& path) {
    if (path.isEmpty())
        return QString();
    // cleanPath folds ".", ".." and doubled slashes: "a/../b" with current folder "/w" gives
    // "/w/b".
    return QDir::cleanPath(isAbsolutePath(path) ? path : currentFolder() + QLatin1Char('/') + path);
}

QString withTrailingSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString joinPath(const QString& folder, const QString& name) {
    const bool folderHas = folder.endsWith(QLatin1Char('/'));
    const bool nameHas = name.startsWith(QLatin1Char('/'));
    // ("/a/", "/b") gives "/a/b"; ("/a", "b") gives "/a/b"; ("", "x") gives "/x".
    if (folderHas && nameHas)
        return folder + name.mid(1);
    if (folderHas || nameHas)
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString delExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.left(dot);
}

QString fileName(const QString& path) {
    // With no "/", lastIndexOf gives -1 and the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderPart(const QString& path) {
    // The -1 of a bare name and the 0 of "/x" both give length 0, hence ""; "/a/b" gives "/a".
    return path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 0));
}

} // namespace platform::fs
