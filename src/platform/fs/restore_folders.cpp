/*
 * Recognises the folders left behind by a restore that was cut short. placingFoldersIn lists one
 * folder, keeps entries whose names are the placing prefix and six letters or digits, and judges
 * each through placingKindOf; cutRestoreIn walks its folders in order and returns the first
 * Record. placingKindOf works on the parent's descriptor without following links and checks that
 * the folder it opened is the one it stat'ed, so a name swapped between the two calls is judged
 * NotARestores. Only the owner reads the record, and only its first and last bytes.
 */
#include "platform/fs/restore_folders.h"

#include "platform/fs/fd.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/names.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {

namespace {

// Whether the record open as `fd` (`size` bytes) begins and ends as a record does: read at both ends only, however
// large it is.
bool readsAsRecord(int fd, off_t size) {
    // pread leaves the file offset alone; a short read or a mismatch at either end gives false.
    // The caller ensures the file holds at least both parts.
    const qsizetype header = qsizetype(std::strlen(RestoreRecordHeader));
    const qsizetype end = qsizetype(std::strlen(RestoreRecordEnd));
    QByteArray first(header, '\0');
    QByteArray last(end, '\0');
    return ::pread(fd, first.data(), size_t(header), 0) == header && first == RestoreRecordHeader &&
           ::pread(fd, last.data(), size_t(end), size - end) == end && last == RestoreRecordEnd;
}

} // namespace

bool isMadeTemporaryName(const QByteArray& name, const QByteArray& prefix) {
    // The length must match exactly: the prefix plus "a1B2c3" passes, the prefix plus "a1B2c" or
    // plus "a1B2c_" does not.
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

PlacingKind placingKindOf(int folderFd, const QByteArray& name, struct stat* found) {
    struct stat st;
    // With AT_SYMLINK_NOFOLLOW a link is stat'ed itself, so it fails the folder test below.
    // `found` is filled whenever this stat succeeds, whatever kind is returned.
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return PlacingKind::NotARestores;
    if (found)
        *found = st;
    // 022 holds the group and other write bits; either one set rejects the folder.
    if (!S_ISDIR(st.st_mode) || (st.st_mode & 022) != 0)
        return PlacingKind::NotARestores;
    // O_PATH needs no read permission on the folder. The inode and device comparison rejects a
    // folder put in place of the one stat'ed above.
    const FileHandle folder(::openat(folderFd, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened;
    if (folder.get() < 0 || ::fstat(folder.get(), &opened) != 0 || opened.st_ino != st.st_ino ||
        opened.st_dev != st.st_dev)
        return PlacingKind::NotARestores;
    struct stat record;
    if (::fstatat(folder.get(), RestoreRecordName, &record, AT_SYMLINK_NOFOLLOW) != 0) {
        // Its owner sees that nothing is there: a folder of the restore's renamed to a placing name.
        return errno == ENOENT && opened.st_uid == ::geteuid() ? PlacingKind::NoRecord : PlacingKind::NotARestores;
    }
    const off_t least = off_t(std::strlen(RestoreRecordHeader) + std::strlen(RestoreRecordEnd));
    // Regular file, same owner as the folder, one name only, and room for both the header and the
    // end.
    if (!S_ISREG(record.st_mode) || record.st_uid != opened.st_uid || record.st_nlink != 1 || record.st_size < least)
        return PlacingKind::NotARestores;
    // Another user's record is judged by its form alone and never opened.
    if (opened.st_uid != ::geteuid())
        return PlacingKind::Record;
    const FileHandle text(
        ::openat(folder.get(), RestoreRecordName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A record its owner cannot read is still the restore's: the settle says why it cannot read it.
    if (text.get() < 0)
        return PlacingKind::Record;
    return readsAsRecord(text.get(), record.st_size) ? PlacingKind::Record : PlacingKind::NotARestores;
}

Result<QList<PlacingFolder>> placingFoldersIn(const QString& folder) {
    const QByteArray path = encodeName(folder);
    const FileHandle fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<RawEntry> entries;
    // A failed open or listing is returned with errno as a read fault.
    if (fd.get() < 0 || !listOpenFolder(fd.get(), entries))
        return SystemFault{folder, errno, true};
    QList<PlacingFolder> found;
    for (const RawEntry& entry : entries) {
        if (!isMadeTemporaryName(entry.name, PlacingFolderPrefix))
            continue;
        // Zeroed so that an entry whose stat failed reports owner 0.
        struct stat st {};
        const PlacingKind kind = placingKindOf(fd.get(), entry.name, &st);
        found.append({decodeName(path + '/' + entry.name), st.st_uid, kind});
    }
    // The order decides which Record cutRestoreIn returns first.
    std::sort(found.begin(), found.end(),
              [](const PlacingFolder& a, const PlacingFolder& b) { return a.path < b.path; });
    return found;
}

Result<std::optional<PlacingFolder>> cutRestoreIn(const QStringList& folders) {
    for (const QString& folder : folders) {
        const Result<QList<PlacingFolder>> found = placingFoldersIn(folder);
        // A listing fault ends the walk, even when a later folder holds a record.
        if (!found)
            return found.fault();
        for (const PlacingFolder& placing : found.value()) {
            if (placing.kind == PlacingKind::Record)
                return std::optional<PlacingFolder>(placing);
        }
    }
    return std::optional<PlacingFolder>();
}

} // namespace platform::fs
