#include "platform/fs/move_journal_folder.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <QCryptographicHash>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

constexpr char ProgramNoteName[] = "program-folder";
constexpr qint64 MaxNoteBytes = 16 * 1024;
constexpr int KeyLength = 32;

QByteArray keyOf(const QByteArray& canonicalProgramFolder) {
    return QCryptographicHash::hash(canonicalProgramFolder, QCryptographicHash::Sha256).left(KeyLength / 2).toHex();
}

// The folder in which this user's state is kept: $XDG_STATE_HOME, else ~/.local/state; empty when neither is named
// from the root.
QString stateFolder() {
    const QString state = decodeName(qgetenv("XDG_STATE_HOME"));
    if (isAbsolutePath(state))
        return state;
    const QString home = decodeName(qgetenv("HOME"));
    return isAbsolutePath(home) ? joinPath(home, QStringLiteral(".local/state")) : QString();
}

// Makes the missing folders of `path` (system bytes, from the root, clean), each 0700 and synced into its parent, once
// the folders on the way that are there have been checked: none that another user may change (`refused` gets it), and
// the last of them this user's own (a folder of anyone else's, root's included, gets nothing made in it). False when a
// folder is refused, or, with the fault (in `fault` and noted), when one cannot be made.
bool makeMissingFolders(const QByteArray& path, QString& refused, SystemFault* fault) {
    refused.clear();
    QByteArray existing = path;
    QList<QByteArray> missing;
    struct stat st;
    while (::lstat(existing.constData(), &st) != 0) {
        if (errno != ENOENT || existing == "/") {
            noteSystemFault(errno, decodeName(existing), fault);
            return false;
        }
        missing.prepend(existing.mid(existing.lastIndexOf('/') + 1));
        existing = folderOfName(existing);
    }
    refused = placeOpenToOthers(decodeName(existing));
    if (!refused.isEmpty() || missing.isEmpty())
        return refused.isEmpty();

    ReadOpenResult reached = ReadOpenResult::Failed;
    OpenFolder parent = OpenFolder::open(decodeName(existing), reached);
    struct stat folder;
    if (!parent.isOpen() || ::fstat(parent.fd(), &folder) != 0) {
        noteSystemFault(errno, decodeName(existing), fault);
        return false;
    }
    if (folder.st_uid != ::geteuid()) {
        // Where others may write, it is theirs to change; elsewhere it is simply not this user's to make folders in.
        if (othersMayWrite(folder))
            refused = decodeName(existing);
        else
            noteSystemFault(EACCES, decodeName(existing), fault);
        return false;
    }
    // Each folder is made in the one held open before it, and entered without a link, never reached again by a path.
    QByteArray current = existing;
    std::optional<FileHandle> at;
    at.emplace(::fcntl(parent.fd(), F_DUPFD_CLOEXEC, 0));
    for (const QByteArray& name : missing) {
        const QByteArray here = (current.endsWith('/') ? current : current + '/') + name;
        const bool made = at->get() >= 0 && ::mkdirat(at->get(), name.constData(), 0700) == 0;
        if (!made && errno != EEXIST) {
            noteSystemFault(errno, decodeName(here), fault);
            return false;
        }
        FileHandle next(::openat(at->get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0 || ::fstat(next.get(), &st) != 0) {
            noteSystemFault(errno, decodeName(here), fault);
            return false;
        }
        if (st.st_uid != ::geteuid()) {
            // Another's folder took the name between the look and the making.
            refused = decodeName(here);
            return false;
        }
        // No umask takes a bit of the user's from a folder made here (nothing else has a bit).
        if ((made && (st.st_mode & 07777) != 0700 && ::fchmod(next.get(), 0700) != 0) ||
            !syncOpenFolder(at->get(), current)) {
            noteSystemFault(errno, decodeName(here), fault);
            return false;
        }
        at.emplace(next.release());
        current = here;
    }
    return true;
}

// The whole of a small file of this user's own, named `name` in the folder `folderFd`: a regular file of one name and
// mode 0600. False for any other file, which is not read.
bool readOwnNote(int folderFd, const char* name, QByteArray& bytes) {
    const FileHandle fd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_nlink != 1 || (st.st_mode & 07777) != 0600 || st.st_size > MaxNoteBytes)
        return false;
    bytes.resize(qsizetype(st.st_size));
    return readAll(fd.get(), bytes.data(), bytes.size());
}

// Notes in the journal folder `journal` (at `path`) the program folder of this run, where the folder is its journal
// folder and the note is not there yet: replaced whole, synced with the folder's entry. False, with the fault (in
// `fault` and noted), when that fails.
bool noteProgramFolder(const OpenFolder& journal, const QString& path, SystemFault* fault) {
    const QString program = programFolder();
    const QString canonical = canonicalPath(program);
    if (canonical.isEmpty() || moveJournalFolder(program) != path)
        return true;
    const QByteArray note = encodeName(canonical);
    QByteArray held;
    if (readOwnNote(journal.fd(), ProgramNoteName, held) && held == note)
        return true;
    const QByteArray folder = heldName(journal.fd());
    TempSibling temp = TempSibling::inFolder(folder, programNoteTempPrefix());
    const QByteArray tempName = temp.nameBytes().mid(temp.nameBytes().lastIndexOf('/') + 1);
    if (temp.fd() < 0 || ::fchmod(temp.fd(), 0600) != 0 || !temp.write(note.constData(), note.size()) ||
        !syncFile(temp.fd(), temp.nameBytes()) || !temp.close() ||
        ::renameat(journal.fd(), tempName.constData(), journal.fd(), ProgramNoteName) != 0) {
        noteSystemFault(errno, path, fault);
        return false;
    }
    temp.keep();
    if (!syncOpenFolder(journal.fd(), encodeName(path))) {
        noteSystemFault(errno, path, fault);
        return false;
    }
    return true;
}

} // namespace

QString moveJournalFolder(const QString& programFolder) {
    const QString state = stateFolder();
    if (state.isEmpty())
        return QString();
    QString canonical = canonicalPath(programFolder);
    if (canonical.isEmpty())
        canonical = fullPath(programFolder);
    return fullPath(
        joinPath(state, QStringLiteral("quillory/moves/") + QString::fromLatin1(keyOf(encodeName(canonical)))));
}

OpenFolder openOwnJournalFolder(const QString& path, QString& refused) {
    refused.clear();
    OpenFolder folder = OpenFolder::open(path);
    if (!folder.isOpen())
        return folder;
    struct stat st;
    if (::fstat(folder.fd(), &st) != 0)
        return OpenFolder();
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        refused = path;
        return OpenFolder();
    }
    refused = placeOpenToOthers(path);
    return refused.isEmpty() ? std::move(folder) : OpenFolder();
}

OpenFolder openMoveJournalFolder(const QString& path, QString* openToOthers, SystemFault* fault) {
    if (openToOthers)
        openToOthers->clear();
    if (fault)
        *fault = {};
    if (!isAbsolutePath(path)) {
        noteSystemFault(ENOENT, path, fault);
        return OpenFolder();
    }
    QString refused;
    if (!makeMissingFolders(encodeName(fullPath(path)), refused, fault) && refused.isEmpty())
        return OpenFolder();
    errno = 0;
    OpenFolder folder = refused.isEmpty() ? openOwnJournalFolder(path, refused) : OpenFolder();
    if (folder.isOpen())
        return noteProgramFolder(folder, path, fault) ? std::move(folder) : OpenFolder();
    if (openToOthers)
        *openToOthers = refused;
    noteSystemFault(refused.isEmpty() ? (errno != 0 ? errno : ENOENT) : EACCES, refused.isEmpty() ? path : refused,
                    fault);
    return folder;
}

QByteArray programNoteTempPrefix() {
    return tempNamePrefix(ProgramNoteName, "tmp");
}

bool isJournalKeyName(const QByteArray& name) {
    if (name.size() != KeyLength)
        return false;
    for (const char c : name) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QString programFolderOfJournal(int keyFolderFd, const QByteArray& keyName) {
    QByteArray note;
    if (!readOwnNote(keyFolderFd, ProgramNoteName, note) || note.isEmpty() || !note.startsWith('/') ||
        keyOf(note) != keyName)
        return QString();
    return decodeName(note);
}

} // namespace platform::fs
