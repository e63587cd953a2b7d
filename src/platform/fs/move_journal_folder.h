#pragma once

#include "platform/fs/file_move.h"

#include <QByteArray>
#include <QString>

// The folders that keep the records of moves of files (move_journal.h): one for each program folder, in a folder of
// the user's own that nobody else may change, $XDG_STATE_HOME/quillory/moves/<key of the program folder> (by default
// under ~/.local/state). A record decides a removal, so nothing is made there, nor read, before every folder on the way
// has been checked.
namespace platform::fs {

// The folder of this user's records of moves for the program folder `programFolder`: under $XDG_STATE_HOME (a path
// from the root; else $HOME/.local/state), "quillory/moves/" and a key of the program folder's canonical path (32
// hexadecimal digits). Empty when neither $XDG_STATE_HOME nor $HOME names a folder from the root: there is no folder
// of the user's to keep records in.
QString moveJournalFolder(const QString& programFolder);

// The journal folder opened as the move writes into it. Every folder on its way that is there is checked first (none
// that another user may change, by placeOpenToOthers); the missing ones are made only inside a folder of this user's
// own, each 0700 and synced into its parent, so that nothing is made where another user (or, for the superuser, a
// clerk whose home it is) would find a folder of someone else's. The folder is then checked to be this user's,
// writable by nobody else. Where it is the journal folder of this run's program folder, it notes which program folder
// that is (programFolderOfJournal), so that a start can tell when that folder has gone. Not open otherwise:
// `openToOthers` gets the place that another user could change, and `fault` (where given) the fault about that place
// (EACCES) or about the folder that could not be made or used; noted as the last fault too (system_fault.h).
OpenFolder openMoveJournalFolder(const QString& folder, QString* openToOthers = nullptr, SystemFault* fault = nullptr);

// The folder at `path` when it is one that only this user may change (the user's own, writable by nobody else, and no
// folder on its way in which another user may rename); else not open, with `refused` the place that others could
// change (empty when the folder could not be opened at all). Nothing is made.
OpenFolder openOwnJournalFolder(const QString& path, QString& refused);

// The name, before its six random letters, of the temporary file in which a journal folder's note of its program folder
// is written (".program-folder.tmp-"): a move killed while it wrote the note leaves one, which the next start removes
// (completeInterruptedMoves).
QByteArray programNoteTempPrefix();

// Whether `name` is the name of a journal folder (a key: 32 hexadecimal digits).
bool isJournalKeyName(const QByteArray& name);
// The program folder that the journal folder open as `keyFolderFd`, named `keyName` in its parent, keeps the records
// of, as the folder notes it: empty where it notes none that this user alone can have written, or one whose key is
// not `keyName`.
QString programFolderOfJournal(int keyFolderFd, const QByteArray& keyName);

} // namespace platform::fs
