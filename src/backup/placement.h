#pragma once

#include "platform/fs/fs_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// How quillory-restore puts what it unpacked in place, and what the next restore or back-up makes of a restore that
// ended while it did (a kill, a power cut).
//
// Before its first rename the restore writes the record of every step into its new folder (platform/fs/
// restore_folders.h), syncs it, and renames the folder to its placing name, synced into the folder restored into: from
// then on, until every folder renamed into is synced, the crontab and the timer are back and the folder is named back,
// the name says that the folder restored into may be half restored, and the record inside says which entry goes where.
// Each step is told by the identity of the entry unpacked: where it stands at the target's name, the step was done;
// where it still stands in the new folder, it was not; where it stands in neither, it was done and has left its place
// since (a sender's file of that name put over it, the clerk's own hand). The record is the restorer's own, in a folder
// of the restorer's alone: it names places only relative to the folder restored into, reached again by its path, and to
// the new folder, and acts only where each folder is still the one recorded (its inode: the device number that a
// reboot may give the disk anew says nothing), so that nothing is renamed anywhere else.
namespace backup {

// A folder of the target that entries go into, and the new folder's folder they come from: both at `relative` (the
// path below the folder restored into, and below the new folder's top; empty for the top itself), by inode.
struct PlacementFolder {
    QByteArray relative;
    ino_t target = 0;
    ino_t source = 0;
};

// The entry `name` of the folder `folder` (an index into the folders), unpacked as `staged`, put where `old` stood
// (0: nothing stood there), whose inode changed last at `oldChanged` (nanoseconds): a file put at the name since may
// have the number of the one removed, but not its change time too.
struct PlacementStep {
    int folder = 0;
    QByteArray name;
    bool isFolder = false;
    ino_t staged = 0;
    ino_t old = 0;
    qint64 oldChanged = 0;
};

// The time at which the inode that `st` describes last changed, in nanoseconds.
qint64 changedAt(const struct stat& st);

struct Placement {
    QByteArray archive;   // the archive: its full path, or "-" for standard input
    QByteArray top;       // the folder in the new folder that holds the tree (empty: the new folder itself)
    bool crontab = false; // the crontab goes back from the home's copy once the files are in place
    bool timer = false;   // the night's timer is started once they are
    QByteArray mailTo;    // the address the copy's MAILTO= lines were given (empty: it has none)
    QList<PlacementFolder> folders;
    QList<ino_t> made; // every folder unpacked: only these are emptied when the new folder goes
    QList<PlacementStep> steps;
};

QByteArray placementText(const Placement& placement);
// The record read back; nothing where it is not whole or not of this form.
std::optional<Placement> placementFrom(const QByteArray& text);

// Writes the record into the new folder open as `workFd` (named `workName` in the folder `destFd`, at `dest`), synced
// with the new folder, gives the new folder `mode` (a shared folder's group may look for the record, never list nor
// write) and renames it to its placing name (the folder restored into synced): the new name, or the fault of the step
// that failed (the folder then keeps its name).
platform::fs::Result<QByteArray> beginPlacement(int destFd, const QByteArray& dest, int workFd,
                                                const QByteArray& workName, const Placement& placement, mode_t mode);
// Names the new folder back from `placingName` (synced): every target folder, the crontab and the timer must be back
// before. The unpacking name, or the fault.
platform::fs::Result<QByteArray> endPlacement(int destFd, const QByteArray& dest, const QByteArray& placingName);

enum class Placed { Waiting, Exchanged, Added };
// Renames the entry `name` of the folder `from` into the folder `to` (at `path`): a file exchanged with what stands
// there, which goes into `from`, or added where nothing does; a folder only added, never over anything. `stands` gets
// how the entry stands after. The fault where it is not placed: EISDIR where a folder swapped in at the name meanwhile
// was put back; where such a folder could not be put back, why not, and the entry stands Exchanged.
platform::fs::Result<void> placeEntry(int from, int to, const QByteArray& name, const QByteArray& path, Placed& stands);
// Takes a placed entry (`done` how) back.
platform::fs::Result<void> takeBackEntry(int from, int to, const QByteArray& name, const QByteArray& path, Placed done);

// What settling the restores cut short in a folder came to.
struct Settled {
    // A restore of this user's that could not be settled: its placing folder's name, and the archive its record names
    // (its full path, or "-"; nothing where the record could not be read).
    struct Left {
        QByteArray folder;
        std::optional<QByteArray> archive;
    };
    bool othersCut = false; // another user's restore is cut short there (or the folder could not be read)
    QList<Left> unsettled;
    bool settled = false; // one was finished or taken back: the archives it names are not to be written over now
    int status = 0;       // 1 where one was finished but its crontab or timer could not be put back
    // No restore is left half done in the folder.
    bool whole() const { return !othersCut && unsettled.isEmpty(); }
};

// Finishes or takes back each restore of this user's that ended while it put files in place in the folder `destFd`
// (`dest` its path; `home` the home, whose crontab's copy a finished restore puts back), under the locks the caller
// holds, and says which in lines of the caller's (`prefix`): finished where every step left can be done, taken back
// where a target changed since, kept as it is and said where neither can be told. Another user's restore is said; a
// folder of this user's at a placing name without a record goes with the folders a restore left while unpacking, and
// anything else at such a name is named as what it is. Where it is not whole(), the caller changes nothing of the
// folder, for what it would read or write is half of two states.
Settled settleCutRestores(int destFd, const QByteArray& dest, const QByteArray& home, const QString& prefix);

// Removes the folders of this user's that restores left while unpacking (nothing of the folder restored into changed
// yet) or after they had put every file in place, through a descriptor of each: only a folder of this user's that
// nobody else could write into. Each removed and each kept is said in a line of `prefix`'s where `said`; 1 where one
// stays, else 0.
int sweepUnpackingFolders(int destFd, const QByteArray& dest, const QString& prefix, bool said);

// Renames this user's placing folder `name` in the folder `destFd` (`dest` its path), superseded by a restore of its
// archive that has put every file in place, to an unpacking name, which the next sweep takes.
platform::fs::Result<void> retirePlacing(int destFd, const QByteArray& dest, const QByteArray& name);

// The crontab from the home's copy and the night's timer, as a restore puts them back once its files are: each said in
// a line of `prefix`'s; 1 where one could not be, else 0.
int putBackCrontabAndTimer(const QByteArray& home, const QString& prefix, bool crontab, bool timer,
                           const QString& mailTo);

} // namespace backup
