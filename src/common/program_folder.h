#pragma once

// The program folder's own folders, looked at when the program starts: before anything of the start-up writes there,
// and under the program's lock before anything else of the start-up uses them.
namespace common {

// Run by the superuser: the program folder, its own folders and the data folder that CommonV2_5.INI names are used
// only where no other user can change them (as a service's configuration is): a folder that another user owns or
// that anyone but its owner may write, or a folder on the way in which another user may rename, would let them steer
// the superuser's writes and locks, and every file made there would shut its user out. Such a folder is said in one
// line that names it and why (a critical message), and false is returned before anything is written, the program's
// lock file included. A data folder setting that cannot be read whole is said as that file, and false returned. True at
// once for any other user.
bool superuserMayUseProgramFolder();

// Reaches each of the program folder's own folders that is there (DATA, Data2, PDF, FORM, HELP, CSV1, CSV2 and the
// data folder that CommonV2_5.INI names) by the walk of data paths (platform/fs/open_to_read.h): a link on the way that
// may not be followed (another user's; the superuser's in a folder that others may change) is refused by its name, and
// the start goes no further. False, with the message shown, when a folder is refused.
bool ownFoldersReachedWithoutForeignLinks();

// Takes from the data set's own files (by their names: the program folder's settings files, the ".VKT" files of DATA,
// Data2 and PDF) and the lock files, reached from the program folder without a link, where each is this user's own
// regular file of one name, the permission bits that others should not have under the folder's sharing
// (platform/fs/made_modes.h: takeAwayOthersBits): a data set made under another umask or an older edition, or a folder
// no longer shared with its group, is put right. Nothing is given: no bit is added and no group changed, so a private
// file that a member of the folder's group renamed to one of those names stays private (the program gives a file its
// mode when it writes it). No folder is touched (the program does not know that it made one), nor anything that a
// path read from a file leads to (the data folder that CommonV2_5.INI names may be anybody's).
void takeAwayOthersBitsFromDataSet();

} // namespace common
