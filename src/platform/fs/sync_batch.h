#pragma once

#include <QByteArray>
#include <functional>

// Files written together, made durable together. The writers of the file layers (here and platform/io) sync every
// file they write and the folder of every name they change as they go (replacements, copies, closes of written
// files); while a SyncBatch is open they leave those syncs to it, and its commit makes all of them durable at once,
// with one sync of each file system written to. For a set of writes that a later step can tell from a finished one
// and redo (the first run, whose mark stays on disk until the commit): a power cut before the commit may leave any
// file of the set empty or old. A kill leaves what it leaves without a batch too: the written bytes are the
// system's already.
namespace platform::fs {

class SyncBatch {
public:
    SyncBatch();
    ~SyncBatch();
    SyncBatch(const SyncBatch&) = delete;
    SyncBatch& operator=(const SyncBatch&) = delete;

    // Syncs the file systems of everything written since the batch opened; false, with errno set, when a sync
    // failed. The batch stays open: what is written after it is left to the batch again.
    bool commit();
};

// Syncs the written file open as `fd`, named `name` (system bytes), or leaves that to the open batch. False,
// with errno set, when the sync failed.
bool syncFile(int fd, const QByteArray& name);
// Syncs the folder named `folder` (system bytes), so that the names changed in it are on disk, or leaves that to
// the open batch. False, with errno set, when the sync failed.
bool syncFolder(const QByteArray& folder);
// Syncs the folder that holds the file named `name` (system bytes), so that a rename or removal in it is on disk.
bool syncFolderOf(const QByteArray& name);
// The same for the folder held open as `fd`, named `folder`.
bool syncOpenFolder(int fd, const QByteArray& folder);

// Makes the folder `folder` (system bytes) and syncs its parent (or leaves that to the open batch), so that the new
// folder is on disk before anything put into it is: a file written there and synced is lost with the folder's name
// otherwise. False, with errno set, when it could not be made (EEXIST: something stands at the name) or the sync
// failed; a folder made whose name could not be synced stays.
bool makeSyncedFolder(const QByteArray& folder);
// The same with the group and mode of what the program makes under `sharing` (made_modes.h), for a folder of the user's
// own outside the program folder (Sharing{}: the user's alone).
struct Sharing;
bool makeSyncedFolder(const QByteArray& folder, const Sharing& sharing);

// What was synced: a file, a folder, or a whole file system (by a folder on it). For tests, which follow the
// syncs made through an observer.
enum class SyncKind { File, Folder, FileSystem };
using SyncObserver = std::function<void(SyncKind kind, const QByteArray& name)>;
void setSyncObserver(SyncObserver observer);

} // namespace platform::fs
