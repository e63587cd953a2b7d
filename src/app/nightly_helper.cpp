// quillory-nightly-helper: the program's own rules and words for the nightly script (quillory-nightly), which runs it
// from the folder it is installed in, so that the script writes none of them a second time in shell:
//
//   quillory-nightly-helper shown TEXT
//       TEXT (a name or a path) as the program shows names, on one line.
//   quillory-nightly-helper text KEY [ARG...]
//       The line KEY of the night's texts (nightly/night_texts.h), each ARG shown as a name, on one line.
//   quillory-nightly-helper usage
//       The script's usage.
//   quillory-nightly-helper status STATUS [ACCOUNT]
//       What the batch run's end means to the night (nightly/batch_outcome.h), from its exit status and the account
//       it kept in the file ACCOUNT (platform/process/run_account.h; never its sentences): on its first line where the
//       file goes ("done", "failed" or "drop"), the night's status when no further file is to be taken ("0": go on),
//       "log" or "tell" (standard error as well), and the words of the file's line; then one line for each thing
//       besides its slips that the run did not do, each to be told in a line of its own.
//   quillory-nightly-helper trust own|way FOLDER
//       Why others than the runner could change FOLDER or the way to it, in words; nothing when nobody can
//       (nightly/folder_trust.h).
//   quillory-nightly-helper folder FOLDER
//       One of the script's own folders, made where it is missing once the way to it is trusted; the why in words as
//       trust gives it, nothing when it is there and trusted.
//   quillory-nightly-helper whole PATH
//       Whether the file PATH has stood unchanged long enough for the night to take it (platform/io/settle.h: its
//       change time the night's stand time ago or more; nothing is waited for): status 0 it has, 1 it changed since,
//       2 no file there; on standard output the stand time in seconds, for the script's line, on a second line the
//       file's modification time (local time, "2027-01-01 09:00:00") where it lies ahead of the clock (else an empty
//       line), and on a third the file judged, "DEVICE:INODE" as stat -c %d:%i writes them, so that the script tells
//       that what it took from the drop folder is that file.
//   quillory-nightly-helper kind PATH
//       What stands at PATH as the batch run's read of its data layout meets it (a link followed only where the
//       program follows one: platform/fs/open_to_read.h), one word: "file" (a file it opens, or one it refuses for a
//       cause of its own, which the run says), "link" (a link it does not follow), "missing", or what stands at the
//       end of the links it follows: "folder", "fifo", "socket" or "device".
//   quillory-nightly-helper move [--always] PATH FOLDER
//       Renames the entry PATH into FOLDER under the first free name of the program's moves, with --always beyond
//       them under a shorter or a unique one (nightly/filing.h), and writes the new path followed by a "/" (which
//       no name holds, so that a name ending in a line break keeps it in a shell's command substitution).
//   quillory-nightly-helper night LOCK SCRIPT
//       Takes the locks a night runs under (nightly/night_locks.h: the install's lock file LOCK shared, the clerk's
//       ~/.quillory-nightly.lock exclusive, neither waited for) and becomes the night's shell, /bin/sh SCRIPT, which
//       holds them for as long as it and its batch runs live. It tells the script that it did (QUILLORY_NIGHT_LOCKED,
//       the process's number) and, where the night is not to run, why: QUILLORY_NIGHT_HELD (status 3) or
//       QUILLORY_NIGHT_REFUSED (status 2), in the night's words. The script runs it first.
//   quillory-nightly-helper restoring FOLDER...
//       Whether a restore of one of the FOLDERs (the home, the program folder) ended while it put its files in place
//       (platform/fs/restore_folders.h: only a restore's record counts): status 1, and the path of the folder that
//       holds its record followed by a "/", where one did; 0 where none did (a FOLDER that is not there holds none).
//   quillory-nightly-helper hold LOCK COMMAND [ARG...]
//       Holds every night (nightly/night_hold.h) by the install's lock file LOCK while COMMAND runs, and lets them go
//       when it has ended; the words on standard error. The script runs it for quillory-nightly --hold.
//   quillory-nightly-helper package LOCK MARK
//       For the package's scripts: waits for the nights that run and holds the later ones by the mark MARK in the
//       install's lock file LOCK until an empty MARK takes it away (nightly/night_hold.h).
//
// Exit status: 0 done; for whole, see there; for move, 1 not moved (standard error says why) and 2 moved but not
// synced; for restoring, 1 a restore is cut short; for hold, COMMAND's, or 2 where it did not run; for package, 1 not
// done; for night, 2 where the script could not be run; 64 a wrong command line. Any other (the helper missing or
// killed) is a check that could not run, which the script takes as a refusal.
#include "nightly/batch_outcome.h"
#include "nightly/filing.h"
#include "nightly/folder_trust.h"
#include "nightly/night_hold.h"
#include "nightly/night_locks.h"
#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/fd.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/restore_folders.h"
#include "platform/fs/system_fault.h"
#include "platform/io/settle.h"
#include "platform/process/run_account.h"
#include "platform/text/escape.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int WrongCommandLine = 64;

bool written(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// A line of the night's words: one line whatever its parts hold.
bool writtenLine(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    return written(platform::text::escapeControls(line, bytes).toUtf8() + '\n');
}

int usage() {
    std::fputs("usage: quillory-nightly-helper shown TEXT\n"
               "       quillory-nightly-helper text KEY [ARG...]\n"
               "       quillory-nightly-helper usage\n"
               "       quillory-nightly-helper status STATUS [ACCOUNT]\n"
               "       quillory-nightly-helper trust own|way FOLDER\n"
               "       quillory-nightly-helper folder FOLDER\n"
               "       quillory-nightly-helper whole PATH\n"
               "       quillory-nightly-helper kind PATH\n"
               "       quillory-nightly-helper move [--always] PATH FOLDER\n"
               "       quillory-nightly-helper restoring FOLDER...\n"
               "       quillory-nightly-helper night LOCK SCRIPT\n"
               "       quillory-nightly-helper hold LOCK COMMAND [ARG...]\n"
               "       quillory-nightly-helper package LOCK MARK\n",
               stderr);
    return WrongCommandLine;
}

int text(const QByteArray& key, const QList<QByteArray>& arguments) {
    QStringList args;
    for (const QByteArray& argument : arguments)
        args << nightly::shownName(argument);
    const QString line = nightly::nightText(key, args);
    if (line.isNull())
        return usage();
    return writtenLine(line) ? 0 : 1;
}

// The bytes of the file at `path`; none, said on standard error, when it cannot be read whole.
std::optional<QByteArray> readWhole(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const platform::fs::FileHandle file(fd);
        const platform::fs::Result<QByteArray> read =
            platform::fs::readToEnd(file.get(), platform::fs::decodeName(path));
        if (read)
            return read.value();
        error = read.fault().error;
    }
    const QByteArray line =
        nightly::nightText("helper-unread", {nightly::shownName(path), platform::fs::systemFaultText(error)}).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    return std::nullopt;
}

int status(const QByteArray& number, const std::optional<QByteArray>& accountPath) {
    bool ok = false;
    const int value = number.toInt(&ok);
    if (!ok || value < 0 || value > 255 || number.startsWith('+'))
        return usage();
    // The account is the script's own file: one it cannot read is a check that cannot run. One that is no account
    // (the run kept none) leaves the status to say what it can.
    const std::optional<QByteArray> bytes = accountPath ? readWhole(*accountPath) : QByteArray();
    if (!bytes)
        return 1;
    const std::optional<platform::process::Account> account = platform::process::readAccount(*bytes);
    const QByteArray home = qgetenv("QUILLORY_HOME");
    // Who holds the program folder's lock, where another copy runs on it.
    platform::fs::LockHolder holder;
    if (value == nightly::BatchAnotherCopyRuns && !home.isEmpty())
        holder = platform::fs::lockHolderOf(home + '/' + platform::fs::encodeName(platform::fs::programLockFileName()));
    const nightly::StatusMeaning meaning = nightly::batchOutcome(value, account, nightly::shownName(home), holder);
    const char* filed = meaning.filed == nightly::Filed::Done     ? "done"
                        : meaning.filed == nightly::Filed::Failed ? "failed"
                                                                  : "drop";
    if (!writtenLine(QString::fromLatin1(filed) + u' ' + QString::number(meaning.endsNight) +
                     (meaning.needsPerson ? QStringLiteral(" tell ") : QStringLiteral(" log ")) + meaning.words))
        return 1;
    for (const QString& line : meaning.ownLines) {
        if (!writtenLine(line))
            return 1;
    }
    return 0;
}

int move(const QByteArray& path, const QByteArray& folder, nightly::FilingNames names) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray from = platform::fs::folderOfName(path);
    const platform::fs::Result<nightly::FiledEntry> filed =
        nightly::fileEntry(from, path.mid(slash + 1), folder, names);
    if (!filed) {
        const int error = filed.fault().error;
        const QString why =
            error == EEXIST ? nightly::nightText("helper-no-free-name") : platform::fs::systemFaultText(error);
        const QByteArray line = nightly::nightText("helper-not-moved", {why}).toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
        return 1;
    }
    const QByteArray moved = (folder.endsWith('/') ? folder : folder + '/') + filed.value().placed + '/';
    if (!written(moved))
        return 1;
    return filed.value().unsynced ? 2 : 0;
}

// What stands at `path` as the batch run's open of it would meet it, looked at without opening the file (an open that
// the kernel or a share holds would hold the night, which a stop signal does not end): its way walked as the run's read
// walks it, a link at its name followed only where the run follows one, and the link's text looked at by the same rule.
QByteArray kindAt(const QString& path, int linksFollowed) {
    namespace fs = platform::fs;
    fs::ReadOpenResult result = fs::ReadOpenResult::Failed;
    const fs::FileHandle folder(fs::openFolderOnTheWay(fs::parentFolder(path), result));
    const int error = errno;
    if (result == fs::ReadOpenResult::Link)
        return "link";
    if (folder.get() < 0)
        return error == ENOENT || error == ENOTDIR ? "missing" : "file"; // else the run says its own cause
    const QByteArray name = fs::encodeName(fs::fileName(path));
    struct stat st;
    struct stat in;
    if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "missing" : "file";
    if (::fstat(folder.get(), &in) != 0)
        return "file";
    if (S_ISLNK(st.st_mode)) {
        char text[PATH_MAX];
        const ssize_t length = ::readlinkat(folder.get(), name.constData(), text, sizeof text);
        if (!fs::mayFollowLink(st, in))
            return "link";
        // Too many links, or one that cannot be read: the run's open says why.
        if (linksFollowed >= 40 || length <= 0 || size_t(length) >= sizeof text)
            return "file";
        const QString target = fs::decodeName(QByteArray(text, length));
        return kindAt(target.startsWith(u'/') ? target : fs::parentFolder(path) + u'/' + target, linksFollowed + 1);
    }
    // A second name of a file, in a folder others may write, is refused as a link is.
    if (S_ISREG(st.st_mode) && st.st_nlink > 1 && fs::othersMayWrite(in))
        return "link";
    return S_ISDIR(st.st_mode)                          ? "folder"
           : S_ISFIFO(st.st_mode)                       ? "fifo"
           : S_ISSOCK(st.st_mode)                       ? "socket"
           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "device"
                                                        : "file";
}

int kind(const QByteArray& path) {
    return written(kindAt(platform::fs::decodeName(path), 0) + '\n') ? 0 : 1;
}

int whole(const QByteArray& path) {
    const std::optional<platform::io::Standing> standing =
        platform::io::standingOfName(path, platform::io::NightStandTimeMs);
    if (!standing)
        return 2;
    QByteArray said = QByteArray::number(double(platform::io::NightStandTimeMs) / 1000) + '\n';
    if (standing->modifiedAheadNs)
        said += QDateTime::fromMSecsSinceEpoch(*standing->modifiedAheadNs / 1000000)
                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    .toUtf8();
    said += '\n' + QByteArray::number(standing->device) + ':' + QByteArray::number(standing->inode) + '\n';
    if (!written(said))
        return 3;
    return standing->stoodStill ? 0 : 1;
}

// The placing folder of a restore of one of `folders` cut short, written as the path followed by a "/": status 1; 0
// where none is; 3 where a folder cannot be looked at (said on standard error).
int restoring(const QList<QByteArray>& folders) {
    namespace fs = platform::fs;
    for (const QByteArray& folder : folders) {
        struct stat st;
        if (::stat(folder.constData(), &st) != 0 && errno == ENOENT)
            continue;
        const fs::Result<std::optional<fs::PlacingFolder>> found = fs::cutRestoreIn({fs::decodeName(folder)});
        if (!found) {
            std::fputs((fs::faultPlace(found.fault()) + u'\n').toUtf8().constData(), stderr);
            return 3;
        }
        if (found.value())
            return written(fs::encodeName(found.value()->path) + '/') ? 1 : 3;
    }
    return 0;
}

// Becomes the night's shell under its locks, or with the words of why it is not to run.
int night(const QByteArray& lock, const QByteArray& script) {
    const nightly::NightLocks locks = nightly::takeNightLocks(lock, qgetenv("HOME"));
    qunsetenv("QUILLORY_NIGHT_HELD");
    qunsetenv("QUILLORY_NIGHT_REFUSED");
    if (locks.road == nightly::NightRoad::Held)
        qputenv("QUILLORY_NIGHT_HELD", locks.words.toUtf8());
    else if (locks.road == nightly::NightRoad::Refused)
        qputenv("QUILLORY_NIGHT_REFUSED", locks.words.toUtf8());
    // The shell that runs the script has this process's number: the locks are its own, as the kernel's table says.
    qputenv("QUILLORY_NIGHT_LOCKED", QByteArray::number(::getpid()));
    ::execl("/bin/sh", "sh", script.constData(), static_cast<char*>(nullptr));
    const QByteArray line =
        nightly::nightText("helper-unread", {nightly::shownName(script), platform::fs::systemFaultText(errno)})
            .toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const QByteArray command = arguments.value(0);
    if (arguments.size() == 2 && command == "shown")
        return written(nightly::shownName(arguments[1]).toUtf8() + '\n') ? 0 : 1;
    if (arguments.size() >= 2 && command == "text")
        return text(arguments[1], arguments.mid(2));
    if (arguments.size() == 1 && command == "usage")
        return written(nightly::nightUsage().toUtf8()) ? 0 : 1;
    if ((arguments.size() == 2 || arguments.size() == 3) && command == "status")
        return status(arguments[1], arguments.size() == 3 ? std::optional(arguments[2]) : std::nullopt);
    if (arguments.size() == 3 && command == "trust" && (arguments[1] == "own" || arguments[1] == "way")) {
        const std::optional<QString> why = nightly::whyOthersMayChange(
            arguments[2], arguments[1] == "own" ? nightly::TrustRule::Own : nightly::TrustRule::Way);
        return written(why ? why->toUtf8() + '\n' : QByteArray()) ? 0 : 1;
    }
    if (arguments.size() == 2 && command == "folder") {
        const std::optional<QString> why = nightly::madeOwnFolder(arguments[1]);
        return written(why ? why->toUtf8() + '\n' : QByteArray()) ? 0 : 1;
    }
    if (arguments.size() == 2 && command == "whole")
        return whole(arguments[1]);
    if (arguments.size() == 2 && command == "kind")
        return kind(arguments[1]);
    if (arguments.size() == 3 && command == "move")
        return move(arguments[1], arguments[2], nightly::FilingNames::Numbered);
    if (arguments.size() == 4 && command == "move" && arguments[1] == "--always")
        return move(arguments[2], arguments[3], nightly::FilingNames::Always);
    if (arguments.size() >= 2 && command == "restoring")
        return restoring(arguments.mid(1));
    if (arguments.size() == 3 && command == "night")
        return night(arguments[1], arguments[2]);
    if (arguments.size() >= 2 && command == "hold")
        return nightly::holdNightsFor(arguments[1], arguments.mid(2));
    if (arguments.size() == 3 && command == "package")
        return nightly::markPackage(arguments[1], arguments[2]);
    return usage();
}
