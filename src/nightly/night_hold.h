#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The clerks' nights held while the administrator installs (quillory-nightly --hold COMMAND): no night starts half with
// the old program and half with the new one. The superuser opens no name that a clerk may change: each clerk's lock is
// opened and taken by a process that runs as that clerk.
namespace nightly {

// The folder of the crontabs that cron runs, each file named by its user: CRONTABS, else Debian cron's spool.
QByteArray crontabsFolder();

// Whether the crontab line is a job that runs the nightly script (the command quillory-nightly, not one of its files
// such as quillory-nightly.log), and whether it runs it under the night's lock (.quillory-nightly.lock).
struct NightLine {
    bool runsNight = false;
    bool locked = false;
};
NightLine nightLineOf(QByteArrayView line);

// Holds the night of every user whose crontab runs the nightly script: a process of the user's own (no controlling
// terminal, nothing of the superuser's open) opens the user's ~/.quillory-nightly.lock without following a link and
// without waiting on a FIFO, making it where it is missing, and takes it, waiting for a night that prints. Every lock
// is looked at before any is taken, so that one that cannot be held ends the hold at once and holds no other clerk's
// night. Once every lock is held, `command` (a program found on the search path, and its arguments) runs as this
// process's user; when it has ended, every lock is let go. What it does and waits for is said on standard error. The
// command's exit status (128 and the signal's number where a signal ended it), or 2 where it did not run.
int holdNightsFor(const QList<QByteArray>& command);

} // namespace nightly
