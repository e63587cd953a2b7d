#pragma once

#include "platform/fs/fs_result.h"

#include <QByteArray>
#include <QList>
#include <sys/types.h>

// The programs that the back-up and the restore run (gzip, tar, crontab, xdg-user-dir, systemctl), found on the search
// path, never through a shell: each argument is one argument, whatever it holds. What a program writes that is to be
// read back (its standard error always, its standard output unless it is given a descriptor) goes into a file in
// memory, so that a program that writes much never waits for a reader. Nothing waits for a program past a stop signal
// (SIGTERM, SIGINT, SIGHUP, platform/process/stop_signals.h): the program is ended, and the wait with it.
namespace backup {

class ChildProcess {
public:
    struct Setup {
        int input = -1;  // its standard input; -1: /dev/null
        int output = -1; // its standard output; -1: kept in memory (output())
        int folder = -1; // the folder it runs in, held open; -1: this process's
    };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `arguments` (the first is the program); the fault where it could not be started (about the program).
    platform::fs::Result<void> start(const QList<QByteArray>& arguments, const Setup& setup);
    // Waits for its end: its exit status, 128 + the signal that ended it, or -1 when it cannot be waited for. A stop
    // signal that comes meanwhile ends the program (SIGTERM, then SIGKILL where it does not end within a second), and
    // the wait returns how it ended: the caller asks stopSignalled().
    int wait();
    // What it wrote on standard output, or why that cannot be read.
    platform::fs::Result<QByteArray> output() const;
    // What it wrote on standard error, as one line: its lines joined by " / ", without the last line end; where that
    // cannot be read, the words that say so.
    QByteArray errors() const;

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int errors_ = -1;
};

// Runs `arguments` to its end with its standard input from /dev/null: its exit status (as ChildProcess::wait), or the
// fault where it could not be started or its output could not be read; `output` and `errors` what it wrote.
platform::fs::Result<int> runToEnd(const QList<QByteArray>& arguments, QByteArray* output = nullptr,
                                   QByteArray* errors = nullptr);

} // namespace backup
