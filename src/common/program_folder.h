#pragma once

// The program folder's own folders, looked at when the program starts: under the program's lock and before anything
// else of the start-up uses them.
namespace common {

// Each of the program folder's own folders that is there (DATA, Data2, PDF, FORM, HELP, CSV1, CSV2 and the data
// folder that CommonV2_5.INI names) is reached by the walk of data paths (platform/fs/open_to_read.h): a link on the
// way that may not be followed (another user's; the superuser's in a folder that others may change) is refused by
// its name, and the start goes no further. Each of those folders, the files in them (PDF's aside: the printed slips,
// which the program never reads) and the program folder's own files, where they are this user's, get the mode of what
// the program makes there (platform/fs/made_modes.h): a program folder made under another umask or an older edition,
// or shared with its group since, is put right. A file with a second name in a folder that others may write is left
// as it is (every open refuses it). False, with the message shown, when a folder is refused.
bool checkProgramFolders();

} // namespace common
