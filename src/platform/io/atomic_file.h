#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Files that are replaced whole. Each is written to a temporary file beside it ("." + name + "." + tag + "-" and
// six random letters or digits), synced, and renamed over the old one; the folder is synced after the rename, so
// a write reported as done survives a power cut, and a reader never sees half a file. Within an open SyncBatch
// (sync_batch.h) the syncs are the batch's commit.
namespace platform::io {

// The whole file at `path`. A file longer than maxBytes is refused before anything is read (error 63, as a
// record past the end of its format), so a damaged size never decides how much memory is taken. Errors:
// 53 missing file, 76 missing folder, 70 no permission, 75 a folder or a device, 57 a read fault.
QByteArray readFileWhole(const QString& path, qint64 maxBytes);

// Replaces the whole file at `path` with `bytes`. An existing file keeps its permission bits, and its owner and
// group where this process may set them; one that may not be written is left alone. Raises RuntimeError
// (76 missing folder, 70 no permission, 61 disk full, 75 other failures); the temporary file never stays behind.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// One file of a set.
struct FileImage {
    QString path;
    QByteArray bytes;
};
// Replaces several files as one: every temporary file is written and synced first, then the pending renames are
// recorded in a journal file (".renames.journal-XXXXXX" in the folder of the first file), then the files are
// renamed and the journal removed. A process killed before the journal is whole leaves the old set (and
// temporary files that completePendingRenames's companion removeLeftoverTempFiles clears); one killed after it
// leaves a journal that completePendingRenames finishes, giving the new set. Errors as writeFileAtomically.
void writeFileSetAtomically(const QList<FileImage>& files);

// A replacement that fails notes its cause (platform/io/system_fault.h): a caller that only learns that a save failed
// can still say why.

// Finishes the renames of every journal in the folder (a start-up step; the temporary files named in a whole
// journal are whole). A journal that is not whole was never acted on and is removed. Faults are ignored: what
// cannot be finished now is tried again at the next start.
void completePendingRenames(const QString& folder);
// Removes the temporary files of interrupted rewrites, copies and sets from the folder (never a folder, never
// a name of another pattern). Call completePendingRenames first.
void removeLeftoverTempFiles(const QString& folder);
// True for the names of those temporary files and journals: listings of the user's files leave them out.
bool isTemporaryFileName(const QString& name);

// The file that replacing the file named `name` (system bytes) writes: a symbolic link stays a link, and the
// file it points to is replaced.
QByteArray replacedFileName(const QByteArray& name);
QString replacedFile(const QString& path);

// Syncs the folder that holds the file named `name` (system bytes), so that a rename or removal in it is on disk.
bool syncFolderOf(const QByteArray& name);

// Renames `from` to `to` (system bytes) unless `to` exists: false with errno set otherwise, EEXIST when a file of
// that name is there. Where the file system has no such rename, a hard link and the removal of `from` do it.
bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to);

// A temporary file in the folder of `target` (a file name in the system's encoding), named
// ".<name>.<tag>-XXXXXX", so that one rename puts it in the target's place. It is removed again unless kept.
class TempSibling {
public:
    TempSibling(const QByteArray& target, const char* tag);
    ~TempSibling();
    TempSibling(const TempSibling&) = delete;
    TempSibling& operator=(const TempSibling&) = delete;

    int fd() const { return fd_; } // below 0 when it could not be created (errno tells why)
    const char* name() const { return name_.constData(); }
    const QByteArray& nameBytes() const { return name_; }
    // Writes all of the bytes; false, with errno set, when that fails.
    bool write(const char* data, qsizetype size);
    bool close();
    void keep() { kept_ = true; }

private:
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
    bool kept_ = false;
};

} // namespace platform::io
