#include "platform/fs/sync_batch.h"

#include "platform/fs/folder_hold.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/names.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// A file system written to: a descriptor on it (kept open, so that nothing renamed or removed meanwhile can
// keep the commit from reaching it) and the folder of the write, for the observer.
struct FileSystem {
    int fd = -1;
    QByteArray folder;
};

struct Batch {
    int depth = 0; // open batches; an inner one shares the outer's writes
    std::map<dev_t, FileSystem> fileSystems;
};

Batch& batch() {
    static Batch b;
    return b;
}

SyncObserver& observer() {
    static SyncObserver o;
    return o;
}

void report(SyncKind kind, const QByteArray& name) {
    if (observer())
        observer()(kind, name);
}

// Takes over the sync of a write on the file system of `fd`; false, with errno set, when it cannot be kept.
bool remember(int fd, const QByteArray& folder) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    if (batch().fileSystems.count(st.st_dev))
        return true;
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return false;
    batch().fileSystems[st.st_dev] = {kept, folder};
    return true;
}

} // namespace

SyncBatch::SyncBatch() {
    ++batch().depth;
}

SyncBatch::~SyncBatch() {
    if (--batch().depth > 0)
        return;
    for (const auto& entry : batch().fileSystems)
        ::close(entry.second.fd);
    batch().fileSystems.clear();
}

bool SyncBatch::commit() {
    for (const auto& entry : batch().fileSystems) {
        if (::syncfs(entry.second.fd) != 0)
            return false;
        report(SyncKind::FileSystem, entry.second.folder);
    }
    return true;
}

bool syncFile(int fd, const QByteArray& name) {
    if (batch().depth > 0)
        return remember(fd, folderOfName(name));
    if (::fsync(fd) != 0)
        return false;
    report(SyncKind::File, name);
    return true;
}

bool syncOpenFolder(int fd, const QByteArray& folder) {
    if (batch().depth > 0)
        return remember(fd, folder);
    if (::fsync(fd) != 0)
        return false;
    report(SyncKind::Folder, folder);
    return true;
}

bool syncFolder(const QByteArray& folder) {
    if (const int held = heldFolderOf(folder); held >= 0)
        return syncOpenFolder(held, folder);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = syncOpenFolder(fd, folder);
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool syncFolderOf(const QByteArray& name) {
    return syncFolder(folderOfName(name));
}

bool makeSyncedFolder(const QByteArray& folder) {
    return makeSyncedFolder(folder, programFolderSharing());
}

bool makeSyncedFolder(const QByteArray& folder, const Sharing& sharing) {
    if (::mkdir(folder.constData(), 0700) != 0)
        return false;
    // The mode of what the program makes, on the folder just made (never on what someone put at its name since).
    const int made = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (made < 0)
        return false;
    struct stat st;
    bool given = ::fstat(made, &st) == 0;
    if (given && st.st_uid != ::geteuid()) {
        given = false;
        errno = EEXIST;
    }
    given = given && giveMadeMode(made, sharing);
    const int error = errno;
    ::close(made);
    if (!given) {
        errno = error;
        return false;
    }
    QByteArray name = folder;
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    return syncFolder(folderOfName(name));
}

void setSyncObserver(SyncObserver o) {
    observer() = std::move(o);
}

} // namespace platform::fs
