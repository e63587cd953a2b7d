#pragma once

#include "platform/fs/fs_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/types.h>

// The folders that quillory-restore works in, beside what it restores (the home, or a shared program folder): a new
// folder of the restorer's alone into which the archive is unpacked, renamed, once the restore's record of its steps is
// on the disk inside it, to say that files are being put in place, and named so again only once they all are (or all
// are back). Anyone who looks at the folder, the program's start too, tells by the name alone a restore that was
// unpacking when it ended (nothing restored yet, the folder a leftover) from one that may have left some files as the
// archive and others as they were.
namespace platform::fs {

// "<prefix>" and six letters or digits, as mkdtemp makes them.
inline constexpr char UnpackingFolderPrefix[] = ".quillory-restore-";
inline constexpr char PlacingFolderPrefix[] = ".quillory-placing-";

// Whether `name` is `prefix` followed by six letters or digits, as mkstemp and mkdtemp make names.
bool isMadeTemporaryName(const QByteArray& name, const QByteArray& prefix);

struct PlacingFolder {
    QString path;
    uid_t owner = 0;
};

// The folders of restores that were putting files in place when they ended (a kill, a power cut) in the folder
// `folder`: real folders (no link) named PlacingFolderPrefix and six letters. Nothing in them is read. The fault where
// the folder cannot be listed.
Result<QList<PlacingFolder>> placingFoldersIn(const QString& folder);

} // namespace platform::fs
