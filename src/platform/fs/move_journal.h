#pragma once

#include "platform/fs/file_move.h"
#include "platform/fs/move_journal_folder.h"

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
// the folder's group, or another user, may write), in the journal folder of the program folder (move_journal_folder.h),
// and it is trusted only as the user's own regular file of one name and mode 0600 there. It names its two folders by
// path and by identity (device and inode, taken at the move): the next start acts only where both folders are still
// those, reached without a link, and removes nothing but what the record proves to be the move's own second copy, or
// a second name of the moved file.
//
// A record whose move cannot be told (a folder of the move is not the one recorded: a disk not mounted, a folder
// replaced) is said once, with its path, and kept under a name of its own in the same folder
// (`unfinished-move-XXXXXX`): each later start checks it again without a word and finishes the move once its folders
// are back; the user clears it after a look by removing that file. A record of a program folder that is no longer where
// it was is said once too, by the next start of any program folder of the user's, and kept so.
namespace platform::fs {

// One move's record while the move runs. A record neither discarded nor finished stays for the next start.
class MoveRecord {
public:
    MoveRecord() = default;
    MoveRecord(const MoveRecord&) = delete;
    MoveRecord& operator=(const MoveRecord&) = delete;

    // Records the move of `name` in `from` to `placed` in `to` (the file checked as `source`) in the journal folder,
    // synced with the folder's entry; a record of this move written before (of another place) goes only once this one
    // is on disk, so that a kill in between leaves one of them. False, with the system's fault about the journal folder
    // in `fault` (where given) and noted, when that fails: the move must not go on then.
    bool write(const OpenFolder& journalFolder, const OpenFolder& from, const QByteArray& name, const OpenFolder& to,
               const QByteArray& placed, const struct stat& source, SystemFault* fault = nullptr);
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
        Finished,          // the file is at the target; what was left of the move is done
        LeftAtSource,      // the file never left its folder (a copy begun is removed)
        Undone,            // the target folder is gone or not the one recorded, and the file stands whole at its
                           // source: it stays there (a copy that may be in the target folder was not looked at)
        SameFolder,        // both ends are one folder now: the file is left where it is
        SourceNameRemoved, // the file stood under both names (one file, a second name that the move gave it): the
                           // source's name is removed, as the move meant
        InBothPlaces,      // a file stands at both names and they differ: both are kept
        Lost,              // neither name holds a file
        Unchecked,         // a folder is gone or not the one recorded, and the file's place cannot be told: the record
                           // is kept, said once, and checked again at each start
        ProgramFolderGone, // the record of another program folder that is no longer where it was: nothing is looked
                           // at; the record is kept and said once
    };
    Outcome outcome = Outcome::Unchecked;
    QString source;          // folder and name the file was moved from
    QString target;          // folder and name it was moved to
    QString record;          // the record's path, as it stays once settled (settleMoveRecords)
    QString journal;         // the folder that holds the record
    QString programFolder;   // ProgramFolderGone: the program folder as the journal folder names it
    bool saidBefore = false; // an earlier start said it already (Unchecked and ProgramFolderGone are not said again)
    QByteArray recordName;   // the record's name in its folder as it was read
    dev_t recordDevice = 0;
    ino_t recordInode = 0;
};

// Finishes or undoes the moves recorded in the journal folder (moveJournalFolder), each as its outcome tells, and
// leaves their records: the caller says the outcomes, then settles the records (settleMoveRecords), so that a kill in
// between leaves the record and the next start says it again. Only the user's own records are read, in a journal
// folder that nobody else may change (another user's record, or one of another mode or with a second name, is neither
// acted on nor removed); a record not whole was written before any rename and is removed, and so is a temporary file of
// the folder's note of its program folder that a kill left (programNoteTempPrefix). A start-up step under the
// program folder's lock. `refused` gets the journal folder when it is there but another user could change it (nothing
// in it is read then).
QList<InterruptedMove> completeInterruptedMoves(const QString& journalFolder, QString* refused = nullptr);
// The records not said yet in the other journal folders beside `journalFolder` whose program folder is no longer where
// the folder notes it (moved, renamed, removed, or its path leads elsewhere now): each as ProgramFolderGone, nothing
// of the move looked at or changed. Only the user's own folders and records, as above.
QList<InterruptedMove> movesOfProgramFoldersGone(const QString& journalFolder);
// Settles the records once their outcomes have been said, each only when it is still the record that was read: the
// record of a decided move is removed; one of a move that cannot be told (Unchecked, ProgramFolderGone) said for the
// first time is kept under the name `record` tells, so that later starts do not say it again. Each folder changed is
// synced.
void settleMoveRecords(const QList<InterruptedMove>& moves);

// The names of the journal's records: listings of the user's files leave them out (records of older editions, which
// were kept in the program folder, are left where they are and never acted on).
bool isMoveJournalName(const QString& name);

} // namespace platform::fs
