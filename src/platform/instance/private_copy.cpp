#include "platform/instance/private_copy.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_move.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/instance/single_instance.h"

#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::instance {

namespace {

QString subfolderName(const QString& programFolder) {
    return SingleInstance::keyFor(programFolder) + QStringLiteral(".files");
}

fs::SystemFault failed(int error, const QString& place) {
    return {place, error};
}

// The copies made in this process, for the signal handler: the folder's path and each copy's name as bytes ready for
// open() and unlinkat(), which are safe in a handler. At namespace scope, zeroed before anything runs.
constexpr int MostCopiesKept = 8;
struct MadeCopies {
    char folder[PATH_MAX] = {};
    char names[MostCopiesKept][NAME_MAX + 1] = {};
    volatile sig_atomic_t count = 0;
};
MadeCopies madeCopies;

// Notes the copy `name` made in `folder`, where the handler's record has room for it (a name noted before stays).
void noteMadeCopy(const QByteArray& folder, const QByteArray& name) {
    MadeCopies& made = madeCopies;
    if (folder.size() >= PATH_MAX || name.size() > NAME_MAX)
        return;
    if (made.count > 0 && std::strcmp(made.folder, folder.constData()) != 0)
        return; // one program folder's copies per process
    for (int i = 0; i < made.count; ++i) {
        if (std::strcmp(made.names[i], name.constData()) == 0)
            return;
    }
    if (made.count >= MostCopiesKept)
        return;
    std::memcpy(made.folder, folder.constData(), size_t(folder.size()));
    made.folder[folder.size()] = '\0';
    std::memcpy(made.names[made.count], name.constData(), size_t(name.size()));
    made.names[made.count][name.size()] = '\0';
    // The handler reads the name only once the count says it is there.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    made.count = made.count + 1;
}

} // namespace

QString privateCopyFolder(const QString& programFolder) {
    const QString runtime = SingleInstance::runtimeFolder(nullptr, FolderUse::ExistingOnly);
    return runtime.isEmpty() ? QString() : runtime + QLatin1Char('/') + subfolderName(programFolder);
}

fs::Result<QString> privateCopy(int fd, const QString& name, const QString& programFolder, qint64 largestBytes,
                                QString& refused) {
    refused.clear();
    const SingleInstance::HeldFolder runtime = SingleInstance::heldRuntimeFolder();
    if (!runtime.handle) {
        // None of the user's own: the one refused (another user's, a link, open to others), where there was one.
        SingleInstance::runtimeFolder(&refused, FolderUse::ExistingOnly);
        return refused.isEmpty() ? failed(ENOENT, QStringLiteral("XDG_RUNTIME_DIR")) : failed(EACCES, refused);
    }
    const QString folder = runtime.path + QLatin1Char('/') + subfolderName(programFolder);
    const QByteArray sub = fs::encodeName(subfolderName(programFolder));
    if (::mkdirat(runtime.handle->get(), sub.constData(), 0700) == 0) {
        // The new folder's name is on disk before the copy in it is.
        const fs::FileHandle parent(fs::reopen(runtime.handle->get(), O_RDONLY | O_DIRECTORY));
        if (parent.get() < 0 || !fs::syncOpenFolder(parent.get(), fs::encodeName(runtime.path)))
            return failed(errno, runtime.path);
    } else if (errno != EEXIST) {
        return failed(errno, folder);
    }
    const fs::FileHandle held(
        ::openat(runtime.handle->get(), sub.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (held.get() < 0 || ::fstat(held.get(), &st) != 0)
        return failed(errno, folder);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        refused = folder;
        return failed(S_ISDIR(st.st_mode) ? EACCES : ENOTDIR, folder);
    }
    // The browser opens the copy by its path: no folder on it may be one in which others can put something else.
    if (const QString place = fs::placeOpenToOthers(folder); !place.isEmpty()) {
        refused = place;
        return failed(EACCES, place);
    }
    // The copy's size is the file's as it is looked at here: nothing it grows by afterwards is copied.
    struct stat source;
    if (::fstat(fd, &source) != 0)
        return failed(errno, folder + QLatin1Char('/') + name);
    if (source.st_size > largestBytes)
        return failed(EFBIG, folder + QLatin1Char('/') + name);

    const QByteArray target = fs::encodeName(name);
    QByteArray temporary;
    int made = -1;
    for (int attempt = 0; made < 0; ++attempt) {
        temporary = '.' + target + ".copy-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        made = ::openat(held.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made < 0 && (errno != EEXIST || attempt >= 16))
            return failed(errno, folder);
    }
    const fs::FileHandle copy(made);
    const QString copyPath = folder + QLatin1Char('/') + name;
    const bool written = fs::copyDataExtents(fd, copy.get(), source.st_size, -1) &&
                         fs::syncFile(copy.get(), fs::encodeName(folder) + '/' + temporary);
    const int error = errno;
    if (!written || ::renameat(held.get(), temporary.constData(), held.get(), target.constData()) != 0) {
        const int cause = written ? errno : error;
        ::unlinkat(held.get(), temporary.constData(), 0);
        return failed(cause, copyPath);
    }
    noteMadeCopy(fs::encodeName(folder), target);
    if (!fs::syncOpenFolder(held.get(), fs::encodeName(folder)))
        return failed(errno, folder);
    return copyPath;
}

fs::Result<> removePrivateCopies(const QString& programFolder) {
    const SingleInstance::HeldFolder runtime = SingleInstance::heldRuntimeFolder(FolderUse::ExistingOnly);
    if (!runtime.handle)
        return {}; // no runtime folder of the user's own: no copy was made either
    const QByteArray sub = fs::encodeName(subfolderName(programFolder));
    const QString folder = runtime.path + QLatin1Char('/') + subfolderName(programFolder);
    const fs::FileHandle held(
        ::openat(runtime.handle->get(), sub.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (held.get() < 0)
        return errno == ENOENT ? fs::Result<>() : failed(errno, folder);
    struct stat st;
    if (::fstat(held.get(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return failed(EACCES, folder);
    std::vector<fs::RawEntry> entries;
    if (!fs::listOpenFolder(held.get(), entries))
        return failed(errno, folder);
    // Every copy that can go goes; the first thing that stays is the one said.
    std::optional<fs::SystemFault> stays;
    const auto keep = [&stays](int error, const QString& place) {
        if (!stays)
            stays = failed(error, place);
    };
    for (const fs::RawEntry& entry : entries) {
        const QString place = folder + QLatin1Char('/') + fs::decodeName(entry.name);
        struct stat copy;
        if (::fstatat(held.get(), entry.name.constData(), &copy, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                keep(errno, place);
            continue;
        }
        // Only what privateCopy makes there: anything else stays, and so does the folder.
        if (!S_ISREG(copy.st_mode) || copy.st_uid != ::geteuid()) {
            keep(ENOTEMPTY, folder);
            continue;
        }
        if (::unlinkat(held.get(), entry.name.constData(), 0) != 0 && errno != ENOENT)
            keep(errno, place);
    }
    if (!stays && ::unlinkat(runtime.handle->get(), sub.constData(), AT_REMOVEDIR) != 0)
        keep(errno, folder);
    if (stays)
        return *stays;
    return {};
}

void removePrivateCopiesFromSignalHandler() {
    const MadeCopies& made = madeCopies;
    if (made.count == 0)
        return;
    const int folder = ::open(made.folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat st;
    if (::fstat(folder, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
        for (int i = 0; i < made.count; ++i) {
            struct stat copy;
            if (::fstatat(folder, made.names[i], &copy, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(copy.st_mode) &&
                copy.st_uid == ::geteuid())
                ::unlinkat(folder, made.names[i], 0);
        }
        // Only an empty folder goes: anything else in it keeps it for the next start's sweep.
        ::close(folder);
        ::rmdir(made.folder);
        return;
    }
    ::close(folder);
}

} // namespace platform::instance
