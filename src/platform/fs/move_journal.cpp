#include "platform/fs/move_journal.h"

#include "platform/fs/fd.h"
#include "platform/fs/names.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {

namespace {

constexpr char JournalPrefix[] = ".move.journal-";
constexpr char RecordStart[] = "QMJ1";
constexpr char RecordEnd[] = "QMJE";
constexpr int RandomLetters = 6;
constexpr qint64 MaxRecordBytes = 64 * 1024;

QByteArray handleName(int fd) {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

void putNumber(QByteArray& out, qint64 value) {
    for (int i = 0; i < 8; ++i)
        out += char((quint64(value) >> (8 * i)) & 0xff);
}

void putText(QByteArray& out, const QByteArray& text) {
    putNumber(out, text.size());
    out += text;
}

// Reads what putNumber and putText wrote; false past the end or for a length no record holds.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : bytes_(bytes) {}
    bool number(qint64& value) {
        if (bytes_.size() - at_ < 8)
            return false;
        quint64 v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | quint8(bytes_[at_ + i]);
        at_ += 8;
        value = qint64(v);
        return true;
    }
    bool text(QByteArray& value) {
        qint64 length = 0;
        if (!number(length) || length < 0 || length > bytes_.size() - at_)
            return false;
        value = bytes_.mid(at_, qsizetype(length));
        at_ += qsizetype(length);
        return true;
    }
    bool fixed(const char* text) {
        const qsizetype n = qsizetype(std::strlen(text));
        if (bytes_.mid(at_, n) != text)
            return false;
        at_ += n;
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

struct Recorded {
    QByteArray sourceFolder;
    QByteArray name;
    QByteArray targetFolder;
    QByteArray placed;
    qint64 device = 0;
    qint64 inode = 0;
};

bool usableName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

bool decode(const QByteArray& bytes, Recorded& r) {
    Reader in(bytes);
    qint64 size = 0;
    qint64 modified = 0;
    return in.fixed(RecordStart) && in.text(r.sourceFolder) && in.text(r.name) && in.text(r.targetFolder) &&
           in.text(r.placed) && in.number(r.device) && in.number(r.inode) && in.number(size) && in.number(modified) &&
           in.fixed(RecordEnd) && in.atEnd() && r.sourceFolder.startsWith('/') && r.targetFolder.startsWith('/') &&
           usableName(r.name) && usableName(r.placed);
}

bool endsWithRandomLetters(const QByteArray& name) {
    if (name.size() < RandomLetters)
        return false;
    for (qsizetype i = name.size() - RandomLetters; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool isJournalName(const QByteArray& name) {
    return name.size() == qsizetype(sizeof JournalPrefix - 1) + RandomLetters && name.startsWith(JournalPrefix) &&
           endsWithRandomLetters(name);
}

// The copy that a move across file systems makes beside its target before it renames it there.
bool isCopyOf(const QByteArray& entry, const QByteArray& placed) {
    const QByteArray head = '.' + placed + ".copy-";
    return entry.size() == head.size() + RandomLetters && entry.startsWith(head) && endsWithRandomLetters(entry);
}

// The whole record, when it is this user's regular file of a size a record can have.
bool readRecord(int folder, const QByteArray& name, QByteArray& bytes) {
    const FileHandle fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_size > MaxRecordBytes)
        return false;
    bytes.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Whether the two open files hold the same bytes.
bool sameContents(int a, int b) {
    struct stat sa;
    struct stat sb;
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size)
        return false;
    char bufferA[64 * 1024];
    char bufferB[64 * 1024];
    for (off_t at = 0; at < sa.st_size;) {
        const ssize_t n = ::pread(a, bufferA, sizeof bufferA, at);
        if (n <= 0)
            return false;
        for (ssize_t got = 0; got < n;) {
            const ssize_t m = ::pread(b, bufferB + got, size_t(n - got), at + got);
            if (m <= 0)
                return false;
            got += m;
        }
        if (std::memcmp(bufferA, bufferB, size_t(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

std::vector<QByteArray> entriesOf(int folder) {
    std::vector<QByteArray> names;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const struct dirent* d = ::readdir(dir))
        names.emplace_back(d->d_name);
    ::closedir(dir);
    return names;
}

bool regularAt(int folder, const QByteArray& name, struct stat& st) {
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool syncFolder(int fd) {
    return syncOpenFolder(fd, handleName(fd));
}

// What is left of one recorded move, done.
InterruptedMove::Outcome complete(const Recorded& r) {
    using Outcome = InterruptedMove::Outcome;
    const OpenFolder from = OpenFolder::open(decodeName(r.sourceFolder));
    const OpenFolder to = OpenFolder::open(decodeName(r.targetFolder));
    if (!from.isOpen() || !to.isOpen())
        return Outcome::Unchecked;
    // A copy across file systems that was not renamed into place is the move's own: it goes.
    bool removed = false;
    for (const QByteArray& entry : entriesOf(to.fd())) {
        struct stat st;
        if (isCopyOf(entry, r.placed) && regularAt(to.fd(), entry, st) && st.st_uid == ::geteuid() &&
            ::unlinkat(to.fd(), entry.constData(), 0) == 0)
            removed = true;
    }
    if (removed)
        syncFolder(to.fd());

    struct stat source;
    struct stat target;
    const bool atSource = regularAt(from.fd(), r.name, source);
    const bool atTarget = regularAt(to.fd(), r.placed, target);
    if (atTarget && !atSource)
        return syncFolder(to.fd()) && syncFolder(from.fd()) ? Outcome::Finished : Outcome::Unchecked;
    if (atSource && !atTarget)
        return Outcome::LeftAtSource;
    if (!atSource && !atTarget)
        return Outcome::Lost;
    // Both: a copy across file systems renamed into place, its source not yet removed. Only the recorded source
    // goes, and only when the copy holds its bytes; the copy is on disk before it does.
    if (qint64(source.st_dev) == r.device && qint64(source.st_ino) == r.inode) {
        const FileHandle a(::openat(from.fd(), r.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        const FileHandle b(::openat(to.fd(), r.placed.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened;
        if (a.get() >= 0 && b.get() >= 0 && ::fstat(a.get(), &opened) == 0 && opened.st_ino == source.st_ino &&
            sameContents(a.get(), b.get())) {
            if (!syncFolder(to.fd()))
                return Outcome::Unchecked;
            if (::unlinkat(from.fd(), r.name.constData(), 0) == 0 && syncFolder(from.fd()))
                return Outcome::Finished;
            return Outcome::Unchecked;
        }
    }
    return Outcome::InBothPlaces;
}

} // namespace

bool MoveRecord::write(const OpenFolder& journalFolder, const OpenFolder& from, const QByteArray& name,
                       const OpenFolder& to, const QByteArray& placed, const struct stat& source) {
    discard();
    QByteArray bytes(RecordStart);
    putText(bytes, from.pathNow());
    putText(bytes, name);
    putText(bytes, to.pathNow());
    putText(bytes, placed);
    putNumber(bytes, qint64(source.st_dev));
    putNumber(bytes, qint64(source.st_ino));
    putNumber(bytes, qint64(source.st_size));
    putNumber(bytes, qint64(source.st_mtim.tv_sec) * 1000000000 + source.st_mtim.tv_nsec);
    bytes += RecordEnd;

    QByteArray path = handleName(journalFolder.fd()) + '/' + JournalPrefix + "XXXXXX";
    const int fd = journalFolder.isOpen() ? ::mkostemp(path.data(), O_CLOEXEC) : -1;
    const QString shown = decodeName(journalFolder.pathNow() + '/' + JournalPrefix + "XXXXXX");
    if (fd < 0) {
        noteSystemFault(journalFolder.isOpen() ? errno : ENOENT, shown);
        return false;
    }
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    const bool written = writeAll(fd, bytes.constData(), bytes.size()) && syncFile(fd, path);
    const int error = errno;
    if (::close(fd) != 0 || !written || !syncFolder(journalFolder.fd())) {
        noteSystemFault(written ? errno : error, shown);
        ::unlinkat(journalFolder.fd(), base.constData(), 0);
        return false;
    }
    folderFd_ = journalFolder.fd();
    name_ = base;
    return true;
}

void MoveRecord::discard() {
    if (folderFd_ >= 0 && !name_.isEmpty())
        ::unlinkat(folderFd_, name_.constData(), 0);
    folderFd_ = -1;
    name_.clear();
}

void MoveRecord::finish() {
    const int folder = folderFd_;
    discard();
    // Gone from the disk too: a power cut must not bring back the record of a move reported as done.
    if (folder >= 0)
        syncFolder(folder);
}

QList<InterruptedMove> completeInterruptedMoves(const QString& journalFolder) {
    QList<InterruptedMove> outcomes;
    const OpenFolder journal = OpenFolder::open(journalFolder);
    if (!journal.isOpen())
        return outcomes;
    for (const QByteArray& name : entriesOf(journal.fd())) {
        if (!isJournalName(name))
            continue;
        // Another user's record in a shared program folder is theirs: neither acted on nor removed.
        struct stat own;
        if (::fstatat(journal.fd(), name.constData(), &own, AT_SYMLINK_NOFOLLOW) != 0 || own.st_uid != ::geteuid())
            continue;
        QByteArray bytes;
        Recorded r;
        if (!readRecord(journal.fd(), name, bytes) || !decode(bytes, r)) {
            // Not whole: it was being written, and no rename starts before it is whole and on disk.
            ::unlinkat(journal.fd(), name.constData(), 0);
            continue;
        }
        InterruptedMove move;
        move.source = decodeName(r.sourceFolder + '/' + r.name);
        move.target = decodeName(r.targetFolder + '/' + r.placed);
        move.outcome = complete(r);
        outcomes << move;
        if (move.outcome != InterruptedMove::Outcome::Unchecked)
            ::unlinkat(journal.fd(), name.constData(), 0);
    }
    syncFolder(journal.fd());
    return outcomes;
}

bool isMoveJournalName(const QString& name) {
    return isJournalName(name.toUtf8());
}

} // namespace platform::fs
