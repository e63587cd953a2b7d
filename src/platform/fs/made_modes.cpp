/*
 * Turns a folder's sharing (whether it is group-writable, and its group) into the modes of what
 * the program makes or rewrites there, applied with fchmod on an open descriptor and skipped where
 * the mode already matches.
 */
#include "platform/fs/made_modes.h"

#include "platform/fs/names.h"
#include "platform/fs/paths.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

Sharing sharingOf(const QString& programFolder) {
    struct stat st;
    // An empty path, one holding a NUL, or no folder there yields the default Sharing.
    if (programFolder.isEmpty() || programFolder.contains(QChar(0)) ||
        ::stat(encodeName(programFolder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return {(st.st_mode & S_IWGRP) != 0, st.st_gid};
}

Sharing programFolderSharing() {
    return sharingOf(programFolder());
}

mode_t madeFileMode(const Sharing& sharing) {
    return sharing.group ? 0660 : 0600;
}

mode_t processUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            // The status line reads as "Umask: 0022", taken as octal 022; where none is read, 077
            // is assumed, the narrowest mask.
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok && mask <= 0777)
                return mode_t(mask);
        }
    }
    return 077;
}

mode_t runnableFileMode() {
    // With umask 022, 0644 stays 0644 and gains owner execute for 0744, then group and others
    // execute follow their read bits, giving 0755; with umask 077 the result is 0700.
    mode_t mode = 0644 & ~processUmask() & ~mode_t(S_IWGRP | S_IWOTH);
    mode |= S_IXUSR;
    if (mode & S_IRGRP)
        mode |= S_IXGRP;
    if (mode & S_IROTH)
        mode |= S_IXOTH;
    return mode;
}

mode_t madeFolderMode(const Sharing& sharing) {
    return sharing.group ? 0770 : 0700;
}

bool giveMadeMode(int fd, const Sharing& sharing, mode_t most, bool groupFolder) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    Sharing given = sharing;
    // Only the folder's own group is let in: the user's primary group may be a wide one (every user's, or "users").
    if (given.group && st.st_gid != given.gid && ::fchown(fd, uid_t(-1), given.gid) != 0)
        given.group = false;
    const bool folder = S_ISDIR(st.st_mode);
    mode_t mode = folder ? madeFolderMode(given) : (madeFileMode(given) & most);
    // A folder keeps or gains the set-group-ID bit only while it is shared with the group, so
    // files made in it take the folder's group.
    if (folder && given.group && (groupFolder || (st.st_mode & S_ISGID) != 0))
        mode |= S_ISGID;
    if ((st.st_mode & 07777) == mode)
        return true;
    return ::fchmod(fd, mode) == 0;
}

bool takeAwayOthersBits(int fd, const Sharing& sharing) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    const bool group = sharing.group && st.st_gid == sharing.gid;
    // A file of mode 0664 whose group is not the folder's keeps 0600; where that group is the
    // folder's shared one, it keeps 0660.
    const mode_t kept = (st.st_mode & 07777) & (S_IRWXU | S_ISVTX | (group ? (S_IRGRP | S_IWGRP) : 0));
    if (kept == (st.st_mode & 07777))
        return true;
    return ::fchmod(fd, kept) == 0;
}

bool giveRewrittenMode(int fd, const struct stat& old, const Sharing& sharing) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    mode_t mode = old.st_mode & 0777;
    // A file that belonged to another user passes on its mode only within what a made file could
    // have.
    if (old.st_uid != ::geteuid())
        mode &= madeFileMode({sharing.group && st.st_gid == sharing.gid, sharing.gid});
    if ((st.st_mode & 07777) == mode)
        return true;
    return ::fchmod(fd, mode) == 0;
}

bool giveRewrittenMode(int fd, const struct stat& old) {
    return giveRewrittenMode(fd, old, programFolderSharing());
}

bool giveMadeMode(int fd, mode_t most) {
    return giveMadeMode(fd, programFolderSharing(), most);
}

} // namespace platform::fs
