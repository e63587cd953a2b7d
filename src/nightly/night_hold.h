#pragma once

#include <QByteArray>
#include <QList>

// The nights held while the administrator replaces the program (quillory-nightly --hold COMMAND), and while the
// package's own scripts do: the install's lock (install_lock.h) taken exclusive. Nothing of a clerk's is read or
// opened: every night, however it was started, takes the same lock shared before it begins.
namespace nightly {

// Holds every night while `command` runs: takes the install's lock file at `lock` exclusive, waiting while the nights
// that run end (and naming the processes that hold it, again where they change), runs `command` (a program found on
// the search path, and its arguments) as this process's user, and lets the lock go only once the command has ended. A
// stop signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2) before the command runs ends the hold with nothing
// run; one that reaches the hold while the command runs is passed on to the command (unless the terminal sent it to
// both), and the hold waits on. What it does and waits for is said on standard error. The command's exit status (128
// and the signal's number where a signal ended it), or 2 where it did not run.
int holdNightsFor(const QByteArray& lock, const QList<QByteArray>& command);

// For the package's scripts: holds the nights from the unpacking of a package's files until it is configured, by the
// mark `mark` (what is being installed) written into the install's lock file at `lock` once every night that runs has
// ended (waited for as the hold waits, unless a process this one runs under, such as the hold, holds the lock
// exclusive already); an empty `mark` takes the mark away. 0 done, 1 not (said on standard error).
int markPackage(const QByteArray& lock, const QByteArray& mark);

} // namespace nightly
