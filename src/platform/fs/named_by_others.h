#pragma once

#include <QList>
#include <QString>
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

// The first place on the way to what `named` leads to (each folder on its way from the root, entered; at its end the
// file, read, or the folder, listed) that one of `changers` may not pass or read by its owner's, group's or everybody's
// bits; empty when each of them may, when `changers` is empty, and when nothing is at `named` (its read says so). A
// link is followed where the program's reads follow one (open_to_read.h, mayFollowLink); one they do not follow gives
// no place either, as its read refuses it by its own name. A place that cannot be looked at is said itself: a check
// that cannot run refuses.
QString placeChangersMayNotRead(const Changers& changers, const QString& named);

} // namespace platform::fs
