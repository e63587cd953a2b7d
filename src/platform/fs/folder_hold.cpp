#include "platform/fs/folder_hold.h"

#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/fs/wait.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {

namespace {

struct Held {
    QByteArray key;
    int fd = -1;
    // Who must be able to read what is read in the folder, where a file others may change named it.
    std::optional<Changers> readers;
};

std::vector<Held>& holds() {
    // Never destroyed: a hold kept in a static of its own (the folder of a read setting's data) is let go at the
    // program's end, after statics made before it are gone.
    static std::vector<Held>* list = new std::vector<Held>;
    return *list;
}

QByteArray keyOf(const QString& path) {
    return encodeName(fullPath(path));
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

qint64 millisecondsOf(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

FolderHold::FolderHold(const QString& path)
    : path_(fullPath(path)) {
    fd_ = openFolderToRead(path_, result_, &notHeld_);
    if (fd_ < 0)
        return;
    holds().push_back({keyOf(path_), fd_, std::nullopt});
    struct stat st;
    if (::fstat(fd_, &st) == 0) {
        changed_ = st.st_ctim;
        modified_ = st.st_mtim;
    }
}

FolderHold::FolderHold(const QString& path, int fd, Changers readers)
    : path_(fullPath(path))
    , fd_(fd) {
    if (fd_ < 0)
        return;
    result_ = ReadOpenResult::Opened;
    holds().push_back({keyOf(path_), fd_, std::move(readers)});
    struct stat st;
    if (::fstat(fd_, &st) == 0) {
        changed_ = st.st_ctim;
        modified_ = st.st_mtim;
    }
}

FolderHold::~FolderHold() {
    if (fd_ < 0)
        return;
    std::vector<Held>& list = holds();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->fd == fd_) {
            list.erase(std::next(it).base());
            break;
        }
    }
    ::close(fd_);
}

std::optional<SystemFault> FolderHold::notInPlace() const {
    // A folder never held: why is the hold's to say.
    if (fd_ < 0)
        return SystemFault{path_, 0};
    ReadOpenResult reached = ReadOpenResult::Failed;
    SystemFault refused;
    const int fd = openFolderOnTheWay(path_, reached, &refused);
    if (fd < 0) {
        // The walk names the link it refused (the fault about the link's path).
        if (reached == ReadOpenResult::Link)
            return faultOr(refused, path_);
        return SystemFault{path_, FolderReplaced};
    }
    ::close(fd);
    return std::nullopt;
}

Result<> FolderHold::stillInPlace() const {
    if (fd_ < 0)
        return SystemFault{path_, 0};
    if (const std::optional<SystemFault> fault = notInPlace()) {
        noteSystemFault(fault->error, fault->path);
        return *fault;
    }
    return {};
}

bool FolderHold::entriesChangedSinceHeld() const {
    struct stat st;
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && !sameTime(st.st_mtim, modified_);
}

bool FolderHold::unchangedSinceHeld() const {
    struct stat st;
    return ::fstat(fd_, &st) == 0 && sameTime(st.st_ctim, changed_);
}

Result<> FolderHold::foundAsHeld() const {
    if (const std::optional<SystemFault> fault = notInPlace())
        return *fault;
    bool unchanged = unchangedSinceHeld();
    struct stat parent;
    if (unchanged && ::stat(encodeName(parentFolder(path_)).constData(), &parent) == 0 && othersMayWrite(parent)) {
        // A folder changed a moment ago may be changing still: it is looked at again once it has stood still for the
        // settling time (measured on the system clock that stamps it; never longer than that time).
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 age = millisecondsOf(now) - millisecondsOf(changed_);
        if (age < NamesSettleMs) {
            Sleep(int(NamesSettleMs - qMax<qint64>(age, 0)));
            if (const std::optional<SystemFault> fault = notInPlace())
                return *fault;
            unchanged = unchangedSinceHeld();
        }
    }
    if (unchanged)
        return {};
    return SystemFault{path_, FolderReplaced};
}

int heldFolderFor(const QString& path, int reached, SystemFault* fault) {
    if (reached < 0 || holds().empty())
        return reached;
    const QByteArray cleaned = keyOf(path);
    for (auto it = holds().rbegin(); it != holds().rend(); ++it) {
        if (it->key != cleaned)
            continue;
        struct stat now;
        struct stat held;
        const bool same = ::fstat(reached, &now) == 0 && ::fstat(it->fd, &held) == 0 && now.st_dev == held.st_dev &&
                          now.st_ino == held.st_ino;
        ::close(reached);
        if (!same) {
            noteSystemFault(FolderReplaced, decodeName(cleaned), fault);
            errno = FolderReplaced;
            return -1;
        }
        return ::fcntl(it->fd, F_DUPFD_CLOEXEC, 0);
    }
    return reached;
}

int heldFolderOf(const QByteArray& path) {
    if (holds().empty())
        return -1;
    const QByteArray key = keyOf(decodeName(path));
    for (auto it = holds().rbegin(); it != holds().rend(); ++it) {
        if (it->key == key)
            return it->fd;
    }
    return -1;
}

bool heldReadersMayRead(const struct stat& folder, const struct stat& file) {
    for (const Held& held : holds()) {
        struct stat st;
        if (!held.readers || ::fstat(held.fd, &st) != 0 || st.st_dev != folder.st_dev || st.st_ino != folder.st_ino)
            continue;
        if (!changersMay(*held.readers, file, StepUse::ReadFile))
            return false;
    }
    return true;
}

} // namespace platform::fs
