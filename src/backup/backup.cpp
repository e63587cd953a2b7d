#include "backup/backup.h"

#include "backup/backup_texts.h"
#include "backup/child_process.h"
#include "backup/folder_work.h"
#include "backup/placement.h"
#include "backup/tar_stream.h"
#include "nightly/folder_trust.h"
#include "nightly/night_texts.h"
#include "platform/datetime/clock.h"
#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/file_replace.h"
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

#include <QDate>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace backup {

namespace {

namespace fs = platform::fs;

constexpr char CrontabCopy[] = "quillory-crontab.txt";

using texts::kindOf;
using texts::say;
using texts::shown;

// A regular file of another user's with holes of a megabyte or more: nothing the program writes has them, and a copy
// of one would hold the folder's lock for as long as it takes to read its zeros.
bool isSparse(const struct stat& st) {
    return qint64(st.st_blocks) * 512 + (1 << 20) < qint64(st.st_size);
}

// What the back-up stores of the folders and files it is given, entry by entry into the archive, and what it leaves
// out and why. Every entry is opened relative to the folder held before it, without following a link, and what is
// judged is what was opened.
class Archiver {
public:
    // With `sharedGroup`, the program folder is shared with that group: what of the clerk's own there the group may
    // not read is the clerk's alone, not the office's.
    explicit Archiver(TarStream& tar, std::optional<gid_t> sharedGroup = std::nullopt)
        : tar_(tar)
        , sharedGroup_(sharedGroup) {}

    // The folder at `path`, reached by the walk of named paths (a link of the clerk's own in a folder of the clerk's
    // followed), stored as `archived`; where a link stands that the walk does not follow, the entry `name` of the
    // folder `parentFd` as it is. Nothing where nothing is there.
    void namedFolder(int parentFd, const QByteArray& name, const QByteArray& path, const QByteArray& archived,
                     bool programFolder) {
        fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
        const fs::FileHandle folder(fs::openFolderToRead(fs::decodeName(path), reached));
        struct stat st;
        if (folder.get() >= 0 && ::fstat(folder.get(), &st) == 0) {
            stored(folder.get(), st, path, archived, programFolder);
            return;
        }
        entry(parentFd, name, path, archived, programFolder);
    }

    // The entry `name` of the folder open as `folderFd`, at `path`, stored as `archived`.
    void entry(int folderFd, const QByteArray& name, const QByteArray& path, const QByteArray& archived,
               bool programFolder) {
        if (failure_)
            return;
        if (platform::process::stopSignalled()) {
            failure_ = texts::whyStopped(platform::process::stopSignalNumber());
            return;
        }
        struct stat st;
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                failure_ = texts::whyUnreadable(shown(path), fs::readRefusalText(errno));
            return;
        }
        if (programFolder) {
            const QString decoded = fs::decodeName(name);
            if (fs::isLockFileName(decoded))
                return; // held by the back-up itself; the program makes them again
            if (S_ISREG(st.st_mode) && platform::io::isTemporaryFileName(decoded))
                return leaveOut(path, texts::outTemporary());
            if (S_ISDIR(st.st_mode) && (fs::isMadeTemporaryName(name, fs::UnpackingFolderPrefix) ||
                                        fs::isMadeTemporaryName(name, fs::PlacingFolderPrefix)))
                return leaveOut(path, texts::outRestoreLeftover());
        }
        const bool own = st.st_uid == ::geteuid();
        if (programFolder && privateToTheClerk(st, path))
            return;
        if (S_ISDIR(st.st_mode)) {
            const fs::FileHandle folder(
                ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat opened;
            if (folder.get() < 0 || ::fstat(folder.get(), &opened) != 0) {
                if (errno == ENOENT)
                    return;
                if (!own && (errno == EACCES || errno == EPERM))
                    return leaveOut(path, texts::outOthersFolder(fs::accountName(st.st_uid)));
                failure_ = texts::whyUnreadable(shown(path), fs::readRefusalText(errno));
                return;
            }
            // What was opened is judged again: another user of the folder may have put another folder at the name.
            if (programFolder && privateToTheClerk(opened, path))
                return;
            stored(folder.get(), opened, path, archived, programFolder);
        } else if (S_ISLNK(st.st_mode)) {
            if (!own)
                return leaveOut(path, texts::outOthersLink(fs::accountName(st.st_uid)));
            QByteArray target(PATH_MAX, '\0');
            const ssize_t n = ::readlinkat(folderFd, name.constData(), target.data(), size_t(target.size()));
            if (n < 0) {
                if (errno != ENOENT && errno != EINVAL)
                    failure_ = texts::whyUnreadable(shown(path), fs::readRefusalText(errno));
                return;
            }
            target.truncate(n);
            if (!tar_.link(archived, target, st))
                unwritten();
        } else if (S_ISREG(st.st_mode)) {
            file(folderFd, name, st, path, archived, programFolder);
        } else {
            leaveOut(path, texts::outNoFile(kindOf(st)));
        }
    }

    // The folder open as `fd` (`st` its fstat) and everything in it. Another user's folder that the clerk may not list
    // and enter is left out whole.
    void stored(int fd, const struct stat& st, const QByteArray& path, const QByteArray& archived, bool programFolder) {
        const bool own = st.st_uid == ::geteuid();
        std::vector<QByteArray> names;
        if ((!own && ::faccessat(fd, ".", R_OK | X_OK, 0) != 0) || !sortedEntries(fd, names)) {
            if (!own && (errno == EACCES || errno == EPERM))
                return leaveOut(path, texts::outOthersFolder(fs::accountName(st.st_uid)));
            failure_ = texts::whyUnreadable(shown(path), fs::readRefusalText(errno));
            return;
        }
        if (!tar_.folder(archived, st)) {
            unwritten();
            return;
        }
        for (const QByteArray& name : names)
            entry(fd, name, path + '/' + name, archived + '/' + name, programFolder);
    }

    void leaveOut(const QByteArray& path, const QString& why) { notes_ << texts::leftOut(shown(path), why); }
    // What was left out, and the files of others that changed while they were read: a line each.
    const QStringList& notes() const { return notes_; }
    // Why the archive is no back-up; nothing while it is one (unless its stream broke).
    const std::optional<QString>& failure() const { return failure_; }
    void fail(const QString& why) {
        if (!failure_)
            failure_ = why;
    }
    // The archive's stream could not be written: the compressor's end says why.
    bool streamBroken() const { return streamBroken_; }
    void unwritten() {
        if (tar_.writeFault().error == EINTR)
            fail(texts::whyStopped(platform::process::stopSignalNumber()));
        else if (!failure_)
            streamBroken_ = true;
    }

private:
    // Whether the entry as it stands (`st`), in a program folder shared with its group, is a file or folder of the
    // clerk's that the group may not read: the clerk's alone (or one that someone else put at a name of the folder's),
    // which a restore of the shared folder would give the group. Left out, and said so.
    bool privateToTheClerk(const struct stat& st, const QByteArray& path) {
        if (!sharedGroup_ || st.st_uid != ::geteuid() || S_ISLNK(st.st_mode) ||
            (st.st_gid == *sharedGroup_ && (st.st_mode & S_IRGRP) != 0))
            return false;
        leaveOut(path, texts::outNotShared(fs::groupName(*sharedGroup_)));
        return true;
    }

    // Whether, by the file as it stands (`st`) in its folder (`folderStat`), the file is left out.
    bool leftOutFile(const struct stat& st, const struct stat& folderStat, const QByteArray& path) {
        const bool own = st.st_uid == ::geteuid();
        if (!S_ISREG(st.st_mode)) {
            leaveOut(path, texts::outNoFile(kindOf(st)));
            return true;
        }
        // A second name in a folder that others may write may be one that someone else gave a file of the clerk's:
        // stored, it would come back where those others may read it.
        if (st.st_nlink > 1 && fs::othersMayWrite(folderStat)) {
            leaveOut(path, texts::outHardLink());
            return true;
        }
        if (!own && isSparse(st)) {
            leaveOut(path, texts::outSparse(fs::accountName(st.st_uid)));
            return true;
        }
        return false;
    }

    void file(int folderFd, const QByteArray& name, const struct stat& st, const QByteArray& path,
              const QByteArray& archived, bool programFolder) {
        struct stat folderStat;
        if (::fstat(folderFd, &folderStat) != 0) {
            failure_ = texts::whyUnreadable(shown(path), fs::readRefusalText(errno));
            return;
        }
        if (leftOutFile(st, folderStat, path))
            return;
        const fs::FileHandle file(
            ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened;
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0) {
            if (errno == ENOENT)
                return;
            if (st.st_uid != ::geteuid() && (errno == EACCES || errno == EPERM))
                return leaveOut(path, texts::outOthersFile(fs::accountName(st.st_uid)));
            failure_ = texts::whyUnreadable(shown(path), fs::readRefusalText(errno));
            return;
        }
        // What was opened is judged again: the name may have been given to another file meanwhile.
        if (leftOutFile(opened, folderStat, path) || (programFolder && privateToTheClerk(opened, path)))
            return;
        switch (tar_.file(archived, file.get(), opened)) {
        case TarStream::Copy::Whole:
            break;
        case TarStream::Copy::Changed:
            if (opened.st_uid == ::geteuid())
                failure_ = texts::whyOwnChanged(shown(path));
            else
                notes_ << texts::changedWhileRead(shown(path));
            break;
        case TarStream::Copy::Unread:
            failure_ = texts::whyUnreadable(shown(path), fs::readRefusalText(tar_.readFault().error));
            break;
        case TarStream::Copy::Unwritten:
            unwritten();
            break;
        }
    }

    TarStream& tar_;
    std::optional<gid_t> sharedGroup_;
    QStringList notes_;
    std::optional<QString> failure_;
    bool streamBroken_ = false;
};

// The archive being written: a file of the clerk's alone in the home, under a name of its own
// ("<archive>.part-XXXXXX"), fed by gzip from the archive's stream.
class ArchiveFile {
public:
    ArchiveFile(int homeFd, const QByteArray& archive)
        : temp_(fs::TempSibling::inFolder(fs::heldName(homeFd), archive + ".part-")) {}
    int fd() const { return temp_.fd(); }
    QByteArray name() const { return temp_.nameBytes().mid(temp_.nameBytes().lastIndexOf('/') + 1); }
    void keep() { temp_.keep(); }

private:
    fs::TempSibling temp_;
};

// gzip between the archive's stream and the archive's file: the stream goes in through one pipe, and what gzip gives
// out comes back through another and is written into the file here, so that a write that fails (a full disk) is known
// by its cause. A file that takes no more ends the pipe from gzip: gzip ends, and so does the stream into it.
class Compressor {
public:
    explicit Compressor(int file)
        : file_(file) {}
    ~Compressor() {
        closeInput();
        if (drain_.joinable())
            drain_.join();
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // The fault where gzip cannot be started.
    fs::Result<void> start() {
        const QString gzip = QStringLiteral("gzip");
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            return fs::SystemFault{gzip, errno};
        if (::pipe2(out, O_CLOEXEC) != 0) {
            const int error = errno;
            ::close(in[0]);
            ::close(in[1]);
            return fs::SystemFault{gzip, error};
        }
        input_ = in[1];
        // Written without blocking, so that a stop signal ends the wait for a compressor that takes nothing more.
        if (const int flags = ::fcntl(input_, F_GETFL);
            flags < 0 || ::fcntl(input_, F_SETFL, flags | O_NONBLOCK) != 0) {
            const int error = errno;
            ::close(in[0]);
            ::close(out[0]);
            ::close(out[1]);
            closeInput();
            return fs::SystemFault{gzip, error};
        }
        const fs::FileHandle reading(in[0]);
        const fs::FileHandle writing(out[1]);
        output_ = out[0];
        ChildProcess::Setup setup;
        setup.input = reading.get();
        setup.output = writing.get();
        if (const fs::Result<void> started = gzip_.start({"gzip", "-c"}, setup); !started) {
            ::close(output_);
            return started;
        }
        drain_ = std::thread([this] {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(output_, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                if (!fs::writeAll(file_, buffer, n)) {
                    fileError_ = errno;
                    break;
                }
            }
            ::close(output_);
        });
        return {};
    }
    int input() const { return input_; }
    // Ends the stream and waits for gzip: whether gzip ended well (errors() says why not), or the fault of the file's
    // write that failed.
    fs::Result<bool> finish() {
        closeInput();
        const int status = gzip_.wait();
        if (drain_.joinable())
            drain_.join();
        if (fileError_ != 0)
            return fs::SystemFault{QString(), fileError_};
        return status == 0;
    }
    QByteArray errors() const { return gzip_.errors(); }

private:
    void closeInput() {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
    }

    int file_;
    int input_ = -1;
    int output_ = -1;
    int fileError_ = 0;
    ChildProcess gzip_;
    std::thread drain_;
};

struct Settings {
    bool shared = false;
};

class BackupRun {
public:
    explicit BackupRun(const Settings& settings)
        : settings_(settings) {}

    int run() {
        if (::geteuid() == 0)
            return failed(texts::whySuperuser(QStringLiteral("quillory-backup")));
        const QString home = fs::homeFolder();
        if (!fs::isAbsolutePath(home))
            return failed(texts::whyNoHome());
        home_ = fs::encodeName(home);
        if (const std::optional<QString> why = nightly::whyOthersMayChange(home_, nightly::TrustRule::Own))
            return failed(texts::whyHome(shown(home_), *why));
        fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
        homeFd_ = std::make_unique<fs::FileHandle>(fs::openFolderToRead(home, reached));
        if (homeFd_->get() < 0)
            return failed(texts::whyHome(shown(home_), nightly::nightText("why-unenterable")));
        ::umask(077); // the archive and the crontab's copy: the clerk's alone, for they hold the customers' slips

        const QByteArray date = platform::datetime::Clock::today().toString(Qt::ISODate).toLatin1();
        archive_ = (settings_.shared ? "quillory-shared-" : "quillory-") + date + ".tgz";
        return settings_.shared ? sharedBackup() : ownBackup();
    }

private:
    int failed(const QString& why) {
        say(stderr, texts::noBackup(why));
        return 1;
    }

    QByteArray inHome(const QByteArray& name) const { return home_ + '/' + name; }

    // The clerk's own back-up.
    int ownBackup() {
        const int home = homeFd_->get();
        const NightLock night(home);
        if (night.result() == NightLock::Result::Busy)
            return failed(texts::whyNightBusy(shown(inHome(".quillory-nightly.lock"))));
        if (night.result() != NightLock::Result::Held)
            return failed(texts::whyUnreadable(shown(inHome(".quillory-nightly.lock")),
                                               fs::systemFaultText(night.fault().error)));
        // ~/quillory is the clerk's program folder unless QUILLORY_HOME names another (a shared one, which is backed
        // up on its own); it is taken wherever it is there, under its lock.
        const QByteArray programFolder = inHome("quillory");
        const QByteArray named = qgetenv("QUILLORY_HOME");
        struct stat st;
        const QString programPath = fs::decodeName(programFolder);
        const bool isProgramFolder = named.isEmpty() || fs::fullPath(fs::decodeName(named)) == programPath ||
                                     fs::isSameFile(fs::decodeName(named), programPath);
        const bool there = ::stat(programFolder.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        if (!there && isProgramFolder)
            return failed(texts::whyNoProgramFolder(shown(programFolder)));
        std::unique_ptr<ProgramFolderLock> lock;
        if (there) {
            lock = std::make_unique<ProgramFolderLock>(fs::decodeName(programFolder), true);
            if (const int status = lockRefused(*lock, programFolder); status != 0)
                return status;
        }
        if (const int status = settledFirst(home, home_); status != 0)
            return status;
        if (const int status = copiedCrontab(); status != 0)
            return status;
        return written([&](Archiver& archiver) { ownFiles(archiver, there, programFolder); });
    }

    // A restore that ended while it put its files in place is finished or taken back first: the archive would
    // otherwise hold half of two states. What restores left unfinished in the folder (`folderFd`, at `folder`) goes,
    // said. A back-up that settled one writes no archive over another (written()).
    int settledFirst(int folderFd, const QByteArray& folder) {
        const Settled settled = settleCutRestores(folderFd, folder, home_, texts::backupPrefix());
        settledStatus_ = settled.status;
        settledRestore_ = settled.settled;
        if (!settled.whole())
            return failed(texts::whyHalfRestored(shown(folder)));
        settledStatus_ = std::max(settledStatus_, sweepUnpackingFolders(folderFd, folder, texts::backupPrefix(), true));
        return 0;
    }

    // The crontab's copy, written whole or not at all; none where the clerk has no crontab (or the machine no crontab
    // command). Where crontab cannot say what the clerk's crontab is (not allowed, a failure of its own), the copy of
    // the last back-up stays and goes into the archive, and that is said. 0, or the status where no back-up is made.
    int copiedCrontab() {
        const int home = homeFd_->get();
        // What a back-up killed while it wrote the crontab's copy left.
        removeOwnLeftovers(home, home_, [](const QByteArray& name) {
            return fs::isMadeTemporaryName(name, fs::tempNamePrefix(CrontabCopy, "tmp"));
        });
        QByteArray crontab;
        QByteArray errors;
        const QByteArray copy = CrontabCopy;
        const fs::Result<int> listed = runToEnd({"crontab", "-l"}, &crontab, &errors);
        if (platform::process::stopSignalled())
            return failed(texts::whyStopped(platform::process::stopSignalNumber()));
        if (listed && listed.value() == 0) {
            if (const fs::Result<void> written = writeWholeFile(home, home_, copy, crontab, 0600); !written)
                return failed(texts::whyCrontabCopy(shown(inHome(copy)), fs::systemFaultText(written.fault().error)));
        } else if ((listed && listed.value() == 1 && errors.startsWith("no crontab for ")) ||
                   (!listed && listed.fault().error == ENOENT)) {
            if (::unlinkat(home, copy.constData(), 0) == 0)
                (void)fs::syncOpenFolder(home, home_); // a copy that a power cut brings back is the last one taken
        } else {
            struct stat st;
            const bool kept = ::fstatat(home, copy.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            crontabUnlisted_ = texts::crontabUnlisted(
                !listed ? fs::systemFaultText(listed.fault().error)
                        : (errors.isEmpty() ? texts::tarStatus(listed.value()) : QString::fromLocal8Bit(errors)),
                shown(inHome(copy)), kept);
        }
        return 0;
    }

    // What the clerk's own archive holds: the program folder (where `there`), the batch files, the crontab's copy, the
    // night's folders, log and drop folder, its systemd units and the batch files on the desktop.
    void ownFiles(Archiver& archiver, bool there, const QByteArray& programFolder) {
        const int home = homeFd_->get();
        if (there)
            archiver.namedFolder(home, "quillory", programFolder, "quillory", true);
        std::vector<QByteArray> names;
        if (!sortedEntries(home, names)) {
            archiver.fail(texts::whyUnreadable(shown(home_), fs::readRefusalText(errno)));
            return;
        }
        const auto batchFiles = [&](const std::vector<QByteArray>& in, int folderFd, const QByteArray& path,
                                    const QByteArray& archived) {
            for (const QByteArray& name : in) {
                if (name.endsWith(".BAT") && !name.startsWith('.'))
                    archiver.entry(folderFd, name, path + '/' + name, archived + name, false);
            }
        };
        batchFiles(names, home, home_, QByteArray());
        archiver.entry(home, CrontabCopy, inHome(CrontabCopy), CrontabCopy, false);
        archiver.namedFolder(home, "quillory-nightly", inHome("quillory-nightly"), "quillory-nightly", false);
        archiver.entry(home, "quillory-nightly.log", inHome("quillory-nightly.log"), "quillory-nightly.log", false);
        archiver.namedFolder(home, "drop", inHome("drop"), "drop", false);
        const QByteArray units = ".config/systemd/user";
        fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
        const fs::FileHandle unitFolder(fs::openFolderToRead(fs::decodeName(inHome(units)), reached));
        std::vector<QByteArray> unitNames;
        if (unitFolder.get() >= 0 && sortedEntries(unitFolder.get(), unitNames)) {
            for (const QByteArray& name : unitNames) {
                if (name.startsWith("quillory-nightly"))
                    archiver.entry(unitFolder.get(), name, inHome(units) + '/' + name, units + '/' + name, false);
            }
        }
        desktopBatchFiles(archiver, fs::desktopFolder(), batchFiles);
    }

    // The batch files on the desktop, stored by their path in the home.
    template <class BatchFiles>
    void desktopBatchFiles(Archiver& archiver, const QString& desktop, const BatchFiles& batchFiles) {
        const QByteArray folder = fs::encodeName(desktop);
        fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
        const fs::FileHandle desktopFd(fs::openFolderToRead(desktop, reached));
        struct stat st;
        struct stat homeStat;
        std::vector<QByteArray> names;
        if (desktopFd.get() < 0 || ::fstat(desktopFd.get(), &st) != 0 || ::fstat(homeFd_->get(), &homeStat) != 0 ||
            (st.st_dev == homeStat.st_dev && st.st_ino == homeStat.st_ino) || !sortedEntries(desktopFd.get(), names))
            return;
        bool any = false;
        for (const QByteArray& name : names)
            any = any || (name.endsWith(".BAT") && !name.startsWith('.'));
        if (!any)
            return;
        if (!folder.startsWith(home_ + '/')) {
            archiver.leaveOut(folder, texts::outDesktopOutsideHome(shown(folder)));
            return;
        }
        batchFiles(names, desktopFd.get(), folder, folder.mid(home_.size() + 1) + '/');
    }

    // The back-up of a program folder shared with other clerks, which QUILLORY_HOME names.
    int sharedBackup() {
        const QString named = fs::fullPath(fs::decodeName(qgetenv("QUILLORY_HOME")));
        if (qgetenv("QUILLORY_HOME").isEmpty() || !fs::isAbsolutePath(named) || named == QStringLiteral("/"))
            return failed(texts::whyNoSharedFolder());
        const QByteArray folder = fs::encodeName(named);
        fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
        const fs::FileHandle folderFd(fs::openFolderToRead(named, reached));
        struct stat st;
        if (folderFd.get() < 0 || ::fstat(folderFd.get(), &st) != 0)
            return failed(errno == ENOENT ? texts::whyNoProgramFolder(shown(folder))
                                          : texts::whyUnreadable(shown(folder), fs::readRefusalText(errno)));
        if (const fs::Sharing sharing = fs::sharingOf(named); sharing.group)
            sharedGroup_ = sharing.gid;
        ProgramFolderLock lock(named, false);
        if (lock.result() == ProgramFolderLock::Result::Missing)
            return failed(texts::whyNotRunYet(shown(folder)));
        if (const int status = lockRefused(lock, folder); status != 0)
            return status;
        if (const int status = settledFirst(folderFd.get(), folder); status != 0)
            return status;
        const QByteArray top = folder.mid(folder.lastIndexOf('/') + 1);
        const int status = written([&](Archiver& archiver) { archiver.stored(folderFd.get(), st, folder, top, true); });
        if (status == 0 && ::isatty(STDOUT_FILENO))
            say(stdout, texts::sharedBackedUp(shown(folder), shown(inHome(archive_))));
        return status;
    }

    int lockRefused(const ProgramFolderLock& lock, const QByteArray& folder) {
        switch (lock.result()) {
        case ProgramFolderLock::Result::Held:
            return 0;
        case ProgramFolderLock::Result::Busy:
            return failed(texts::whyProgramFolderBusy(shown(folder), lock.holder()));
        default:
            return failed(texts::whyUnreadable(shown(folder + '/' + fs::encodeName(fs::programLockFileName())),
                                               fs::systemFaultText(lock.fault().error)));
        }
    }

    // Writes the archive with what `fill` stores, under a name of its own, and gives it the archive's name once it is
    // whole and on the disk. The locks held meanwhile are the caller's, released when it returns.
    template <class Fill>
    int written(const Fill& fill) {
        const int home = homeFd_->get();
        // What earlier back-ups of this kind that were killed or cut short left: whole or not, never an archive.
        removeOwnLeftovers(home, home_, [this](const QByteArray& name) { return isArchivePart(name); });
        const std::optional<QByteArray> name = archiveName();
        if (!name)
            return failed(texts::whyNoArchiveFile(shown(home_), fs::systemFaultText(EEXIST)));
        ArchiveFile part(home, *name);
        if (part.fd() < 0)
            return failed(texts::whyNoArchiveFile(shown(home_), fs::systemFaultText(errno)));
        const QString shownArchive = shown(inHome(*name));

        Compressor gzip(part.fd());
        if (const fs::Result<void> started = gzip.start(); !started)
            return failed(texts::whyCannotRun(QStringLiteral("gzip"), fs::systemFaultText(started.fault().error)));
        TarStream tar(gzip.input());
        Archiver archiver(tar, sharedGroup_);
        fill(archiver);
        if (!archiver.failure() && !archiver.streamBroken() && !tar.finish())
            archiver.unwritten();
        const fs::Result<bool> compressed = gzip.finish();
        QString why = archiver.failure().value_or(QString());
        // A stop that ended gzip is the cause, not gzip's end.
        if (why.isEmpty() && platform::process::stopSignalled())
            why = texts::whyStopped(platform::process::stopSignalNumber());
        if (why.isEmpty() && !compressed)
            why = texts::whyArchiveUnwritten(shownArchive, fs::systemFaultText(compressed.fault().error));
        else if (why.isEmpty() && (archiver.streamBroken() || !compressed.value()))
            why = texts::whyCompressorFailed(QString::fromLocal8Bit(gzip.errors()));
        for (const QString& note : archiver.notes())
            say(stdout, note);
        if (!why.isEmpty())
            return failed(why);
        return published(part, *name);
    }

    // Whole and on the disk before it takes the archive's name; the name on the disk too.
    int published(ArchiveFile& part, const QByteArray& name) {
        const int home = homeFd_->get();
        const QString shownArchive = shown(inHome(name));
        if (!fs::syncFile(part.fd(), inHome(part.name())))
            return failed(texts::whyArchiveUnsynced(shownArchive, fs::systemFaultText(errno)));
        // After a restore was settled, nothing at the name is written over, not even what came there meanwhile.
        if (::renameat2(home, part.name().constData(), home, name.constData(),
                        settledRestore_ ? RENAME_NOREPLACE : 0) != 0)
            return failed(texts::whyArchiveUnwritten(shownArchive, fs::systemFaultText(errno)));
        part.keep();
        if (!fs::syncOpenFolder(home, home_)) {
            say(stderr, texts::backedUpUnconfirmed(shownArchive, fs::systemFaultText(errno)));
            return 1;
        }
        if (name != archive_)
            say(stdout, texts::backedUpBeside(shownArchive, shown(inHome(archive_))));
        else if (!settings_.shared && ::isatty(STDOUT_FILENO))
            say(stdout, texts::backedUp(shownArchive));
        if (!crontabUnlisted_.isEmpty()) {
            say(stderr, crontabUnlisted_);
            return 1;
        }
        return settledStatus_;
    }

    // The archive's name: today's, or where a restore cut short was settled and an archive has today's name (it may be
    // the one that restore came from, which the clerk is sent back to), the first free of today's numbered names
    // (quillory-<date>.1.tgz, ...). Nothing where every one is taken.
    std::optional<QByteArray> archiveName() const {
        struct stat st;
        if (!settledRestore_ || ::fstatat(homeFd_->get(), archive_.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return archive_;
        const QByteArray base = archive_.chopped(4); // ".tgz"
        for (int n = 1; n < 10000; ++n) {
            const QByteArray name = base + '.' + QByteArray::number(n) + ".tgz";
            if (::fstatat(homeFd_->get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
                return name;
        }
        return std::nullopt;
    }

    // Whether `name` is what a back-up of this kind that was killed or cut short left of the archive it wrote:
    // "<kind><date>[.<n>].tgz.part-" and six letters.
    bool isArchivePart(const QByteArray& name) const {
        const QByteArray kind = settings_.shared ? "quillory-shared-" : "quillory-";
        const QByteArray date = name.mid(kind.size(), 10);
        if (!name.startsWith(kind) || !QDate::fromString(QString::fromLatin1(date), Qt::ISODate).isValid())
            return false;
        QByteArray rest = name.mid(kind.size() + 10);
        const qsizetype numberEnd = rest.indexOf(".tgz.part-");
        if (numberEnd > 0) {
            bool numbered = false;
            (void)rest.mid(1, numberEnd - 1).toUInt(&numbered);
            if (!rest.startsWith('.') || !numbered)
                return false;
            rest = rest.mid(numberEnd);
        }
        return fs::isMadeTemporaryName(rest, ".tgz.part-");
    }

    Settings settings_;
    QByteArray home_;
    std::unique_ptr<fs::FileHandle> homeFd_;
    QByteArray archive_;
    std::optional<gid_t> sharedGroup_; // the shared program folder's group, where it is shared
    QString crontabUnlisted_;          // crontab -l failed: what the archive holds of the crontab instead
    int settledStatus_ = 0;            // 1 where a restore cut short was finished but its crontab or timer is not back
    bool settledRestore_ = false;      // a restore cut short was finished or taken back: no archive is written over
};

} // namespace

int runBackup(const QStringList& arguments) {
    platform::process::catchStopSignals();
    platform::process::catchBrokenPipes();
    Settings settings;
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            say(stdout, texts::backupUsage().chopped(1));
            return 0;
        }
        if (argument == QStringLiteral("--shared")) {
            settings.shared = true;
            continue;
        }
        say(stderr, texts::unknownArgument(texts::backupPrefix(), argument));
        say(stderr, texts::backupUsage().chopped(1));
        return 2;
    }
    return BackupRun(settings).run();
}

} // namespace backup
