#pragma once

#include "platform/fs/fs_result.h"

#include <QByteArray>
#include <optional>

// Filing the nightly script's files: an entry of one folder renamed into another under a name that nothing stands
// at, by the naming rule of the program's own moves (platform/fs/file_move.h), so that a file filed by the script and
// one moved by the window are numbered alike.
namespace nightly {

// The n-th name (n from 0 to fs::MostFreeNames - 1) that filing tries for `name`: the program's own
// (fs::freeNameCandidate: `name`, orders.1.csv, orders.2.csv, ...); one longer than a folder entry may be is cut
// before its number, at a whole character, so that it fits and keeps its ending; where the ending alone leaves no
// room, the name is cut at its end and the number follows it.
QByteArray filingName(const QByteArray& name, int n);
// A name for `name` that nobody has taken, for when all numbered ones are: `token` as 16 hexadecimal digits where
// the number goes, cut to fit as filingName cuts.
QByteArray uniqueFilingName(const QByteArray& name, quint64 token);

enum class FilingNames {
    // Only the names a move of the program's would give it: where they are all taken or too long, it stays.
    Numbered,
    // A file that must have a place (its batch run has ended): beyond those, a name cut to fit or a unique one.
    Always,
};

// Where a filed entry went.
struct FiledEntry {
    QByteArray placed; // the name it took in the destination
    // Renamed, but a folder could not be synced: a power cut may undo the move.
    std::optional<platform::fs::SystemFault> unsynced;
};

// Renames the entry `name` of the folder `from` (system bytes, no "/"), whatever stands there (a file, a link, a
// folder; nothing is followed), into the folder `to` under the first free name that `names` allows, by a rename that
// never replaces anything (a name taken meanwhile makes it take the next one); both folders are opened by the
// program's rule for named folders (fs::OpenFolder) and synced after the rename, the destination first. The fault
// where it is where it was: the system's refusal (of the rename, or of a folder's open), EEXIST where every name it
// may take is taken, EINVAL for a name that is no entry's.
platform::fs::Result<FiledEntry> fileEntry(const QByteArray& from, const QByteArray& name, const QByteArray& to,
                                           FilingNames names);

} // namespace nightly
