// What the next restore or back-up makes of a restore that ended while it put its files in place (placement.h).
#include "backup/backup_texts.h"
#include "backup/folder_work.h"
#include "backup/placement.h"
#include "platform/fs/fd.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/restore_folders.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace backup {

namespace {

namespace fs = platform::fs;

using texts::say;
using texts::shown;

// Far above a record of the largest program folder (a line of some 80 bytes per file).
constexpr qint64 MostRecordBytes = qint64(256) << 20;

fs::SystemFault faultAt(const QByteArray& path, int error, bool reading = false) {
    return fs::SystemFault{fs::decodeName(path), error, reading};
}

// The folder `relative` below the folder open as `fromFd`, each name opened without following a link; -1 with errno.
int openBelow(int fromFd, const QByteArray& relative) {
    int fd = ::fcntl(fromFd, F_DUPFD_CLOEXEC, 0);
    if (relative.isEmpty() || fd < 0)
        return fd;
    for (const QByteArray& name : relative.split('/')) {
        if (name.isEmpty() || name == "." || name == "..") {
            ::close(fd);
            errno = ENOENT;
            return -1;
        }
        const int inner = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        if (inner < 0) {
            errno = error;
            return -1;
        }
        fd = inner;
    }
    return fd;
}

// What stands at the entry `name` of the folder `fd`: its inode (`changed` then gets when it last changed), 0 where
// nothing does; the fault where it cannot be told.
fs::Result<ino_t> inodeAt(int fd, const QByteArray& name, const QByteArray& path, qint64* changed = nullptr) {
    struct stat st;
    if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (changed)
            *changed = changedAt(st);
        return st.st_ino;
    }
    if (errno == ENOENT)
        return ino_t(0);
    return faultAt(path, errno, true);
}

// A fault met while settling, in the words of the line that says the restore is left as it is.
QString whyOf(const fs::SystemFault& fault) {
    const QByteArray path = fs::encodeName(fault.path);
    if (fault.error == fs::FolderReplaced)
        return texts::whyReplacedMeanwhile(shown(path));
    if (fault.reading)
        return texts::whyUnreadable(shown(path), fs::readRefusalText(fault.error));
    return fault.error == EISDIR ? texts::whyInTheWay(shown(path), texts::kindFolder())
                                 : texts::whyNotPlaced(shown(path), fs::systemFaultText(fault.error));
}

// One restore cut short while it put its files in place: its record, the folders it names held open, and where each
// step stands now.
class CutRestore {
public:
    CutRestore(int destFd, const QByteArray& dest, const QByteArray& workName, const QString& prefix,
               const QByteArray& home)
        : destFd_(destFd)
        , dest_(dest)
        , workName_(workName)
        , prefix_(prefix)
        , home_(home) {}

    enum class Outcome { Finished, TakenBack, Unsettled };

    // Settles it and says how.
    Outcome settle() {
        if (const fs::Result<void> opened = open(); !opened)
            return unsettled(whyOf(opened.fault()));
        const fs::Result<void> judged = judge();
        if (!judged)
            return unsettled(whyOf(judged.fault()));
        QString why;
        if (changedSince_) {
            why = *changedSince_;
        } else if (const fs::Result<void> done = finish(); done) {
            return finished();
        } else {
            why = whyOf(done.fault());
        }
        // A target changed since the restore began (or a step could not be done now): the steps done go back.
        if (const fs::Result<void> back = takeBack(); !back)
            return unsettled(whyOf(back.fault()));
        if (const fs::Result<void> synced = syncFolders(); !synced)
            return unsettled(texts::whyUnpackedUnsynced(fs::systemFaultText(synced.fault().error)));
        if (const fs::Result<void> named = removeWork(); !named)
            return unsettled(whyOf(named.fault()));
        say(stderr, texts::cutTakenBack(prefix_, archive(), shown(dest_), why, shared()));
        return Outcome::TakenBack;
    }

    int status() const { return status_; }
    const QByteArray& archivePath() const { return placement_.archive; }
    bool recordRead() const { return recordRead_; }

private:
    struct Held {
        std::unique_ptr<fs::FileHandle> targetFd; // -1: the target folder is gone, or another stands at its name
        std::unique_ptr<fs::FileHandle> sourceFd;
        int target() const { return targetFd->get(); }
        int source() const { return sourceFd->get(); }
    };
    // Where a step stands now: placed (how) or waiting; `left`, placed and gone from its place since.
    struct Now {
        Placed done = Placed::Waiting;
        bool left = false;
    };

    QByteArray workPath() const { return dest_ + '/' + workName_; }

    // The archive as the record names it; empty where the record could not be read.
    QString archive() const { return placement_.archive.isEmpty() ? QString() : shown(placement_.archive); }
    bool shared() const { return !placement_.top.isEmpty(); }

    QByteArray folderPath(int folder) const {
        const QByteArray& relative = placement_.folders[folder].relative;
        return dest_ + (relative.isEmpty() ? QByteArray() : '/' + relative);
    }
    QByteArray pathOf(const PlacementStep& step) const { return folderPath(step.folder) + '/' + step.name; }

    // The new folder and its record, read whole; then every folder the record names.
    fs::Result<void> open() {
        work_ = std::make_unique<fs::FileHandle>(
            ::openat(destFd_, workName_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (work_->get() < 0 || ::fstat(work_->get(), &st) != 0)
            return faultAt(workPath(), errno, true);
        // Nobody else could have written into it: what it holds is the restorer's own (another may have put a folder
        // of theirs at the name since it was listed).
        if (st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
            return faultAt(workPath(), fs::FolderReplaced);
        workStat_ = st;
        const QByteArray recordPath = workPath() + '/' + fs::RestoreRecordName;
        const fs::FileHandle record(
            ::openat(work_->get(), fs::RestoreRecordName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (record.get() < 0 || ::fstat(record.get(), &st) != 0)
            return faultAt(recordPath, errno, true);
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid())
            return faultAt(recordPath, fs::NotRegularFile, true);
        const fs::Result<QByteArray> text =
            fs::readToEnd(record.get(), fs::decodeName(recordPath), st.st_size, MostRecordBytes);
        if (!text)
            return faultAt(recordPath, text.fault().error, true);
        std::optional<Placement> placement = placementFrom(text.value());
        if (!placement)
            return faultAt(recordPath, 0, true);
        placement_ = *placement;
        recordRead_ = true;
        return holdFolders();
    }

    // Each folder the record names: in the new folder, the one recorded or the record cannot be followed; in the
    // folder restored into, reached again by its path, the one recorded or gone (its steps then cannot be done).
    fs::Result<void> holdFolders() {
        root_ = std::make_unique<fs::FileHandle>(openBelow(work_->get(), placement_.top));
        if (root_->get() < 0)
            return faultAt(workPath() + '/' + placement_.top, errno, true);
        for (qsizetype i = 0; i < placement_.folders.size(); ++i) {
            const PlacementFolder& folder = placement_.folders[i];
            Held held{nullptr, std::make_unique<fs::FileHandle>(openBelow(root_->get(), folder.relative))};
            struct stat st;
            if (held.source() < 0 || ::fstat(held.source(), &st) != 0 || st.st_ino != folder.source)
                return faultAt(workPath() + '/' + folder.relative, fs::FolderReplaced);
            // Reached as the restore reached it (a link of the user's own followed only where nobody else could have
            // put it).
            fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
            held.targetFd = std::make_unique<fs::FileHandle>(
                folder.relative.isEmpty() ? ::fcntl(destFd_, F_DUPFD_CLOEXEC, 0)
                                          : fs::openFolderToRead(fs::decodeName(folderPath(int(i))), reached));
            const int error = errno;
            if (held.target() < 0 && error != ENOENT && error != ENOTDIR && reached != fs::ReadOpenResult::Link)
                return faultAt(folderPath(int(i)), error, true);
            if (held.target() >= 0 && (::fstat(held.target(), &st) != 0 || st.st_ino != folder.target))
                held.targetFd = std::make_unique<fs::FileHandle>(-1);
            folders_.push_back(std::move(held));
        }
        return {};
    }

    // Where each step stands: done (the entry unpacked is at the target's name), left (in neither place: done, and
    // gone since), waiting (still in the new folder) and, waiting, whether it can still be done (the target holds
    // what the record found there, or nothing). The first that cannot is said in `changedSince_`.
    fs::Result<void> judge() {
        now_.assign(size_t(placement_.steps.size()), Now{});
        for (qsizetype i = 0; i < placement_.steps.size(); ++i) {
            const PlacementStep& step = placement_.steps[i];
            const Held& folder = folders_[size_t(step.folder)];
            const QByteArray path = pathOf(step);
            qint64 targetChanged = 0;
            const fs::Result<ino_t> atTarget = folder.target() < 0
                                                   ? fs::Result<ino_t>(ino_t(0))
                                                   : inodeAt(folder.target(), step.name, path, &targetChanged);
            const fs::Result<ino_t> inWork = inodeAt(folder.source(), step.name, workPath() + '/' + step.name);
            if (!atTarget)
                return atTarget.fault();
            if (!inWork)
                return inWork.fault();
            Now& now = now_[size_t(i)];
            if (folder.target() >= 0 && atTarget.value() == step.staged) {
                now.done = inWork.value() != 0 ? Placed::Exchanged : Placed::Added;
            } else if (inWork.value() != step.staged) {
                // Placed, and gone since: what went into the new folder in its stead is what stood there before.
                if (inWork.value() != 0 && inWork.value() != step.old)
                    return faultAt(path, fs::FileReplaced);
                now.done = inWork.value() != 0 ? Placed::Exchanged : Placed::Added;
                now.left = true;
            } else if (folder.target() < 0) {
                noteChanged(texts::whyChangedSince(shown(folderPath(step.folder))));
            } else if (atTarget.value() != 0 &&
                       (atTarget.value() != step.old || targetChanged != step.oldChanged || step.isFolder)) {
                noteChanged(texts::whyChangedSince(shown(path)));
            }
        }
        return {};
    }

    void noteChanged(const QString& why) {
        if (!changedSince_)
            changedSince_ = why;
    }

    // Does every step left, marking each it did.
    fs::Result<void> finish() {
        for (qsizetype i = 0; i < placement_.steps.size(); ++i) {
            if (now_[size_t(i)].done != Placed::Waiting)
                continue;
            const PlacementStep& step = placement_.steps[i];
            const Held& folder = folders_[size_t(step.folder)];
            if (const fs::Result<void> placed =
                    placeEntry(folder.source(), folder.target(), step.name, pathOf(step), now_[size_t(i)].done);
                !placed)
                return placed;
        }
        return syncFolders();
    }

    // Takes every step done back, last first. A step whose entry has left its place since gives back what stood there
    // before where the name is free; where something new stands there, that stays, and the line says so.
    fs::Result<void> takeBack() {
        for (qsizetype i = placement_.steps.size() - 1; i >= 0; --i) {
            Now& now = now_[size_t(i)];
            const PlacementStep& step = placement_.steps[i];
            const Held& folder = folders_[size_t(step.folder)];
            if (now.done == Placed::Waiting)
                continue;
            if (!now.left) {
                if (const fs::Result<void> back =
                        takeBackEntry(folder.source(), folder.target(), step.name, pathOf(step), now.done);
                    !back)
                    return back;
                now.done = Placed::Waiting;
                continue;
            }
            if (now.done == Placed::Exchanged && folder.target() >= 0 &&
                ::renameat2(folder.source(), step.name.constData(), folder.target(), step.name.constData(),
                            RENAME_NOREPLACE) == 0)
                continue;
            say(stderr, texts::cutLeftSince(prefix_, shown(pathOf(step))));
        }
        return {};
    }

    // The folders of both sides synced.
    fs::Result<void> syncFolders() {
        for (qsizetype i = 0; i < placement_.folders.size(); ++i) {
            const Held& held = folders_[size_t(i)];
            if (held.target() >= 0 && !fs::syncOpenFolder(held.target(), folderPath(int(i))))
                return faultAt(folderPath(int(i)), errno);
            if (!fs::syncOpenFolder(held.source(), workPath()))
                return faultAt(workPath(), errno);
        }
        return {};
    }

    // Every step done and on the disk: the crontab and the timer go back before the record goes, so that a restore
    // ended before they are back is finished again.
    Outcome finished() {
        status_ = putBackCrontabAndTimer(home_, prefix_, placement_.crontab, placement_.timer,
                                         QString::fromLocal8Bit(placement_.mailTo));
        if (const fs::Result<void> named = removeWork(); !named)
            return unsettled(whyOf(named.fault()));
        say(stdout, texts::cutFinished(prefix_, archive(), shown(dest_)));
        return Outcome::Finished;
    }

    // Every step settled and on disk: the new folder is named back (a failure to is said: the record stays, and every
    // start refuses the folder until it goes), and removed with what it holds now (what the restore replaced),
    // entering only the folders that were unpacked. What stays of it is a leftover the next back-up or restore takes.
    fs::Result<void> removeWork() {
        const fs::Result<QByteArray> unpacking = endPlacement(destFd_, dest_, workName_);
        if (!unpacking)
            return unpacking.fault();
        const QSet<ino_t> made(placement_.made.cbegin(), placement_.made.cend());
        const auto unpacked = [&made](const struct stat& st) { return made.contains(st.st_ino); };
        std::vector<QByteArray> names;
        if (sortedEntries(work_->get(), names)) {
            for (const QByteArray& name : names)
                (void)removeTree(work_->get(), name, unpacked);
        }
        struct stat now;
        if (::fstatat(destFd_, unpacking.value().constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_ino == workStat_.st_ino && now.st_dev == workStat_.st_dev &&
            ::unlinkat(destFd_, unpacking.value().constData(), AT_REMOVEDIR) == 0)
            (void)fs::syncOpenFolder(destFd_, dest_); // a folder that a power cut brings back goes with the next sweep
        return {};
    }

    // Neither can be done now: said with what of the folder is the archive's and what is not, and the one command
    // that ends it, a restore of that archive over every file.
    Outcome unsettled(const QString& why) {
        QStringList archived;
        QStringList before;
        for (qsizetype i = 0; i < qsizetype(now_.size()); ++i)
            (now_[size_t(i)].done != Placed::Waiting ? archived : before) << shown(pathOf(placement_.steps[i]));
        say(stderr, texts::cutUnsettled(prefix_, archive(), shown(workPath()), why, archived, before, shared()));
        status_ = 1;
        return Outcome::Unsettled;
    }

    int destFd_;
    QByteArray dest_;
    QByteArray workName_;
    QString prefix_;
    QByteArray home_;
    std::unique_ptr<fs::FileHandle> work_;
    struct stat workStat_ {};
    std::unique_ptr<fs::FileHandle> root_;
    Placement placement_;
    bool recordRead_ = false;
    std::vector<Held> folders_;
    std::vector<Now> now_;
    std::optional<QString> changedSince_; // why the steps left cannot be done, where they cannot
    int status_ = 0;
};

} // namespace

Settled settleCutRestores(int destFd, const QByteArray& dest, const QByteArray& home, const QString& prefix) {
    Settled outcome;
    std::vector<QByteArray> names;
    if (!sortedEntries(destFd, names)) {
        say(stderr, prefix + texts::whyUnreadable(shown(dest), fs::readRefusalText(errno)));
        outcome.othersCut = true; // nothing of the folder is known
        return outcome;
    }
    for (const QByteArray& name : names) {
        if (!fs::isMadeTemporaryName(name, fs::PlacingFolderPrefix))
            continue;
        struct stat st {};
        const fs::PlacingKind kind = fs::placingKindOf(destFd, name, &st);
        const QString path = shown(dest + '/' + name);
        if (kind == fs::PlacingKind::NotARestores) {
            // Not read, not acted on: the name alone is nobody's word for a restore.
            say(stderr, texts::notARestoresFolder(prefix, path, texts::kindOf(st), fs::accountName(st.st_uid)));
            continue;
        }
        if (kind == fs::PlacingKind::NoRecord)
            continue; // a leftover: the sweep takes it
        if (st.st_uid != ::geteuid()) {
            say(stderr, texts::cutOthers(prefix, path, fs::accountName(st.st_uid)));
            outcome.othersCut = true;
            continue;
        }
        CutRestore cut(destFd, dest, name, prefix, home);
        // One left unsettled is in `unsettled`, which the caller answers for; a settled one whose crontab or timer
        // could not be put back, in the status.
        if (cut.settle() == CutRestore::Outcome::Unsettled) {
            outcome.unsettled.append({name, cut.recordRead() ? std::optional(cut.archivePath()) : std::nullopt});
        } else {
            outcome.settled = true;
            outcome.status = std::max(outcome.status, cut.status());
        }
    }
    return outcome;
}

} // namespace backup
