#pragma once

#include <QString>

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
// What could not be done ("PDF フォルダを作れません"), why, and where.
QString failedBecause(const QString& what, const QString& why, const QString& path);
QString failedAt(const QString& what, const QString& path);

} // namespace platform::printer::qt::texts
