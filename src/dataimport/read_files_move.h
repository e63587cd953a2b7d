#pragma once

#include "platform/fs/file_stamp.h"
#include "platform/fs/named_by_others.h"
#include "platform/fs/system_fault.h"
#include "platform/process/run_account.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The move of read files into a destination folder ("読込データの移動"), as a policy that says what happened: which
// files went where, which stayed and why, or why nothing was moved. The dialog (sfrm_readdatamove.h) asks for it and
// says the outcome in its words.
namespace dataimport {

// What the move is asked to do: the ticked files (names in `sourceFolder`, the folder they were read in), into the
// destination as typed or chosen, with a year-month and a date folder below it when `dateFolders` is set. `stamps`:
// each file the read was done with (by its path, the folder and the name joined), as the read counted it; `left`: what
// the read left unread of a file, and what the window's prints of its read slips did not print, by its path
// (readAndPrintsLeft).
struct ReadFilesMoveRequest {
    QString sourceFolder;
    QStringList names;
    QString destination;
    bool dateFolders = false;
    QHash<QString, platform::fs::FileStamp> stamps;
    QHash<QString, platform::process::AccountedFile> left;
    // Who besides the user may change the file that named the destination (the read-setting list, where the
    // destination is its setting's move folder); nobody for a folder the user typed or chose. The destination is used
    // only where each of them may pass every folder on its way and list it, judged on the folder the move opens.
    platform::fs::Changers namedBy;
};

// Why a move stopped before any file was moved.
enum class MoveStop {
    None,
    NoRecord,           // the record of the move cannot be kept (`journalPath`, `journalOpenToOthers`, `fault`)
    FolderNotSynced,    // a folder made on the way is not on disk (`fault`)
    DestinationLink,    // the destination or a date folder is a link (`destination`)
    DateFolderMissing,  // a date folder could not be made or entered (`destination`, `fault`, `fileInTheWay`)
    DateFolderOthers,   // a date folder is another user's, who could remove what is moved there (`destination`)
    DestinationMissing, // no destination folder
    NamersRefused,      // one of `namedBy` may not pass or list a place on the destination's way (`destination`;
                        // the place in `fault`)
};

// What a move did.
struct ReadFilesMove {
    MoveStop stop = MoveStop::None;
    QString journalPath;         // where the records of moves are kept (empty: no HOME nor XDG_STATE_HOME)
    QString journalOpenToOthers; // a folder on the records' way that others may change
    QString destination;         // the destination folder the files went into (with its date folders)
    platform::fs::SystemFault fault;
    bool fileInTheWay = false; // a file holds a date folder's name

    QStringList moved;       // source paths of the files moved (confirmed or not)
    QStringList missed;      // names of ticked files still at their source, each with the reason
    QStringList changed;     // names of ticked files not moved because they changed after the read counted them
    QStringList leftByRead;  // names of ticked files not moved because the read left something of them unread
    QStringList unconfirmed; // where moved files now are, each with why the disk did not confirm the move
    QStringList copied;      // copies in place whose folder the disk did not confirm: their sources stay till the next
                             // start finishes the move
    QStringList renamed;     // "name → new name" of the files that took a free name beside one of theirs
    // A file of the source was the destination itself (reached by another path): the move stopped there, and whether
    // any file was handled before it.
    bool stoppedAtSameFile = false;
    bool handledBeforeStop = false;
};

// Moves the files. Each move is recorded before its first rename in a folder of the user's own, so that a start after
// a kill or a power cut finishes it or leaves the file where it was; without a record nothing is moved, nor any folder
// made. Only regular files are moved, never a link, and never through a link at the destination. Only a file that
// the read was done with, as the read counted it, is moved: one that changed since (appended to, cut, or another file
// renamed over its name) holds what the read did not read, and one that the read did not read to its end (a stop, a
// file it could not open) was not read; both stay where they are. So does a file the read left anything of (it refused
// the file, a slip or a record of it), or a slip of which a print of the window refused or failed: what it left was not
// printed, and the file is not filed away as done with. A file whose only slips left are slips a print server may have
// printed (it took the job and did not answer) moves when it is ticked: the clerk who has seen the paper knows, and the
// dialog leaves such a file unticked until then.
ReadFilesMove moveReadFiles(const ReadFilesMoveRequest& request);

// What the read left of its files (State::ReadFilesLeft) with what the window's prints did not print of the slips read
// from them (`prints`: those slips by their file's path, each with its place in the file and its fate, NotPrinted or
// MayHavePrinted).
QHash<QString, platform::process::AccountedFile>
readAndPrintsLeft(const QHash<QString, platform::process::AccountedFile>& read,
                  const QHash<QString, platform::process::AccountedFile>& prints);

// Whether the move keeps a file that the read or the prints left `file` of, whatever the clerk ticks: anything left but
// slips that may have printed.
bool keptByMove(const platform::process::AccountedFile& file);

// Which files leftByReadEntries names: those the move keeps, or those it keeps only unticked (their only slips left may
// have printed).
enum class LeftFiles { Kept, MayHavePrinted };

// The files `names` of the folder `folder` that the read left something of (`left`, by path) of the kind `which`, each
// named with what it left, one after another (ten of them, the others counted); "" when there is none.
QString leftByReadEntries(const QString& folder, const QStringList& names,
                          const QHash<QString, platform::process::AccountedFile>& left,
                          LeftFiles which = LeftFiles::Kept);

} // namespace dataimport
