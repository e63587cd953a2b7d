#include "platform/instance/qt_runtime_folder.h"

#include "platform/fs/fd.h"

#include <QDir>
#include <QFile>
#include <QMessageLogContext>
#include <QString>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::instance {

namespace {

constexpr char MarkName[] = ".made-by-quillory";

// The folder of the live sweep and its mark, as bytes ready for unlink() and rmdir(), which are safe in a signal
// handler.
char sweptFolder[PATH_MAX] = {};
char sweptMark[PATH_MAX] = {};
volatile sig_atomic_t sweepArmed = 0;

QtMessageHandler linesBefore = nullptr;

QByteArray userName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QByteArray(); // Qt names the folder "runtime-" then
    return QByteArray(found->pw_name);
}

// A folder of this user's that is really there (not a link).
bool isOwnFolder(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The session's runtime folder as Qt takes it: a folder of this user's, no link, that only this user may enter (mode
// 0700 exactly).
bool isRuntimeFolderQtTakes(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

// The folder at `path`, held as it is checked: this user's own, that nobody else may enter.
int openOwnFolder(const QByteArray& path) {
    fs::FileHandle folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (folder.get() < 0 || ::fstat(folder.get(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return -1;
    return folder.release();
}

// Whether the mark stands in the folder: this user's regular file, none other's and no link.
bool markedIn(int folder) {
    struct stat st;
    return ::fstatat(folder, MarkName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

// Makes the folder as Qt makes it, and the mark in it; nothing stays of what failed.
bool makeMarked(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) != 0)
        return false;
    const fs::FileHandle folder(openOwnFolder(path));
    const int mark = folder.get() < 0 ? -1
                                      : ::openat(folder.get(), MarkName,
                                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mark < 0) {
        ::rmdir(path.constData());
        return false;
    }
    ::close(mark);
    return true;
}

// Qt's lines that it took its fallback folder: the sweep takes care of that folder.
void withoutFallbackLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isQtRuntimeFolderLine(type, message))
        return;
    if (linesBefore)
        linesBefore(type, context, message);
}

} // namespace

QByteArray QtRuntimeFolderSweep::fallbackFolder() {
    // Qt takes the session's folder when it is the user's own, that nobody else may enter; another user's, or one of
    // the user's that others may enter, it passes over for its fallback.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isRuntimeFolderQtTakes(runtime))
        return QByteArray();
    // As Qt names it: the temporary folder (TMPDIR, else /tmp), "runtime-" and the user's name.
    return QFile::encodeName(QDir::tempPath()) + "/runtime-" + userName();
}

QtRuntimeFolderSweep::QtRuntimeFolderSweep() {
    const QByteArray folder = fallbackFolder();
    const QByteArray mark = folder + '/' + MarkName;
    if (folder.isEmpty() || mark.size() >= PATH_MAX)
        return;
    struct stat st;
    if (::lstat(folder.constData(), &st) == 0) {
        // Taken only where a run of the program made it and was killed before it could take it away.
        const fs::FileHandle held(openOwnFolder(folder));
        if (held.get() < 0 || !markedIn(held.get()))
            return;
    } else if (errno != ENOENT || !makeMarked(folder)) {
        return;
    }
    folder_ = folder;
    if (!sweepArmed) {
        std::memcpy(sweptFolder, folder.constData(), size_t(folder.size()));
        sweptFolder[folder.size()] = '\0';
        std::memcpy(sweptMark, mark.constData(), size_t(mark.size()));
        sweptMark[mark.size()] = '\0';
        sweepArmed = 1;
    }
    linesBefore = qInstallMessageHandler(withoutFallbackLine);
}

QtRuntimeFolderSweep::~QtRuntimeFolderSweep() {
    if (folder_.isEmpty())
        return;
    sweepArmed = 0;
    // Another handler installed since stays.
    const QtMessageHandler current = qInstallMessageHandler(linesBefore);
    if (current != withoutFallbackLine)
        qInstallMessageHandler(current);
    // Its mark goes first, then the folder if that leaves it empty: what another program of the user's keeps there
    // keeps it, unmarked, as a folder the program did not make.
    const fs::FileHandle held(openOwnFolder(folder_));
    if (held.get() >= 0 && markedIn(held.get()))
        ::unlinkat(held.get(), MarkName, 0);
    if (isOwnFolder(folder_))
        ::rmdir(folder_.constData());
}

bool isQtRuntimeFolderLine(QtMsgType type, const QString& message) {
    // "XDG_RUNTIME_DIR not set, defaulting to …", "runtime directory '…' is not owned by UID …", "… is not a
    // directory", "wrong permissions on runtime directory …", "error creating runtime directory …".
    return type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")) &&
           (message.contains(QLatin1String("XDG_RUNTIME_DIR")) || message.contains(QLatin1String("runtime directory")));
}

void sweepQtRuntimeFolderFromSignalHandler() {
    if (sweepArmed) {
        ::unlink(sweptMark);
        ::rmdir(sweptFolder);
    }
}

} // namespace platform::instance
