#pragma once

#include "platform/fs/file_move.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/stat.h>

// The journal of a move of a file between folders: written and synced into a folder of the user's own before the
// move's first rename, removed once the move is done and on disk. A move cut short by a kill or a power cut leaves it,
// and the next start finishes the move or leaves the file where it was, and says which: a moved file is always found
// again under a name the user sees.
//
// The record decides a removal, so only the user may have written it: it is kept outside the program folder (which
// the folder's group, or another user, may write), in a folder of the user's own that nobody else may change
// ($XDG_STATE_HOME/quillory/moves/<key of the program folder>, by default under ~/.local/state), and it is trusted
// only as the user's own regular file of one name and mode 0600 there. It names its two folders by path and by
// identity (device and inode, taken at the move): the next start acts only where both folders are still those,
// reached without a link, and removes nothing but what the record proves to be the move's own second copy.
namespace platform::fs {

// The folder of this user's records of moves for the program folder `programFolder`: under $XDG_STATE_HOME (a path
// from the root; else ~/.local/state), "quillory/moves/" and a key of the program folder's canonical path.
QString moveJournalFolder(const QString& programFolder);

// The journal folder opened as the move writes into it: made where missing (each folder made 0700 and synced into
// its parent), then checked to be this user's, writable by nobody else, with no folder on its way in which another
// user may rename. Not open otherwise: `openToOthers` gets the place that another user could change, or the fault is
// noted about the folder (system_fault.h).
OpenFolder openMoveJournalFolder(const QString& folder, QString* openToOthers = nullptr);

// One move's record while the move runs. A record neither discarded nor finished stays for the next start.
class MoveRecord {
public:
    MoveRecord() = default;
    MoveRecord(const MoveRecord&) = delete;
    MoveRecord& operator=(const MoveRecord&) = delete;

    // Records the move of `name` in `from` to `placed` in `to` (the file checked as `source`) in the journal folder,
    // synced with the folder's entry. False, with the system's fault noted about the journal folder, when that fails:
    // the move must not start then.
    bool write(const OpenFolder& journalFolder, const OpenFolder& from, const QByteArray& name, const OpenFolder& to,
               const QByteArray& placed, const struct stat& source);
    // The move did not happen (or was put back): the record goes.
    void discard();
    // The move is done and on disk: the record goes, and so does its name from the folder.
    void finish();

private:
    int folderFd_ = -1; // the journal folder, held by the caller
    QByteArray name_;
};

struct InterruptedMove {
    enum class Outcome {
        Finished,     // the file is at the target; what was left of the move is done
        LeftAtSource, // the file never left its folder (a copy begun is removed)
        Undone,       // the target folder is gone or not the one recorded, and the file stands whole at its source:
                      // it stays there (a copy that may be in the target folder was not looked at)
        SameFolder,   // both ends are one folder now: the file is left where it is
        InBothPlaces, // a file stands at both names and they differ: both are kept
        Lost,         // neither name holds a file
        Unchecked,    // a folder is gone or not the one recorded, and the file's place cannot be told: the record
                      // stays for the next start
    };
    Outcome outcome = Outcome::Unchecked;
    QString source; // folder and name the file was moved from
    QString target; // folder and name it was moved to
    QString record; // the record's path
    QByteArray recordName;
    dev_t recordDevice = 0;
    ino_t recordInode = 0;
};

// Finishes or undoes the moves recorded in the journal folder (moveJournalFolder), each as its outcome tells, and
// leaves their records: the caller says the outcomes, then drops the records (dropMoveRecords), so that a kill in
// between leaves the record and the next start says it again. Only the user's own records are read, in a journal
// folder that nobody else may change (another user's record, or one of another mode or with a second name, is neither
// acted on nor removed); a record not whole was written before any rename and is removed. A start-up step under the
// program folder's lock. `refused` gets the journal folder when it is there but another user could change it (nothing
// in it is read then).
QList<InterruptedMove> completeInterruptedMoves(const QString& journalFolder, QString* refused = nullptr);
// Removes the records of the moves whose outcome is decided (all but Unchecked), each only when it is still the
// record that was read, and syncs the folder.
void dropMoveRecords(const QString& journalFolder, const QList<InterruptedMove>& moves);

// The names of the journal's records: listings of the user's files leave them out (records of older editions, which
// were kept in the program folder, are left where they are and never acted on).
bool isMoveJournalName(const QString& name);

} // namespace platform::fs
