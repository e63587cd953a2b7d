#include "platform/fs/open_to_read.h"

#include "platform/fs/fd.h"
#include "platform/fs/folder_hold.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// As many links as the kernel follows on one path.
constexpr int MostLinks = 40;

int failWith(ReadOpenResult& result, ReadOpenResult why, int error) {
    result = why;
    errno = error;
    return -1;
}

// The text of the link `name` in the folder, provided it is the link whose owner was checked (a link's text never
// changes, so the same inode before and after the read is the same text).
bool linkText(int folderFd, const char* name, const struct stat& checked, QByteArray& text) {
    text.resize(PATH_MAX);
    const ssize_t n = ::readlinkat(folderFd, name, text.data(), size_t(text.size()));
    if (n <= 0 || n >= text.size())
        return false;
    text.truncate(n);
    struct stat again;
    return ::fstatat(folderFd, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_dev == checked.st_dev &&
           again.st_ino == checked.st_ino;
}

// The path of `name` in the folder reached as `where` (for messages only).
QByteArray placeIn(const QByteArray& where, const QByteArray& name) {
    return where.isEmpty() || where.endsWith('/') ? where + name : where + '/' + name;
}

// A link that is not followed: refused, and noted by the place it was found at, so that the caller can name it.
int refuseLink(ReadOpenResult& result, const QByteArray& where, const QByteArray& name, SystemFault* fault) {
    noteSystemFault(ELOOP, decodeName(placeIn(where, name)), fault);
    return failWith(result, ReadOpenResult::Link, ELOOP);
}

// Whether the link `name` of the folder `folderFd` may be followed (mayFollowLink, with the folder that holds it).
bool mayFollowLinkIn(int folderFd, const struct stat& link) {
    struct stat folder;
    return ::fstat(folderFd, &folder) == 0 && mayFollowLink(link, folder);
}

// The judge of a walk and what its end is (openPathJudged); none for the plain walks.
struct Judging {
    const StepJudge& judge;
    PathEnd end;
};

// Asks the judge (where there is one) about what the descriptor holds, used as `use`; a refusal fails the walk with
// ReadersRefused and EACCES about `place`.
bool judged(const Judging* judging, int fd, StepUse use, const QByteArray& place, ReadOpenResult& result,
            SystemFault* fault) {
    if (!judging)
        return true;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        noteSystemFault(error, decodeName(place), fault);
        failWith(result, ReadOpenResult::Failed, error);
        return false;
    }
    if (judging->judge(st, use))
        return true;
    // The place as a path of its own: a link's text walked in may have put "." or ".." into it.
    noteSystemFault(EACCES, fullPath(decodeName(place)), fault);
    failWith(result, ReadOpenResult::ReadersRefused, EACCES);
    return false;
}

int openFolderFrom(int fromFd, const QByteArray& where, const QByteArray& path, int& followed, ReadOpenResult& result,
                   SystemFault* fault, const Judging* judging = nullptr, bool listedAtEnd = false);

// The folder at the end of a followed link's text (or a name that is one), opened to be listed.
int openFolderToList(int fromFd, const QByteArray& where, const QByteArray& path, int& followed, ReadOpenResult& result,
                     SystemFault* fault, const Judging* judging) {
    const FileHandle reached(openFolderFrom(fromFd, where, path, followed, result, fault, judging, true));
    if (reached.get() < 0)
        return -1;
    const int fd = ::openat(reached.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    result = ReadOpenResult::Opened;
    return fd;
}

int openIn(int folderFd, const QByteArray& where, const QByteArray& name, LinkRule rule, PlacedBy placed, int followed,
           ReadOpenResult& result, SystemFault* fault, const Judging* judging = nullptr) {
    if (name.isEmpty() || name.contains('/') || name.contains('\0'))
        return failWith(result, ReadOpenResult::Failed, ENOENT);
    const bool folderTaken = judging && judging->end != PathEnd::File;
    const char* entry = name.constData();
    const int fd = ::openat(folderFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        FileHandle owned(fd);
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return failWith(result, ReadOpenResult::Failed, errno);
        const QByteArray place = placeIn(where, name);
        if (S_ISDIR(st.st_mode) && folderTaken) {
            if (!judged(judging, fd, StepUse::ListFolder, place, result, fault))
                return -1;
            result = ReadOpenResult::Opened;
            return owned.release();
        }
        if (!S_ISREG(st.st_mode))
            return failWith(result, ReadOpenResult::NotRegularFile, S_ISDIR(st.st_mode) ? EISDIR : NotRegularFile);
        // A second name of a file, put into a folder that others may write to, may be any file of this user's
        // that its maker could not read: it is taken as a link is, whether listed or named.
        struct stat folder;
        if (::fstat(folderFd, &folder) != 0)
            return failWith(result, ReadOpenResult::Failed, errno);
        if (st.st_nlink > 1 && othersMayWrite(folder)) {
            noteSystemFault(EMLINK, decodeName(place), fault);
            return failWith(result, ReadOpenResult::Link, EMLINK);
        }
        if (placed == PlacedBy::Others && (!writersMayRead(st, folder) || !heldReadersMayRead(folder, st))) {
            noteSystemFault(EACCES, decodeName(place), fault);
            return failWith(result, ReadOpenResult::Failed, EACCES);
        }
        if (!judged(judging, fd, StepUse::ReadFile, place, result, fault))
            return -1;
        // Opened without blocking only so that a pipe put in its place could not hang the open.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return failWith(result, ReadOpenResult::Failed, errno);
        result = ReadOpenResult::Opened;
        return owned.release();
    }
    // With one name and O_NOFOLLOW, ELOOP means that a link stands at the name.
    if (errno != ELOOP) {
        const int error = errno;
        // A socket does not open at all (ENXIO): it is no regular file, said as a FIFO is.
        struct stat st;
        if (error == ENXIO && ::fstatat(folderFd, entry, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
            return failWith(result, ReadOpenResult::NotRegularFile, NotRegularFile);
        return failWith(result, ReadOpenResult::Failed, error);
    }
    if (rule == LinkRule::Refuse || followed >= MostLinks)
        return refuseLink(result, where, name, fault);
    struct stat link;
    if (::fstatat(folderFd, entry, &link, AT_SYMLINK_NOFOLLOW) != 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    QByteArray target;
    if (!S_ISLNK(link.st_mode) || !mayFollowLinkIn(folderFd, link) || !linkText(folderFd, entry, link, target))
        return refuseLink(result, where, name, fault);
    // The target's last name is opened by the same rule, relative to its own folder.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray last = target.mid(slash + 1);
    ++followed;
    if (last.isEmpty() || last == "." || last == "..") {
        if (!folderTaken)
            return failWith(result, ReadOpenResult::NotRegularFile, EISDIR);
        return openFolderToList(folderFd, where, target, followed, result, fault, judging);
    }
    const QByteArray parent = folderOfName(target);
    const QByteArray parentWhere = parent.startsWith('/') ? parent : placeIn(where, parent);
    const FileHandle targetFolder(openFolderFrom(folderFd, where, parent, followed, result, fault, judging));
    if (targetFolder.get() < 0)
        return -1;
    return openIn(targetFolder.get(), parentWhere, last, rule, placed, followed, result, fault, judging);
}

// The folder `path` (system bytes) reached from the folder `fromFd` (AT_FDCWD: the current one), or from the root for
// a path from it: name by name, each relative to the folder reached before; a link on the way is followed only where
// mayFollowLink trusts it, and its text by the same rule. `where` is the path of `fromFd` as reached (for naming a
// refused link); `followed` counts the links followed so far. The descriptor only locates the folder (O_PATH: folders
// on the way need only be searchable, as for a path). With a judge, each folder reached is judged as it is opened: as
// passed, and the last one as listed where `listedAtEnd` says that the walk ends there.
int openFolderFrom(int fromFd, const QByteArray& fromWhere, const QByteArray& path, int& followed,
                   ReadOpenResult& result, SystemFault* fault, const Judging* judging, bool listedAtEnd) {
    if (path.isEmpty() || path.contains('\0'))
        return failWith(result, ReadOpenResult::Failed, ENOENT);
    int current = path.startsWith('/') ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                  : fromFd == AT_FDCWD ? ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                       : ::fcntl(fromFd, F_DUPFD_CLOEXEC, 0);
    if (current < 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    QByteArray where = path.startsWith('/') ? QByteArray("/") : fromWhere;
    const auto fail = [&](ReadOpenResult why, int error) {
        ::close(current);
        return failWith(result, why, error);
    };
    QList<QByteArray> parts = path.split('/');
    parts.removeIf([](const QByteArray& part) { return part.isEmpty() || part == "."; });
    const auto useAt = [&](qsizetype i) {
        return listedAtEnd && i + 1 >= parts.size() ? StepUse::ListFolder : StepUse::Pass;
    };
    if (!judged(judging, current, useAt(-1), where, result, fault)) {
        ::close(current);
        return -1;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        const QByteArray here = placeIn(where, part);
        const char* entry = part.constData();
        int next = ::openat(current, entry, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            const int error = errno;
            struct stat link;
            if ((error != ELOOP && error != ENOTDIR) || ::fstatat(current, entry, &link, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISLNK(link.st_mode))
                return fail(ReadOpenResult::Failed, error);
            if (followed >= MostLinks)
                return fail(ReadOpenResult::Failed, ELOOP);
            QByteArray target;
            if (!mayFollowLinkIn(current, link) || !linkText(current, entry, link, target)) {
                noteSystemFault(ELOOP, decodeName(here), fault);
                return fail(ReadOpenResult::Link, ELOOP);
            }
            ++followed;
            next = openFolderFrom(current, where, target, followed, result, fault, judging,
                                  useAt(i) == StepUse::ListFolder);
            if (next < 0) {
                const int why = errno;
                ::close(current);
                errno = why;
                return -1;
            }
        } else if (!judged(judging, next, useAt(i), here, result, fault)) {
            const int why = errno;
            ::close(next);
            ::close(current);
            errno = why;
            return -1;
        }
        ::close(current);
        current = next;
        where = here;
    }
    result = ReadOpenResult::Opened;
    return current;
}

} // namespace

bool mayFollowLink(const struct stat& link, const struct stat& folder) {
    return !othersMayWrite(folder) && (link.st_uid == ::geteuid() || link.st_uid == 0);
}

bool writersMayRead(const struct stat& file, const struct stat& folder) {
    const bool everybody = (file.st_mode & S_IROTH) != 0;
    const bool group = everybody || ((file.st_mode & S_IRGRP) != 0 && file.st_gid == folder.st_gid);
    if ((folder.st_mode & S_IWOTH) != 0 && !everybody)
        return false;
    if ((folder.st_mode & S_IWGRP) != 0 && !group)
        return false;
    if (folder.st_uid == ::geteuid() || folder.st_uid == 0)
        return true;
    // The owner reads a file of their own by its owner's bits, any other by the group's or everybody's.
    return file.st_uid == folder.st_uid ? (file.st_mode & S_IRUSR) != 0 : group;
}

bool othersMayWrite(const struct stat& folder) {
    return (folder.st_uid != ::geteuid() && folder.st_uid != 0) || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool othersMayRename(const struct stat& folder) {
    return (folder.st_uid != ::geteuid() && folder.st_uid != 0) ||
           ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0);
}

QString placeOpenToOthers(const QString& path) {
    QList<QByteArray> rest = encodeName(fullPath(path)).split('/');
    QByteArray current = "/";
    struct stat folder;
    if (::stat("/", &folder) != 0)
        return QString();
    if (othersMayRename(folder))
        return QStringLiteral("/");
    for (int followed = 0; !rest.isEmpty();) {
        const QByteArray part = rest.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            current = current.left(qMax<qsizetype>(current.lastIndexOf('/'), 1));
            if (::stat(current.constData(), &folder) != 0)
                return QString();
            continue;
        }
        const QByteArray next = current.endsWith('/') ? current + part : current + '/' + part;
        struct stat st;
        if (::lstat(next.constData(), &st) != 0)
            return QString();
        if (S_ISLNK(st.st_mode)) {
            QByteArray target(PATH_MAX, '\0');
            const ssize_t n = ::readlink(next.constData(), target.data(), size_t(target.size()));
            if (!mayFollowLink(st, folder) || n <= 0 || n >= target.size() || ++followed > MostLinks)
                return decodeName(next);
            target.truncate(n);
            // The link's text takes the place of its name; a text from the root starts from the root again.
            QList<QByteArray> parts = target.split('/');
            rest = parts + rest;
            if (target.startsWith('/')) {
                current = "/";
                if (::stat("/", &folder) != 0)
                    return QString();
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return QString();
        if (othersMayRename(st))
            return decodeName(next);
        current = next;
        folder = st;
    }
    return QString();
}

QString placeOthersMayChange(const QString& path) {
    QString folder = fullPath(path);
    struct stat st;
    while (::lstat(encodeName(folder).constData(), &st) != 0 && errno == ENOENT && folder != QStringLiteral("/"))
        folder = parentFolder(folder);
    const QString place = placeOpenToOthers(folder);
    if (!place.isEmpty())
        return place;
    if (::stat(encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && othersMayWrite(st))
        return folder;
    return QString();
}

int openFolderOnTheWay(const QString& path, ReadOpenResult& result, SystemFault* fault) {
    if (fault)
        *fault = {};
    if (path.isEmpty() || path.contains(QChar(0)))
        return failWith(result, ReadOpenResult::Failed, ENOENT);
    int followed = 0;
    const int reached =
        openFolderFrom(AT_FDCWD, encodeName(fullPath(QStringLiteral("."))), encodeName(path), followed, result, fault);
    // A folder that a step holds is the folder held, or none.
    const int held = heldFolderFor(path, reached, fault);
    if (held < 0 && reached >= 0)
        result = ReadOpenResult::Failed;
    return held;
}

int openFolderToRead(const QString& path, ReadOpenResult& result, SystemFault* fault) {
    const FileHandle reached(openFolderOnTheWay(path, result, fault));
    if (reached.get() < 0)
        return -1;
    const int fd = ::openat(reached.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failWith(result, ReadOpenResult::Failed, errno);
    return fd;
}

int openFileToRead(int folderFd, const QByteArray& name, LinkRule rule, PlacedBy placed, ReadOpenResult& result,
                   SystemFault* fault) {
    if (fault)
        *fault = {};
    // The folder's path as the system tells it, for naming a refused link.
    char link[PATH_MAX];
    const ssize_t n = ::readlink(heldName(folderFd).constData(), link, sizeof link - 1);
    return openIn(folderFd, n > 0 ? QByteArray(link, qsizetype(n)) : QByteArray(), name, rule, placed, 0, result,
                  fault);
}

int openPathToRead(const QString& path, LinkRule rule, ReadOpenResult& result, SystemFault* fault) {
    const FileHandle folder(openFolderOnTheWay(parentFolder(path), result, fault));
    if (folder.get() < 0)
        return -1;
    const QByteArray name = encodeName(path);
    return openFileToRead(folder.get(), name.mid(name.lastIndexOf('/') + 1), rule, PlacedBy::Others, result, fault);
}

int openPathJudged(const QString& path, PathEnd end, LinkRule rule, PlacedBy placed, const StepJudge& judge,
                   ReadOpenResult& result, SystemFault* fault) {
    if (fault)
        *fault = {};
    if (path.isEmpty() || path.contains(QChar(0)))
        return failWith(result, ReadOpenResult::Failed, ENOENT);
    const Judging judging{judge, end};
    const QString full = fullPath(path);
    const QByteArray encoded = encodeName(full);
    const QByteArray name = encoded.mid(encoded.lastIndexOf('/') + 1);
    int followed = 0;
    if (end == PathEnd::Folder || name.isEmpty() || name == "." || name == "..") {
        if (end == PathEnd::File)
            return failWith(result, ReadOpenResult::NotRegularFile, EISDIR);
        const int reached = openFolderToList(AT_FDCWD, "/", encoded, followed, result, fault, &judging);
        const int held = heldFolderFor(full, reached, fault);
        if (held < 0 && reached >= 0)
            result = ReadOpenResult::Failed;
        return held;
    }
    const QByteArray parent = folderOfName(encoded);
    const int reached = openFolderFrom(AT_FDCWD, "/", parent, followed, result, fault, &judging);
    const FileHandle folder(heldFolderFor(decodeName(parent), reached, fault));
    if (folder.get() < 0) {
        if (reached >= 0)
            result = ReadOpenResult::Failed;
        return -1;
    }
    return openIn(folder.get(), parent, name, rule, placed, followed, result, fault, &judging);
}

} // namespace platform::fs
