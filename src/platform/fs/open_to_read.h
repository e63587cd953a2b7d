#pragma once

#include "platform/fs/system_fault.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>

// Opening a data file to read in a folder that other users of the machine may write to (a shared incoming folder).
// The name is opened relative to its folder without following a link and without blocking, and the descriptor
// itself must be a regular file: what was checked is what is read, however quickly the name is swapped meanwhile.
namespace platform::fs {

// How a link standing at the file's own name is taken.
enum class LinkRule {
    // A file found by listing its folder: the listing found no link there, and one put there since is not read.
    Refuse,
    // A file the user named: a link is followed where its owner may be trusted (mayFollowLink), the target again
    // opened relative to its own folder; a link of anybody else is refused.
    Trusted,
};

// Who puts the file at its name, in a folder that others may write.
enum class PlacedBy {
    // The program, which writes it there and narrows its mode at each start (its settings, its data set, the files it
    // delivers): read as it stands, a file only its user may read too.
    Program,
    // Someone, for the program to read (a data file; the help page, which the program hands on): read only where
    // everybody who may change the folder may read it too (writersMayRead). A private file of the user's that someone
    // else renamed to its name is not theirs to have read, printed or shown.
    Others,
};

enum class ReadOpenResult {
    Opened,
    Link,           // a link stands at the name (or on the way from a followed one) and is not followed
    NotRegularFile, // a folder, a pipe, a device ...
    Failed,         // the system refused the open; errno tells why
    ReadersRefused, // a judge of the walk (openPathJudged) refused a step; `fault` names the place (EACCES)
};

// Whether a link found in `folder` may be followed by this process: only in a folder that nobody else may change
// (othersMayWrite), and there only a link of the running user's own or of the superuser's. Who owns a link does not
// say who put it at its name: in a folder that someone else may write to, anyone may have renamed a link of this
// user's own (one the user made in a shared folder) to that name, and a link of anybody else there may point at any
// file of this user's.
bool mayFollowLink(const struct stat& link, const struct stat& folder);
// Whether users other than this one may change the folder's entries: its owner is another user (the superuser
// aside), or its group or everybody may write to it.
bool othersMayWrite(const struct stat& folder);

// Whether users other than this one may rename the entries of the folder (and so replace what is in it): it is
// another user's (the superuser's aside), or its group or everybody may write it without the sticky bit that keeps
// them to their own entries.
bool othersMayRename(const struct stat& folder);
// The first place on the way to the folder `path` (the root, each folder after it, the folder itself) that lets
// users other than this one change what the path leads to: a folder in which they may rename entries, or a link that
// may not be followed (mayFollowLink). Links that may be followed are followed, their text by the same rule. Empty
// when there is none (or the path does not lead to a folder).
QString placeOpenToOthers(const QString& path);
// For a run of the superuser: the first place on the way to the folder `path` that a user other than the superuser
// may change (placeOpenToOthers), else the folder itself when another user owns it or its group or everybody may
// write it. A folder not there yet is judged by the last folder on its way, in which it would be made. Empty when
// none.
QString placeOthersMayChange(const QString& path);

// Opens the folder at `path` by the rule of named files: name by name from the root (or the current folder), each
// relative to the folder opened before, a link on the way followed only where mayFollowLink trusts it and its text
// by the same rule; whoever renames a folder on the way meanwhile can only make the open fail. The descriptor
// (close-on-exec) on Opened; -1 otherwise, with Link when a link on the way was refused: `fault` (where given) gets
// ELOOP about the link's path, so that the caller can name it, or FolderReplaced about a held folder no longer at its
// path (folder_hold.h); nothing where the system's errno alone says why. Noted as the last fault too (system_fault.h).
int openFolderToRead(const QString& path, ReadOpenResult& result, SystemFault* fault = nullptr);
// The same walk, the descriptor only locating the folder (O_PATH): enough to open names in it (openat) and to look at
// it, for a folder that may be passed through but not listed.
int openFolderOnTheWay(const QString& path, ReadOpenResult& result, SystemFault* fault = nullptr);

// Opens the file `name` (no "/" in it) of the folder held open by `folderFd` to read: the one open of a file that the
// program reads, whoever named it. Never waits (a FIFO at the name is opened without blocking and refused), and what
// was opened is checked to be a regular file (NotRegularFile, EISDIR otherwise); a link at the name is taken as `rule`
// takes it; a file that has more than one name, in a folder that others may write to, is refused as a link (EMLINK
// about its path), and so is a file `placed` by others that those who may change its folder may not read themselves
// (EACCES about its path: whoever renamed it there is not shown what they could not read); `fault` gets that, or ELOOP
// about a link refused, as openFolderToRead gives it. The descriptor (close-on-exec, blocking) on Opened, -1
// otherwise.
int openFileToRead(int folderFd, const QByteArray& name, LinkRule rule, PlacedBy placed, ReadOpenResult& result,
                   SystemFault* fault = nullptr);

// The file at `path` opened to read as a file the user named: its folder reached by openFolderOnTheWay, the file by
// openFileToRead under `rule`, as placed by others. For a file read once by its path (the help page); a read that goes
// on in the same folder (the data files) holds the folder itself.
int openPathToRead(const QString& path, LinkRule rule, ReadOpenResult& result, SystemFault* fault = nullptr);

// What a walk that is judged uses each step for: a folder passed on the way, the file read at its end, or the folder
// listed at its end.
enum class StepUse { Pass, ReadFile, ListFolder };
// A judge of each step, on what the step opened (the descriptor's fstat, never a second look at the name): false
// refuses the step.
using StepJudge = std::function<bool(const struct stat& opened, StepUse use)>;
// What a judged walk may find at its end.
enum class PathEnd { File, FileOrFolder, Folder };

// What `path` leads to, opened once by the walk of openPathToRead (a link followed only where mayFollowLink trusts it,
// never waiting on a FIFO, a held folder given as held) with `judge` asked about each step as it is opened: the root
// and every folder passed, and at the end the regular file opened to read or, where `end` allows, the folder opened
// to list. A step the judge refuses fails the open with ReadersRefused, `fault` getting EACCES about its place; the
// other failures as openPathToRead's (a folder at the end that `end` does not allow: NotRegularFile, EISDIR). The
// descriptor (O_RDONLY, close-on-exec) on Opened, -1 otherwise. For a path that someone else chose, whose every step
// must be one that those others could take themselves (named_by_others.h): what was judged is what is read.
int openPathJudged(const QString& path, PathEnd end, LinkRule rule, PlacedBy placed, const StepJudge& judge,
                   ReadOpenResult& result, SystemFault* fault = nullptr);

// Whether everybody who may change the folder's entries may read the file too: the folder's owner, where that is
// another user than this one or the superuser; its group, where the group may write it; everybody, where everybody
// may. A file of this user's that only this user may read, renamed by someone else into a folder they may write, is
// not theirs to have read, printed or shown.
bool writersMayRead(const struct stat& file, const struct stat& folder);

} // namespace platform::fs
