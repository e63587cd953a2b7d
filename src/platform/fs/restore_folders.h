#pragma once

#include "platform/fs/fs_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// The folders that quillory-restore works in, beside what it restores (the home, or a shared program folder): a new
// folder of the restorer's alone into which the archive is unpacked, renamed, once the restore's record of its steps is
// on the disk inside it, to say that files are being put in place, and named so again only once they all are (or all
// are back). Anyone who looks at the folder, the program's start too, tells by the name alone a restore that was
// unpacking when it ended (nothing restored yet, the folder a leftover) from one that may have left some files as the
// archive and others as they were; and by the record inside a restore's folder from anything else given that name.
namespace platform::fs {

// "<prefix>" and six letters or digits, as mkdtemp makes them.
inline constexpr char UnpackingFolderPrefix[] = ".quillory-restore-";
inline constexpr char PlacingFolderPrefix[] = ".quillory-placing-";
// The record's name in a placing folder, and how its text begins (the form's number follows) and ends.
inline constexpr char RestoreRecordName[] = "placement";
inline constexpr char RestoreRecordHeader[] = "quillory-restore placement ";
inline constexpr char RestoreRecordEnd[] = "\nend\n";

// Whether `name` is `prefix` followed by six letters or digits, as mkstemp and mkdtemp make names.
bool isMadeTemporaryName(const QByteArray& name, const QByteArray& prefix);

// What stands at a placing name, judged by what only the restore makes there: a real folder that nobody but its owner
// may write, holding the record as a regular file of the owner's with one name. Its owner may read the record, and
// it must begin and end as a record does; anybody else sees only its form (a shared program folder's restore lets the
// folder's group look, not list). A folder of another user's whose inside may not be looked at holds no record anybody
// can see: it is no restore's.
enum class PlacingKind {
    Record,       // a restore cut short while it put its files in place
    NoRecord,     // a folder of the restorer's form without a record: a folder of the restore's renamed to the name
    NotARestores, // anything else: a file, a link, a folder others may write, a record of another form
};

struct PlacingFolder {
    QString path;
    uid_t owner = 0;
    PlacingKind kind = PlacingKind::NotARestores;
};

// What the entry `name` of the folder open as `folderFd` is, as above.
PlacingKind placingKindOf(int folderFd, const QByteArray& name, struct stat* found = nullptr);

// The entries named PlacingFolderPrefix and six letters in the folder `folder`, each with what it is, sorted by path.
// The fault where the folder cannot be listed.
Result<QList<PlacingFolder>> placingFoldersIn(const QString& folder);

// The first of the folders holding a restore's record in any of `folders` (a program folder, a home): the one a start
// or a night stops for. Nothing where none does; the fault where a folder cannot be listed.
Result<std::optional<PlacingFolder>> cutRestoreIn(const QStringList& folders);

} // namespace platform::fs
