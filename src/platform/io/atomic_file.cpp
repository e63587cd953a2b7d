#include "platform/io/atomic_file.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/move_journal.h"
#include "platform/fs/named_by_others.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/fs/temp_record.h"
#include "platform/io/file_failure.h"
#include "platform/io/files.h"
#include "platform/io/read_fault.h"
#include "platform/io/record_io.h"
#include "platform/vb/runtime_error.h"

#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::io {

namespace {

constexpr char JournalPrefix[] = ".renames.journal-";
constexpr char JournalStart[] = "QRJ1";
constexpr char JournalEnd[] = "QRJE";
constexpr qint64 MaxJournalBytes = 1 << 20;
constexpr int RandomLetters = 6; // the XXXXXX of mkostemp

[[noreturn]] void raiseForErrno(int error, const QString& path) {
    const fs::SystemFault fault{path, error};
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        raiseFileFault(vb::ErrPathNotFound, fault, QStringLiteral("Path not found: %1").arg(path));
    case EACCES:
    case EPERM:
    case EROFS:
        raiseFileFault(vb::ErrPermissionDenied, fault, QStringLiteral("Permission denied: %1").arg(path));
    case ENOSPC:
    case EDQUOT:
        raiseFileFault(ErrDiskFull, fault, QStringLiteral("Disk full: %1").arg(path));
    case EIO:
        raiseFileFault(ErrDeviceIo, fault, QStringLiteral("Device I/O error: %1").arg(path));
    default:
        raiseFileFault(vb::ErrPathFileAccess, fault, QStringLiteral("Path/File access error: %1").arg(path));
    }
}

QByteArray baseName(const QByteArray& name) {
    return name.mid(name.lastIndexOf('/') + 1);
}

QByteArray inFolder(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool sameFolder(const QByteArray& a, const QByteArray& b) {
    struct stat sa;
    struct stat sb;
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The code units of names in either form: raw bytes, or the decoded text of a listing.
unsigned codeAt(const QByteArray& name, qsizetype i) {
    return static_cast<unsigned char>(name.at(i));
}
unsigned codeAt(const QString& name, qsizetype i) {
    return name.at(i).unicode();
}

template <class Text>
bool hasAt(const Text& name, qsizetype at, const char* fixed) {
    const qsizetype length = qsizetype(std::strlen(fixed));
    if (at < 0 || at + length > name.size())
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        if (codeAt(name, at + i) != static_cast<unsigned char>(fixed[i]))
            return false;
    }
    return true;
}

// The last six units are what mkostemp puts in place of XXXXXX.
template <class Text>
bool endsWithRandomLetters(const Text& name) {
    if (name.size() < RandomLetters)
        return false;
    for (qsizetype i = name.size() - RandomLetters; i < name.size(); ++i) {
        const unsigned c = codeAt(name, i);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// ".<name>.tmp-XXXXXX" or ".<name>.copy-XXXXXX" with a name of one character or more.
template <class Text>
bool isTempSiblingName(const Text& name) {
    if (name.isEmpty() || codeAt(name, 0) != '.' || !endsWithRandomLetters(name))
        return false;
    const qsizetype fixedEnd = name.size() - RandomLetters;
    for (const char* tag : {".tmp-", ".copy-"}) {
        const qsizetype tagAt = fixedEnd - qsizetype(std::strlen(tag));
        if (tagAt >= 2 && hasAt(name, tagAt, tag))
            return true;
    }
    return false;
}

template <class Text>
bool isJournalName(const Text& name) {
    return name.size() == qsizetype(std::strlen(JournalPrefix)) + RandomLetters && hasAt(name, 0, JournalPrefix) &&
           endsWithRandomLetters(name);
}

// A member of a replacement: its bytes are in a synced temporary file beside the file it replaces. The file's folder
// is reached by the walk of data paths (platform/fs/open_to_read.h) and held: the temporary file, the rename and the
// syncs all go through it, so that a folder on the way swapped for a link meanwhile changes nothing.
struct Prepared {
    QString path;
    QByteArray named;  // the file replaced, by its path (for the syncs' names)
    QByteArray target; // the same file through the held folder
    std::unique_ptr<fs::FileHandle> folder;
    std::unique_ptr<fs::TempSibling> temp;
};

// The folder of `path` reached by the walk of data paths and held; raises as a failed write where it cannot be.
std::unique_ptr<fs::FileHandle> heldFolderOf(const QString& path) {
    fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
    fs::SystemFault onTheWay;
    auto folder = std::make_unique<fs::FileHandle>(fs::openFolderToRead(fs::parentFolder(path), reached, &onTheWay));
    if (folder->get() < 0) {
        // A link refused on the way, or a held folder no longer at its path, is the fault of that place.
        if (reached == fs::ReadOpenResult::Link || errno == fs::FolderReplaced)
            raiseFileFault(vb::ErrPathFileAccess, onTheWay,
                           QStringLiteral("Path/File access error: the folder on the way to %1").arg(path));
        raiseForErrno(errno, path);
    }
    return folder;
}

QByteArray throughFolder(const fs::FileHandle& folder, const QByteArray& name) {
    return fs::heldName(folder.get()) + '/' + baseName(name);
}

// A NUL would end the name early for the system calls, so the file written would not be the one named.
void refuseUnwritableName(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        raiseFileFault(vb::ErrPathFileAccess, {path, EINVAL}, QStringLiteral("Path/File access error: bad file name"));
}

// A folder at the name stays: a file is never renamed over it.
void refuseFolderAt(const struct stat& old, const QString& path) {
    if (S_ISDIR(old.st_mode))
        raiseFileFault(vb::ErrPathFileAccess, {path, EISDIR},
                       QStringLiteral("Path/File access error: %1 is a folder").arg(path));
}

// The member's temporary file beside its target, holding `bytes`, given its mode by `giveMode` (false with errno set
// when that fails), synced and closed.
template <class GiveMode>
void writeTemp(Prepared& p, const QByteArray& bytes, GiveMode&& giveMode) {
    p.temp = std::make_unique<fs::TempSibling>(p.target, "tmp");
    const int fd = p.temp->fd();
    if (fd < 0 || !p.temp->write(bytes.constData(), bytes.size()))
        raiseForErrno(errno, p.path);
    if (!giveMode(fd) || !fs::syncFile(fd, p.named))
        raiseForErrno(errno, p.path);
    if (!p.temp->close())
        raiseForErrno(errno, p.path);
}

// A member for `path` whose name may be written, its folder reached by the walk of data paths and held; no target yet.
Prepared inHeldFolder(const QString& path) {
    refuseUnwritableName(path);
    Prepared p;
    p.path = path;
    p.named = fs::encodeName(path);
    p.folder = heldFolderOf(path);
    return p;
}

Prepared prepare(const QString& path, const QByteArray& bytes) {
    Prepared p = inHeldFolder(path);
    p.target = fs::replacedFileName(throughFolder(*p.folder, p.named));
    if (p.target.isEmpty())
        raiseForErrno(ELOOP, path);
    if (p.target != throughFolder(*p.folder, p.named)) {
        // A link of the user's own stands at the name: the file it points to is replaced, in its own folder reached
        // by the walk as well.
        const QString pointed = fs::decodeName(p.target);
        p.folder = heldFolderOf(pointed);
        p.named = fs::encodeName(fs::joinPath(fs::canonicalPath(fs::parentFolder(pointed)), fs::fileName(pointed)));
        p.target = throughFolder(*p.folder, p.target);
    }

    // The entry itself, as the rename will replace it: a link put there since the walk above is not looked through.
    struct stat old {};
    const bool exists = ::lstat(p.target.constData(), &old) == 0;
    if (exists && S_ISLNK(old.st_mode))
        raiseForErrno(ELOOP, path);
    if (exists)
        refuseFolderAt(old, path);
    // A second name of a file in a folder that others may write may be a name that someone else gave any file of this
    // user's: it is neither rewritten nor given the file's mode and group.
    struct stat folder {};
    if (exists && old.st_nlink > 1 && (::fstat(p.folder->get(), &folder) != 0 || fs::othersMayWrite(folder)))
        raiseForErrno(EMLINK, path);
    // The rename needs only the folder's permission; a file that may not be written must stay as it is, as it
    // would for a write in place.
    if (exists && ::access(p.target.constData(), W_OK) != 0)
        raiseForErrno(errno, path);

    writeTemp(p, bytes, [&](int fd) {
        if (exists) {
            // Root rewriting a user's file must leave it the user's; a user may still keep the group.
            if (::fchown(fd, old.st_uid, old.st_gid) != 0)
                (void)::fchown(fd, uid_t(-1), old.st_gid);
        }
        // After the owner, which may take bits away. A new file gets the mode of what the program makes; a rewritten
        // one keeps no set-id or sticky bit, and another user's no more than that.
        return exists ? fs::giveRewrittenMode(fd, old) : fs::giveMadeMode(fd);
    });
    return p;
}

void removeLeftoversOfKind(const Prepared& p);

// Syncs the held folder of a member, named by its path.
bool syncFolderOf(const Prepared& p) {
    return fs::syncOpenFolder(p.folder->get(), fs::folderOfName(p.named));
}

// Renames a member's temporary file over the file it replaces, both named in the held folder.
bool renameInFolder(const Prepared& p) {
    const int folder = p.folder->get();
    return ::renameat2(folder, baseName(p.temp->nameBytes()).constData(), folder, baseName(p.target).constData(), 0) ==
           0;
}

QByteArray encodeJournal(const std::vector<Prepared>& members) {
    RecordWriter w;
    w.writeBytes(QByteArray(JournalStart));
    w.writeInt32(qint32(members.size()));
    for (const Prepared& m : members) {
        for (const QByteArray& name : {baseName(m.temp->nameBytes()), baseName(m.target)}) {
            w.writeInt16(qint16(name.size()));
            w.writeBytes(name);
        }
    }
    w.writeBytes(QByteArray(JournalEnd));
    return w.data();
}

struct Rename {
    QByteArray temp; // base names in the journal's folder
    QByteArray target;
};

bool usableEntryName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

// The renames of a whole journal; false for anything else (an interrupted journal write, damage).
bool decodeJournal(const QByteArray& bytes, std::vector<Rename>& renames) {
    try {
        RecordReader r(bytes);
        if (r.readBytes(4) != JournalStart)
            return false;
        const qint32 count = r.readInt32();
        if (count < 1 || count > 4096)
            return false;
        for (qint32 i = 0; i < count; ++i) {
            Rename rename;
            for (QByteArray* name : {&rename.temp, &rename.target}) {
                const qint16 length = r.readInt16();
                if (length <= 0)
                    return false;
                *name = r.readBytes(length);
                if (!usableEntryName(*name))
                    return false;
            }
            if (!isTempSiblingName(rename.temp) || isTempSiblingName(rename.target) || isJournalName(rename.target))
                return false;
            renames.push_back(std::move(rename));
        }
        return r.readBytes(4) == JournalEnd && r.remaining() == 0;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

} // namespace

namespace {

// Nothing at the name, or no folder on its way (`folderMissing`): told by the open that found nothing.
[[noreturn]] void raiseMissingFile(const QString& path, bool folderMissing) {
    const ReadFault missing{ReadFault::Kind::Missing, path, ENOENT, -1};
    if (folderMissing)
        throw ReadFailure(vb::ErrPathNotFound, missing, QStringLiteral("Path not found: %1").arg(path));
    throw ReadFailure(vb::ErrFileNotFound, missing, QStringLiteral("File not found: %1").arg(path));
}

// The file open as `fd`, read whole within the bounds, as readFileWhole reads it.
QByteArray readOpenedWhole(int fd, const QString& path, qint64 maxBytes, qint64 minBytes) {
    using Kind = ReadFault::Kind;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        raiseUnreadable(errno, path);
    if (!S_ISREG(st.st_mode))
        raiseUnreadable(S_ISDIR(st.st_mode) ? EISDIR : fs::NotRegularFile, path);
    if (st.st_size > maxBytes)
        raiseReadFault({Kind::Long, path, 0, qint64(st.st_size)});
    const fs::Result<QByteArray> read = fs::readToEnd(fd, path, qint64(st.st_size), maxBytes);
    if (!read) {
        // Grown past the bound while it was read: by one byte at least.
        if (read.fault().error == EFBIG)
            raiseReadFault({Kind::Long, path, 0, maxBytes + 1});
        raiseUnreadable(read.fault().error, path);
    }
    const QByteArray& bytes = read.value();
    if (bytes.size() < minBytes)
        raiseReadFault({Kind::Short, path, 0, qint64(bytes.size())});
    return bytes;
}

} // namespace

QByteArray readFileWhole(const QString& path, qint64 maxBytes, qint64 minBytes, fs::LinkRule links) {
    OpenedFile opened;
    return readFileWhole(path, maxBytes, minBytes, links, opened);
}

QByteArray readFileWhole(const QString& path, qint64 maxBytes, qint64 minBytes, fs::LinkRule links, OpenedFile& seen) {
    seen = {};
    if (path.isEmpty() || path.contains(QChar(0)))
        vb::raise(vb::ErrFileNotFound, QStringLiteral("File not found: bad file name"));
    // The folder by the walk of data paths, the file in it as every file the program reads (platform/fs/
    // open_to_read.h: never blocking on a FIFO, only a regular file read, no second name where others may have put
    // it), as one the program keeps there.
    fs::ReadOpenResult opened = fs::ReadOpenResult::Failed;
    fs::SystemFault onTheWay;
    const fs::FileHandle folder(fs::openFolderOnTheWay(fs::parentFolder(path), opened, &onTheWay));
    if (folder.get() < 0) {
        const int error = errno;
        // The fault of the link's own place, which the caller names.
        if (opened == fs::ReadOpenResult::Link)
            raiseFileFault(vb::ErrPathFileAccess, onTheWay,
                           QStringLiteral("Path/File access error: a link on the way to %1").arg(path));
        if (error == ENOENT)
            raiseMissingFile(path, true);
        raiseUnreadable(error, path);
    }
    struct stat st;
    if (::fstat(folder.get(), &st) == 0)
        seen.folder = st;
    const QByteArray encoded = fs::encodeName(path);
    const fs::FileHandle file(fs::openFileToRead(folder.get(), encoded.mid(encoded.lastIndexOf('/') + 1), links,
                                                 fs::PlacedBy::Program, opened));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            raiseMissingFile(path, false);
        raiseUnreadable(error, path);
    }
    if (::fstat(file.get(), &st) == 0)
        seen.file = st;
    return readOpenedWhole(file.get(), path, maxBytes, minBytes);
}

NotForReaders::NotForReaders(const QString& place)
    : vb::RuntimeError(vb::ErrPermissionDenied, QStringLiteral("Permission denied for its readers: %1").arg(place))
    , place_(place) {}

QByteArray readNamedFileWhole(const QString& path, const fs::Changers& readers, qint64 maxBytes, qint64 minBytes,
                              fs::LinkRule links) {
    if (path.isEmpty() || path.contains(QChar(0)))
        vb::raise(vb::ErrFileNotFound, QStringLiteral("File not found: bad file name"));
    fs::ReadOpenResult opened = fs::ReadOpenResult::Failed;
    fs::SystemFault refused;
    const fs::FileHandle file(
        fs::openNamedByOthers(readers, path, fs::PathEnd::File, links, fs::PlacedBy::Program, opened, &refused));
    if (file.get() < 0) {
        const int error = errno;
        if (opened == fs::ReadOpenResult::ReadersRefused)
            throw NotForReaders(refused.path);
        // A link refused on the way is named where it stands; one at the name, or a second name, as the file.
        if (opened == fs::ReadOpenResult::Link && !refused.path.isEmpty() && refused.path != fs::fullPath(path))
            raiseFileFault(vb::ErrPathFileAccess, refused,
                           QStringLiteral("Path/File access error: a link on the way to %1").arg(path));
        if (error == ENOENT)
            raiseMissingFile(path, !fs::isFolderExist(fs::parentFolder(path)));
        raiseUnreadable(error, path);
    }
    return readOpenedWhole(file.get(), path, maxBytes, minBytes);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, Leftovers leftovers) {
    Prepared p = prepare(path, bytes);
    if (!renameInFolder(p))
        raiseForErrno(errno, path);
    p.temp->keep();
    if (leftovers == Leftovers::OfItsKindRemoved)
        removeLeftoversOfKind(p);
    if (!syncFolderOf(p))
        raiseForErrno(errno, path);
}

fs::Result<> writeRunnableFileAtomically(const QString& path, const QByteArray& bytes) {
    Prepared p = inHeldFolder(path);
    // The name itself: a link there is replaced by the file, as a new file would be made there, never written through.
    p.target = throughFolder(*p.folder, p.named);
    struct stat old {};
    if (::lstat(p.target.constData(), &old) == 0)
        refuseFolderAt(old, path);
    // A file of this user's made anew, whatever the old one was: its own mode, not the old file's.
    writeTemp(p, bytes, [](int fd) { return ::fchmod(fd, fs::runnableFileMode()) == 0; });
    if (!renameInFolder(p))
        raiseForErrno(errno, path);
    p.temp->keep();
    removeLeftoversOfKind(p);
    if (syncFolderOf(p))
        return {};
    fs::SystemFault fault;
    fs::noteSystemFault(errno, path, &fault);
    return fault;
}

fs::Result<NewFile> writeNewFileAtomically(const QString& path, const QByteArray& bytes) {
    try {
        Prepared p = inHeldFolder(path);
        p.target = throughFolder(*p.folder, p.named);
        writeTemp(p, bytes, [](int fd) { return fs::giveMadeMode(fd); });
        if (!fs::renameWithoutReplacing(p.folder->get(), baseName(p.temp->nameBytes()), baseName(p.target))) {
            // Put there since the caller found nothing: it stays, and the temporary file goes with `p`.
            if (errno == EEXIST)
                return NewFile::AlreadyThere;
            raiseForErrno(errno, path);
        }
        p.temp->keep();
        if (!syncFolderOf(p))
            raiseForErrno(errno, path);
        return NewFile::Written;
    } catch (const FileFailure& failure) {
        return failure.fault();
    }
}

void writeFileSetAtomically(const QList<FileImage>& files) {
    if (files.isEmpty())
        return;
    if (files.size() == 1) {
        writeFileAtomically(files.front().path, files.front().bytes);
        return;
    }
    std::vector<Prepared> members;
    members.reserve(size_t(files.size()));
    for (const FileImage& file : files)
        members.push_back(prepare(file.path, file.bytes));
    // The journal names every member by its name in one folder, so a set must not be spread over folders.
    const QByteArray folder = fs::folderOfName(members.front().target);
    for (const Prepared& m : members) {
        if (!sameFolder(fs::folderOfName(m.target), folder))
            raiseFileFault(
                vb::ErrPathFileAccess, {m.path, EXDEV},
                QStringLiteral("Path/File access error: %1 is not in %2").arg(m.path, fs::decodeName(folder)));
    }

    const QString journalPath = files.front().path;
    const QByteArray journalBytes = encodeJournal(members);
    QByteArray journal = inFolder(folder, QByteArray(JournalPrefix) + "XXXXXX");
    const int fd = ::mkostemp(journal.data(), O_CLOEXEC);
    if (fd < 0)
        raiseForErrno(errno, journalPath);
    fs::noteTemporaryFile(fd, journal);
    const Prepared& first = members.front();
    const QByteArray journalNamed = inFolder(fs::folderOfName(first.named), baseName(journal));
    const bool written =
        fs::writeAll(fd, journalBytes.constData(), journalBytes.size()) && fs::syncFile(fd, journalNamed);
    const int writeError = errno;
    if (::close(fd) != 0 || !written || !syncFolderOf(first)) {
        const int error = written ? errno : writeError;
        ::unlink(journal.constData());
        raiseForErrno(error, journalPath);
    }

    // From here the set is committed: the temporary files belong to the journal, whatever happens next.
    for (Prepared& m : members)
        m.temp->keep();
    int failure = 0;
    QString failedPath;
    for (const Prepared& m : members) {
        if (!renameInFolder(m) && failure == 0) {
            failure = errno;
            failedPath = m.path;
        }
    }
    if (!syncFolderOf(first) && failure == 0) {
        failure = errno;
        failedPath = journalPath;
    }
    // A failed rename leaves the journal for the next start, which finishes the set.
    if (failure != 0)
        raiseForErrno(failure, failedPath);
    ::unlink(journal.constData());
}

namespace {

// A folder swept at the start, reached by the walk of named paths (never through a link that others could have put on
// the way), with what decides which of its files a sweep may touch: in a folder that others may write, only what the
// record of this user's runs lists (fs/temp_record.h), since anyone there may have renamed a file of the user's own to
// a leftover's name; elsewhere nobody else can have put one there.
struct SweptFolder {
    fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
    fs::FileHandle fd;
    QByteArray name; // the folder's path, for the syncs' names
    bool othersMayWrite = true;
    fs::TemporaryRecord record;

    explicit SweptFolder(const QString& path)
        : fd(fs::openFolderToRead(path, reached))
        , name(fs::encodeName(path)) {
        readRecord();
    }
    // The folder held open as `held`, named `folderName`.
    SweptFolder(int held, const QByteArray& folderName)
        : fd(::fcntl(held, F_DUPFD_CLOEXEC, 0))
        , name(folderName) {
        readRecord();
    }
    void readRecord() {
        struct stat st;
        othersMayWrite = fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || fs::othersMayWrite(st);
        if (othersMayWrite)
            record = fs::TemporaryRecord::read();
    }
    // Whether the entry `entry`, as it stands (`st`), is this user's own regular file that the sweep may act on.
    bool mayTouch(const QByteArray& entry, struct stat& st) const {
        return ::fstatat(fd.get(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
               st.st_uid == ::geteuid() && (!othersMayWrite || (st.st_nlink == 1 && record.lists(st, entry)));
    }
    std::vector<QByteArray> entries() const {
        std::vector<QByteArray> names;
        const int listed = ::openat(fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
        if (!dir) {
            if (listed >= 0)
                ::close(listed);
            return names;
        }
        while (const struct dirent* d = ::readdir(dir))
            names.emplace_back(d->d_name);
        ::closedir(dir);
        return names;
    }
    QByteArray readJournal(const QByteArray& entry, bool& ok) const {
        ok = false;
        const fs::FileHandle file(
            ::openat(fd.get(), entry.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st;
        QByteArray bytes;
        if (file.get() >= 0 && ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_size <= MaxJournalBytes) {
            bytes.resize(qsizetype(st.st_size));
            ok = fs::readAll(file.get(), bytes.data(), bytes.size());
        }
        return bytes;
    }
    bool sync() const { return fs::syncOpenFolder(fd.get(), name); }
};

// Whether `entry` is the temporary file of a write, cut short, of a file of the kind of `target` (its extension, the
// case of its letters aside): "." + a name of that kind + ".tmp-" + six random letters, as TempSibling names it.
bool isLeftoverOfKind(const QByteArray& entry, const QByteArray& target) {
    const qsizetype dot = target.lastIndexOf('.');
    constexpr char Tag[] = ".tmp-";
    const qsizetype tagAt = entry.size() - RandomLetters - qsizetype(std::strlen(Tag));
    if (dot <= 0 || !isTempSiblingName(entry) || tagAt < 1 || !hasAt(entry, tagAt, Tag))
        return false;
    const QByteArray extension = target.mid(dot).toUpper();
    const QByteArray name = entry.mid(1, tagAt - 1);
    return name.size() > extension.size() && name.toUpper().endsWith(extension);
}

// The leftovers of earlier writes of files of the member's kind in its held folder, removed before the folder is
// synced: a batch file's or a layout file's write killed before its rename leaves its temporary file beside the others,
// and the next write of one there takes it away. Only this user's own regular files, by their names in the folder held,
// never through a link; in a folder that others may write, only those that the record of this user's runs lists.
void removeLeftoversOfKind(const Prepared& p) {
    const SweptFolder folder(p.folder->get(), fs::folderOfName(p.named));
    if (folder.fd.get() < 0)
        return;
    const QByteArray target = baseName(p.target);
    for (const QByteArray& name : folder.entries()) {
        struct stat st;
        if (isLeftoverOfKind(name, target) && folder.mayTouch(name, st))
            (void)::unlinkat(folder.fd.get(), name.constData(), 0);
    }
}

} // namespace

void completePendingRenames(const QString& folderPath) {
    const SweptFolder folder(folderPath);
    if (folder.fd.get() < 0)
        return;
    for (const QByteArray& name : folder.entries()) {
        if (!isJournalName(name))
            continue;
        // Another user's journal in a shared folder (the PDF folder) is theirs: it is neither acted on nor removed;
        // nor is a file of this user's that a run of theirs did not make under that name.
        struct stat own;
        if (!folder.mayTouch(name, own))
            continue;
        bool ok = false;
        const QByteArray bytes = folder.readJournal(name, ok);
        std::vector<Rename> renames;
        if (!ok || !decodeJournal(bytes, renames)) {
            // Never acted on: the renames start only once the journal is whole and on disk.
            ::unlinkat(folder.fd.get(), name.constData(), 0);
            continue;
        }
        bool done = true;
        for (const Rename& r : renames) {
            struct stat st;
            if (::fstatat(folder.fd.get(), r.temp.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // renamed before the interruption
            if (!folder.mayTouch(r.temp, st) ||
                ::renameat(folder.fd.get(), r.temp.constData(), folder.fd.get(), r.target.constData()) != 0)
                done = false;
        }
        if (done && folder.sync()) {
            ::unlinkat(folder.fd.get(), name.constData(), 0);
            folder.sync();
        }
    }
}

void removeLeftoverTempFiles(const QString& folderPath) {
    const SweptFolder folder(folderPath);
    if (folder.fd.get() < 0)
        return;
    const std::vector<QByteArray> names = folder.entries();
    // The temporary files of a journal that could not be finished yet are still needed.
    QSet<QByteArray> pending;
    for (const QByteArray& name : names) {
        if (!isJournalName(name))
            continue;
        bool ok = false;
        std::vector<Rename> renames;
        if (decodeJournal(folder.readJournal(name, ok), renames) && ok) {
            for (const Rename& r : renames)
                pending.insert(r.temp);
        }
    }
    bool removed = false;
    for (const QByteArray& name : names) {
        if (!isTempSiblingName(name) || pending.contains(name))
            continue;
        struct stat st;
        // Only the program's own: a file of another user's whose name looks like one is theirs.
        if (folder.mayTouch(name, st) && ::unlinkat(folder.fd.get(), name.constData(), 0) == 0)
            removed = true;
    }
    if (removed)
        folder.sync();
}

bool isTemporaryFileName(const QString& name) {
    return isTempSiblingName(name) || isJournalName(name) || fs::isMoveJournalName(name);
}

} // namespace platform::io
