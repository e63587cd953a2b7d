/*
 * Writes and reads the line-based record of a restore's placing steps, and moves the restore's new
 * folder between its unpacking and placing names around that record. beginPlacement must run
 * before the first placeEntry: it syncs the whole record inside the folder before the rename that
 * gives the folder its placing name. Each entry is then moved in by placeEntry, and can be undone
 * by takeBackEntry with the Placed value that placeEntry reported. endPlacement comes last, after
 * every target folder is synced. sweepUnpackingFolders and retirePlacing clear leftover folders,
 * and putBackCrontabAndTimer runs crontab and systemctl once the files are in place.
 */
#include "backup/placement.h"

#include "backup/backup_texts.h"
#include "backup/child_process.h"
#include "backup/folder_work.h"
#include "platform/fs/fd.h"
#include "platform/fs/names.h"
#include "platform/fs/restore_folders.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace backup {

namespace {

namespace fs = platform::fs;

using texts::say;
using texts::shown;

// The record's form: 2 names folders by their inodes alone. A record of form 1 (a restore of an earlier build) gave
// each folder's device number too, which is read over: a disk attached again after a reboot may have another.
constexpr char RecordForm[] = "2";
// A folder line of this form has five words; readLine takes target and source from the last two
// words, so the extra word before them is skipped.
constexpr char EarlierRecordForm[] = "1";

// An empty value is written as "-", so a field is never an empty word and splitting the line on
// spaces still gives the expected word count.
QByteArray hexOf(const QByteArray& bytes) {
    return bytes.isEmpty() ? QByteArray("-") : bytes.toHex();
}

// Only lowercase hex of even length is accepted, which is what toHex writes: "6g" and "abc" are
// refused, and so is an empty word, which a doubled space would produce.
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

// Fails on an empty word, on non-digits and on a value too large for 64 bits, so a damaged number
// discards the whole record.
std::optional<quint64> numberOf(const QByteArray& text) {
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

// The fault's errno of a rename that replaced nothing because something stands at the name.
bool isTaken(int error) {
    return error == EEXIST || error == ENOTEMPTY;
}

fs::SystemFault faultAt(const QByteArray& path, int error) {
    return fs::SystemFault{fs::decodeName(path), error};
}

// One line of the record read into `placement`; false where it is of no form the record has. `form` is the record's.
bool readLine(const QList<QByteArray>& words, const QByteArray& form, Placement& placement, int& seen) {
    // Archive, top and after may each appear once; a second line of the same kind falls through to
    // the final false. placementFrom requires all three bits, a total of 7.
    enum Seen { Archive = 1, Top = 2, After = 4 };
    const QByteArray& kind = words.first();
    if (kind == "archive" && words.size() == 2 && !(seen & Archive)) {
        const std::optional<QByteArray> value = bytesOfHex(words[1]);
        // The field is filled even when the hex is bad, but the false return makes placementFrom
        // discard the whole record.
        placement.archive = value.value_or(QByteArray());
        seen |= Archive;
        return value.has_value();
    }
    if (kind == "top" && words.size() == 2 && !(seen & Top)) {
        const std::optional<QByteArray> value = bytesOfHex(words[1]);
        placement.top = value.value_or(QByteArray());
        seen |= Top;
        return value.has_value();
    }
    if (kind == "after" && words.size() == 4 && !(seen & After)) {
        const std::optional<QByteArray> mailTo = bytesOfHex(words[3]);
        // Any word other than "1" reads as false here, but the return refuses anything other than
        // "0" or "1".
        placement.crontab = words[1] == "1";
        placement.timer = words[2] == "1";
        placement.mailTo = mailTo.value_or(QByteArray());
        seen |= After;
        return mailTo && (words[1] == "0" || words[1] == "1") && (words[2] == "0" || words[2] == "1");
    }
    // Form 1 folder lines carry one more word than form 2 lines.
    const qsizetype folderWords = form == EarlierRecordForm ? 5 : 4;
    if (kind == "folder" && words.size() == folderWords) {
        const std::optional<QByteArray> relative = bytesOfHex(words[1]);
        const std::optional<quint64> target = numberOf(words[folderWords - 2]);
        const std::optional<quint64> source = numberOf(words[folderWords - 1]);
        if (!relative || !target || !source)
            return false;
        placement.folders.append({*relative, ino_t(*target), ino_t(*source)});
        return true;
    }
    if (kind == "made" && words.size() == 2) {
        const std::optional<quint64> made = numberOf(words[1]);
        if (made)
            placement.made.append(ino_t(*made));
        return made.has_value();
    }
    if (kind == "step" && words.size() == 7 && (words[2] == "d" || words[2] == "f")) {
        const std::optional<quint64> folder = numberOf(words[1]);
        const std::optional<quint64> staged = numberOf(words[3]);
        const std::optional<quint64> old = numberOf(words[4]);
        bool changedRead = false;
        const qint64 changed = words[5].toLongLong(&changedRead);
        const std::optional<QByteArray> name = bytesOfHex(words[6]);
        // The folder index must name a folder line already read, so folder lines must come before
        // step lines, as placementText writes them. The name must be a single entry name
        // (non-empty, with no slash or NUL, and not "." or ".."), and the staged inode must not be
        // 0.
        if (!folder || *folder >= quint64(placement.folders.size()) || !staged || *staged == 0 || !old ||
            !changedRead || !name || name->isEmpty() || name->contains('/') || name->contains('\0') || *name == "." ||
            *name == "..")
            return false;
        placement.steps.append({int(*folder), *name, words[2] == "d", ino_t(*staged), ino_t(*old), changed});
        return true;
    }
    return false;
}

// What the folder open as `fd` holds: emptied, and removed at `name` of the folder `destFd` where it still stands
// there. False where something stays.
bool emptiedAndRemoved(int destFd, const QByteArray& name, int fd, const struct stat& st) {
    // The inside is listed first; if it cannot be listed, nothing is removed.
    std::vector<QByteArray> inside;
    if (!sortedEntries(fd, inside))
        return false;
    bool emptied = true;
    for (const QByteArray& entry : inside)
        emptied = removeTree(fd, entry) && emptied;
    struct stat now;
    // The folder at `name` is removed only if it still has the device and inode of the folder that
    // was opened, so a folder renamed in at that name since is left alone.
    return emptied && ::fstatat(destFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
           now.st_ino == st.st_ino && ::unlinkat(destFd, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

qint64 changedAt(const struct stat& st) {
    // For example, 2 s and 5 ns give 2000000005.
    return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

QByteArray placementText(const Placement& placement) {
    // The header is followed directly by the form, then one line each for archive, top and after,
    // then the folders, made and steps lines, in that order.
    QByteArray text = QByteArray(fs::RestoreRecordHeader) + RecordForm + '\n';
    text += "archive " + hexOf(placement.archive) + '\n';
    text += "top " + hexOf(placement.top) + '\n';
    text += "after " + QByteArray(placement.crontab ? "1" : "0") + ' ' + QByteArray(placement.timer ? "1" : "0") + ' ' +
            hexOf(placement.mailTo) + '\n';
    for (const PlacementFolder& folder : placement.folders)
        text += "folder " + hexOf(folder.relative) + ' ' + QByteArray::number(quint64(folder.target)) + ' ' +
                QByteArray::number(quint64(folder.source)) + '\n';
    for (const ino_t made : placement.made)
        text += "made " + QByteArray::number(quint64(made)) + '\n';
    for (const PlacementStep& step : placement.steps)
        text += "step " + QByteArray::number(step.folder) + ' ' + (step.isFolder ? "d " : "f ") +
                QByteArray::number(quint64(step.staged)) + ' ' + QByteArray::number(quint64(step.old)) + ' ' +
                QByteArray::number(step.oldChanged) + ' ' + hexOf(step.name) + '\n';
    // placementFrom requires this last line, so a record cut short while being written is refused.
    return text + "end\n";
}

std::optional<Placement> placementFrom(const QByteArray& text) {
    if (!text.endsWith(fs::RestoreRecordEnd))
        return std::nullopt;
    // A text ending in a newline splits into a trailing empty element, which the next line drops.
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast(); // after the last line end
    const QByteArray header = fs::RestoreRecordHeader;
    if (lines.isEmpty() || !lines.first().startsWith(header) || lines.last() != "end")
        return std::nullopt;
    const QByteArray form = lines.first().mid(header.size());
    if (form != RecordForm && form != EarlierRecordForm)
        return std::nullopt;
    Placement placement;
    int seen = 0;
    // Every line between the header and "end" must parse; one bad line refuses the whole record.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (!readLine(lines[i].split(' '), form, placement, seen))
            return std::nullopt;
    }
    if (seen != 7)
        return std::nullopt;
    return placement;
}

fs::Result<QByteArray> beginPlacement(int destFd, const QByteArray& dest, int workFd, const QByteArray& workName,
                                      const Placement& placement, mode_t mode) {
    // These paths are used only in fault messages; every file operation goes through the
    // descriptors.
    const QByteArray workPath = dest + '/' + workName;
    const QByteArray recordPath = workPath + '/' + fs::RestoreRecordName;
    const QByteArray text = placementText(placement);
    {
        // O_EXCL makes the call fail if a record already exists. The handle closes at the end of
        // this block, after the file is synced and before the folder is synced.
        const fs::FileHandle record(
            ::openat(workFd, fs::RestoreRecordName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (record.get() < 0 || !fs::writeAll(record.get(), text.constData(), text.size()) ||
            !fs::syncFile(record.get(), recordPath))
            return faultAt(recordPath, errno);
    }
    // The folder's entry for the record is synced before the rename, so the placing name never
    // stands on disk without a whole record.
    if (!fs::syncOpenFolder(workFd, workPath))
        return faultAt(workPath, errno);
    struct stat st;
    // fchmod runs only when the permission bits differ, and it keeps the special bits: a folder at
    // 02700 given 0710 becomes 02710.
    if (::fstat(workFd, &st) != 0 ||
        ((st.st_mode & 0777) != mode && ::fchmod(workFd, (st.st_mode & 07000) | mode) != 0))
        return faultAt(workPath, errno);
    // The placing name reuses the last six characters of the work name, so both names share one
    // suffix.
    const QByteArray placingName = fs::PlacingFolderPrefix + workName.right(6);
    // RENAME_NOREPLACE fails if something already stands at the placing name; the folder then
    // keeps its work name.
    if (::renameat2(destFd, workName.constData(), destFd, placingName.constData(), RENAME_NOREPLACE) != 0)
        return faultAt(dest + '/' + placingName, errno);
    if (!fs::syncOpenFolder(destFd, dest))
        return faultAt(dest, errno);
    return placingName;
}

fs::Result<QByteArray> endPlacement(int destFd, const QByteArray& dest, const QByteArray& placingName) {
    // The record stays inside until the folder goes: nothing reads one in a folder of the unpacking name.
    const QByteArray workName = fs::UnpackingFolderPrefix + placingName.right(6);
    // If this fails, the folder stays under its placing name with its record, and the next restore
    // or back-up settles it.
    if (::renameat2(destFd, placingName.constData(), destFd, workName.constData(), RENAME_NOREPLACE) != 0)
        return faultAt(dest + '/' + placingName, errno);
    if (!fs::syncOpenFolder(destFd, dest))
        return faultAt(dest, errno);
    return workName;
}

fs::Result<void> placeEntry(int from, int to, const QByteArray& name, const QByteArray& path, Placed& stands) {
    const char* entry = name.constData();
    // The entry stays Waiting until a rename succeeds, so a fault returned before that leaves
    // nothing to take back.
    stands = Placed::Waiting;
    struct stat staged;
    if (::fstatat(from, entry, &staged, AT_SYMLINK_NOFOLLOW) != 0)
        return faultAt(path, errno);
    // A folder only goes where nothing stands. If something appeared at the name since planning,
    // the error is EEXIST, which restore.cpp reports as replaced meanwhile.
    if (S_ISDIR(staged.st_mode)) {
        if (::renameat2(from, entry, to, entry, RENAME_NOREPLACE) != 0)
            return faultAt(path, errno);
        stands = Placed::Added;
        return {};
    }
    // An exchange needs something at the target name and an add needs nothing there. Each try
    // handles the other case appearing in between, and after 8 rounds of this the step fails with
    // EBUSY.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (::renameat2(from, entry, to, entry, RENAME_EXCHANGE) == 0) {
            struct stat out;
            struct stat in;
            // The exchange took out a folder and put in a non-folder: something had put a folder
            // at the name since planning. A file is never placed over a folder, so the exchange is
            // undone.
            if (::fstatat(from, entry, &out, AT_SYMLINK_NOFOLLOW) == 0 &&
                ::fstatat(to, entry, &in, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(out.st_mode) && !S_ISDIR(in.st_mode)) {
                // Where the folder cannot go back, the step stands exchanged: taking it back is tried again with the
                // others, and what stays is said.
                if (::renameat2(from, entry, to, entry, RENAME_EXCHANGE) != 0) {
                    stands = Placed::Exchanged;
                    return faultAt(path, errno);
                }
                return faultAt(path, EISDIR);
            }
            stands = Placed::Exchanged;
            return {};
        }
        // ENOENT here means nothing stands at the target name, so the entry can be added instead.
        if (errno != ENOENT)
            return faultAt(path, errno);
        if (::renameat2(from, entry, to, entry, RENAME_NOREPLACE) == 0) {
            stands = Placed::Added;
            return {};
        }
        if (!isTaken(errno))
            return faultAt(path, errno);
    }
    return faultAt(path, EBUSY);
}

// An exchange is undone by the same exchange; an added entry is moved back without replacing
// anything.
fs::Result<void> takeBackEntry(int from, int to, const QByteArray& name, const QByteArray& path, Placed done) {
    const char* entry = name.constData();
    const bool back = done == Placed::Exchanged ? ::renameat2(from, entry, to, entry, RENAME_EXCHANGE) == 0
                                                : ::renameat2(to, entry, from, entry, RENAME_NOREPLACE) == 0;
    if (!back)
        return faultAt(path, errno);
    return {};
}

int sweepUnpackingFolders(int destFd, const QByteArray& dest, const QString& prefix, bool said) {
    std::vector<QByteArray> names;
    // 0 with nothing said when the folder cannot be listed.
    if (!sortedEntries(destFd, names))
        return 0; // said by the settle, which lists the same folder first
    int status = 0;
    bool removed = false;
    for (const QByteArray& name : names) {
        // A candidate is a folder at an unpacking name, or one at a placing name whose record is
        // missing.
        const bool unpacking = fs::isMadeTemporaryName(name, fs::UnpackingFolderPrefix);
        // A folder of the restore's renamed to a placing name holds no record: it is a leftover as well.
        if (!unpacking && !(fs::isMadeTemporaryName(name, fs::PlacingFolderPrefix) &&
                            fs::placingKindOf(destFd, name) == fs::PlacingKind::NoRecord))
            continue;
        const fs::FileHandle folder(
            ::openat(destFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        // Only what nobody else could have written into: its whole content is this user's to remove.
        if (folder.get() < 0 || ::fstat(folder.get(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
            continue;
        const QString path = shown(dest + '/' + name);
        if (emptiedAndRemoved(destFd, name, folder.get(), st)) {
            removed = true;
            if (said)
                say(stdout, texts::leftoverRemoved(prefix, path));
        } else if (said) {
            say(stderr, texts::leftoverKept(prefix, path, fs::systemFaultText(errno)));
            status = 1;
        }
    }
    // One sync covers all removals, and only when at least one folder was removed.
    if (removed && !fs::syncOpenFolder(destFd, dest)) {
        // Removed, but a power cut may bring the folder back: the next back-up or restore removes it then.
        if (said)
            say(stderr, texts::leftoverUnsynced(prefix, shown(dest), fs::systemFaultText(errno)));
        // Status changes only when `said` is true, so an unsaid sweep always returns 0.
        status = said ? 1 : status;
    }
    return status;
}

fs::Result<void> retirePlacing(int destFd, const QByteArray& dest, const QByteArray& name) {
    // A placing folder without a record, or whose record kind is not Record, is left as it is, and
    // the call still returns success.
    if (fs::placingKindOf(destFd, name) != fs::PlacingKind::Record)
        return {};
    const QByteArray unpacking = fs::UnpackingFolderPrefix + name.right(6);
    if (::renameat2(destFd, name.constData(), destFd, unpacking.constData(), RENAME_NOREPLACE) != 0)
        return faultAt(dest + '/' + name, errno);
    if (!fs::syncOpenFolder(destFd, dest))
        return faultAt(dest, errno);
    return {};
}

int putBackCrontabAndTimer(const QByteArray& home, const QString& prefix, bool crontab, bool timer,
                           const QString& mailTo) {
    int status = 0;
    // Gives the text of the launch fault when the command could not run, and otherwise what the
    // command wrote to its error output.
    const auto why = [](const fs::Result<int>& ran, const QByteArray& errors) {
        return !ran ? fs::systemFaultText(ran.fault().error) : QString::fromLocal8Bit(errors);
    };
    if (crontab) {
        const QByteArray copy = home + "/quillory-crontab.txt";
        QByteArray errors;
        const fs::Result<int> ran = runToEnd({"crontab", copy}, nullptr, &errors);
        // A command that ran but exited non-zero counts as not restored, just like one that could
        // not start.
        if (!ran || ran.value() != 0) {
            say(stderr, texts::crontabNotRestored(prefix, shown(copy), why(ran, errors)));
            status = 1;
        } else {
            say(stdout, texts::crontabRestored(prefix, shown(copy), mailTo));
        }
    }
    struct stat st;
    const QByteArray unit = home + "/.config/systemd/user/quillory-nightly.timer";
    // The timer is enabled only when its unit file exists in the home; without it nothing is run
    // and the status is unchanged.
    if (timer && ::stat(unit.constData(), &st) == 0) {
        QByteArray errors;
        const fs::Result<int> ran =
            runToEnd({"systemctl", "--user", "enable", "--now", "quillory-nightly.timer"}, nullptr, &errors);
        if (!ran || ran.value() != 0) {
            say(stderr, texts::timerNotStarted(prefix, why(ran, errors)));
            status = 1;
        }
    }
    return status;
}

} // namespace backup
