#pragma once

#include "platform/fs/fs_result.h"
#include "platform/fs/named_by_others.h"
#include "platform/fs/open_to_read.h"

#include <QByteArray>
#include <QString>
#include <ctime>
#include <optional>
#include <sys/stat.h>

// A folder that others may rename in (the program folder's DATA or PDF in a folder its group may write), held open
// while a step makes, renames and removes files in it. Every open of the file layer that reaches the folder by its
// path (the walk of openFolderOnTheWay and openFolderToRead) is given the folder held, never what the path leads to by
// then: a path that no longer leads to the folder held (a member exchanged it for a link or another folder) fails
// that open, with the fault FolderReplaced noted about the folder, so nothing of the step is written anywhere else
// and the step fails naming the folder. One thread, as the rest of the file layer.
namespace platform::fs {

class FolderHold {
public:
    // Holds the folder at `path`, reached by the walk of named paths (openFolderToRead: a link on the way followed only
    // where it may be trusted). Not held when that fails: result() says why (Link: notHeldFault() is ELOOP about the
    // link's path), errno too.
    explicit FolderHold(const QString& path);
    // Holds the folder at `path` that a judged walk opened (openPathJudged), taking over its descriptor `fd`, for a
    // folder that a file others may change names (named_by_others.h): every file opened in it to be read as placed by
    // others (openFileToRead, PlacedBy::Others) must also be one that each of `readers` may read, judged on what was
    // opened. Not held for an `fd` below 0.
    FolderHold(const QString& path, int fd, Changers readers);
    ~FolderHold();
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    // The folder held (open to read, so that it can be listed and synced too).
    int fd() const { return fd_; }
    ReadOpenResult result() const { return result_; }
    // Where the hold failed, the fault the walk met (a link refused on the way, a held folder replaced); empty where
    // the system's errno alone says why.
    const SystemFault& notHeldFault() const { return notHeld_; }
    const QString& path() const { return path_; }
    // Whether the path leads to the folder held still, looked at by the same walk: else the fault FolderReplaced about
    // the folder's path, or the link refused about the link's (noted as the last fault too). A folder never held
    // returns a fault about its path whose cause is not known.
    Result<> stillInPlace() const;
    // stillInPlace, and the folder held unchanged since it was held: not renamed (nor exchanged with another), nothing
    // renamed, made or removed in it (its change time). Where others may write the folder it is in, it must also have
    // stood still for a moment (NamesSettleMs; waited for where it changed just before): a member who exchanges it with
    // another folder in a loop may have either at its path at any single look, and one look cannot tell which was
    // held, but every exchange changes both, and the loop never leaves them unchanged for long. For the first look of
    // a step that has changed nothing in the folder since the hold: before it makes a file there, or says that a file
    // it looked for there is missing or damaged. The fault FolderReplaced about the folder's path, or the link refused
    // (ELOOP about the link's path), where it is not so.
    Result<> foundAsHeld() const;
    // Whether entries of the folder held were made, renamed or removed since it was held (its modification time): what
    // changes when a file in it is exchanged for another, and not when the folder itself is renamed in its own folder.
    bool entriesChangedSinceHeld() const;

private:
    // Where the path no longer leads to the folder held, the fault: FolderReplaced about the folder, or ELOOP about a
    // link on the way.
    std::optional<SystemFault> notInPlace() const;
    bool unchangedSinceHeld() const;

    QString path_;
    int fd_ = -1;
    ReadOpenResult result_ = ReadOpenResult::Failed;
    SystemFault notHeld_;
    struct timespec changed_ {};
    struct timespec modified_ {};
};

// How long a folder in a folder that others may write must have stood still before it is found as held.
constexpr int NamesSettleMs = 100;

// For the walk of open_to_read.cpp: where the folder at `path` is held, the folder reached by the walk (`reached`,
// consumed) checked to be the one held: a new descriptor of the folder held, or -1 with errno FolderReplaced and the
// fault about the folder in `fault` (where given; noted as the last fault too). Without a hold, `reached` itself.
int heldFolderFor(const QString& path, int reached, SystemFault* fault = nullptr);
// The descriptor of the folder held for `path` (system bytes), not to be closed; -1 where none is held. For the syncs
// of sync_batch.h: the folder synced is the folder written in.
int heldFolderOf(const QByteArray& path);
// For the opens of open_to_read.cpp: whether the file `file`, opened in the folder `folder`, may be read by the readers
// that a hold of that very folder requires (the second constructor); true where no hold of it requires any.
bool heldReadersMayRead(const struct stat& folder, const struct stat& file);

} // namespace platform::fs
