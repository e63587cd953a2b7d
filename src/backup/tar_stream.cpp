/*
 * Writes a GNU tar archive to a descriptor, one 512-byte block at a time. Each entry starts with a
 * header built by header(); a file's header is followed by its data and by zeros up to a whole
 * block. finish() ends the archive with two zero blocks and then pads it to a 10240-byte record.
 * Every byte goes through put(), which keeps the running total in written_ and refuses all writes
 * after the first failure. Names or link texts longer than 100 bytes come first as ././@LongLink
 * records, and user and group names are cached per id.
 */
#include "backup/tar_stream.h"

#include "platform/process/stop_signals.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

namespace backup {

namespace {

constexpr qsizetype Block = 512;
// tar's record: the archive is filled up to a whole one, as tar fills its own.
constexpr qint64 Record = 20 * Block;
// Exactly 100 bytes still fit a field, with no NUL after them.
constexpr qsizetype NameField = 100;

// A number in a header field of `width` bytes: octal digits and a NUL where they fit, else base 256 (the first byte's
// high bit set), as GNU tar writes what octal cannot hold.
void putNumber(char* field, int width, quint64 value) {
    // One byte is kept for the NUL, so a 12-byte field holds 11 octal digits, up to 2^33 - 1. A 9
    // GiB size therefore goes to base 256.
    const int digits = width - 1;
    // The digits >= 22 test comes first so that the shift never reaches 64 bits; a field that wide
    // holds any value in octal.
    if (digits >= 22 || value < (quint64(1) << (3 * digits))) {
        for (int i = digits - 1; i >= 0; --i) {
            field[i] = char('0' + (value & 7));
            value >>= 3;
        }
        field[digits] = '\0';
        return;
    }
    // The value is stored big-endian in the bytes after the first, and the first byte holds only
    // the 0x80 marker. A 12-byte field thus gives 11 bytes to the value.
    for (int i = width - 1; i > 0; --i) {
        field[i] = char(value & 0xff);
        value >>= 8;
    }
    field[0] = char(0x80);
}

// Compares size, modification time and change time to the nanosecond; a rewrite that keeps the
// size still moves the times.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

TarStream::TarStream(int fd)
    : fd_(fd) {}

// The cache also keeps the empty name of an id with no entry, so getpwuid runs once per id.
// Cutting at 31 bytes leaves the 32-byte field room for a NUL.
QByteArray TarStream::userName(uid_t uid) {
    const auto known = users_.constFind(uid);
    if (known != users_.cend())
        return *known;
    const passwd* entry = ::getpwuid(uid);
    const QByteArray name = entry ? QByteArray(entry->pw_name).left(31) : QByteArray();
    users_.insert(uid, name);
    return name;
}

// Same caching as userName, for groups.
QByteArray TarStream::groupName(gid_t gid) {
    const auto known = groups_.constFind(gid);
    if (known != groups_.cend())
        return *known;
    const group* entry = ::getgrgid(gid);
    const QByteArray name = entry ? QByteArray(entry->gr_name).left(31) : QByteArray();
    groups_.insert(gid, name);
    return name;
}

bool TarStream::put(const char* data, qsizetype size) {
    // After the first failure writeError_ stays set, and every later put, header, file and finish
    // fails at once.
    if (writeError_ != 0)
        return false;
    // The stream does not wait past a stop signal for a compressor that takes nothing more: a stream that would block
    // waits in poll, which a signal ends.
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = ::write(fd_, data + done, size_t(size - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // An interrupted write is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (platform::process::stopSignalled()) {
                writeError_ = EINTR;
                return false;
            }
            // The wait lasts at most 100 ms before the loop checks the stop signal again, so a
            // stop ends the wait even if the pipe never drains.
            pollfd ready{fd_, POLLOUT, 0};
            (void)::poll(&ready, 1, 100);
            continue;
        }
        // A write that returns 0 is taken as EIO, so the loop cannot spin on it.
        writeError_ = n < 0 ? errno : EIO;
        return false;
    }
    // written_ counts only whole successful puts; finish() relies on it for the record padding.
    written_ += size;
    return true;
}

bool TarStream::padTo512(qint64 written) {
    // For written 700: 700 % 512 = 188 and 512 - 188 = 324 zeros. The outer % 512 makes a whole
    // multiple such as 1024 add none.
    const qsizetype rest = qsizetype((Block - written % Block) % Block);
    static const char zeros[Block] = {};
    return put(zeros, rest);
}

// A name or a link's text longer than its field: a record of its own before the entry's header ('L' for the name, 'K'
// for the text), as GNU tar writes one.
bool TarStream::longRecord(char type, const QByteArray& text) {
    // A long record's header stores no mode, owner or time, so a zeroed stat is enough.
    struct stat none {};
    // The size counts the NUL written after the text. The 13-byte name and the empty target keep
    // header() from calling back here.
    if (!header(QByteArrayLiteral("././@LongLink"), type, none, text.size() + 1, QByteArray()))
        return false;
    const QByteArray data = text + '\0';
    return put(data.constData(), data.size()) && padTo512(data.size());
}

bool TarStream::header(QByteArray name, char type, const struct stat& st, qint64 size, const QByteArray& target) {
    // The long records go out before this header, which still holds the first 100 bytes of the
    // name.
    if (name.size() > NameField && !longRecord('L', name))
        return false;
    if (target.size() > NameField && !longRecord('K', target))
        return false;
    char h[Block] = {};
    std::memcpy(h, name.constData(), size_t(qMin(name.size(), NameField)));
    const bool longLink = type == 'L' || type == 'K';
    // The mask keeps the permission bits and drops the file type bits.
    putNumber(h + 100, 8, longLink ? 0 : st.st_mode & 0777);
    putNumber(h + 108, 8, longLink ? 0 : st.st_uid);
    putNumber(h + 116, 8, longLink ? 0 : st.st_gid);
    putNumber(h + 124, 12, quint64(size));
    // Times before 1970 are stored as 0.
    putNumber(h + 136, 12, longLink ? 0 : quint64(qMax<qint64>(st.st_mtim.tv_sec, 0)));
    h[156] = type;
    std::memcpy(h + 157, target.constData(), size_t(qMin(target.size(), NameField)));
    std::memcpy(h + 257, "ustar  ", 8);
    if (!longLink) {
        const QByteArray user = userName(st.st_uid);
        const QByteArray group = groupName(st.st_gid);
        std::memcpy(h + 265, user.constData(), size_t(user.size()));
        std::memcpy(h + 297, group.constData(), size_t(group.size()));
    }
    // The checksum is the byte sum of the header, counting its own field as eight spaces. It is
    // then stored as six octal digits, a NUL and a space.
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    for (const char c : h)
        sum += static_cast<unsigned char>(c);
    putNumber(h + 148, 7, sum);
    h[155] = ' ';
    return put(h, Block);
}

bool TarStream::folder(const QByteArray& name, const struct stat& st) {
    return header(name.endsWith('/') ? name : name + '/', '5', st, 0, QByteArray());
}

bool TarStream::link(const QByteArray& name, const QByteArray& target, const struct stat& st) {
    return header(name, '2', st, 0, target);
}

TarStream::Copy TarStream::file(const QByteArray& name, int fd, const struct stat& st) {
    const qint64 size = st.st_size;
    if (!header(name, '0', st, size, QByteArray()))
        return Copy::Unwritten;
    // The 1 MiB buffer is reused, zeroed, for the fill below.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 done = 0;
    bool shrank = false;
    while (done < size) {
        // The stop signal is checked before each chunk, so a large file stops within one chunk.
        if (platform::process::stopSignalled()) {
            writeError_ = EINTR;
            return Copy::Unwritten;
        }
        // A read never goes past the header's size, so a file that grew still gives exactly `size`
        // bytes.
        const ssize_t n = ::read(fd, buffer.data(), size_t(qMin<qint64>(buffer.size(), size - done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            readError_ = errno;
            break;
        }
        if (n == 0) {
            shrank = true;
            break;
        }
        if (!put(buffer.constData(), n))
            return Copy::Unwritten;
        done += n;
    }
    // The entry holds the size its header gives, whatever the file gave.
    buffer.fill('\0');
    while (done < size) {
        const qsizetype n = qsizetype(qMin<qint64>(buffer.size(), size - done));
        if (!put(buffer.constData(), n))
            return Copy::Unwritten;
        done += n;
    }
    if (!padTo512(size))
        return Copy::Unwritten;
    // A failed read is reported before a change.
    if (readError_ != 0)
        return Copy::Unread;
    struct stat after;
    // A file that grew or was rewritten during the copy shows up here, even though exactly `size`
    // bytes were stored.
    if (shrank || ::fstat(fd, &after) != 0 || !sameFile(st, after))
        return Copy::Changed;
    return Copy::Whole;
}

bool TarStream::finish() {
    static const char zeros[2 * Block] = {};
    if (!put(zeros, sizeof zeros))
        return false;
    // If written_ is 3072 before finish, the zero blocks bring it to 4096, and 10240 - 4096 = 6144
    // more zeros follow.
    const qsizetype rest = qsizetype((Record - written_ % Record) % Record);
    const QByteArray fill(rest, '\0');
    return put(fill.constData(), fill.size());
}

} // namespace backup
