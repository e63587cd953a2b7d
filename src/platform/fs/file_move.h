#pragma once

#include "platform/fs/file_stamp.h"
#include "platform/fs/fs_result.h"
#include "platform/fs/open_to_read.h"

#include <QByteArray>
#include <QString>

// Moving files between folders that other users of the machine may also write to (a shared incoming folder, a
// shared archive). Every name is reached through a folder held open, never through a link that someone placed on
// the way: a file that is a link is not moved, nothing at the destination is replaced (a link there is never
// written through), and folders made or entered below the destination are never reached through links.
namespace platform::fs {

// A folder held open; names inside it are looked up relative to it.
class OpenFolder {
public:
    OpenFolder() = default;
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // The folder at a path the user named, opened as openFolderToRead opens it (open_to_read.h): a link on the way is
    // followed only where its owner may be trusted. `result` tells why it is not open (Link: a link was refused).
    static OpenFolder open(const QString& path, ReadOpenResult& result);
    static OpenFolder open(const QString& path);
    // The folder that another walk opened as `fd` (a folder descriptor, O_RDONLY: openNamedByOthers' of a folder that
    // a file others may change names), held from here and closed with this.
    static OpenFolder adopt(int fd) { return OpenFolder(fd); }

    enum class EnterResult {
        Entered,   // the folder was there or has been made
        IsLink,    // a link stands at the name: it is not followed
        NotFolder, // a file (or anything else that is no folder) stands at the name
        Refused,   // the system refused to make or open it
        NotSynced, // it is there, but this folder could not be synced: its name may not survive a power cut
    };
    // The folder `name` inside this one, made when it is missing; never entered through a link. This folder is
    // synced before the folder is entered, so that its name is on disk before anything is put into it. Refused and
    // NotSynced give the system's fault about the folder `name` in `fault` (where given; nothing where the system
    // gave none), noted as the last fault too (system_fault.h).
    OpenFolder enter(const QByteArray& name, EnterResult& result, SystemFault* fault = nullptr) const;
    // Syncs the folder that holds this one, so that this one's name is on disk; the system's fault about this folder
    // when that fails (noted as the last fault too).
    Result<> syncParent() const;
    // Whether another user may remove or replace what is put into this folder: it is theirs (the superuser's aside),
    // so they may always make it writable, and it has no sticky bit that would keep them to their own files.
    bool othersMayRemoveFiles() const;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The folder's path as the system tells it now (the bytes of the path; for records and messages, never for
    // reaching names in it).
    QByteArray pathNow() const;
    // Both handles name one folder (same device and inode).
    bool isSameFolder(const OpenFolder& other) const;

private:
    explicit OpenFolder(int fd)
        : fd_(fd) {}
    int fd_ = -1;
};

enum class MoveResult {
    Moved,
    Missing,        // nothing stands at the name
    Link,           // the name is a symbolic link (or a second name of a file in a folder others may write to):
                    // links are not moved
    NotRegularFile, // a folder, a device, a pipe ...
    SameFile,       // the destination already holds this very file
    Changed,        // the file is not as the caller's stamp of it says (another file, or written since): not moved
    NoFreeName,     // every name the move may give the file is taken in the destination
    NotRecorded,    // the record of the move could not be written: nothing was moved
    AccessDenied,   // the system refused the rename or the copy (permissions, a sticky folder)
    CopyFailed,     // reading, writing or syncing the copy failed (disk full, I/O error)
    NoSpace,        // the destination's disk has less free space than the file's data takes
    SourceKept,     // the copy stands in the destination, but the source could not be removed
    CopyNotSynced,  // across file systems, the copy stands in the destination, but that folder could not be
                    // synced: the source is kept
    NotSynced,      // a folder could not be synced after the rename or after the source's removal: the file is in
                    // the destination only, but the move may not survive a power cut
    Failed,         // any other refusal of the system
};

// Moves the regular file `name` (as the folder holds it, in bytes) from one folder into the other under the first
// name that nothing stands at there: `name`, else one numbered by freeNameCandidate (`placed` gets it). Nothing in the
// destination is ever replaced, a link at a name included (it is never followed either). With a journal folder the
// move is recorded there before its first rename (move_journal.h), and the record goes once the move is done and on
// disk: a move cut short is finished or undone by the next start. With `expected`, the file checked must be the very
// file of that stamp, unchanged (its device, inode, length and modification time), or it is not moved (Changed). Only a
// regular file is moved, decided without following a link (a file of more than one name in a source folder that others
// may write to is taken as a link), and the entry moved is the one checked: whatever is swapped in at the name
// meanwhile (a link, another file) is put back and the move refused as Link. Within one file system the move is a
// rename, so the file keeps its owner and mode; both folders are synced after it. Across file systems it is copied,
// from the file checked, to a new file created exclusively in the destination, which gets the source's contents (holes
// stay holes; the destination must have room for the data before the copy starts), modification time and at most its
// permission bits less the process's umask (never set-user-ID, set-group-ID or sticky bits), is synced, and is renamed
// to its free name; the source is removed only once the destination folder is synced, and its folder is synced after.
// Moved means that every sync succeeded. A move that is not Moved gives the system's fault, with the place it was about
// (the record's folder where the record failed), in `fault` where the system gave one (nothing otherwise), and notes it
// as the last fault too (system_fault.h).
MoveResult moveFile(const OpenFolder& from, const QByteArray& name, const OpenFolder& to, QByteArray* placed = nullptr,
                    const OpenFolder* journalFolder = nullptr, const FileStamp* expected = nullptr,
                    SystemFault* fault = nullptr);
// The names `name` may take in a folder, in the order the move tries them: `name`, then the number before its ending,
// `orders.1.csv` ... `orders.9999.csv`; a name without an ending (none, or only a dot that starts it) takes it at its
// end, `name.1`, `.profile.1`.
QByteArray freeNameCandidate(const QByteArray& name, int n);
// How many of those names a move tries: `name` and the numbers 1 to 9999.
constexpr int MostFreeNames = 10000;

// The hidden copy that a move across file systems writes into the destination before the copy takes its place there:
// named after the name the file is moved from, which no clash at the destination changes, as
// ".<name>.copy-XXXXXX" (tempNamePrefix of file_replace.h: a long name cut to fit). The move names its copy by
// moveCopyPrefix and six random letters, and the next start finds a copy that a move cut short left by isMoveCopyName.
QByteArray moveCopyPrefix(const QByteArray& name);
bool isMoveCopyName(const QByteArray& entry, const QByteArray& name);

// Copies the first `size` bytes of one open regular file into another, empty one at the same offsets: only the
// extents that hold data (a hole stays a hole, where the file systems can tell), then the copy is given the length
// `size`. With `most` not below 0, more data than that many bytes fails the copy with ENOSPC. False, with errno
// set, on a fault.
bool copyDataExtents(int fromFd, int toFd, qint64 size, qint64 most);
// The whole of one open regular file copied so into another.
bool copyFileContents(int fromFd, int toFd);

// The bytes of the entry `name` in `folder` as the name rule of names.h finds it on disk.
QByteArray entryNameBytes(const QString& folder, const QString& name);

} // namespace platform::fs
