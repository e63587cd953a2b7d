#include "backup/placement.h"

#include "backup/backup_texts.h"
#include "backup/child_process.h"
#include "backup/folder_work.h"
#include "platform/fs/fd.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/restore_folders.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <QSet>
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

constexpr char RecordHeader[] = "quillory-restore placement 1";
// Far above a record of the largest program folder (a line of some 80 bytes per file).
constexpr qint64 MostRecordBytes = qint64(256) << 20;

QByteArray hexOf(const QByteArray& bytes) {
    return bytes.isEmpty() ? QByteArray("-") : bytes.toHex();
}

std::optional<QByteArray> bytesOfHex(const QByteArray& hex) {
    if (hex == "-")
        return QByteArray();
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return std::nullopt;
    for (const char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return QByteArray::fromHex(hex);
}

std::optional<quint64> numberOf(const QByteArray& text) {
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

// The fault's errno of a rename that replaced nothing because something stands at the name.
bool isTaken(int error) {
    return error == EEXIST || error == ENOTEMPTY;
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
// nothing does; nothing where it cannot be told.
std::optional<ino_t> inodeAt(int fd, const QByteArray& name, qint64* changed = nullptr) {
    struct stat st;
    if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (changed)
            *changed = changedAt(st);
        return st.st_ino;
    }
    if (errno == ENOENT)
        return ino_t(0);
    return std::nullopt;
}

// One restore cut short while it put its files in place: its record, the folders it names held open, and where each
// step stands now.
class CutRestore {
public:
    CutRestore(int destFd, const QByteArray& dest, const QByteArray& workName, const QString& prefix)
        : destFd_(destFd)
        , dest_(dest)
        , workName_(workName)
        , prefix_(prefix) {}

    enum class Outcome { Finished, TakenBack, Unsettled };

    // Settles it, saying which; `after` gets the record's crontab and timer where it was finished.
    Outcome settle(std::optional<Placement>& after) {
        const QByteArray workPath = dest_ + '/' + workName_;
        if (const QString why = opened(); !why.isEmpty()) {
            say(stderr, texts::cutUnsettled(prefix_, archive(), shown(workPath), why));
            return Outcome::Unsettled;
        }
        // Where each step stands: done (the entry unpacked is at the target's name), waiting (still in the new folder)
        // and, waiting, whether it can still be done (the target holds what the record found there, or nothing).
        std::vector<Placed> done(size_t(placement_.steps.size()), Placed::Waiting);
        QString notFinished; // why the steps left cannot be done
        for (qsizetype i = 0; i < placement_.steps.size(); ++i) {
            const PlacementStep& step = placement_.steps[i];
            const Held& folder = folders_[size_t(step.folder)];
            qint64 targetChanged = 0;
            const std::optional<ino_t> atTarget = inodeAt(folder.target(), step.name, &targetChanged);
            const std::optional<ino_t> inWork = inodeAt(folder.source(), step.name);
            const QByteArray path = pathOf(step);
            if (!atTarget || !inWork) {
                const int error = errno;
                say(stderr, texts::cutUnsettled(prefix_, archive(), shown(workPath),
                                                texts::whyNotPlaced(shown(path), fs::systemFaultText(error))));
                return Outcome::Unsettled;
            }
            if (*atTarget == step.staged) {
                done[size_t(i)] = *inWork != 0 ? Placed::Exchanged : Placed::Added;
            } else if (*inWork != step.staged) {
                say(stderr, texts::cutUnsettled(prefix_, archive(), shown(workPath), texts::whyStepLost(shown(path))));
                return Outcome::Unsettled;
            } else if (*atTarget != 0 && (*atTarget != step.old || targetChanged != step.oldChanged || step.isFolder) &&
                       notFinished.isEmpty()) {
                notFinished = texts::whyChangedSince(shown(path));
            }
        }
        if (notFinished.isEmpty()) {
            notFinished = finish(done);
            if (notFinished.isEmpty())
                return finished(after);
        }
        // A target changed since the restore began (or a step could not be done now): the steps done go back.
        for (qsizetype i = placement_.steps.size() - 1; i >= 0; --i) {
            PlacementStep& step = placement_.steps[i];
            const Held& folder = folders_[size_t(step.folder)];
            if (done[size_t(i)] != Placed::Waiting &&
                !takeBackEntry(folder.source(), folder.target(), step.name, done[size_t(i)])) {
                const int error = errno;
                say(stderr, texts::cutUnsettled(prefix_, archive(), shown(workPath),
                                                texts::whyNotPlaced(shown(pathOf(step)), fs::systemFaultText(error))));
                return Outcome::Unsettled;
            }
        }
        if (const int fault = synced(); fault != 0) {
            say(stderr, texts::cutUnsettled(prefix_, archive(), shown(workPath),
                                            texts::whyUnpackedUnsynced(fs::systemFaultText(fault))));
            return Outcome::Unsettled;
        }
        removed();
        say(stderr, texts::cutTakenBack(prefix_, archive(), shown(dest_), notFinished));
        return Outcome::TakenBack;
    }

private:
    struct Held {
        std::unique_ptr<fs::FileHandle> targetFd;
        std::unique_ptr<fs::FileHandle> sourceFd;
        int target() const { return targetFd->get(); }
        int source() const { return sourceFd->get(); }
    };

    QString archive() const {
        return placement_.archive.isEmpty() ? shown(dest_ + '/' + workName_) : QString::fromUtf8(placement_.archive);
    }

    QByteArray pathOf(const PlacementStep& step) const {
        const QByteArray& relative = placement_.folders[step.folder].relative;
        return dest_ + '/' + (relative.isEmpty() ? QByteArray() : relative + '/') + step.name;
    }

    // The new folder, its record and every folder the record names, each the one recorded; the why where not.
    QString opened() {
        work_ = std::make_unique<fs::FileHandle>(
            ::openat(destFd_, workName_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        const QByteArray workPath = dest_ + '/' + workName_;
        if (work_->get() < 0 || ::fstat(work_->get(), &st) != 0)
            return texts::whyUnreadable(shown(workPath), fs::readRefusalText(errno));
        // Nobody else could have written into it: what it holds is the restorer's own.
        if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
            return texts::whyNotOnlyYours(shown(workPath));
        workStat_ = st;
        const QByteArray recordPath = workPath + '/' + PlacementRecordName;
        const fs::FileHandle record(
            ::openat(work_->get(), PlacementRecordName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (record.get() < 0 || ::fstat(record.get(), &st) != 0)
            return texts::whyUnreadable(shown(recordPath), fs::readRefusalText(errno));
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid())
            return texts::whyUnreadable(shown(recordPath), fs::readRefusalText(fs::NotRegularFile));
        const fs::Result<QByteArray> text =
            fs::readToEnd(record.get(), fs::decodeName(recordPath), st.st_size, MostRecordBytes);
        if (!text)
            return texts::whyUnreadable(shown(recordPath), fs::readRefusalText(text.fault().error));
        std::optional<Placement> placement = placementFrom(text.value());
        if (!placement)
            return texts::whyUnreadable(shown(recordPath), fs::readRefusalText(0));
        placement_ = *placement;
        root_ = std::make_unique<fs::FileHandle>(openBelow(work_->get(), placement_.top));
        if (root_->get() < 0)
            return texts::whyUnreadable(shown(workPath + '/' + placement_.top), fs::readRefusalText(errno));
        for (const PlacementFolder& folder : placement_.folders) {
            const QByteArray target = dest_ + (folder.relative.isEmpty() ? QByteArray() : '/' + folder.relative);
            // Reached as the restore reached it (a link of the user's own followed only where nobody else could have
            // put it), and taken only where it is the very folder recorded.
            fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
            Held held{std::make_unique<fs::FileHandle>(folder.relative.isEmpty()
                                                           ? ::fcntl(destFd_, F_DUPFD_CLOEXEC, 0)
                                                           : fs::openFolderToRead(fs::decodeName(target), reached)),
                      std::make_unique<fs::FileHandle>(openBelow(root_->get(), folder.relative))};
            struct stat t;
            struct stat s;
            if (held.target() < 0 || held.source() < 0 || ::fstat(held.target(), &t) != 0 ||
                ::fstat(held.source(), &s) != 0 || t.st_dev != folder.device || t.st_ino != folder.target ||
                s.st_dev != folder.device || s.st_ino != folder.source)
                return texts::whyReplacedMeanwhile(shown(target));
            folders_.push_back(std::move(held));
        }
        for (const PlacementStep& step : placement_.steps) {
            if (step.folder < 0 || step.folder >= placement_.folders.size())
                return texts::whyUnreadable(shown(recordPath), fs::readRefusalText(0));
        }
        return QString();
    }

    // Does every step left: empty, or why not (the steps it did marked in `done`).
    QString finish(std::vector<Placed>& done) {
        for (qsizetype i = 0; i < placement_.steps.size(); ++i) {
            if (done[size_t(i)] != Placed::Waiting)
                continue;
            const PlacementStep& step = placement_.steps[i];
            const Held& folder = folders_[size_t(step.folder)];
            int error = 0;
            int swapBack = 0;
            if (!placeEntry(folder.source(), folder.target(), step.name, done[size_t(i)], error, swapBack))
                return error == EISDIR ? texts::whyInTheWay(shown(pathOf(step)), texts::kindFolder())
                                       : texts::whyNotPlaced(shown(pathOf(step)), fs::systemFaultText(error));
        }
        if (const int fault = synced(); fault != 0)
            return texts::whyUnpackedUnsynced(fs::systemFaultText(fault));
        return QString();
    }

    Outcome finished(std::optional<Placement>& after) {
        removed();
        say(stdout, texts::cutFinished(prefix_, archive(), shown(dest_)));
        after = placement_;
        return Outcome::Finished;
    }

    // The folders of both sides synced; the first fault's errno, 0 when all were.
    int synced() {
        int fault = 0;
        for (qsizetype i = 0; i < placement_.folders.size(); ++i) {
            const QByteArray& relative = placement_.folders[i].relative;
            const QByteArray target = dest_ + (relative.isEmpty() ? QByteArray() : '/' + relative);
            if (!fs::syncOpenFolder(folders_[size_t(i)].target(), target) && fault == 0)
                fault = errno;
            if (!fs::syncOpenFolder(folders_[size_t(i)].source(), dest_ + '/' + workName_) && fault == 0)
                fault = errno;
        }
        return fault;
    }

    // Every step settled and on disk: the new folder is named back, and removed with what it holds now (what the
    // restore replaced), entering only the folders that were unpacked.
    void removed() {
        QByteArray unpacking;
        if (endPlacement(destFd_, dest_, workName_, unpacking) != 0)
            return; // said by the next run, which finds it settled
        // Only the folders unpacked are emptied: a folder that came in by an exchange is nobody's to remove.
        const QSet<ino_t> made(placement_.made.cbegin(), placement_.made.cend());
        const auto unpacked = [&made](const struct stat& st) { return made.contains(st.st_ino); };
        std::vector<QByteArray> names;
        if (sortedEntries(work_->get(), names)) {
            for (const QByteArray& name : names)
                (void)removeTree(work_->get(), name, unpacked);
        }
        struct stat now;
        if (::fstatat(destFd_, unpacking.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_ino == workStat_.st_ino && now.st_dev == workStat_.st_dev)
            (void)::unlinkat(destFd_, unpacking.constData(), AT_REMOVEDIR);
        (void)fs::syncOpenFolder(destFd_, dest_);
    }

    int destFd_;
    QByteArray dest_;
    QByteArray workName_;
    QString prefix_;
    std::unique_ptr<fs::FileHandle> work_;
    struct stat workStat_ {};
    std::unique_ptr<fs::FileHandle> root_;
    Placement placement_;
    std::vector<Held> folders_;
};

} // namespace

qint64 changedAt(const struct stat& st) {
    return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

QByteArray placementText(const Placement& placement) {
    QByteArray text = QByteArray(RecordHeader) + '\n';
    text += "archive " + hexOf(placement.archive) + '\n';
    text += "top " + hexOf(placement.top) + '\n';
    text += "after " + QByteArray(placement.crontab ? "1" : "0") + ' ' + QByteArray(placement.timer ? "1" : "0") + ' ' +
            hexOf(placement.mailTo) + '\n';
    for (const PlacementFolder& folder : placement.folders)
        text += "folder " + hexOf(folder.relative) + ' ' + QByteArray::number(quint64(folder.device)) + ' ' +
                QByteArray::number(quint64(folder.target)) + ' ' + QByteArray::number(quint64(folder.source)) + '\n';
    for (const ino_t made : placement.made)
        text += "made " + QByteArray::number(quint64(made)) + '\n';
    for (const PlacementStep& step : placement.steps)
        text += "step " + QByteArray::number(step.folder) + ' ' + (step.isFolder ? "d " : "f ") +
                QByteArray::number(quint64(step.staged)) + ' ' + QByteArray::number(quint64(step.old)) + ' ' +
                QByteArray::number(step.oldChanged) + ' ' + hexOf(step.name) + '\n';
    return text + "end\n";
}

std::optional<Placement> placementFrom(const QByteArray& text) {
    if (!text.endsWith("\nend\n"))
        return std::nullopt;
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast(); // after the last line end
    if (lines.isEmpty() || lines.first() != RecordHeader || lines.last() != "end")
        return std::nullopt;
    Placement placement;
    bool archive = false;
    bool top = false;
    bool after = false;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> words = lines[i].split(' ');
        const QByteArray& kind = words.first();
        if (kind == "archive" && words.size() == 2 && !archive) {
            const std::optional<QByteArray> value = bytesOfHex(words[1]);
            if (!value)
                return std::nullopt;
            placement.archive = *value;
            archive = true;
        } else if (kind == "top" && words.size() == 2 && !top) {
            const std::optional<QByteArray> value = bytesOfHex(words[1]);
            if (!value)
                return std::nullopt;
            placement.top = *value;
            top = true;
        } else if (kind == "after" && words.size() == 4 && !after) {
            const std::optional<QByteArray> mailTo = bytesOfHex(words[3]);
            if (!mailTo || (words[1] != "0" && words[1] != "1") || (words[2] != "0" && words[2] != "1"))
                return std::nullopt;
            placement.crontab = words[1] == "1";
            placement.timer = words[2] == "1";
            placement.mailTo = *mailTo;
            after = true;
        } else if (kind == "folder" && words.size() == 5) {
            const std::optional<QByteArray> relative = bytesOfHex(words[1]);
            const std::optional<quint64> device = numberOf(words[2]);
            const std::optional<quint64> target = numberOf(words[3]);
            const std::optional<quint64> source = numberOf(words[4]);
            if (!relative || !device || !target || !source)
                return std::nullopt;
            placement.folders.append({*relative, dev_t(*device), ino_t(*target), ino_t(*source)});
        } else if (kind == "made" && words.size() == 2) {
            const std::optional<quint64> made = numberOf(words[1]);
            if (!made)
                return std::nullopt;
            placement.made.append(ino_t(*made));
        } else if (kind == "step" && words.size() == 7 && (words[2] == "d" || words[2] == "f")) {
            const std::optional<quint64> folder = numberOf(words[1]);
            const std::optional<quint64> staged = numberOf(words[3]);
            const std::optional<quint64> old = numberOf(words[4]);
            bool changedRead = false;
            const qint64 changed = words[5].toLongLong(&changedRead);
            const std::optional<QByteArray> name = bytesOfHex(words[6]);
            if (!folder || *folder >= quint64(placement.folders.size()) || !staged || *staged == 0 || !old ||
                !changedRead || !name || name->isEmpty() || name->contains('/') || name->contains('\0') ||
                *name == "." || *name == "..")
                return std::nullopt;
            placement.steps.append({int(*folder), *name, words[2] == "d", ino_t(*staged), ino_t(*old), changed});
        } else {
            return std::nullopt;
        }
    }
    if (!archive || !top || !after)
        return std::nullopt;
    return placement;
}

int beginPlacement(int destFd, const QByteArray& dest, int workFd, const QByteArray& workName,
                   const Placement& placement, QByteArray& placingName) {
    const QByteArray workPath = dest + '/' + workName;
    const QByteArray text = placementText(placement);
    {
        const fs::FileHandle record(
            ::openat(workFd, PlacementRecordName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (record.get() < 0 || !fs::writeAll(record.get(), text.constData(), text.size()) ||
            !fs::syncFile(record.get(), workPath + '/' + PlacementRecordName))
            return errno;
    }
    if (!fs::syncOpenFolder(workFd, workPath))
        return errno;
    placingName = fs::PlacingFolderPrefix + workName.right(6);
    if (::renameat2(destFd, workName.constData(), destFd, placingName.constData(), RENAME_NOREPLACE) != 0)
        return errno;
    return fs::syncOpenFolder(destFd, dest) ? 0 : errno;
}

int endPlacement(int destFd, const QByteArray& dest, const QByteArray& placingName, QByteArray& workName) {
    // The record stays inside until the folder goes: nothing reads one in a folder of the unpacking name.
    workName = fs::UnpackingFolderPrefix + placingName.right(6);
    if (::renameat2(destFd, placingName.constData(), destFd, workName.constData(), RENAME_NOREPLACE) != 0)
        return errno;
    return fs::syncOpenFolder(destFd, dest) ? 0 : errno;
}

bool placeEntry(int from, int to, const QByteArray& name, Placed& done, int& error, int& swapBackFault) {
    const char* entry = name.constData();
    struct stat staged;
    if (::fstatat(from, entry, &staged, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return false;
    }
    if (S_ISDIR(staged.st_mode)) {
        if (::renameat2(from, entry, to, entry, RENAME_NOREPLACE) != 0) {
            error = errno;
            return false;
        }
        done = Placed::Added;
        return true;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (::renameat2(from, entry, to, entry, RENAME_EXCHANGE) == 0) {
            struct stat out;
            struct stat in;
            if (::fstatat(from, entry, &out, AT_SYMLINK_NOFOLLOW) == 0 &&
                ::fstatat(to, entry, &in, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(out.st_mode) && !S_ISDIR(in.st_mode)) {
                // Where the folder cannot go back, the step stands exchanged: taking it back is tried again with the
                // others, and what stays is said.
                if (::renameat2(from, entry, to, entry, RENAME_EXCHANGE) != 0) {
                    done = Placed::Exchanged;
                    swapBackFault = errno;
                }
                error = EISDIR;
                return false;
            }
            done = Placed::Exchanged;
            return true;
        }
        if (errno != ENOENT) {
            error = errno;
            return false;
        }
        if (::renameat2(from, entry, to, entry, RENAME_NOREPLACE) == 0) {
            done = Placed::Added;
            return true;
        }
        if (!isTaken(errno)) {
            error = errno;
            return false;
        }
    }
    error = EBUSY;
    return false;
}

bool takeBackEntry(int from, int to, const QByteArray& name, Placed& done) {
    const char* entry = name.constData();
    const bool back = done == Placed::Exchanged ? ::renameat2(from, entry, to, entry, RENAME_EXCHANGE) == 0
                                                : ::renameat2(to, entry, from, entry, RENAME_NOREPLACE) == 0;
    if (back)
        done = Placed::Waiting;
    return back;
}

bool settleCutRestores(int destFd, const QByteArray& dest, const QByteArray& home, const QString& prefix, int& status) {
    std::vector<QByteArray> names;
    if (!sortedEntries(destFd, names)) {
        say(stderr, prefix + texts::whyUnreadable(shown(dest), fs::readRefusalText(errno)));
        return false;
    }
    bool whole = true;
    for (const QByteArray& name : names) {
        struct stat st;
        if (!fs::isMadeTemporaryName(name, fs::PlacingFolderPrefix) ||
            ::fstatat(destFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if (st.st_uid != ::geteuid()) {
            say(stderr, texts::cutOthers(prefix, shown(dest + '/' + name), fs::accountName(st.st_uid)));
            whole = false;
            continue;
        }
        std::optional<Placement> after;
        switch (CutRestore(destFd, dest, name, prefix).settle(after)) {
        case CutRestore::Outcome::Unsettled:
            whole = false;
            break;
        case CutRestore::Outcome::TakenBack:
            break;
        case CutRestore::Outcome::Finished:
            if (putBackCrontabAndTimer(home, prefix, after->crontab, after->timer,
                                       QString::fromLocal8Bit(after->mailTo)) != 0)
                status = 1;
            break;
        }
    }
    return whole;
}

void sweepUnpackingFolders(int destFd, const QByteArray& dest) {
    std::vector<QByteArray> names;
    if (!sortedEntries(destFd, names))
        return;
    bool removed = false;
    for (const QByteArray& name : names) {
        if (!fs::isMadeTemporaryName(name, fs::UnpackingFolderPrefix))
            continue;
        const fs::FileHandle folder(
            ::openat(destFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        std::vector<QByteArray> inside;
        // Only what nobody else could have written into: its whole content is this user's to remove.
        if (folder.get() < 0 || ::fstat(folder.get(), &st) != 0 || st.st_uid != ::geteuid() ||
            (st.st_mode & 077) != 0 || !sortedEntries(folder.get(), inside))
            continue;
        bool emptied = true;
        for (const QByteArray& entry : inside)
            emptied = removeTree(folder.get(), entry) && emptied;
        struct stat now;
        if (emptied && ::fstatat(destFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino)
            removed = ::unlinkat(destFd, name.constData(), AT_REMOVEDIR) == 0 || removed;
    }
    if (removed)
        (void)fs::syncOpenFolder(destFd, dest);
}

int putBackCrontabAndTimer(const QByteArray& home, const QString& prefix, bool crontab, bool timer,
                           const QString& mailTo) {
    int status = 0;
    if (crontab) {
        const QByteArray copy = home + "/quillory-crontab.txt";
        QByteArray errors;
        const int done = runToEnd({"crontab", copy}, nullptr, &errors);
        if (done != 0) {
            say(stderr,
                texts::crontabNotRestored(prefix, shown(copy),
                                          done < 0 ? fs::systemFaultText(errno) : QString::fromLocal8Bit(errors)));
            status = 1;
        } else {
            say(stdout, texts::crontabRestored(prefix, shown(copy), mailTo));
        }
    }
    struct stat st;
    const QByteArray unit = home + "/.config/systemd/user/quillory-nightly.timer";
    if (timer && ::stat(unit.constData(), &st) == 0) {
        QByteArray errors;
        const int done =
            runToEnd({"systemctl", "--user", "enable", "--now", "quillory-nightly.timer"}, nullptr, &errors);
        if (done != 0) {
            say(stderr,
                texts::timerNotStarted(prefix, done < 0 ? fs::systemFaultText(errno) : QString::fromLocal8Bit(errors)));
            status = 1;
        }
    }
    return status;
}

} // namespace backup
