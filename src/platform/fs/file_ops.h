#pragma once

#include "platform/fs/fs_result.h"
#include "platform/fs/system_fault.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// Files and folders. Paths are taken literally: no wildcards, no case folding.
namespace platform::fs {

enum class PathKind { None, File, Folder };

// What stands at the path; one trailing "/" is tolerated. A symbolic link counts as what it points to (a
// dangling one as a file, so that it can still be deleted).
PathKind pathKind(const QString& path);
// Why nothing stands at `path` (pathKind None): the first place on its way that stands there but is no folder (a file,
// a FIFO: NotAFolder about that place, system_fault.h), else nothing there (ENOENT about the path).
SystemFault whyMissing(const QString& path);
bool isFileExist(const QString& path);   // a folder gives false
bool isFolderExist(const QString& path); // a file gives false
// Whether the system says that nothing stands at the path: the name, or a folder on its way, is not there. A link is
// something, wherever it points; a path the system cannot look along (a folder that may not be searched), and a name
// it cannot take (empty, or with a NUL), are not known to be nothing, and give false.
bool isNothingAt(const QString& path);

// Same device and inode; false when either path does not exist.
bool isSameFile(const QString& a, const QString& b);

// Copies a file. When the target is an existing folder the copy goes into it under the source's name. With
// failIfExists an existing target is left alone and the copy fails. The copy keeps the source's permission
// bits (never a set-id or sticky bit) and modification time and appears whole or not at all. False on any failure (a
// folder as source, the source itself as target, no right to write).
bool copyFile(const QString& source, const QString& target, bool failIfExists);

// Deletes a file (Kill): 53 when nothing is there, 75 for a folder or a file that may not be deleted,
// 76 when the folder part does not exist.
void Kill(const QString& path);

// Result codes of creating a folder with its parents.
enum class MakeFolderResult {
    Created = 0, // created, or nothing needed creating
    BadPath = 1, // not a path from the root
    IsFile = 2,  // the path or one of its parents is a file
    AlreadyExists = 3,
    Refused = 4, // the system refused to create one of the folders
};
// Creates the folder and every missing parent, each synced into its parent before the next one is made (Refused
// when that sync fails; `fault` gets the system's refusal). An existing file on the way stops it with IsFile before
// anything below it is created.
MakeFolderResult makeFolder(const QString& path, SystemFault* fault = nullptr);

struct FolderEntry {
    QString name; // as spelled on disk
    qint64 size = 0;
    bool isFolder = false; // what a link points to counts
    bool isLink = false;   // the entry itself is a symbolic link
};
// Whether a listing gives the sizes of its files. Without them a file or a folder that the folder itself tells as
// such costs no further question to the system; a link, and an entry of a kind the folder does not tell, are looked
// into either way.
enum class EntrySizes { Given, Left };
// The entries of a folder ("." and ".." left out) in the one order of file lists (name_order.h: by upper-cased name),
// the original spelling kept (names decoded by the rule of names.h, so each opens again as itself). Raises 76 when the
// path is not a folder. With EntrySizes::Left the size of an entry that is no link may be 0.
QList<FolderEntry> listFolder(const QString& folder, EntrySizes sizes = EntrySizes::Given);
// Whether listFolder would list the path rather than raise, without looking at its entries. Where it would not, `fault`
// (where given) gets the fault of the walk to it (a link refused on the way, as openFolderToRead gives it), nothing
// where the system gave none.
bool isListableFolder(const QString& folder, SystemFault* fault = nullptr);

// The size of a file in bytes (a link counts as what it points to); -1 for a folder or a missing path.
qint64 fileSize(const QString& path);
// The absolute path with every link, "." and ".." resolved; "" when it does not exist.
QString canonicalPath(const QString& path);
// Creates one folder (its parent must exist) and syncs it into its parent; the fault when it cannot be created, already
// exists, or its parent cannot be synced (the folder then stays), noted as the last fault too (system_fault.h).
Result<> createFolder(const QString& path);

} // namespace platform::fs
