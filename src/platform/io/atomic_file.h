#pragma once

#include "platform/fs/fs_result.h"
#include "platform/fs/named_by_others.h"
#include "platform/fs/open_to_read.h"
#include "platform/vb/runtime_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <sys/stat.h>

// Files that are replaced whole. Each is written to a temporary file beside it ("." + name + "." + tag + "-" and
// six random letters or digits), synced, and renamed over the old one; the folder is synced after the rename, so
// a write reported as done survives a power cut, and a reader never sees half a file. Within an open SyncBatch
// (platform/fs/sync_batch.h) the syncs are the batch's commit.
namespace platform::io {

// The whole file at `path`, opened as the program opens every file it reads (platform/fs/open_to_read.h:
// openFileToRead, as a file the program keeps: nothing waits on a FIFO, only a regular file is read, no second name in
// a folder that others may write), its folder reached by the walk of data paths (a link refused on the way raises 75,
// a FileFailure about the link). A link at its name is taken as `links` takes it: by default refused, as at a file of
// the program folder's; a file the user names (a data layout, a blank form) follows one that may be trusted. A file
// longer than maxBytes is refused before anything is read (error 63, as a record past the end of its format), so a
// damaged size never decides how much memory is taken; one shorter than minBytes is damage too (error 62), never a
// file of blanks. Every refusal at the file is a ReadFailure (read_fault.h) that names the file and the cause: 53
// missing file, 76 missing folder, 70 no permission, 75 a link, a folder, a FIFO or a device, 57 a read fault.
QByteArray readFileWhole(const QString& path, qint64 maxBytes, qint64 minBytes = 0,
                         fs::LinkRule links = fs::LinkRule::Refuse);

// What a read of a whole file opened, as fstat told it on the descriptors the read went through: the folder its walk
// reached, and the file. Whoever judges a file by what was read (who may change a settings file that names paths)
// judges these, never a second look at the name.
struct OpenedFile {
    std::optional<struct stat> folder;
    std::optional<struct stat> file;
};
// readFileWhole, telling in `opened` what it opened, also where it then raises (a missing file: the folder only).
QByteArray readFileWhole(const QString& path, qint64 maxBytes, qint64 minBytes, fs::LinkRule links, OpenedFile& opened);

// The refusal of readNamedFileWhole: a place on the way to the file, or the file itself, that one of its readers may
// not pass or read (error 70). Nothing of the file was read.
class NotForReaders : public vb::RuntimeError {
public:
    explicit NotForReaders(const QString& place);
    const QString& place() const noexcept { return place_; }

private:
    QString place_;
};

// readFileWhole of a file that a file others may change names (platform/fs/named_by_others.h: a read setting's data
// layout): opened once, by openNamedByOthers, every folder on its way and the file itself judged for `readers` on what
// was opened, and read from that very descriptor. A place one of them may not pass or read raises NotForReaders; every
// other fault as readFileWhole's.
QByteArray readNamedFileWhole(const QString& path, const fs::Changers& readers, qint64 maxBytes, qint64 minBytes = 0,
                              fs::LinkRule links = fs::LinkRule::Trusted);

// What a replacement does with the temporary files that earlier replacements of files of its kind (its extension, the
// case aside), cut short, left in its folder.
enum class Leftovers {
    // Left to the start's sweep of the program folder and its folders (removeLeftoverTempFiles).
    Kept,
    // Removed with it, before its folder is synced, as a batch file's write removes them (writeRunnableFileAtomically):
    // for a file that the user saves into any folder (a layout file), where no start ever sweeps.
    OfItsKindRemoved,
};

// Replaces the whole file at `path` with `bytes`. An existing file keeps its permission bits, and its owner and
// group where this process may set them; one that may not be written is left alone. Raises a FileFailure
// (file_failure.h: 76 missing folder, 70 no permission, 61 disk full, 75 other failures) that carries the place and the
// system's error; the temporary file never stays behind.
void writeFileAtomically(const QString& path, const QByteArray& bytes, Leftovers leftovers = Leftovers::Kept);

// A file that the user runs (a batch file for a scheduler), replaced whole as writeFileAtomically replaces a file:
// written beside it, synced and renamed over it through its folder held open, so that a kill or a power cut leaves the
// old file or the new one, whole, never none and never an empty one. The name itself is replaced: a link standing
// there is replaced by the file, never written through; a folder there stays. The file is this user's, made anew
// with the mode of a file that is run (platform/fs/made_modes.h: runnableFileMode), whatever the old one had. The
// temporary files that earlier such writes of files of its kind (its extension, the case aside) left in the folder
// when they were cut short go with it: only this user's own regular files, in a folder that others may write only
// those that the record of this user's runs lists (platform/fs/temp_record.h). Raises
// as writeFileAtomically for a file not written, the old one then as it was; returns the system's fault (noted as the
// last fault too) when the file is in its place but the folder's sync failed (a power cut may bring the old one back).
fs::Result<> writeRunnableFileAtomically(const QString& path, const QByteArray& bytes);

// What writeNewFileAtomically found at the file's name.
enum class NewFile {
    Written,      // the file is in its place and its folder synced
    AlreadyThere, // something stood at the name when the file was to be put there: it stays, nothing was written
};
// Writes `bytes` as a file that is not there yet, never over what stands at its name: written into a temporary file
// beside it (its folder reached by the walk of data paths and held), given the mode of what the program makes, synced,
// and put in place by a rename that replaces nothing (RENAME_NOREPLACE), the folder synced after. Whatever someone put
// at the name after the caller found none (a file, a link, a FIFO) stays as it is: AlreadyThere, the temporary file
// gone. The fault of a step that failed (the temporary file never stays), noted as the last fault too.
fs::Result<NewFile> writeNewFileAtomically(const QString& path, const QByteArray& bytes);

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

// A replacement that fails raises its cause with it (a FileFailure) and notes it as the last fault too
// (platform/fs/system_fault.h): a caller that only learns that a save failed can still say why.

// Finishes the renames of every journal in the folder (a start-up step; the temporary files named in a whole
// journal are whole). A journal that is not whole was never acted on and is removed. Faults are ignored: what
// cannot be finished now is tried again at the next start.
void completePendingRenames(const QString& folder);
// Removes the temporary files of interrupted rewrites, copies and sets from the folder (never a folder, never
// a name of another pattern, never another user's file: a shared folder may hold theirs). In a folder that others may
// write, this user's journals and temporary files are acted on only where the record of this user's runs lists them
// (platform/fs/temp_record.h): anyone there may have renamed another file of the user's to such a name. Call
// completePendingRenames first, which acts on this user's journals only.
void removeLeftoverTempFiles(const QString& folder);
// True for the names of those temporary files and journals: listings of the user's files leave them out.
bool isTemporaryFileName(const QString& name);

} // namespace platform::io
