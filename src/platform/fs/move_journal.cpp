#include "platform/fs/move_journal.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace platform::fs {

namespace {

constexpr char JournalPrefix[] = ".move.journal-";
// A record said once and kept for the user to clear.
constexpr char SaidPrefix[] = "unfinished-move-";
// The second form: the first, kept in the program folder, named neither folder by its identity.
constexpr char RecordStart[] = "QMJ2";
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

struct Identity {
    qint64 device = 0;
    qint64 inode = 0;
};

struct Recorded {
    QByteArray sourceFolder;
    QByteArray name;
    QByteArray targetFolder;
    QByteArray placed;
    Identity file; // the source file as the move checked it
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    Identity from;       // the two folders as the move held them
    Identity to;
};

bool usableName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

bool decode(const QByteArray& bytes, Recorded& r) {
    Reader in(bytes);
    return in.fixed(RecordStart) && in.text(r.sourceFolder) && in.text(r.name) && in.text(r.targetFolder) &&
           in.text(r.placed) && in.number(r.file.device) && in.number(r.file.inode) && in.number(r.size) &&
           in.number(r.modified) && in.number(r.from.device) && in.number(r.from.inode) && in.number(r.to.device) &&
           in.number(r.to.inode) && in.fixed(RecordEnd) && in.atEnd() && r.sourceFolder.startsWith('/') &&
           r.targetFolder.startsWith('/') && usableName(r.name) && usableName(r.placed);
}

Identity identityOf(const struct stat& st) {
    return {qint64(st.st_dev), qint64(st.st_ino)};
}

bool operator==(const Identity& a, const Identity& b) {
    return a.device == b.device && a.inode == b.inode;
}

qint64 modifiedOf(const struct stat& st) {
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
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

bool hasPrefixAndLetters(const QByteArray& name, const char* prefix) {
    return name.size() == qsizetype(std::strlen(prefix)) + RandomLetters && name.startsWith(prefix) &&
           endsWithRandomLetters(name);
}

bool isJournalName(const QByteArray& name) {
    return hasPrefixAndLetters(name, JournalPrefix);
}

bool isSaidName(const QByteArray& name) {
    return hasPrefixAndLetters(name, SaidPrefix);
}

// The name a record takes once it has been said: the same letters.
QByteArray saidNameOf(const QByteArray& name) {
    return isSaidName(name) ? name : SaidPrefix + name.right(RandomLetters);
}

// A file of this user's own that nobody else made or named: a regular file with one name.
bool ownSingleFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// The whole record open as `fd`, when it is a record this user may trust: the user's own regular file of one name,
// mode 0600, of a size a record can have. False for any other file, which is left as it is.
bool trustedRecord(int fd, struct stat& st) {
    return ::fstat(fd, &st) == 0 && ownSingleFile(st) && (st.st_mode & 07777) == 0600 && st.st_size <= MaxRecordBytes;
}

bool readWhole(int fd, qint64 size, QByteArray& bytes) {
    bytes.resize(qsizetype(size));
    return readAll(fd, bytes.data(), bytes.size());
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
    std::vector<RawEntry> entries;
    listOpenFolder(folder, entries);
    std::vector<QByteArray> names;
    names.reserve(entries.size());
    for (RawEntry& entry : entries)
        names.push_back(std::move(entry.name));
    return names;
}

bool regularAt(int folder, const QByteArray& name, struct stat& st) {
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool syncFolder(int fd) {
    return syncOpenFolder(fd, handleName(fd));
}

// The folder at a recorded path (from the root, as the system told it at the move), reached name by name without
// following a link: a link on the way now means that the path leads elsewhere than at the move. -1 when it cannot be
// reached so.
int openRecordedFolder(const QByteArray& path) {
    int current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& part : path.split('/')) {
        if (current < 0)
            return -1;
        if (part.isEmpty())
            continue;
        const int next = part == "." || part == ".."
                             ? -1
                             : ::openat(current, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(current);
        current = next;
    }
    if (current < 0)
        return -1;
    const int fd = ::openat(current, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(current);
    return fd;
}

// A recorded folder as it is reached now: `fd` is -1 where it cannot be reached, and `recorded` tells whether it is
// the very folder the move held.
struct ReachedFolder {
    explicit ReachedFolder(const QByteArray& path, const Identity& at)
        : fd(openRecordedFolder(path)) {
        struct stat st;
        if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0) {
            now = identityOf(st);
            recorded = now == at;
        }
    }
    FileHandle fd;
    Identity now;
    bool recorded = false;
};

// The source file stands at its name as the move checked it: the same file, of the same size and time.
bool wholeAtSource(int folder, const Recorded& r) {
    struct stat st;
    return regularAt(folder, r.name, st) && identityOf(st) == r.file && qint64(st.st_size) == r.size &&
           modifiedOf(st) == r.modified;
}

// What is left of one recorded move, done.
InterruptedMove::Outcome complete(const Recorded& r) {
    using Outcome = InterruptedMove::Outcome;
    const ReachedFolder from(r.sourceFolder, r.from);
    const ReachedFolder to(r.targetFolder, r.to);
    // Both ends one folder (a link or a mount put in since, or a record that says so): whatever stands at the names
    // is the one file, which stays.
    if (r.from == r.to || (from.fd.get() >= 0 && to.fd.get() >= 0 && from.now == to.now))
        return Outcome::SameFolder;
    if (!to.recorded) {
        // The target is not there as it was (a disk not mounted, a folder emptied or replaced): nothing in it is
        // looked at. A file whole at its source never left: it stays there.
        if (from.recorded && wholeAtSource(from.fd.get(), r))
            return Outcome::Undone;
        return Outcome::Unchecked;
    }
    if (!from.recorded) {
        // Renamed within one file system: the file itself is at the target, and the source's name went with it.
        struct stat st;
        if (regularAt(to.fd.get(), r.placed, st) && identityOf(st) == r.file)
            return syncFolder(to.fd.get()) ? Outcome::Finished : Outcome::Unchecked;
        return Outcome::Unchecked;
    }
    const int source = from.fd.get();
    const int target = to.fd.get();
    // A copy across file systems that was not renamed into place is the move's own: it goes.
    bool removed = false;
    for (const QByteArray& entry : entriesOf(target)) {
        struct stat st;
        if (isMoveCopyName(entry, r.name) && ::fstatat(target, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            ownSingleFile(st) && qint64(st.st_size) <= r.size && ::unlinkat(target, entry.constData(), 0) == 0)
            removed = true;
    }
    // The removal is kept only once the folder is synced; till then the record stays for the next start.
    if (removed && !syncFolder(target))
        return Outcome::Unchecked;

    struct stat atSourceStat;
    struct stat atTargetStat;
    const bool atSource = regularAt(source, r.name, atSourceStat);
    const bool atTarget = regularAt(target, r.placed, atTargetStat);
    if (atTarget && !atSource)
        return syncFolder(target) && syncFolder(source) ? Outcome::Finished : Outcome::Unchecked;
    if (atTarget && atSource && identityOf(atSourceStat) == identityOf(atTargetStat)) {
        // Two names of one file: the rename was made as a second name and the removal of the first (where the file
        // system renames no other way), and only the second reached the disk. The first goes, as the move meant: no
        // byte of the file goes with it. The new name is on disk first.
        if (!syncFolder(target))
            return Outcome::Unchecked;
        struct stat still;
        if (!regularAt(source, r.name, still) || identityOf(still) != identityOf(atTargetStat))
            return Outcome::Unchecked;
        return ::unlinkat(source, r.name.constData(), 0) == 0 && syncFolder(source) ? Outcome::SourceNameRemoved
                                                                                    : Outcome::Unchecked;
    }
    if (atSource && !atTarget)
        return Outcome::LeftAtSource;
    if (!atSource && !atTarget)
        return Outcome::Lost;
    // Both: a copy across file systems renamed into place, its source not yet removed. The source goes only when it
    // is still the file the move checked and the file at the target is another one, the user's own of one name, with
    // the same size, time and bytes (the move's copy); the copy is on disk before it does.
    const bool copied = wholeAtSource(source, r) && identityOf(atTargetStat) != r.file && ownSingleFile(atTargetStat) &&
                        qint64(atTargetStat.st_size) == r.size && modifiedOf(atTargetStat) == r.modified;
    if (copied) {
        const FileHandle a(::openat(source, r.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        const FileHandle b(::openat(target, r.placed.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat openedA;
        struct stat openedB;
        if (a.get() >= 0 && b.get() >= 0 && ::fstat(a.get(), &openedA) == 0 && ::fstat(b.get(), &openedB) == 0 &&
            identityOf(openedA) == r.file && identityOf(openedB) == identityOf(atTargetStat) &&
            sameContents(a.get(), b.get())) {
            if (!syncFolder(target))
                return Outcome::Unchecked;
            struct stat still;
            if (!regularAt(source, r.name, still) || identityOf(still) != r.file)
                return Outcome::InBothPlaces;
            if (::unlinkat(source, r.name.constData(), 0) == 0 && syncFolder(source))
                return Outcome::Finished;
            return Outcome::Unchecked;
        }
    }
    return Outcome::InBothPlaces;
}

} // namespace

bool MoveRecord::write(const OpenFolder& journalFolder, const OpenFolder& from, const QByteArray& name,
                       const OpenFolder& to, const QByteArray& placed, const struct stat& source, SystemFault* fault) {
    const QString shown = decodeName(journalFolder.pathNow());
    struct stat fromStat;
    struct stat toStat;
    if (!journalFolder.isOpen() || ::fstat(from.fd(), &fromStat) != 0 || ::fstat(to.fd(), &toStat) != 0) {
        noteSystemFault(journalFolder.isOpen() ? errno : ENOENT, shown, fault);
        return false;
    }
    QByteArray bytes(RecordStart);
    putText(bytes, from.pathNow());
    putText(bytes, name);
    putText(bytes, to.pathNow());
    putText(bytes, placed);
    putNumber(bytes, qint64(source.st_dev));
    putNumber(bytes, qint64(source.st_ino));
    putNumber(bytes, qint64(source.st_size));
    putNumber(bytes, modifiedOf(source));
    putNumber(bytes, qint64(fromStat.st_dev));
    putNumber(bytes, qint64(fromStat.st_ino));
    putNumber(bytes, qint64(toStat.st_dev));
    putNumber(bytes, qint64(toStat.st_ino));
    bytes += RecordEnd;

    QByteArray path = handleName(journalFolder.fd()) + '/' + JournalPrefix + "XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        noteSystemFault(errno, shown, fault);
        return false;
    }
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    // The record's own mode, whatever the umask: a record of another mode is never trusted.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes.constData(), bytes.size()) && syncFile(fd, path);
    const int error = errno;
    if (::close(fd) != 0 || !written || !syncFolder(journalFolder.fd())) {
        noteSystemFault(written ? errno : error, shown, fault);
        ::unlinkat(journalFolder.fd(), base.constData(), 0);
        return false;
    }
    // The record of the place tried before goes only now: the move's copy may already stand in the destination, and
    // a kill must leave a record that finds it. Its removal is on disk before the move goes on, so that a power cut
    // brings back no record of a place the file never took.
    const int earlierFolder = folderFd_;
    const QByteArray earlier = name_;
    folderFd_ = journalFolder.fd();
    name_ = base;
    if (earlierFolder >= 0 && !earlier.isEmpty() &&
        (::unlinkat(earlierFolder, earlier.constData(), 0) != 0 || !syncFolder(earlierFolder))) {
        noteSystemFault(errno, shown, fault);
        return false;
    }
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

namespace {

// The record `name` of the folder `folder` (at `folderPath`), when it is one this user alone can have written and is
// whole: its move as found, the outcome left to the caller. False for any other file; `whole` tells a record of the
// user's that is not whole (it was being written).
bool readRecord(int folder, const QByteArray& folderPath, const QByteArray& name, InterruptedMove& move, Recorded& r,
                bool& whole) {
    whole = true;
    const FileHandle fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || !trustedRecord(fd.get(), st))
        return false;
    QByteArray bytes;
    if (!readWhole(fd.get(), st.st_size, bytes) || !decode(bytes, r)) {
        whole = false;
        return false;
    }
    move.source = decodeName(r.sourceFolder + '/' + r.name);
    move.target = decodeName(r.targetFolder + '/' + r.placed);
    move.journal = decodeName(folderPath);
    move.saidBefore = isSaidName(name);
    move.recordName = name;
    move.recordDevice = st.st_dev;
    move.recordInode = st.st_ino;
    return true;
}

// Whether the record's outcome keeps it: a move that cannot be told now.
bool keepsRecord(InterruptedMove::Outcome outcome) {
    return outcome == InterruptedMove::Outcome::Unchecked || outcome == InterruptedMove::Outcome::ProgramFolderGone;
}

} // namespace

QList<InterruptedMove> completeInterruptedMoves(const QString& journalFolder, QString* refused) {
    QList<InterruptedMove> outcomes;
    QString openToOthers;
    const OpenFolder journal =
        journalFolder.isEmpty() ? OpenFolder() : openOwnJournalFolder(journalFolder, openToOthers);
    if (refused)
        *refused = openToOthers;
    if (!journal.isOpen())
        return outcomes;
    const QByteArray folderPath = journal.pathNow();
    const QByteArray notePrefix = programNoteTempPrefix();
    bool removed = false;
    for (const QByteArray& name : entriesOf(journal.fd())) {
        if (hasPrefixAndLetters(name, notePrefix.constData())) {
            // The note of a move killed while it was written: only the user's own regular file of one name goes (a
            // link of that name is removed neither itself nor through).
            struct stat st;
            if (::fstatat(journal.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && ownSingleFile(st))
                removed = ::unlinkat(journal.fd(), name.constData(), 0) == 0 || removed;
            continue;
        }
        if (!isJournalName(name) && !isSaidName(name))
            continue;
        // Only a record that this user alone can have written is read; any other file is left as it is.
        InterruptedMove move;
        Recorded r;
        bool whole = true;
        if (!readRecord(journal.fd(), folderPath, name, move, r, whole)) {
            // Not whole: it was being written, and no rename starts before it is whole and on disk.
            if (!whole && isJournalName(name))
                removed = ::unlinkat(journal.fd(), name.constData(), 0) == 0 || removed;
            continue;
        }
        move.outcome = complete(r);
        move.record = decodeName(folderPath + '/' + (keepsRecord(move.outcome) ? saidNameOf(name) : name));
        outcomes << move;
    }
    if (removed)
        syncFolder(journal.fd());
    return outcomes;
}

QList<InterruptedMove> movesOfProgramFoldersGone(const QString& journalFolder) {
    QList<InterruptedMove> found;
    if (!isAbsolutePath(journalFolder))
        return found;
    QString refused;
    const OpenFolder moves = openOwnJournalFolder(parentFolder(journalFolder), refused);
    if (!moves.isOpen())
        return found;
    const QByteArray own = encodeName(journalFolder);
    const QByteArray ownKey = own.mid(own.lastIndexOf('/') + 1);
    for (const QByteArray& key : entriesOf(moves.fd())) {
        if (key == ownKey || !isJournalKeyName(key))
            continue;
        // Only a folder of the user's that nobody else may write, reached without a link.
        const FileHandle folder(::openat(moves.fd(), key.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (folder.get() < 0 || ::fstat(folder.get(), &st) != 0 || st.st_uid != ::geteuid() ||
            (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            continue;
        // Its program folder is where it was when its path still leads to it: that folder's own start reads these.
        const QString program = programFolderOfJournal(folder.get(), key);
        if (program.isEmpty() || canonicalPath(program) == program)
            continue;
        const QByteArray folderPath = moves.pathNow() + '/' + key;
        for (const QByteArray& name : entriesOf(folder.get())) {
            InterruptedMove move;
            Recorded r;
            bool whole = true;
            if (!isJournalName(name) || !readRecord(folder.get(), folderPath, name, move, r, whole))
                continue;
            move.outcome = InterruptedMove::Outcome::ProgramFolderGone;
            move.programFolder = program;
            move.record = decodeName(folderPath + '/' + saidNameOf(name));
            found << move;
        }
    }
    return found;
}

void settleMoveRecords(const QList<InterruptedMove>& moves) {
    std::map<QString, OpenFolder> folders;
    std::map<QString, bool> changed;
    for (const InterruptedMove& move : moves) {
        const bool keep = keepsRecord(move.outcome);
        if ((keep && move.saidBefore) || (!isJournalName(move.recordName) && !isSaidName(move.recordName)))
            continue;
        auto held = folders.find(move.journal);
        if (held == folders.end()) {
            QString refused;
            held = folders.emplace(move.journal, openOwnJournalFolder(move.journal, refused)).first;
        }
        const OpenFolder& folder = held->second;
        struct stat st;
        if (!folder.isOpen() || ::fstatat(folder.fd(), move.recordName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            st.st_dev != move.recordDevice || st.st_ino != move.recordInode)
            continue;
        const bool done = keep ? renameWithoutReplacing(handleName(folder.fd()) + '/' + move.recordName,
                                                        handleName(folder.fd()) + '/' + saidNameOf(move.recordName))
                               : ::unlinkat(folder.fd(), move.recordName.constData(), 0) == 0;
        if (done)
            changed[move.journal] = true;
    }
    // A record whose removal or new name does not reach the disk is only said again by a later start.
    for (const auto& [path, _] : changed)
        (void)syncFolder(folders[path].fd());
}

bool isMoveJournalName(const QString& name) {
    return isJournalName(name.toUtf8());
}

} // namespace platform::fs
