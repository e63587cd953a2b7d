#pragma once

#include "platform/printer/printer.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform::printer::qt {

// What this program knows of one CUPS queue beyond PrinterInfo: whether its options are PPD options
// (PageSize, InputSlot) or IPP attributes (media, media-source).
struct CupsQueue {
    PrinterInfo info;
    bool ppdOptions = false;
};

// Every request goes through a CupsConnection (cups_connection.h): none waits longer than CupsAnswerSeconds for the
// server. A server that does not answer or cannot be reached is a LastingPrintFault where a queue was asked for.

// Queue names of the CUPS server (CUPS_SERVER or the client configuration), in the server's order,
// without instances. A server that cannot be reached or does not answer lists none.
QStringList cupsQueueNames();
// Whether the server has the queue; LastingPrintFault 484 when the server does not answer or cannot be reached.
// Without libcups there is no server and no queue.
bool cupsHasQueue(const QString& name);
// The default queue (the user's choice, else the server's), or the empty text.
QString cupsDefaultQueue();
// Paper sizes, bins, margins, port and options of a queue; error 484 when it cannot be read, LastingPrintFault 484
// when the queue is gone or the server does not answer or cannot be reached.
CupsQueue cupsQueue(const QString& name);
// The server refused a job for too many jobs: its limit of the jobs it holds, which the queue's own printing clears,
// so that the job may be sent again once the queue has room. The description is the server's words.
class QueueFull : public vb::RuntimeError {
public:
    using vb::RuntimeError::RuntimeError;
};

// The server took the request of a job and did not answer it (in time, or the connection was lost after the request
// went out): it may have made the job all the same. The description says what became of the request.
class JobUnanswered : public vb::RuntimeError {
public:
    using vb::RuntimeError::RuntimeError;
};

// Hands a PDF file to the queue (at its printer-uri-supported address; empty: the server's queue of that name) with
// the given job options and returns the job id; QueueFull 482 when the server has no room for it, error 482 when the
// server refuses it otherwise, JobUnanswered 482 when the request went out and no answer came, LastingPrintFault 482
// when the queue is gone or takes no jobs, or the server cannot be reached.
int cupsSubmit(const QString& queue, const QString& printerUri, const QString& pdfPath, const QString& title,
               const QList<QPair<QString, QString>>& options);

// The PWG name of a custom media size in hundredths of millimetres ("custom_..."); empty when it cannot be made.
QString cupsCustomMediaName(int width, int height);

} // namespace platform::printer::qt
