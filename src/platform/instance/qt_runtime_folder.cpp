#include "platform/instance/qt_runtime_folder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::instance {

namespace {

// The folder of the live sweep, as bytes ready for rmdir(), which is safe in a signal handler.
char sweptFolder[PATH_MAX] = {};
volatile sig_atomic_t sweepArmed = 0;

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

} // namespace

QByteArray QtRuntimeFolderSweep::fallbackFolder() {
    // Qt takes the session's folder when it is the user's own.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isOwnFolder(runtime))
        return QByteArray();
    // As Qt names it: the temporary folder (TMPDIR, else /tmp), "runtime-" and the user's name.
    return QFile::encodeName(QDir::tempPath()) + "/runtime-" + userName();
}

QtRuntimeFolderSweep::QtRuntimeFolderSweep() {
    const QByteArray folder = fallbackFolder();
    struct stat st;
    if (folder.isEmpty() || folder.size() >= PATH_MAX || ::lstat(folder.constData(), &st) == 0 || errno != ENOENT)
        return;
    folder_ = folder;
    if (!sweepArmed) {
        std::memcpy(sweptFolder, folder.constData(), size_t(folder.size()));
        sweptFolder[folder.size()] = '\0';
        sweepArmed = 1;
    }
}

QtRuntimeFolderSweep::~QtRuntimeFolderSweep() {
    if (folder_.isEmpty())
        return;
    sweepArmed = 0;
    // rmdir() takes only an empty folder; the owner is checked so that another user's folder of that name is left.
    if (isOwnFolder(folder_))
        ::rmdir(folder_.constData());
}

void sweepQtRuntimeFolderFromSignalHandler() {
    if (sweepArmed)
        ::rmdir(sweptFolder);
}

} // namespace platform::instance
