#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::printer::qt {

// What a queue's jobs and state show, asked of the server over a CupsConnection of its own (no request waits longer
// than CupsAnswerSeconds).

// The address of a queue for requests about it: its printer-uri-supported, else the server's queue of that name.
QByteArray cupsQueueUri(const QString& queue, const QString& printerUri);

// A job of the queue looked for by its name (the names this program gives its jobs are unique in a run).
struct JobSeen {
    enum class Look {
        Found,    // the queue holds a job of that name, printed or not
        NotFound, // the server answered, and none of its jobs of the queue has that name
        NotAsked, // the server could not be asked, or did not answer
    };
    Look look = Look::NotAsked;
    int id = 0;
    int state = 0; // IPP job-state: 3 pending, 4 held, 5 processing, 6 stopped, 7 canceled, 8 aborted, 9 completed
    QString why;   // NotAsked: why, in the user's words
};
// The request waits `answerSeconds` at most for the server's answer.
JobSeen cupsFindJob(const QString& queue, const QString& printerUri, const QString& jobName, int answerSeconds);

// The state of a queue, as far as the server tells it.
struct QueueSeen {
    bool known = false;   // the server answered
    bool stopped = false; // printer-state stopped: its jobs wait until an administrator starts it again
    QString reasons;      // the server's words of its state (printer-state-message, else its reasons)
    int waiting = 0;      // jobs not yet printed in it, of any user
    // Of those, the names of the jobs whose names hold `ownMark` (the jobs of this run), oldest first.
    QStringList ownWaiting;
};
QueueSeen cupsQueueState(const QString& queue, const QString& printerUri, const QString& ownMark);

} // namespace platform::printer::qt
