#include "platform/fs/file_ops.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_move.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/name_order.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/vb/runtime_error.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {

namespace {

QByteArray nativeName(const QString& path) {
    return encodeName(path);
}

// The system calls end a name at its first NUL, so "a<NUL>b" would silently mean "a": such a name names nothing.
bool isUsableName(const QString& path) {
    return !path.isEmpty() && !path.contains(QChar(0));
}

QString withoutOneTrailingSlash(const QString& path) {
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        return path.left(path.size() - 1);
    return path;
}

bool statPath(const QString& path, struct stat& st) {
    return isUsableName(path) && ::stat(nativeName(path).constData(), &st) == 0;
}

using Fd = FileHandle;

// A folder listed as a folder of named paths is reached: by the walk of open_to_read.h, a link on the way followed only
// where it may be trusted (and a folder that a step holds as held), so that a listing shows what a read by the same
// path would open.
DIR* openFolder(const QString& folder, SystemFault* fault = nullptr) {
    if (!isUsableName(folder))
        return nullptr;
    ReadOpenResult reached = ReadOpenResult::Failed;
    const int fd = openFolderToRead(withoutOneTrailingSlash(folder), reached, fault);
    if (fd < 0)
        return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return dir;
}

// An entry of the folder open as dirFd, asked of the system: whether it is a link, and what it is (what a link
// points to counts, a dangling one as itself). Left as it was when the entry cannot be looked at.
void statEntry(int dirFd, const char* name, bool& isFolder, bool& isLink, qint64& size) {
    struct stat st;
    struct stat own;
    const bool ownKnown = ::fstatat(dirFd, name, &own, AT_SYMLINK_NOFOLLOW) == 0;
    if (ownKnown)
        isLink = S_ISLNK(own.st_mode);
    // What is not a link is what it says it is: asking again through the name would only cost a call per
    // entry, which a folder of thousands of data files pays twice in a batch run.
    bool known = ownKnown && !isLink;
    if (known)
        st = own;
    else
        known = ::fstatat(dirFd, name, &st, 0) == 0 || ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (known) {
        isFolder = S_ISDIR(st.st_mode);
        size = isFolder ? 0 : static_cast<qint64>(st.st_size);
    }
}

} // namespace

PathKind pathKind(const QString& path) {
    const QString literal = withoutOneTrailingSlash(path);
    if (!isUsableName(literal))
        return PathKind::None;
    const QByteArray name = nativeName(literal);
    struct stat st;
    if (::stat(name.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
    if (::lstat(name.constData(), &st) == 0)
        return PathKind::File;
    return PathKind::None;
}

SystemFault whyMissing(const QString& path) {
    const QString literal = withoutOneTrailingSlash(path);
    // The places on the way, the nearest first; looked at from the root down, as the open went.
    QStringList way;
    for (QString at = parentFolder(literal); !way.contains(at) && at != literal; at = parentFolder(at))
        way.prepend(at);
    for (const QString& place : std::as_const(way)) {
        struct stat st;
        if (!isUsableName(place) || ::stat(nativeName(place).constData(), &st) != 0)
            break;
        if (!S_ISDIR(st.st_mode))
            return SystemFault{place, NotAFolder};
    }
    return SystemFault{path, ENOENT};
}

bool isFileExist(const QString& path) {
    return pathKind(path) == PathKind::File;
}

bool isFolderExist(const QString& path) {
    return pathKind(path) == PathKind::Folder;
}

bool isNothingAt(const QString& path) {
    if (!isUsableName(path))
        return false;
    struct stat st;
    if (::lstat(nativeName(withoutOneTrailingSlash(path)).constData(), &st) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

bool isSameFile(const QString& a, const QString& b) {
    struct stat sa;
    struct stat sb;
    if (!statPath(withoutOneTrailingSlash(a), sa) || !statPath(withoutOneTrailingSlash(b), sb))
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool copyFile(const QString& source, const QString& target, bool failIfExists) {
    struct stat src;
    if (!statPath(source, src) || !S_ISREG(src.st_mode))
        return false;
    if (!isUsableName(target))
        return false;
    // Into a folder the copy takes the source's name byte for byte, whatever its encoding.
    const QByteArray from = nativeName(source);
    QByteArray destination = nativeName(target);
    if (isFolderExist(target)) {
        const QByteArray folder = nativeName(withoutOneTrailingSlash(target));
        destination = (folder.endsWith('/') ? folder : folder + '/') + from.mid(from.lastIndexOf('/') + 1);
    }
    struct stat dst;
    if (::stat(destination.constData(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
        return false;
    // An existing link stays a link; the file it points to receives the copy.
    const QByteArray to = replacedFileName(destination);
    if (to.isEmpty() || to.endsWith('/'))
        return false;
    // Replacing the file by a rename needs only the folder's permission; the file's own must allow the write too,
    // as it would for a copy made in place.
    struct stat existing;
    if (::stat(to.constData(), &existing) == 0 && ::access(to.constData(), W_OK) != 0)
        return false;

    const Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return false;
    TempSibling temp(to, "copy");
    if (temp.fd() < 0 || !copyFileContents(in.get(), temp.fd()))
        return false;
    // The copy is the caller's own file: it takes the permission bits only. A set-user-ID or set-group-ID bit
    // copied onto it would make another user's program run as the caller.
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    if (::fchmod(temp.fd(), src.st_mode & 0777) != 0 || ::futimens(temp.fd(), times) != 0 || !syncFile(temp.fd(), to) ||
        !temp.close())
        return false;
    if (failIfExists) {
        if (::renameat2(AT_FDCWD, temp.name(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            temp.keep();
        } else {
            if (errno != EINVAL && errno != ENOSYS)
                return false;
            // A file system without RENAME_NOREPLACE: a hard link fails just the same on an existing name. The
            // temporary name beside it goes with `temp`.
            if (::link(temp.name(), to.constData()) != 0)
                return false;
        }
    } else {
        if (::rename(temp.name(), to.constData()) != 0)
            return false;
        temp.keep();
    }
    // A copy reported as made survives a power cut: the new name is on disk too.
    return syncFolderOf(to);
}

void Kill(const QString& path) {
    if (!isUsableName(path))
        vb::raise(vb::ErrFileNotFound, QStringLiteral("File not found: %1").arg(path));
    // The name is removed from its folder as the walk of named paths reaches it (a link on the way followed only where
    // it may be trusted, a folder that a step holds as held): never from a folder that a link put on the way leads to.
    ReadOpenResult reached = ReadOpenResult::Failed;
    const Fd folder(openFolderOnTheWay(parentFolder(path), reached));
    if (folder.get() < 0) {
        const int error = errno;
        if (reached == ReadOpenResult::Link || error == FolderReplaced)
            vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
        noteSystemFault(error, path);
        vb::raise(vb::ErrPathNotFound, QStringLiteral("Path not found: %1").arg(path));
    }
    const QByteArray name = nativeName(path);
    const QByteArray entry = name.mid(name.lastIndexOf('/') + 1);
    struct stat st;
    if (entry.isEmpty() || ::fstatat(folder.get(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        vb::raise(vb::ErrFileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (S_ISDIR(st.st_mode))
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: %1 is a folder").arg(path));
    if (::unlinkat(folder.get(), entry.constData(), 0) != 0) {
        noteSystemFault(errno, path);
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
    }
}

MakeFolderResult makeFolder(const QString& path, SystemFault* fault) {
    if (fault)
        *fault = {};
    switch (pathKind(path)) {
    case PathKind::File:
        return MakeFolderResult::IsFile;
    case PathKind::Folder:
        return MakeFolderResult::AlreadyExists;
    case PathKind::None:
        break;
    }
    if (!isAbsolutePath(path) || !isUsableName(path))
        return MakeFolderResult::BadPath;
    QString current;
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        current += QLatin1Char('/') + name;
        switch (pathKind(current)) {
        case PathKind::File:
            return MakeFolderResult::IsFile;
        case PathKind::Folder:
            continue;
        case PathKind::None:
            break;
        }
        if (!makeSyncedFolder(nativeName(current))) {
            const int error = errno;
            if (error == EEXIST && isFolderExist(current))
                continue;
            noteSystemFault(error, current, fault);
            return MakeFolderResult::Refused;
        }
    }
    return MakeFolderResult::Created;
}

bool isListableFolder(const QString& folder, SystemFault* fault) {
    if (fault)
        *fault = {};
    DIR* dir = openFolder(folder, fault);
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

QList<FolderEntry> listFolder(const QString& folder, EntrySizes sizes) {
    DIR* dir = openFolder(folder);
    if (!dir)
        vb::raise(vb::ErrPathNotFound, QStringLiteral("Path not found: %1").arg(folder));
    struct DirCloser {
        DIR* dir;
        ~DirCloser() { ::closedir(dir); }
    } closer{dir};

    struct Raw {
        QByteArray name;
        qint64 size = 0;
        bool isFolder = false;
        bool isLink = false;
    };
    std::vector<Raw> raw;
    QSet<QByteArray> names;
    const int dirFd = ::dirfd(dir);
    while (const struct dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        Raw entry;
        entry.name = QByteArray(d->d_name);
        // The folder tells the kind of most entries: without sizes a file or a folder needs no call of its own,
        // which a folder of thousands of data files would pay once per file.
        if (sizes == EntrySizes::Left && (d->d_type == DT_REG || d->d_type == DT_DIR))
            entry.isFolder = d->d_type == DT_DIR;
        else
            statEntry(dirFd, d->d_name, entry.isFolder, entry.isLink, entry.size);
        names.insert(entry.name);
        raw.push_back(std::move(entry));
    }

    QStringList decoded;
    decoded.reserve(static_cast<qsizetype>(raw.size()));
    for (const Raw& r : raw)
        decoded.append(decodeEntryName(r.name, names));
    QList<FolderEntry> result;
    result.reserve(decoded.size());
    for (const qsizetype i : upperCasedNameOrder(decoded)) {
        const Raw& r = raw[size_t(i)];
        result.append({decoded[i], r.size, r.isFolder, r.isLink});
    }
    return result;
}

qint64 fileSize(const QString& path) {
    struct stat st;
    if (!statPath(withoutOneTrailingSlash(path), st))
        return -1;
    return S_ISDIR(st.st_mode) ? -1 : static_cast<qint64>(st.st_size);
}

QString canonicalPath(const QString& path) {
    if (!isUsableName(path))
        return QString();
    char* real = ::realpath(nativeName(path).constData(), nullptr);
    if (!real)
        return QString();
    const QString result = decodeName(QByteArray(real));
    std::free(real);
    return result;
}

Result<> createFolder(const QString& path) {
    if (!isUsableName(path))
        return SystemFault{path, 0};
    if (makeSyncedFolder(nativeName(path)))
        return {};
    SystemFault fault;
    noteSystemFault(errno, path, &fault);
    return fault;
}

} // namespace platform::fs
