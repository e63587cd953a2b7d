#pragma once

#include "platform/fs/system_fault.h"

#include <QByteArray>
#include <QHash>
#include <sys/stat.h>
#include <sys/types.h>

// An archive as GNU tar writes it (its own format: names longer than a header holds in a record of their own, sizes
// past 8 GiB in base 256), so that `tar -xzf` unpacks a back-up as it unpacked those the guide's tar made. Each entry
// is written from what the caller holds: a file from its open descriptor, never by its name, so that what was checked
// is what is stored. Only the permission bits are stored, never a set-ID or sticky bit.
namespace backup {

class TarStream {
public:
    // Writes into `fd` (a pipe into the compressor, which may be non-blocking: a write that would block waits, but no
    // longer than a stop signal).
    explicit TarStream(int fd);

    // How a file's copy went.
    enum class Copy {
        Whole,     // every byte that fstat gave, and the file unchanged meanwhile
        Changed,   // the file changed while it was read: its size, time or change time is not what it was (a file
                   // that shrank is filled up with zero bytes to its stored size)
        Unread,    // a read failed (readFault() says why): the entry is filled up, and the stream is no back-up
        Unwritten, // the stream could not be written (writeFault() says why)
    };

    bool folder(const QByteArray& name, const struct stat& st);
    bool link(const QByteArray& name, const QByteArray& target, const struct stat& st);
    // The file open as `fd`, `st` its fstat() when it was opened.
    Copy file(const QByteArray& name, int fd, const struct stat& st);
    // The end of the archive: two zero blocks, the record filled up.
    bool finish();

    // Why the last file's read failed, and why the stream could not be written (EINTR: a stop signal came); the
    // caller knows the file's path.
    platform::fs::SystemFault readFault() const { return {QString(), readError_, true}; }
    platform::fs::SystemFault writeFault() const { return {QString(), writeError_}; }

private:
    bool header(QByteArray name, char type, const struct stat& st, qint64 size, const QByteArray& target);
    bool longRecord(char type, const QByteArray& text);
    bool put(const char* data, qsizetype size);
    bool padTo512(qint64 written);
    QByteArray userName(uid_t uid);
    QByteArray groupName(gid_t gid);

    int fd_;
    qint64 written_ = 0;
    int readError_ = 0;
    int writeError_ = 0;
    QHash<uid_t, QByteArray> users_;
    QHash<gid_t, QByteArray> groups_;
};

} // namespace backup
