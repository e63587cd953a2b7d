#pragma once

#include "platform/fs/fs_result.h"

#include <QString>

// A copy of a file in a folder of the user's alone, to hand to a program of the desktop (a browser) instead of the file
// itself: the file was checked as the program opened it, and its name, in a folder that others may write, may stand
// for something else by the time that program opens it by its path.
namespace platform::instance {

// The copy's folder for the program folder `programFolder`: "<key>.files" (SingleInstance::keyFor) in the user's
// runtime folder (SingleInstance::runtimeFolder), which privateCopy makes 0700 where it is missing; empty while there
// is no runtime folder of the user's own.
QString privateCopyFolder(const QString& programFolder);

// Copies what the file open as `fd` holds, read through that descriptor from its start (what was checked is what is
// copied, whatever its name stands for by now), into privateCopyFolder(programFolder) as `name` (no "/" in it): written
// 0600 under a temporary name, synced and renamed over an earlier copy of that name, the folder synced. A file of more
// than `largestBytes` is not copied (EFBIG). The folder is taken only where it is this user's, a real folder that
// nobody else may enter, reached on a way that nobody else may change (platform/fs/open_to_read.h:
// placeOpenToOthers); where it is not, `refused` names the folder or the place on the way refused. The copy's path, or
// the fault about the place that failed.
fs::Result<QString> privateCopy(int fd, const QString& name, const QString& programFolder, qint64 largestBytes,
                                QString& refused);

// Removes the copies of the program folder's files that privateCopy made, and their folder: at the window's end, and
// at the next window's start what a window ended by a kill left. Only this user's regular files in this user's own
// folder, none through a link. The first fault met where something of them stays.
fs::Result<> removePrivateCopies(const QString& programFolder);

// Removes the copies that privateCopy made in this process, and their folder where that leaves it empty: for a window
// that a stop signal ends (SIGTERM, SIGHUP, SIGINT: a logout, kill, systemctl stop), whose ordinary end does not run.
// Only this user's regular files, in this user's own folder that nobody else may enter. Safe in a signal handler.
void removePrivateCopiesFromSignalHandler();

} // namespace platform::instance
