#include "platform/io/files.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_failure.h"
#include "platform/io/ofd_lock.h"
#include "platform/io/read_fault.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::io {

namespace {

constexpr int SequentialBufferLength = 512; // reported as the "record length" of sequential files
constexpr qsizetype ReadChunk = 64 * 1024;
constexpr qsizetype WriteFlushAt = 64 * 1024;
constexpr int MaxRecordLength = 32767;

struct LockRange {
    qint64 start;
    qint64 length;
};

struct OpenFile {
    int fd = -1;
    OpenMode mode = OpenMode::Input;
    bool canRead = false;
    bool canWrite = false;
    int recordLength = 0;
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 lengthAtOpen = 0;
    qint64 modifiedNsAtOpen = 0;
    qint64 pos = 0; // next byte, 0-based
    bool lastGetShort = false;
    bool written = false; // synced when closed
    bool created = false; // the open made the file: its name is synced into its folder when closed
    std::vector<LockRange> locks;
    // Input: bytes of the file from bufferStart on.
    QByteArray inBuffer;
    qint64 bufferStart = 0;
    int holdsCr = -1; // -1 not yet looked at
    // Output and Append: bytes not yet written.
    QByteArray outBuffer;

    ~OpenFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::array<std::unique_ptr<OpenFile>, UpperPoolLast + 1>& table() {
    static std::array<std::unique_ptr<OpenFile>, UpperPoolLast + 1> files;
    return files;
}

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void raiseIo(int error, const QString& what) {
    const fs::SystemFault fault{what, error};
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        raiseFileFault(ErrDiskFull, fault, QStringLiteral("Disk full: %1").arg(what));
    case EMFILE:
    case ENFILE:
        raiseFileFault(ErrTooManyFiles, fault, QStringLiteral("Too many files: %1").arg(what));
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ELOOP:
    case EMLINK:
    case fs::NotRegularFile:
    case fs::FolderReplaced:
    case fs::FileReplaced:
        raiseFileFault(vb::ErrPathFileAccess, fault, QStringLiteral("Path/File access error: %1").arg(what));
    case ENOTDIR:
        raiseFileFault(vb::ErrPathNotFound, fault, QStringLiteral("Path not found: %1").arg(what));
    default:
        raiseFileFault(ErrDeviceIo, fault, QStringLiteral("Device I/O error: %1 (%2)").arg(what, errnoText(error)));
    }
}

// A range or share mode that another open holds: error 70, its cause noted as another program's use of the file (not
// as a write refused), so that a message can say so.
[[noreturn]] void raiseInUse(const QString& path, const QString& text) {
    raiseFileFault(vb::ErrPermissionDenied, {path, EWOULDBLOCK}, text.arg(path));
}

void checkNumber(int fileNumber) {
    if (fileNumber < LowerPoolFirst || fileNumber > UpperPoolLast)
        vb::raise(vb::ErrBadFileNumber, QStringLiteral("Bad file number %1").arg(fileNumber));
}

OpenFile& entry(int fileNumber) {
    checkNumber(fileNumber);
    OpenFile* file = table()[fileNumber].get();
    if (!file)
        vb::raise(vb::ErrBadFileNumber, QStringLiteral("File number %1 is not open").arg(fileNumber));
    return *file;
}

bool isSequential(OpenMode mode) {
    return mode == OpenMode::Input || mode == OpenMode::Output || mode == OpenMode::Append;
}

bool writesSequentially(OpenMode mode) {
    return mode == OpenMode::Output || mode == OpenMode::Append;
}

[[noreturn]] void raiseBadMode(const OpenFile& file) {
    vb::raise(ErrBadFileMode, QStringLiteral("Bad file mode: %1").arg(file.path));
}

void writeAll(OpenFile& file, const char* data, qsizetype size, qint64 offset, bool positioned) {
    file.written = true;
    while (size > 0) {
        const ssize_t n = positioned ? ::pwrite(file.fd, data, static_cast<size_t>(size), static_cast<off_t>(offset))
                                     : ::write(file.fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raiseIo(errno, file.path);
        }
        data += n;
        size -= n;
        offset += n;
    }
}

void flushOutput(OpenFile& file) {
    if (file.outBuffer.isEmpty())
        return;
    // Whatever happens, the bytes are not written twice.
    const QByteArray pending = std::move(file.outBuffer);
    file.outBuffer.clear();
    file.pos += pending.size();
    writeAll(file, pending.constData(), pending.size(), 0, false);
}

qint64 modifiedNs(const struct stat& st) {
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

qint64 fileSize(const OpenFile& file) {
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        raiseIo(errno, file.path);
    return static_cast<qint64>(st.st_size);
}

// Reads up to `size` bytes at `offset`; returns how many there were.
qsizetype readAt(const OpenFile& file, char* data, qsizetype size, qint64 offset) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(file.fd, data + done, static_cast<size_t>(size - done), static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A read the system refused is said as a read, with the file: never as bytes of zeros.
            raiseUnreadable(errno, file.path);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Byte range of `position` .. `position + count` (Binary bytes or Random records), checked against the sentinel
// area so that no data range can reach the share-mode markers.
qint64 byteOffset(const OpenFile& file, qint64 position) {
    if (position == CurrentPosition)
        return file.pos;
    if (position < 1)
        vb::raise(vb::ErrBadRecordNumber, QStringLiteral("Bad record number %1").arg(position));
    if (file.mode == OpenMode::Random) {
        if (position - 1 > (ofd::SentinelBase - file.recordLength) / file.recordLength)
            vb::raise(vb::ErrBadRecordNumber, QStringLiteral("Bad record number %1").arg(position));
        return (position - 1) * file.recordLength;
    }
    if (position - 1 >= ofd::SentinelBase)
        vb::raise(vb::ErrBadRecordNumber, QStringLiteral("Bad record number %1").arg(position));
    return position - 1;
}

void checkRange(qint64 offset, qint64 length) {
    if (offset < 0 || length < 0 || offset > ofd::SentinelBase - length)
        vb::raise(vb::ErrBadRecordNumber, QStringLiteral("Bad record number"));
}

void checkNotLockedByOther(const OpenFile& file, ofd::Kind kind, qint64 offset, qint64 length) {
    if (length > 0 && ofd::heldByOther(file.fd, kind, offset, length))
        raiseInUse(file.path, QStringLiteral("Permission denied: %1 is locked"));
}

bool holdsCarriageReturn(OpenFile& file) {
    if (file.holdsCr < 0) {
        file.holdsCr = 0;
        QByteArray chunk(ReadChunk, Qt::Uninitialized);
        for (qint64 offset = 0;;) {
            const qsizetype n = readAt(file, chunk.data(), chunk.size(), offset);
            if (std::memchr(chunk.constData(), '\r', static_cast<size_t>(n))) {
                file.holdsCr = 1;
                break;
            }
            if (n < chunk.size())
                break;
            offset += n;
        }
    }
    return file.holdsCr == 1;
}

// The byte at file.pos of an Input file, or -1 at the end.
int peekInput(OpenFile& file) {
    const qint64 index = file.pos - file.bufferStart;
    if (index >= 0 && index < file.inBuffer.size())
        return static_cast<unsigned char>(file.inBuffer.at(index));
    file.inBuffer.resize(ReadChunk);
    file.bufferStart = file.pos;
    file.inBuffer.resize(readAt(file, file.inBuffer.data(), ReadChunk, file.pos));
    if (file.inBuffer.isEmpty())
        return -1;
    return static_cast<unsigned char>(file.inBuffer.at(0));
}

void lockRange(OpenFile& file, qint64 offset, qint64 length) {
    checkRange(offset, length);
    for (const LockRange& held : file.locks) {
        if (offset < held.start + held.length && held.start < offset + length)
            vb::raise(vb::ErrPermissionDenied, QStringLiteral("Permission denied: range already locked"));
    }
    if (!ofd::tryLock(file.fd, ofd::Kind::Exclusive, offset, length))
        raiseInUse(file.path, QStringLiteral("Permission denied: %1 is locked"));
    file.locks.push_back({offset, length});
}

void unlockRange(OpenFile& file, qint64 offset, qint64 length) {
    for (auto it = file.locks.begin(); it != file.locks.end(); ++it) {
        if (it->start == offset && it->length == length) {
            ofd::unlock(file.fd, offset, length);
            file.locks.erase(it);
            return;
        }
    }
    vb::raise(vb::ErrPermissionDenied, QStringLiteral("Permission denied: the range is not locked"));
}

// Byte range of a Lock/Unlock statement.
LockRange lockedRange(const OpenFile& file, qint64 from, qint64 to) {
    if (isSequential(file.mode))
        return {0, ofd::SentinelBase};
    if (from < 1 || to < from)
        vb::raise(vb::ErrBadRecordNumber, QStringLiteral("Bad record number"));
    const qint64 unit = file.mode == OpenMode::Random ? file.recordLength : 1;
    if (to > ofd::SentinelBase / unit)
        vb::raise(vb::ErrBadRecordNumber, QStringLiteral("Bad record number"));
    return {(from - 1) * unit, (to - from + 1) * unit};
}

// The checks and share mode of an open whose descriptor stands in `file`, and its entry in the table.
void adopt(std::unique_ptr<OpenFile> file, int fileNumber, Share share) {
    const QString& path = file->path;
    const OpenMode mode = file->mode;
    struct stat st;
    if (::fstat(file->fd, &st) != 0)
        raiseIo(errno, path);
    if (!S_ISREG(st.st_mode))
        raiseIo(S_ISDIR(st.st_mode) ? EISDIR : fs::NotRegularFile, path);
    file->device = st.st_dev;
    file->inode = st.st_ino;
    file->lengthAtOpen = static_cast<qint64>(st.st_size);
    file->modifiedNsAtOpen = modifiedNs(st);

    // One program may read a file under several numbers, but a file being written sequentially is its alone.
    for (const auto& other : table()) {
        if (other && other->device == file->device && other->inode == file->inode &&
            (writesSequentially(mode) || writesSequentially(other->mode)))
            vb::raise(vb::ErrFileAlreadyOpen, QStringLiteral("File already open: %1").arg(path));
    }

    if (share == Share::Default)
        share = file->canWrite ? Share::LockWrite : Share::Shared;
    const bool deniesRead = share == Share::LockRead || share == Share::LockReadWrite;
    const bool deniesWrite = share == Share::LockWrite || share == Share::LockReadWrite;
    if (!ofd::acquireShareMode(file->fd, file->canRead, file->canWrite, deniesRead, deniesWrite))
        raiseInUse(path, QStringLiteral("Permission denied: %1 is in use"));

    if (mode == OpenMode::Output) {
        if (::ftruncate(file->fd, 0) != 0)
            raiseIo(errno, path);
        file->written = true;
        file->lengthAtOpen = 0;
    } else if (mode == OpenMode::Append) {
        file->pos = static_cast<qint64>(st.st_size);
    }
    table()[fileNumber] = std::move(file);
}

} // namespace

int FreeFile(int rangeNumber) {
    int first = 0;
    int last = 0;
    if (rangeNumber == 0) {
        first = LowerPoolFirst;
        last = LowerPoolLast;
    } else if (rangeNumber == 1) {
        first = UpperPoolFirst;
        last = UpperPoolLast;
    } else {
        vb::raise(vb::ErrInvalidCall);
    }
    for (int n = first; n <= last; ++n) {
        if (!table()[n])
            return n;
    }
    vb::raise(ErrTooManyFiles, QStringLiteral("Too many files"));
}

void Open(const QString& path, OpenMode mode, int fileNumber, Access access, Share share, int recordLength) {
    checkNumber(fileNumber);
    if (table()[fileNumber])
        vb::raise(vb::ErrFileAlreadyOpen, QStringLiteral("File number %1 already open").arg(fileNumber));
    if (path.isEmpty() || path.contains(QChar(0)))
        vb::raise(vb::ErrBadFileNumber, QStringLiteral("Bad file name"));
    if (recordLength < 0 || recordLength > MaxRecordLength)
        vb::raise(ErrBadRecordLength, QStringLiteral("Bad record length %1").arg(recordLength));

    auto file = std::make_unique<OpenFile>();
    file->mode = mode;
    file->path = path;
    file->recordLength =
        recordLength > 0 ? recordLength : (mode == OpenMode::Random ? DefaultRecordLength : SequentialBufferLength);

    // The files opened by number are the data set's, in the program folder, where a folder on the way may be one that
    // others may write: the file's folder is reached by the walk of data paths (a link on the way followed only where
    // it may be trusted), and the file itself is never a link, never a second name of another file in a folder that
    // others may write, and never opened for writing before those checks: the name is held, checked, and the very file
    // held is opened.
    bool mayCreate = false;
    switch (mode) {
    case OpenMode::Input:
        if (access != Access::Default && access != Access::Read)
            vb::raise(vb::ErrInvalidCall);
        file->canRead = true;
        break;
    case OpenMode::Output:
    case OpenMode::Append:
        if (access != Access::Default && access != Access::Write)
            vb::raise(vb::ErrInvalidCall);
        file->canWrite = true;
        mayCreate = true;
        break;
    case OpenMode::Binary:
    case OpenMode::Random:
        file->canRead = access != Access::Write;
        file->canWrite = access != Access::Read;
        mayCreate = file->canWrite;
        break;
    }
    // Not blocking: a FIFO put in a file's place must not hang the open (it is refused below as no file).
    const int flags = O_NONBLOCK | (mode == OpenMode::Append ? O_APPEND : 0);

    fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
    fs::SystemFault onTheWay;
    const fs::FileHandle folder(fs::openFolderOnTheWay(fs::parentFolder(path), reached, &onTheWay));
    if (folder.get() < 0) {
        const int error = errno;
        // A link refused on the way, or a held folder no longer at its path, is the fault of that place.
        if (reached == fs::ReadOpenResult::Link || error == fs::FolderReplaced)
            raiseFileFault(vb::ErrPathFileAccess, onTheWay,
                           QStringLiteral("Path/File access error: the folder on the way to %1").arg(path));
        if (error == ENOENT || error == ENOTDIR)
            raiseFileFault(vb::ErrPathNotFound, {path, error}, QStringLiteral("Path not found: %1").arg(path));
        raiseIo(error, path);
    }
    const QByteArray encoded = fs::encodeName(path);
    const QByteArray entry = encoded.mid(encoded.lastIndexOf('/') + 1);
    for (;;) {
        const fs::FileHandle held(::openat(folder.get(), entry.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (held.get() < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error == ENOENT && mayCreate) {
                file->fd = ::openat(folder.get(), entry.constData(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | flags, 0600);
                if (file->fd >= 0) {
                    // The open made the file: its new name is a change of the folder that Close makes durable too.
                    file->created = true;
                    if (!fs::giveMadeMode(file->fd))
                        raiseIo(errno, path);
                    break;
                }
                if (errno == EEXIST || errno == EINTR)
                    continue; // made meanwhile: looked at as any existing file
                raiseIo(errno, path);
            }
            if (error == ENOENT)
                raiseFileFault(vb::ErrFileNotFound, {path, error}, QStringLiteral("File not found: %1").arg(path));
            raiseIo(error, path);
        }
        struct stat st;
        if (::fstat(held.get(), &st) != 0)
            raiseIo(errno, path);
        if (S_ISLNK(st.st_mode))
            raiseIo(ELOOP, path);
        if (S_ISDIR(st.st_mode))
            raiseIo(EISDIR, path);
        if (!S_ISREG(st.st_mode))
            raiseIo(fs::NotRegularFile, path);
        // A second name that someone else gave a file of this user's, in a folder they may write: it may be any file.
        struct stat folderStat;
        if (st.st_nlink > 1 && (::fstat(folder.get(), &folderStat) != 0 || fs::othersMayWrite(folderStat)))
            raiseIo(EMLINK, path);
        // The descriptor is opened for reading and writing whenever the file allows it, whatever the access: byte
        // locks need a readable descriptor for the share-mode markers and a writable one for record locks. The access
        // itself is enforced by canRead/canWrite. Otherwise only what the access needs is asked for.
        bool minimal = false;
        for (;;) {
            int accessFlags = O_RDWR;
            if (minimal)
                accessFlags = file->canRead && file->canWrite ? O_RDWR : (file->canWrite ? O_WRONLY : O_RDONLY);
            file->fd = fs::reopen(held.get(), flags | accessFlags);
            if (file->fd >= 0)
                break;
            const int error = errno;
            if (error == EINTR)
                continue;
            if (!minimal && (error == EACCES || error == EROFS || error == ETXTBSY)) {
                minimal = true;
                continue;
            }
            // With no sharing clause and no access clause the original falls back to what the file allows.
            if (access == Access::Default && (error == EACCES || error == EROFS) && file->canRead && file->canWrite &&
                !isSequential(mode)) {
                file->canWrite = false;
                continue;
            }
            raiseIo(error, path);
        }
        break;
    }

    adopt(std::move(file), fileNumber, share);
}

void OpenToRead(int fd, const QString& path, int fileNumber, Share share) {
    auto file = std::make_unique<OpenFile>();
    file->fd = fd; // owned from here on, also when a check below refuses the open
    checkNumber(fileNumber);
    if (table()[fileNumber])
        vb::raise(vb::ErrFileAlreadyOpen, QStringLiteral("File number %1 already open").arg(fileNumber));
    file->mode = OpenMode::Binary;
    file->path = path;
    file->recordLength = SequentialBufferLength;
    file->canRead = true;
    adopt(std::move(file), fileNumber, share);
}

void Close(int fileNumber) {
    OpenFile& file = entry(fileNumber);
    // The number is free again even when the last bytes cannot be written; the fault is still reported.
    std::unique_ptr<OpenFile> owned = std::move(table()[fileNumber]);
    flushOutput(file);
    const int fd = owned->fd;
    owned->fd = -1;
    // What was written is on disk when Close returns, as a caller that closes a data file expects; so is the name of
    // a file that the open made.
    const QByteArray name = fs::encodeName(owned->path);
    int syncError = owned->written && !fs::syncFile(fd, name) ? errno : 0;
    if (::close(fd) != 0 && errno != EINTR)
        raiseIo(errno, owned->path);
    if (syncError == 0 && owned->created && !fs::syncFolderOf(name))
        syncError = errno;
    if (syncError != 0 && syncError != EINVAL && syncError != EROFS)
        raiseIo(syncError, owned->path);
}

void Reset() {
    for (int n = LowerPoolFirst; n <= UpperPoolLast; ++n) {
        if (table()[n]) {
            try {
                Close(n);
            } catch (const std::exception&) {
                // Reset closes everything; a file that fails to flush is closed all the same.
            }
        }
    }
}

bool isOpen(int fileNumber) {
    return fileNumber >= LowerPoolFirst && fileNumber <= UpperPoolLast && table()[fileNumber] != nullptr;
}

OpenMode openMode(int fileNumber) {
    return entry(fileNumber).mode;
}

int recordLength(int fileNumber) {
    return entry(fileNumber).recordLength;
}

QString openPath(int fileNumber) {
    return entry(fileNumber).path;
}

qint64 LOF(int fileNumber) {
    OpenFile& file = entry(fileNumber);
    flushOutput(file);
    return fileSize(file);
}

qint64 lengthAtOpen(int fileNumber) {
    return entry(fileNumber).lengthAtOpen;
}

qint64 lengthWhileNamed(int fileNumber, const QString& path) {
    if (!isOpen(fileNumber) || path.isEmpty() || path.contains(QChar(0)))
        return -1;
    const OpenFile& file = *table()[fileNumber];
    struct stat st;
    if (::stat(fs::encodeName(path).constData(), &st) != 0 || st.st_dev != file.device || st.st_ino != file.inode ||
        !file.outBuffer.isEmpty())
        return -1;
    return static_cast<qint64>(st.st_size);
}

FileStamp stampAtOpen(int fileNumber) {
    const OpenFile& file = entry(fileNumber);
    return {quint64(file.device), quint64(file.inode), file.lengthAtOpen, file.modifiedNsAtOpen};
}

FileStamp stampNow(int fileNumber) {
    OpenFile& file = entry(fileNumber);
    flushOutput(file);
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        raiseIo(errno, file.path);
    return fs::stampOf(st);
}

bool Eof(int fileNumber) {
    OpenFile& file = entry(fileNumber);
    switch (file.mode) {
    case OpenMode::Input:
        return peekInput(file) < 0;
    case OpenMode::Binary:
    case OpenMode::Random:
        return file.lastGetShort;
    case OpenMode::Output:
    case OpenMode::Append:
        break;
    }
    raiseBadMode(file);
}

qint64 Seek(int fileNumber) {
    OpenFile& file = entry(fileNumber);
    if (file.mode == OpenMode::Random)
        return file.pos / file.recordLength + 1;
    return file.pos + file.outBuffer.size() + 1;
}

void Seek(int fileNumber, qint64 position) {
    OpenFile& file = entry(fileNumber);
    if (position < 1)
        vb::raise(vb::ErrBadRecordNumber, QStringLiteral("Bad record number %1").arg(position));
    const qint64 offset = byteOffset(file, position);
    flushOutput(file);
    if (writesSequentially(file.mode)) {
        if (::lseek(file.fd, static_cast<off_t>(offset), SEEK_SET) < 0)
            raiseIo(errno, file.path);
    }
    file.pos = offset;
    file.lastGetShort = false;
}

QByteArray Get(int fileNumber, qint64 position, int count) {
    QByteArray bytes;
    GetInto(fileNumber, position, count, bytes);
    return bytes;
}

void GetInto(int fileNumber, qint64 position, int count, QByteArray& into) {
    OpenFile& file = entry(fileNumber);
    if (isSequential(file.mode))
        raiseBadMode(file);
    if (!file.canRead)
        vb::raise(vb::ErrPathFileAccess,
                  QStringLiteral("Path/File access error: %1 is open for writing only").arg(file.path));
    if (count < 0) {
        if (file.mode != OpenMode::Random)
            vb::raise(vb::ErrInvalidCall);
        count = file.recordLength;
    }
    if (file.mode == OpenMode::Random && count > file.recordLength)
        vb::raise(ErrBadRecordLength, QStringLiteral("Bad record length"));
    const qint64 offset = byteOffset(file, position);
    checkRange(offset, count);
    checkNotLockedByOther(file, ofd::Kind::Shared, offset, count);

    into.resize(count);
    const qsizetype got = readAt(file, into.data(), count, offset);
    // Past the end the bytes are zero, as the original runtime left them.
    std::memset(into.data() + got, 0, std::size_t(count - got));
    file.lastGetShort = got < count;
    file.pos = file.mode == OpenMode::Random ? offset + file.recordLength : offset + count;
}

void Put(int fileNumber, qint64 position, const QByteArray& bytes) {
    OpenFile& file = entry(fileNumber);
    if (isSequential(file.mode))
        raiseBadMode(file);
    if (!file.canWrite)
        vb::raise(vb::ErrPathFileAccess,
                  QStringLiteral("Path/File access error: %1 is open for reading only").arg(file.path));
    if (file.mode == OpenMode::Random && bytes.size() > file.recordLength)
        vb::raise(ErrBadRecordLength, QStringLiteral("Bad record length"));
    const qint64 offset = byteOffset(file, position);
    checkRange(offset, bytes.size());
    checkNotLockedByOther(file, ofd::Kind::Exclusive, offset, bytes.size());
    writeAll(file, bytes.constData(), bytes.size(), offset, true);
    file.pos = file.mode == OpenMode::Random ? offset + file.recordLength : offset + bytes.size();
}

void Lock(int fileNumber) {
    lockRange(entry(fileNumber), 0, ofd::SentinelBase);
}

void Unlock(int fileNumber) {
    unlockRange(entry(fileNumber), 0, ofd::SentinelBase);
}

void Lock(int fileNumber, qint64 from, qint64 to) {
    OpenFile& file = entry(fileNumber);
    const LockRange range = lockedRange(file, from, to);
    lockRange(file, range.start, range.length);
}

void Unlock(int fileNumber, qint64 from, qint64 to) {
    OpenFile& file = entry(fileNumber);
    const LockRange range = lockedRange(file, from, to);
    unlockRange(file, range.start, range.length);
}

QString LineInput(int fileNumber) {
    OpenFile& file = entry(fileNumber);
    if (file.mode != OpenMode::Input)
        raiseBadMode(file);
    if (peekInput(file) < 0)
        vb::raise(ErrInputPastEnd, QStringLiteral("Input past end of file"));
    const bool loneLfEnds = !holdsCarriageReturn(file);
    QByteArray line;
    for (;;) {
        // Take the run of bytes up to the next line-end candidate from the buffer in one piece.
        const qint64 index = file.pos - file.bufferStart;
        const char* begin = file.inBuffer.constData() + index;
        const qsizetype available = file.inBuffer.size() - index;
        qsizetype run = 0;
        while (run < available && begin[run] != '\r' && begin[run] != '\n')
            ++run;
        line.append(begin, run);
        file.pos += run;
        const int c = peekInput(file);
        if (c < 0)
            break;
        if (c == '\r') {
            ++file.pos;
            if (peekInput(file) == '\n')
                ++file.pos;
            break;
        }
        if (c == '\n') {
            ++file.pos;
            if (loneLfEnds)
                break;
            line.append('\n');
        }
        if (peekInput(file) < 0)
            break;
    }
    return text::fromCp932(line);
}

void Print(int fileNumber, const QString& text, bool newLine) {
    OpenFile& file = entry(fileNumber);
    if (!writesSequentially(file.mode))
        raiseBadMode(file);
    file.outBuffer.append(text::toCp932(text));
    if (newLine)
        file.outBuffer.append("\r\n", 2);
    if (file.outBuffer.size() >= WriteFlushAt)
        flushOutput(file);
}

FileNumberGuard::~FileNumberGuard() {
    reset();
}

void FileNumberGuard::reset(int fileNumber) {
    if (fileNumber_ > 0 && isOpen(fileNumber_)) {
        try {
            Close(fileNumber_);
        } catch (const std::exception&) {
            // Cleanup on an error path: the original fault is the one that matters.
        }
    }
    fileNumber_ = fileNumber;
}

int FileNumberGuard::release() {
    const int n = fileNumber_;
    fileNumber_ = 0;
    return n;
}

} // namespace platform::io
