#include "backup/restore.h"

#include "backup/backup_texts.h"
#include "backup/child_process.h"
#include "backup/folder_work.h"
#include "backup/night_since.h"
#include "backup/placement.h"
#include "nightly/folder_trust.h"
#include "nightly/night_texts.h"
#include "platform/fs/fd.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/restore_folders.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/io/atomic_file.h"
#include "platform/process/stop_signals.h"

#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace backup {

namespace {

namespace fs = platform::fs;

using texts::kindOf;
using texts::say;
using texts::shown;

bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

constexpr char CrontabCopy[] = "quillory-crontab.txt";
constexpr char Timer[] = "quillory-nightly.timer";

// The crontab with every MAILTO= line set to `address`; `had` whether it had one.
QByteArray withMailTo(const QByteArray& crontab, const QByteArray& address, bool& had) {
    had = false;
    QList<QByteArray> lines = crontab.split('\n');
    for (QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.startsWith("MAILTO"))
            continue;
        const QByteArray rest = trimmed.mid(6).trimmed();
        if (!rest.startsWith('='))
            continue;
        line = "MAILTO=" + address;
        had = true;
    }
    return lines.join('\n');
}

struct Settings {
    bool shared = false;
    QByteArray mailTo;
    QString archive;
};

// Why the restore stops, said once.
struct Stop {
    QString why;
    bool halfRestored = false; // the folder is a restore's half: the words say so, not that it is as it was
};

class RestoreRun {
public:
    explicit RestoreRun(const Settings& settings)
        : settings_(settings) {}

    ~RestoreRun() { cleanUp(); }

    int run() {
        if (::geteuid() == 0)
            return refused(texts::whySuperuser(QStringLiteral("quillory-restore")), QString());
        try {
            prepare();
            unpack();
            check();
            if (::syncfs(stagingFd()) != 0)
                throw Stop{texts::whyUnpackedUnsynced(fs::systemFaultText(errno))};
            plan(stagingRootFd_, destFd_, dest_, QByteArray());
        } catch (const Stop& stop) {
            return refused(stop.why, stop.halfRestored ? QString() : shown(dest_));
        }
        return placed();
    }

private:
    int refused(const QString& why, const QString& folder) {
        for (const QString& note : notes_)
            say(stdout, note);
        say(stderr, folder.isEmpty() ? texts::restorePrefix() + why : texts::notRestored(why, folder));
        return 1;
    }

    int stagingFd() const { return staging_->get(); }

    int held(int fd) {
        held_.push_back(std::make_unique<fs::FileHandle>(fd));
        return fd;
    }

    // The home, the folder restored into, the archive, the locks and the new folder to unpack into.
    void prepare() {
        const QString home = fs::homeFolder();
        if (!fs::isAbsolutePath(home))
            throw Stop{texts::whyNoHome()};
        home_ = fs::encodeName(home);
        if (const std::optional<QString> why = nightly::whyOthersMayChange(home_, nightly::TrustRule::Own))
            throw Stop{texts::whyHome(shown(home_), *why)};
        fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
        const int homeFd = held(fs::openFolderToRead(home, reached));
        if (homeFd < 0)
            throw Stop{texts::whyHome(shown(home_), nightly::nightText("why-unenterable"))};
        if (settings_.shared) {
            const QByteArray named = qgetenv("QUILLORY_HOME");
            const QString folder = fs::fullPath(fs::decodeName(named));
            if (named.isEmpty() || !fs::isAbsolutePath(folder) || folder == QStringLiteral("/"))
                throw Stop{texts::whyNoSharedFolder()};
            dest_ = fs::encodeName(folder);
            destFd_ = held(fs::openFolderToRead(folder, reached));
            if (destFd_ < 0)
                throw Stop{errno == ENOENT ? texts::whyNoProgramFolder(shown(dest_))
                                           : texts::whyUnreadable(shown(dest_), fs::readRefusalText(errno))};
            sharing_ = fs::sharingOf(folder);
        } else {
            dest_ = home_;
            destFd_ = homeFd;
        }
        openArchive();
        takeLocks(homeFd);
        settleFirst();
        QByteArray name = fs::heldName(destFd_) + '/' + fs::UnpackingFolderPrefix + "XXXXXX";
        if (!::mkdtemp(name.data()))
            throw Stop{texts::whyStagingUnmade(shown(dest_), fs::systemFaultText(errno))};
        stagingName_ = name.mid(name.lastIndexOf('/') + 1);
        // Made by this run: from here on it is removed at the end, by the folder held, whatever happens.
        staging_ = std::make_unique<fs::FileHandle>(
            ::openat(destFd_, stagingName_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        std::vector<QByteArray> inside;
        // Others may rename in a shared folder: the folder opened must be the new, empty one of this user's alone.
        if (stagingFd() < 0 || ::fstat(stagingFd(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 ||
            !sortedEntries(stagingFd(), inside) || !inside.empty()) {
            const int error = stagingFd() < 0 ? errno : fs::FolderReplaced;
            staging_.reset();
            throw Stop{texts::whyStagingUnmade(shown(dest_), fs::systemFaultText(error))};
        }
        stagingStat_ = st;
        made_.insert(st.st_ino);
    }

    // A restore that ended while it put its files in place is finished or taken back first: this one would otherwise
    // read the state of neither; what earlier restores left while unpacking goes. One of this user's that can be
    // neither is restored over where this restore is of its archive, which puts every file of it in place: its record
    // goes once this one's files are all on the disk.
    void settleFirst() {
        const Settled settled = settleCutRestores(destFd_, dest_, home_, texts::restorePrefix());
        settledStatus_ = settled.status;
        bool over = !settled.othersCut;
        for (const Settled::Left& left : settled.unsettled) {
            over = over && (!left.archive || *left.archive == placement_.archive);
            superseded_ << left.folder;
        }
        if (!over)
            throw Stop{texts::notRestoredHalf(shown(dest_)), true};
        for (const QByteArray& folder : superseded_)
            say(stderr, texts::restoringOver(shown(dest_ + '/' + folder), archiveShown_));
        (void)sweepUnpackingFolders(destFd_, dest_, texts::restorePrefix(), false);
    }

    // The archive by the program's one rule for a file the user names (never waiting in the open, a regular file,
    // a link followed only where nobody else could have put it), or standard input for "-".
    void openArchive() {
        if (settings_.archive == QStringLiteral("-")) {
            archiveFd_ = held(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
            archiveShown_ = QStringLiteral("-");
            placement_.archive = "-";
            struct stat st;
            if (archiveFd_ < 0 || ::fstat(archiveFd_, &st) != 0)
                throw Stop{texts::whyArchiveUnreadable(archiveShown_, fs::readRefusalText(errno))};
            if (S_ISDIR(st.st_mode))
                throw Stop{texts::whyArchiveUnreadable(archiveShown_, fs::readRefusalText(EISDIR))};
            return;
        }
        const QByteArray path = fs::encodeName(settings_.archive);
        archiveShown_ = shown(path);
        // The record names it by its full path: the words of a later run send the clerk to it from any folder.
        placement_.archive = fs::encodeName(fs::fullPath(settings_.archive));
        fs::ReadOpenResult opened = fs::ReadOpenResult::Failed;
        archiveFd_ = held(fs::openPathToRead(settings_.archive, fs::LinkRule::Trusted, opened));
        if (archiveFd_ >= 0)
            return;
        const int error = errno;
        struct stat st;
        if (opened == fs::ReadOpenResult::NotRegularFile && error != EISDIR && ::lstat(path.constData(), &st) == 0 &&
            !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            throw Stop{texts::whyArchiveUnreadable(archiveShown_, texts::outNoFile(kindOf(st)))};
        throw Stop{texts::whyArchiveUnreadable(archiveShown_, fs::readRefusalText(error))};
    }

    void takeLocks(int homeFd) {
        if (!settings_.shared) {
            night_ = std::make_unique<NightLock>(homeFd);
            if (night_->result() == NightLock::Result::Busy)
                throw Stop{texts::whyNightBusy(shown(home_ + "/.quillory-nightly.lock"))};
            if (night_->result() != NightLock::Result::Held)
                throw Stop{texts::whyUnreadable(shown(home_ + "/.quillory-nightly.lock"),
                                                fs::systemFaultText(night_->fault().error))};
        }
        const QByteArray programFolder = settings_.shared ? dest_ : home_ + "/quillory";
        struct stat st;
        if (!settings_.shared && (::stat(programFolder.constData(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return; // no program can run on a folder that is not there: it goes in whole
        lock_ = std::make_unique<ProgramFolderLock>(fs::decodeName(programFolder), !settings_.shared);
        switch (lock_->result()) {
        case ProgramFolderLock::Result::Held:
            return;
        case ProgramFolderLock::Result::Busy:
            throw Stop{texts::whyProgramFolderBusy(shown(programFolder), lock_->holder())};
        case ProgramFolderLock::Result::Missing:
            throw Stop{texts::whyNotRunYet(shown(programFolder))};
        case ProgramFolderLock::Result::Failed:
            throw Stop{texts::whyUnreadable(shown(programFolder + '/' + fs::encodeName(fs::programLockFileName())),
                                            fs::systemFaultText(lock_->fault().error))};
        }
    }

    // tar unpacks the archive into the new folder, in which it runs, reading it from the descriptor held: no name on
    // the way is looked up again.
    void unpack() {
        ChildProcess tar;
        ChildProcess::Setup setup;
        setup.input = archiveFd_;
        setup.folder = stagingFd();
        if (const fs::Result<void> started = tar.start({"tar", "-x", "-z", "-f", "-", "--no-same-owner"}, setup);
            !started)
            throw Stop{texts::whyCannotRun(QStringLiteral("tar"), fs::systemFaultText(started.fault().error))};
        const int status = tar.wait();
        if (platform::process::stopSignalled())
            throw Stop{texts::whyStopped(platform::process::stopSignalNumber())};
        if (status != 0) {
            const QByteArray words = tar.errors();
            throw Stop{texts::whyTarFailed(words.isEmpty() ? texts::tarStatus(status) : QString::fromLocal8Bit(words))};
        }
    }

    // ---- What was unpacked, checked before anything of it is put in place ----

    enum class Zone {
        ProgramFolder, // a program folder: its lock files and temporary files stay out
        Plain,         // the night's folders, the drop folder
        Units,         // .config: only systemd/user/quillory-nightly*
        BatchFiles,    // a folder that held batch files (the desktop): only *.BAT
    };

    void notRestored(const QByteArray& path, const QString& why) {
        notes_ << texts::notRestoredEntry(shown(path), why);
    }

    // Takes `name` of the folder `fd` out of what is put back, saying so where `why` is given.
    void dropEntry(int fd, const QByteArray& name, const QByteArray& path, const QString& why = QString()) {
        if (!removeTree(fd, name))
            throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
        if (!why.isEmpty())
            notRestored(path, why);
    }

    // The folder `name` of the folder `fd` opened, its own entries made this user's to change (tar made it).
    int openedFolder(int fd, const QByteArray& name, const QByteArray& path) {
        const int folder = held(::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (folder < 0 || ::fstat(folder, &st) != 0 ||
            ((st.st_mode & S_IRWXU) != S_IRWXU && ::fchmod(folder, (st.st_mode & 07777) | S_IRWXU) != 0) ||
            (settings_.shared && !fs::giveMadeMode(folder, sharing_, 07777, true)))
            throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
        made_.insert(st.st_ino);
        return folder;
    }

    void checkFolder(int fd, const QByteArray& path, Zone zone, int depth = 0) {
        std::vector<QByteArray> names;
        if (!sortedEntries(fd, names))
            throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
        for (const QByteArray& name : names) {
            const QByteArray inner = path + '/' + name;
            struct stat st;
            if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                throw Stop{texts::whyNotPlaced(shown(inner), fs::systemFaultText(errno))};
            const QString decoded = fs::decodeName(name);
            if (zone == Zone::ProgramFolder && fs::isLockFileName(decoded)) {
                dropEntry(fd, name, inner); // a lock file put back would be another file than the one held
                continue;
            }
            if (zone == Zone::ProgramFolder && S_ISREG(st.st_mode) && platform::io::isTemporaryFileName(decoded)) {
                dropEntry(fd, name, inner, texts::outTemporary());
                continue;
            }
            if (zone == Zone::Units) {
                const bool onTheWay =
                    S_ISDIR(st.st_mode) && ((depth == 0 && name == "systemd") || (depth == 1 && name == "user"));
                if (!onTheWay && !(depth == 2 && name.startsWith("quillory-nightly") && !S_ISDIR(st.st_mode))) {
                    dropEntry(fd, name, inner, texts::outNotOfABackup());
                    continue;
                }
            }
            if (zone == Zone::BatchFiles && (!name.endsWith(".BAT") || S_ISDIR(st.st_mode))) {
                dropEntry(fd, name, inner, texts::outNotOfABackup());
                continue;
            }
            checkEntry(fd, name, st, inner, zone, depth);
        }
    }

    void checkEntry(int fd, const QByteArray& name, const struct stat& st, const QByteArray& path, Zone zone,
                    int depth) {
        if (S_ISDIR(st.st_mode)) {
            checkFolder(openedFolder(fd, name, path), path, zone, depth + 1);
        } else if (S_ISLNK(st.st_mode)) {
            // Nothing in a folder that others may write follows a link: one put back there is only a trap.
            if (settings_.shared)
                dropEntry(fd, name, path, texts::outLinkInShared());
        } else if (S_ISREG(st.st_mode)) {
            const fs::FileHandle file(
                ::openat(fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            const bool given = file.get() >= 0 && (settings_.shared ? fs::giveMadeMode(file.get(), sharing_)
                                                                    : (st.st_mode & 07000) == 0 ||
                                                                          ::fchmod(file.get(), st.st_mode & 0777) == 0);
            if (!given)
                throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
        } else {
            dropEntry(fd, name, path, texts::outNoFile(kindOf(st)));
        }
    }

    // Only what a back-up holds is put back: in the clerk's home the program folder, the night's folders and log, the
    // drop folder, the batch files (in the home and in a folder beside it, the desktop), the crontab's copy and the
    // night's systemd units; in a shared program folder what the one folder at the archive's top holds.
    void check() {
        const int staging = stagingFd();
        std::vector<QByteArray> names;
        if (!sortedEntries(staging, names))
            throw Stop{texts::whyNotPlaced(shown(dest_ + '/' + stagingName_), fs::systemFaultText(errno))};
        if (settings_.shared) {
            struct stat st;
            if (names.size() != 1 || ::fstatat(staging, names[0].constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISDIR(st.st_mode))
                throw Stop{texts::whyNoTopFolder()};
            stagingRootFd_ = openedFolder(staging, names[0], dest_);
            placement_.top = names[0];
            checkFolder(stagingRootFd_, dest_, Zone::ProgramFolder);
            return;
        }
        stagingRootFd_ = staging;
        for (const QByteArray& name : names) {
            const QByteArray path = dest_ + '/' + name;
            struct stat st;
            if (::fstatat(staging, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
            const bool folder = S_ISDIR(st.st_mode);
            const bool file = S_ISREG(st.st_mode);
            if (folder && name == "quillory")
                checkEntry(staging, name, st, path, Zone::ProgramFolder, -1);
            else if (folder && (name == "quillory-nightly" || name == "drop"))
                checkEntry(staging, name, st, path, Zone::Plain, -1);
            else if (file && (name == "quillory-nightly.log" || name == CrontabCopy))
                checkEntry(staging, name, st, path, Zone::Plain, -1);
            else if ((file || S_ISLNK(st.st_mode)) && name.endsWith(".BAT") && !name.startsWith('.'))
                checkEntry(staging, name, st, path, Zone::Plain, -1);
            else if (folder && name == ".config")
                checkEntry(staging, name, st, path, Zone::Units, -1);
            else if (folder && !name.startsWith('.'))
                checkEntry(staging, name, st, path, Zone::BatchFiles, -1);
            else
                dropEntry(staging, name, path, texts::outNotOfABackup());
        }
        QList<ino_t> madeHere;
        if (const fs::Result<void> kept = keepTheNight(destFd_, dest_, staging, notes_, madeHere); !kept)
            throw Stop{
                texts::whyNotPlaced(shown(fs::encodeName(kept.fault().path)), fs::systemFaultText(kept.fault().error))};
        for (const ino_t folder : madeHere)
            made_.insert(folder);
        crontab();
        struct stat st;
        timerRestored_ = ::fstatat(staging, (QByteArray(".config/systemd/user/") + Timer).constData(), &st,
                                   AT_SYMLINK_NOFOLLOW) == 0;
    }

    // The crontab's copy, its MAILTO= lines set to the address of the account it is restored into.
    void crontab() {
        struct stat st;
        if (::fstatat(stagingFd(), CrontabCopy, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return;
        const QByteArray path = dest_ + '/' + CrontabCopy;
        const fs::FileHandle file(::openat(stagingFd(), CrontabCopy, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
        if (file.get() < 0 || !fs::readAll(file.get(), bytes.data(), bytes.size()))
            throw Stop{texts::whyUnreadable(shown(path), fs::readRefusalText(errno))};
        QByteArray address = settings_.mailTo;
        if (address.isEmpty()) {
            const passwd* entry = ::getpwuid(::geteuid());
            address = entry ? QByteArray(entry->pw_name) : QByteArray();
        }
        bool had = false;
        const QByteArray set = withMailTo(bytes, address, had);
        if (had && address.isEmpty())
            throw Stop{texts::whyNoAddress()};
        if (const fs::Result<void> written =
                writeWholeFile(stagingFd(), dest_ + '/' + stagingName_, CrontabCopy, set, 0600);
            !written)
            throw Stop{texts::whyCrontabCopy(shown(path), fs::systemFaultText(written.fault().error))};
        crontab_ = true;
        mailTo_ = had ? QString::fromLocal8Bit(address) : QString();
    }

    // ---- Where each entry goes ----

    struct Step {
        int from; // the new folder's folder that holds it
        int to;   // the folder it goes into
        QByteArray name;
        QByteArray path; // where it goes, for the lines
        Placed done = Placed::Waiting;
    };
    // A folder of the target held while entries are renamed into it, and how it was reached.
    struct Reached {
        int parent;
        QByteArray name;
        int fd;
        QByteArray path;
    };

    // The folder `name` of the target folder `to` (at `path`), into which the unpacked folder of that name goes entry
    // by entry: reached without a link, but one that the rule of named paths follows (one of the clerk's own in a
    // folder only the clerk may change), and a folder the restore may write into.
    int targetFolder(int to, const QByteArray& name, const QByteArray& path, const struct stat& found) {
        int fd = -1;
        if (S_ISLNK(found.st_mode)) {
            struct stat folder;
            if (::fstat(to, &folder) != 0 || !fs::mayFollowLink(found, folder))
                throw Stop{texts::whyLinkInTheWay(shown(path))};
            fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
            fd = held(fs::openFolderToRead(fs::decodeName(path), reached));
            if (fd < 0)
                throw Stop{reached == fs::ReadOpenResult::Link
                               ? texts::whyLinkInTheWay(shown(path))
                               : texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
        } else {
            fd = held(::openat(to, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (fd < 0)
                throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
            reached_.push_back({to, name, fd, path});
        }
        struct stat st;
        if (::fstat(fd, &st) != 0)
            throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
        // In a program folder shared with a group, the program's folders are the group's to write: a folder of one
        // user's alone there (a private folder of the clerk's that someone renamed to the name) is none of them.
        if (settings_.shared && sharing_.group) {
            if ((st.st_mode & S_IWGRP) == 0 || st.st_gid != sharing_.gid)
                throw Stop{texts::whyNotProgramsFolder(shown(path))};
        } else if (st.st_uid != ::geteuid()) {
            throw Stop{texts::whyNotYours(shown(path), fs::accountName(st.st_uid))};
        }
        // Every entry goes in by a rename.
        if (st.st_dev != stagingStat_.st_dev)
            throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(EXDEV))};
        return fd;
    }

    // The steps that put the folder `from` of the new folder into the target's folder `to` (at `path`, `relative`
    // below the folder restored into), each as the record keeps it.
    void plan(int from, int to, const QByteArray& path, const QByteArray& relative) {
        std::vector<QByteArray> names;
        struct stat source;
        struct stat target;
        if (!sortedEntries(from, names) || ::fstat(from, &source) != 0 || ::fstat(to, &target) != 0)
            throw Stop{texts::whyNotPlaced(shown(path), fs::systemFaultText(errno))};
        const int folder = int(placement_.folders.size());
        placement_.folders.append({relative, target.st_ino, source.st_ino});
        for (const QByteArray& name : names) {
            const QByteArray inner = path + '/' + name;
            struct stat staged;
            struct stat found;
            if (::fstatat(from, name.constData(), &staged, AT_SYMLINK_NOFOLLOW) != 0)
                throw Stop{texts::whyNotPlaced(shown(inner), fs::systemFaultText(errno))};
            if (::fstatat(to, name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    throw Stop{texts::whyNotPlaced(shown(inner), fs::systemFaultText(errno))};
                planned(from, to, name, inner, folder, staged, nullptr);
                continue;
            }
            if (S_ISDIR(staged.st_mode)) {
                // A link there is followed only as the rule of named paths follows one (targetFolder).
                if (!S_ISDIR(found.st_mode) && !S_ISLNK(found.st_mode))
                    throw Stop{texts::whyInTheWay(shown(inner), kindOf(found))};
                const int stagedFolder =
                    held(::openat(from, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (stagedFolder < 0)
                    throw Stop{texts::whyNotPlaced(shown(inner), fs::systemFaultText(errno))};
                plan(stagedFolder, targetFolder(to, name, inner, found), inner,
                     relative.isEmpty() ? name : relative + '/' + name);
            } else if (S_ISDIR(found.st_mode)) {
                throw Stop{texts::whyInTheWay(shown(inner), kindOf(found))};
            } else {
                planned(from, to, name, inner, folder, staged, &found);
            }
        }
    }

    void planned(int from, int to, const QByteArray& name, const QByteArray& path, int folder,
                 const struct stat& staged, const struct stat* old) {
        steps_.push_back({from, to, name, path});
        placement_.steps.append(
            {folder, name, S_ISDIR(staged.st_mode), staged.st_ino, old ? old->st_ino : 0, old ? changedAt(*old) : 0});
    }

    // ---- Putting it in place ----

    // The folders renamed into and out of, synced: what a step put in place and what it took away (which the record's
    // settle looks for in the new folder) are both on the disk.
    fs::Result<void> syncTargets() {
        QSet<int> synced;
        const QByteArray staging = dest_ + '/' + stagingName_;
        for (const Step& step : steps_) {
            const QByteArray folder = step.path.left(step.path.lastIndexOf('/'));
            for (const auto& [fd, name] : {std::pair(step.to, folder), std::pair(step.from, staging)}) {
                if (synced.contains(fd))
                    continue;
                synced.insert(fd);
                if (!fs::syncOpenFolder(fd, name))
                    return fs::SystemFault{fs::decodeName(name), errno};
            }
        }
        return {};
    }

    int placed() {
        placing_ = true;
        // The record of every step on the disk, and the new folder named so, before the first rename: a restore that
        // ends anywhere from here until the crontab is back is finished or taken back by the next restore or back-up,
        // and the program's start and the night say it meanwhile.
        placement_.crontab = crontab_;
        placement_.timer = !settings_.shared && timerRestored_;
        placement_.mailTo = mailTo_.toLocal8Bit();
        placement_.made = QList<ino_t>(made_.cbegin(), made_.cend());
        // In a shared program folder the group may look for the record, so that a folder another member gives the
        // name is told from a restore's.
        const fs::Result<QByteArray> placing =
            beginPlacement(destFd_, dest_, stagingFd(), stagingName_, placement_, settings_.shared ? 0710 : 0700);
        if (!placing) {
            renamedTo(fs::PlacingFolderPrefix + stagingName_.right(6));
            return refused(texts::whyNotPlaced(shown(fs::encodeName(placing.fault().path)),
                                               fs::systemFaultText(placing.fault().error)),
                           shown(dest_));
        }
        stagingName_ = placing.value();
        for (Step& step : steps_) {
            const fs::Result<void> done = platform::process::stopSignalled()
                                              ? fs::Result<void>(fs::SystemFault{QString(), EINTR})
                                              : placeEntry(step.from, step.to, step.name, step.path, step.done);
            if (!done)
                return takenBack(step, done.fault());
        }
        for (const QString& note : notes_)
            say(stdout, note);
        return settledInPlace();
    }

    // A step that could not be done: every step done goes back, and the restore says that nothing was restored; where
    // one cannot go back, which, and where the files it replaced are.
    int takenBack(const Step& step, const fs::SystemFault& fault) {
        const bool folderStays = step.done != Placed::Waiting;
        QString why = fault.error == EINTR    ? texts::whyStopped(platform::process::stopSignalNumber())
                      : fault.error == EISDIR ? texts::whyInTheWay(shown(step.path), texts::kindFolder())
                      : fault.error == EEXIST ? texts::whyReplacedMeanwhile(shown(step.path))
                                              : texts::whyNotPlaced(shown(step.path), fs::systemFaultText(fault.error));
        bool allBack = true;
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
            if (it->done == Placed::Waiting)
                continue;
            if (takeBackEntry(it->from, it->to, it->name, it->path, it->done))
                it->done = Placed::Waiting;
            else
                allBack = false;
        }
        allBack = syncTargets() && allBack && namedBack();
        if (allBack)
            return refused(why, shown(dest_));
        if (folderStays)
            why = texts::whyFolderNotPutBack(shown(step.path), fs::systemFaultText(fault.error));
        keepStaging_ = true;
        for (const QString& note : notes_)
            say(stdout, note);
        say(stderr, texts::restoredInPart(why, shown(dest_ + '/' + stagingName_)));
        return 1;
    }

    // Every file in place: on the disk, the restores this one was made over retired, the crontab and the timer back,
    // and only then the record named back and the new folder removed.
    int settledInPlace() {
        if (const fs::Result<void> synced = syncTargets(); !synced) {
            say(stderr, texts::restoredUnconfirmed(shown(dest_), fs::systemFaultText(synced.fault().error)));
            return 1;
        }
        int status = settledStatus_;
        for (const QByteArray& folder : superseded_) {
            if (const fs::Result<void> retired = retirePlacing(destFd_, dest_, folder); !retired) {
                say(stderr,
                    texts::supersededKept(shown(dest_ + '/' + folder), fs::systemFaultText(retired.fault().error)));
                status = 1;
            }
        }
        if (putBackCrontabAndTimer(home_, texts::restorePrefix(), crontab_, !settings_.shared && timerRestored_,
                                   mailTo_) != 0)
            status = 1;
        if (const fs::Result<void> named = namedBack(); !named) {
            say(stderr, texts::restoredUnconfirmed(shown(dest_), fs::systemFaultText(named.fault().error)));
            return 1;
        }
        return ended(status);
    }

    // The record gone: what another user exchanged meanwhile, the new folder removed, and the restore said.
    int ended(int status) {
        // A folder that another user exchanged for another one meanwhile took what went into it wherever it went.
        for (const Reached& folder : reached_) {
            struct stat now;
            struct stat held;
            if (::fstatat(folder.parent, folder.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
                ::fstat(folder.fd, &held) != 0 || !sameEntry(now, held)) {
                say(stderr, texts::restoredFolderReplaced(shown(folder.path)));
                status = 1;
                break;
            }
        }
        if (!cleanUp()) {
            say(stderr, texts::restoredUnconfirmed(shown(dest_), fs::systemFaultText(errno)));
            return 1;
        }
        // What the restores this one was made over held goes too, while the locks keep any other restore away.
        if (!superseded_.isEmpty())
            (void)sweepUnpackingFolders(destFd_, dest_, texts::restorePrefix(), false);
        lock_.reset();
        if (status == 0)
            say(stdout, texts::restored(archiveShown_, shown(dest_)));
        // The new folder, emptied, stays under a name someone else gave it: the clerk's, and to be removed.
        if (stagingRenamed_) {
            const QByteArray now = stagingNow();
            say(stderr,
                texts::stagingRenamed(shown(dest_ + '/' + stagingName_), now.isEmpty() ? QString() : shown(now)));
            status = 1;
        }
        return status;
    }

    // Every step settled and on the disk: the record goes and the new folder takes its unpacking name again (where
    // that fails, the next restore or back-up settles it: every step stands as it is now).
    fs::Result<void> namedBack() {
        const fs::Result<QByteArray> unpacking = endPlacement(destFd_, dest_, stagingName_);
        if (unpacking) {
            renamedTo(unpacking.value());
            return {};
        }
        // Renamed away by someone else meanwhile (a shared folder): under no placing name, nothing reads its record;
        // the folder is said once it is emptied (cleanUp).
        struct stat now;
        if (unpacking.fault().error == ENOENT &&
            (::fstatat(destFd_, stagingName_.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
             !sameEntry(now, stagingStat_)))
            return {};
        return unpacking.fault();
    }

    // The new folder, where it now stands at `name`.
    void renamedTo(const QByteArray& name) {
        struct stat now;
        if (!name.isEmpty() && ::fstatat(destFd_, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameEntry(now, stagingStat_))
            stagingName_ = name;
    }

    // Removes the new folder and what it holds now (what the restore replaced, and what it did not put back), through
    // the folder held; its name goes only where it still is the folder made. False, with errno set, when the removal
    // could not be synced.
    bool cleanUp() {
        if (!staging_ || keepStaging_)
            return true;
        // Only the folders that tar made here are emptied: a folder that came in by an exchange is nobody's to remove.
        const auto made = [this](const struct stat& st) { return !placing_ || made_.contains(st.st_ino); };
        std::vector<QByteArray> names;
        if (sortedEntries(stagingFd(), names)) {
            for (const QByteArray& name : names)
                (void)removeTree(stagingFd(), name, made);
        }
        struct stat now;
        if (::fstatat(destFd_, stagingName_.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameEntry(now, stagingStat_))
            (void)::unlinkat(destFd_, stagingName_.constData(), AT_REMOVEDIR);
        else
            stagingRenamed_ = true;
        staging_.reset();
        return fs::syncOpenFolder(destFd_, dest_);
    }

    // Where the new folder is now, once someone else renamed it (found by its identity in the folder restored into);
    // empty when it is not there.
    QByteArray stagingNow() const {
        std::vector<QByteArray> names;
        if (!sortedEntries(destFd_, names))
            return QByteArray();
        for (const QByteArray& name : names) {
            struct stat st;
            if (::fstatat(destFd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameEntry(st, stagingStat_))
                return dest_ + '/' + name;
        }
        return QByteArray();
    }

    Settings settings_;
    std::vector<std::unique_ptr<fs::FileHandle>> held_;
    QByteArray home_;
    QByteArray dest_;
    int destFd_ = -1;
    fs::Sharing sharing_;
    int archiveFd_ = -1;
    QString archiveShown_;
    std::unique_ptr<NightLock> night_;
    std::unique_ptr<ProgramFolderLock> lock_;
    QByteArray stagingName_;
    std::unique_ptr<fs::FileHandle> staging_;
    struct stat stagingStat_ {};
    int stagingRootFd_ = -1;
    bool keepStaging_ = false;
    bool placing_ = false; // entries are being exchanged: what is in the new folder is no longer only what tar made
    bool stagingRenamed_ = false; // the new folder was no longer at its name when it was to be removed
    QStringList notes_;
    QSet<ino_t> made_; // the folders unpacked, by their inode numbers
    std::vector<Step> steps_;
    Placement placement_;   // the record of the steps, written before the first
    int settledStatus_ = 0; // 1 where a restore cut short was finished but its crontab or timer is not back
    std::vector<Reached> reached_;
    QList<QByteArray> superseded_; // this user's restores cut short that this one is made over: their placing folders
    bool crontab_ = false;
    QString mailTo_;
    bool timerRestored_ = false;
};

} // namespace

int runRestore(const QStringList& arguments) {
    platform::process::catchStopSignals();
    platform::process::catchBrokenPipes();
    Settings settings;
    bool archiveGiven = false;
    const auto usage = [](const QString& line) {
        if (!line.isEmpty())
            say(stderr, line);
        say(stderr, texts::restoreUsage().chopped(1));
        return 2;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            say(stdout, texts::restoreUsage().chopped(1));
            return 0;
        }
        if (argument == QStringLiteral("--shared")) {
            settings.shared = true;
        } else if (argument == QStringLiteral("--mail-to") && i + 1 < arguments.size()) {
            settings.mailTo = arguments[++i].toLocal8Bit();
        } else if (argument.startsWith(QStringLiteral("--mail-to="))) {
            settings.mailTo = argument.mid(10).toLocal8Bit();
        } else if ((argument == QStringLiteral("-") || !argument.startsWith(u'-')) && !archiveGiven) {
            settings.archive = argument;
            archiveGiven = true;
        } else {
            return usage(texts::unknownArgument(texts::restorePrefix(), argument));
        }
    }
    // An address is one line of the crontab.
    if (!archiveGiven || settings.mailTo.contains('\n') || settings.mailTo.contains('\r'))
        return usage(QString());
    return RestoreRun(settings).run();
}

} // namespace backup
