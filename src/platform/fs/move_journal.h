#pragma once

#include "platform/fs/file_move.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/stat.h>

// The journal of a move of a file between folders: written and synced into a folder of the program's own (the
// program folder) before the move's first rename, removed once the move is done and on disk. A move cut short by a
// kill or a power cut leaves it, and the next start finishes the move or leaves the file where it was, and says
// which: a moved file is always found again under a name the user sees.
namespace platform::fs {

// One move's record while the move runs. A record neither discarded nor finished stays for the next start.
class MoveRecord {
public:
    MoveRecord() = default;
    MoveRecord(const MoveRecord&) = delete;
    MoveRecord& operator=(const MoveRecord&) = delete;

    // Records the move of `name` in `from` to `placed` in `to` (the file checked as `source`) in the journal folder,
    // synced with the folder's entry. False, with the system's fault noted about the journal, when that fails: the
    // move must not start then.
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
        InBothPlaces, // a file stands at both names and they differ: both are kept
        Lost,         // neither name holds a file
        Unchecked,    // a folder could not be opened: the record stays for the next start
    };
    Outcome outcome = Outcome::Unchecked;
    QString source; // folder and name the file was moved from
    QString target; // folder and name it was moved to
};

// Finishes or undoes the moves recorded in the journal folder by this user (another user's record is neither acted
// on nor removed; a record not whole was written before any rename and is removed), each as its outcome tells.
// A start-up step under the program folder's lock.
QList<InterruptedMove> completeInterruptedMoves(const QString& journalFolder);

// The names of the journal's records: listings of the user's files leave them out.
bool isMoveJournalName(const QString& name);

} // namespace platform::fs
