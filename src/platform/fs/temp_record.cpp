#include "platform/fs/temp_record.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_move.h"
#include "platform/fs/move_journal_folder.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

constexpr char RecordName[] = "temporary-files";
// A record longer than this is no record of the program's (a run makes some files per slip, and the start empties it).
constexpr qint64 MostRecordBytes = 64 * 1024 * 1024;

// The record of one program folder, held open to append for the rest of the process.
struct OpenRecord {
    QString journal; // the journal folder whose record was looked for (found or not)
    int fd = -1;
    bool opening = false; // the journal folder's own note is made while the record is opened
};

OpenRecord& openRecord() {
    static OpenRecord record;
    return record;
}

// The record file in the journal folder open as `journalFd`, opened with `flags`: only the user's own regular file of
// one name, as every record there is trusted. -1 otherwise.
int openRecordIn(int journalFd, int flags) {
    FileHandle fd(::openat(journalFd, RecordName, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_nlink != 1 || (st.st_mode & 077) != 0)
        return -1;
    return fd.release();
}

// The journal folder of this run's program folder, when it is one that only this user may change; nothing is made.
OpenFolder ownJournalFolder() {
    const QString path = moveJournalFolder(programFolder());
    QString refused;
    return path.isEmpty() ? OpenFolder() : openOwnJournalFolder(path, refused);
}

// The record of this run's program folder, opened (and its journal folder made) once: a write whose temporary file
// is noted keeps its own fault and errno whatever the opening meets, and a record that cannot be kept is not looked
// for again at every file.
int recordToAppend() {
    OpenRecord& record = openRecord();
    if (record.opening)
        return -1;
    const int error = errno;
    const QString path = moveJournalFolder(programFolder());
    errno = error;
    if (!record.journal.isNull() && record.journal == path)
        return record.fd;
    if (record.fd >= 0)
        ::close(record.fd);
    record.fd = -1;
    record.journal = path.isNull() ? QStringLiteral("") : path;
    record.opening = true;
    const SystemFault fault = lastSystemFaultOr(QString());
    const OpenFolder journal = path.isEmpty() ? OpenFolder() : openMoveJournalFolder(path);
    if (journal.isOpen())
        record.fd = openRecordIn(journal.fd(), O_WRONLY | O_APPEND | O_CREAT);
    if (fault.reading)
        noteReadFault(fault.error, fault.path);
    else if (fault.error != 0)
        noteSystemFault(fault.error, fault.path);
    else
        clearSystemFault();
    errno = error;
    record.opening = false;
    return record.fd;
}

} // namespace

void noteTemporaryFile(int fd, const QByteArray& name) {
    struct stat folder;
    struct stat file;
    if (::stat(folderOfName(name).constData(), &folder) != 0 || !othersMayWrite(folder) || ::fstat(fd, &file) != 0)
        return;
    const int record = recordToAppend();
    if (record < 0)
        return;
    const QByteArray line = QByteArray::number(quint64(file.st_dev)) + ' ' + QByteArray::number(quint64(file.st_ino)) +
                            ' ' + name.mid(name.lastIndexOf('/') + 1).toHex() + '\n';
    // One write: a line is whole or, where a kill cut it, not read.
    (void)writeAll(record, line.constData(), line.size());
}

TemporaryRecord TemporaryRecord::read() {
    TemporaryRecord result;
    const OpenFolder journal = ownJournalFolder();
    if (!journal.isOpen())
        return result;
    const FileHandle fd(openRecordIn(journal.fd(), O_RDONLY));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_size > MostRecordBytes)
        return result;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    if (!readAll(fd.get(), bytes.data(), bytes.size()))
        return result;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3)
            continue;
        bool deviceOk = false;
        bool inodeOk = false;
        Entry entry;
        entry.device = dev_t(fields[0].toULongLong(&deviceOk));
        entry.inode = ino_t(fields[1].toULongLong(&inodeOk));
        entry.name = QByteArray::fromHex(fields[2]);
        if (deviceOk && inodeOk && !entry.name.isEmpty() && !entry.name.contains('/'))
            result.entries_.push_back(std::move(entry));
    }
    return result;
}

bool TemporaryRecord::lists(const struct stat& st, const QByteArray& name) const {
    for (const Entry& entry : entries_) {
        if (entry.device == st.st_dev && entry.inode == st.st_ino && entry.name == name)
            return true;
    }
    return false;
}

void clearTemporaryRecord() {
    const OpenFolder journal = ownJournalFolder();
    if (!journal.isOpen())
        return;
    const FileHandle fd(openRecordIn(journal.fd(), O_WRONLY));
    if (fd.get() >= 0)
        (void)::ftruncate(fd.get(), 0);
}

} // namespace platform::fs
