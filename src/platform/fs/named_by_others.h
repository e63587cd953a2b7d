#pragma once

#include "platform/fs/open_to_read.h"

#include <QList>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// Paths that a file others may change names (the read-setting list of a program folder its group may write: a
// setting's data layout, its data file or folder). Whoever may change the file chooses them, and what the program
// reads through them ends in files its group may read (the layout in force, DefData.Lay; the PDFs of the slips read),
// or is shown and offered in its dialogs: such a path is used only where everybody who may change the file may read
// what it names themselves, so that naming a private file of the user's there fetches nothing of it.
namespace platform::fs {

// Who besides this user (and the superuser) may change a file: write it in place, or put another file at its name
// through its folder.
struct Changers {
    bool everybody = false;
    // A group whose members may.
    QList<gid_t> groups;
    // A user who may, taken to read as a member of the group given too (the group of the file or folder that user
    // owns), as the owner of a folder its group may write is.
    struct User {
        uid_t uid = 0;
        gid_t group = 0;
    };
    QList<User> users;

    bool isEmpty() const { return !everybody && groups.isEmpty() && users.isEmpty(); }
};

// Those who may change the file at `path` as it stands now: its owner and, where its mode lets them write it, its group
// or everybody; the owner of its folder, and its group or everybody where they may rename in it (no sticky bit).
// Nobody for a file of this user's alone in a folder nobody else may change.
Changers changersOf(const QString& path);
// The same of a file as a read opened it: its folder and the file (nothing where no file stood there) as fstat told
// them on the descriptors the read went through, so that who may change the file is told of the file that was read.
Changers changersOf(const struct stat& folder, const struct stat* file);

// Whether each of `changers` may pass the folder, read the file or list the folder that `st` describes (`use`), by its
// owner's, group's or everybody's bits.
bool changersMay(const Changers& changers, const struct stat& st, StepUse use);
// The judge of a walk (openPathJudged) that asks changersMay of each step; every step passes for empty `changers`.
StepJudge judgeFor(const Changers& changers);

// What `named` leads to, opened once to be read for a file others may change (`changers`): the walk of
// openPathJudged with judgeFor(changers), a link followed where the program's reads follow one (mayFollowLink; one
// they do not follow is refused by its own name), never waiting on a FIFO. Every folder on the way is one each of
// them may pass, and the file at the end one they may read, or the folder (where `end` allows one) one they may list,
// each judged on the descriptor opened: the file read is the file judged, however the names on its way are exchanged
// meanwhile. A step they may not take fails the open with ReadersRefused, `fault` getting EACCES about that place;
// every other failure as openPathJudged's. The descriptor (O_RDONLY, close-on-exec), or -1.
int openNamedByOthers(const Changers& changers, const QString& named, PathEnd end, LinkRule rule, PlacedBy placed,
                      ReadOpenResult& result, SystemFault* fault = nullptr);

// The first place on the way to what `named` leads to (each folder on its way from the root, entered; at its end the
// file, read, or the folder, listed) that one of `changers` may not pass or read, looked at by one open of it
// (openNamedByOthers); empty when each of them may, when `changers` is empty, and when nothing is at `named`, a link
// that the reads do not follow stands on the way or something other than a file or a folder stands there (its read
// says so). A place that cannot be looked at, for a cause other than those, is said itself (`named`): a check that
// cannot run refuses.
QString placeChangersMayNotRead(const Changers& changers, const QString& named);

} // namespace platform::fs
