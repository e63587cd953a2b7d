#pragma once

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
// then on, until every folder renamed into is synced and the folder is named back, the name says that the folder
// restored into may be half restored, and the record inside says which entry goes where. Each step is told by the
// identity of the entry unpacked: where it stands at the target's name, the step was done; where it still stands in
// the new folder, it was not. The record is the restorer's own, in a folder of the restorer's alone: it names places
// only relative to the folder restored into and to the new folder, and acts only where each folder is still the one
// recorded (device and inode), so that nothing is renamed anywhere else.
namespace backup {

// A folder of the target that entries go into, and the new folder's folder they come from: both at `relative` (the
// path below the folder restored into, and below the new folder's top; empty for the top itself), by identity.
struct PlacementFolder {
    QByteArray relative;
    dev_t device = 0;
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
    QByteArray archive;   // the archive, as the lines show it
    QByteArray top;       // the folder in the new folder that holds the tree (empty: the new folder itself)
    bool crontab = false; // the crontab goes back from the home's copy once the files are in place
    bool timer = false;   // the night's timer is started once they are
    QByteArray mailTo;    // the address the copy's MAILTO= lines were given (empty: it has none)
    QList<PlacementFolder> folders;
    QList<ino_t> made; // every folder unpacked: only these are emptied when the new folder goes
    QList<PlacementStep> steps;
};

// The record's name in the new folder.
inline constexpr char PlacementRecordName[] = "placement";

QByteArray placementText(const Placement& placement);
// The record read back; nothing where it is not whole or not of this form.
std::optional<Placement> placementFrom(const QByteArray& text);

// Writes the record into the new folder open as `workFd` (named `workName` in the folder `destFd`, at `dest`),
// synced with the new folder, and renames the new folder to its placing name (the folder restored into synced): 0, or
// the errno of the step that failed (the folder then keeps its name). `placingName` gets the new name.
int beginPlacement(int destFd, const QByteArray& dest, int workFd, const QByteArray& workName,
                   const Placement& placement, QByteArray& placingName);
// Names the new folder back from `placingName` (synced): every target folder must be on disk before. 0 or the errno;
// `workName` gets the name.
int endPlacement(int destFd, const QByteArray& dest, const QByteArray& placingName, QByteArray& workName);

enum class Placed { Waiting, Exchanged, Added };
// Renames the entry `name` of the folder `from` into the folder `to`: a file exchanged with what stands there, which
// goes into `from`, or added where nothing does; a folder only added, never over anything. Something that is a folder
// now where a file goes (swapped in meanwhile) is put back, EISDIR; where putting it back fails, `done` stays Exchanged
// and `swapBackFault` gets why. False with `error` when the entry is not placed.
bool placeEntry(int from, int to, const QByteArray& name, Placed& done, int& error, int& swapBackFault);
// Takes a placed entry back; false where that fails.
bool takeBackEntry(int from, int to, const QByteArray& name, Placed& done);

// Finishes or takes back each restore of this user's that ended while it put files in place in the folder `destFd`
// (`dest` its path; `home` the home, whose crontab's copy a finished restore puts back), under the locks the caller
// holds, and says which in lines of the caller's (`prefix`): finished where every step left can be done, taken back
// where a target changed since, kept as it is and said where neither can be told. Where the files are back and the
// crontab or the timer is not, `status` becomes 1 (said). True when no restore is left half done in the folder; false
// when one is (this user's that could not be settled, or another user's, which only that user can settle): the caller
// then changes nothing of the folder, for what it would read or write is half of two states.
bool settleCutRestores(int destFd, const QByteArray& dest, const QByteArray& home, const QString& prefix, int& status);

// Removes the new folders of this user's that restores left while unpacking (nothing of the folder restored into
// changed yet), through a descriptor of each: only a folder of this user's that nobody else could write into.
void sweepUnpackingFolders(int destFd, const QByteArray& dest);

// The crontab from the home's copy and the night's timer, as a restore puts them back once its files are: each said in
// a line of `prefix`'s; 1 where one could not be, else 0.
int putBackCrontabAndTimer(const QByteArray& home, const QString& prefix, bool crontab, bool timer,
                           const QString& mailTo);

} // namespace backup
