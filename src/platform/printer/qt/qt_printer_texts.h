#pragma once

#include <QString>
#include <QStringList>

// The sentences of the printers behind the Qt backend (CUPS queues, the PDF printer) that carry a value, each one
// template filled in one place.
namespace platform::printer::qt::texts {

QString serverNoAnswer(const QString& printer, const QString& server, int seconds);
QString serverUnreachable(const QString& printer, const QString& server);
QString printerMissing(const QString& printer);
QString jobRefusedBecause(const QString& printer, const QString& cause);
// A queue without room for more jobs (the server's words): the wait for it, and how a job that waited ends.
QString queueFullWaiting(const QString& printer, const QString& cause, int seconds);
QString queueFullAfterWait(const QString& printer, const QString& cause, int seconds);
QString queueStillFull(const QString& printer, const QString& cause, int seconds);
QString queueWaitStopped(const QString& printer, const QString& cause);
// A job's name on the print server: what it is of (the slip) and the mark that makes it unique (the run, and the job's
// number in it).
QString jobTitle(const QString& name, const QString& runMark, int sequence);
// The state of a job on the print server (IPP job-state), in the user's words.
QString jobStateName(int state);
// A job whose request the server did not answer (`unanswered`: what became of the request): found in the queue
// afterwards, not seen there, or the queue not asked.
QString answeredLateJobFound(const QString& unanswered, int jobId, const QString& state);
QString jobFateUnknownNotSeen(const QString& unanswered, const QString& jobName);
QString jobFateUnknownNotAsked(const QString& unanswered, const QString& why);
// A stopped queue: the server's words of its state, the jobs that wait in it, and those of this run (their names, the
// first of them; `more` the rest).
QString queueStopped(const QString& printer, const QString& reasons, int waiting, const QStringList& ownNamed,
                     int more);
QString queueStoppedShort(const QString& printer);
// What could not be done ("PDF フォルダを作れません"), why, and where.
QString failedBecause(const QString& what, const QString& why, const QString& path);
QString failedAt(const QString& what, const QString& path);

} // namespace platform::printer::qt::texts
