#pragma once

#include "platform/fs/fs_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <sys/types.h>

// The lock of the installation that holds the nights while an upgrade replaces the program: a file beside the nightly
// script and its helper, made by the install and by the package, that only the installer may write. Every night takes
// it shared for as long as it runs (its batch runs hold it with it); the upgrade's hold (quillory-nightly --hold), and
// the package's own scripts while they wait for the nights that run, take it exclusive.
//
// Open-file-description locks (F_OFD_SETLK): a lock for reading needs the file open for reading, which every user may;
// one for writing needs it open for writing, which only its owner may. So any user can hold it shared and delay an
// upgrade (the hold names the process), and nobody but the installer can hold the nights. It has two parts: a night
// passes the gate to take its share of the runs and lets the gate go at once, and an exclusive holder takes the gate
// first, so that no night starts while it waits for those that run.
//
// The file's text, where it has any, is the package's mark: a package whose install has begun and not yet ended holds
// the nights from its unpacking to its configuration, across the steps that dpkg runs one by one, and past a kill of
// them until it is finished.
namespace nightly {

// The lock file's name, in the folder of the script's helper.
QByteArray installLockName();

enum class LockPart {
    Gate, // byte 0: passed on the way in
    Runs, // byte 1: held by every night that runs
};

// The install's lock file at `path` (system bytes), opened without following a link and without waiting on a FIFO, a
// regular file only (NotRegularFile of system_fault.h for anything else); for writing where `forWriting` (an exclusive
// lock needs it), else for reading. Close-on-exec unless `inherited`: a night's shell and its batch runs hold it.
platform::fs::Result<int> openInstallLock(const QByteArray& path, bool forWriting, bool inherited);

// Why users other than the lock file's owner (and the superuser) could change the file open as `fd` at `path`, or put
// another one at its name, in the words of the night's texts ("why-"); none when nobody can. A night's lock that others
// could write could be held by them, and one they could replace would not be the hold's.
std::optional<QString> whyOthersMayChangeLock(const QByteArray& path, int fd);

// Takes the part of the lock open as `fd`, exclusive or shared, without waiting: true where it was taken, false where
// another process holds it in the way.
platform::fs::Result<bool> takeLockPart(int fd, LockPart part, bool exclusive);
void letGoLockPart(int fd, LockPart part);

// The package's mark in the file open as `fd` (its first line, as its text gives it), none where the file is empty.
platform::fs::Result<std::optional<QByteArray>> packageMark(int fd);
// Writes `mark` as the file's whole text (an empty one takes the mark away), synced.
platform::fs::Result<void> writePackageMark(int fd, const QByteArray& mark);

// A process that holds a lock on a file, as its descriptors and the kernel's lock table tell.
struct LockHolding {
    pid_t process = 0;
    uid_t user = 0;
    QByteArray command; // its command line, its arguments joined by blanks, as it set it
    bool exclusive = false;
};
// Every other process that this one may look at and that holds a lock on the file open as `fd`: a descriptor of it
// open on that file whose entry (/proc/<pid>/fdinfo/<n>) lists a lock of the file's. The superuser sees every process;
// a user only their own.
QList<LockHolding> lockHolders(int fd);
// The holders in words for a line that names them: "ユーザー clerk のプロセス 1234（sh
// /opt/quillory/bin/quillory-nightly）、…" (the first ten, each command line cut at 100 characters, and how many more),
// or that none can be seen.
QString lockHoldersText(const QList<LockHolding>& holders);
// Whether this process, or one it runs under (its parent, that one's parent, ...), holds a lock on the file open as
// `fd` (with `exclusive`, an exclusive one): a step its caller's own lock already covers, such as a night under the
// flock of its crontab line, or the package's scripts under the upgrade's hold.
bool heldByCaller(int fd, bool exclusive);

} // namespace nightly
