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

// Queue names of the CUPS server (CUPS_SERVER or the client configuration), in the server's order,
// without instances. A server that cannot be reached lists none.
QStringList cupsQueueNames();
// The default queue of the server, or the empty text.
QString cupsDefaultQueue();
// Paper sizes, bins, margins and port of a queue; error 484 when it cannot be read.
CupsQueue cupsQueue(const QString& name);
// Hands a PDF file to the queue with the given job options and returns the job id; error 482 when the
// server refuses it.
int cupsSubmit(const QString& queue, const QString& pdfPath, const QString& title,
               const QList<QPair<QString, QString>>& options);

// The PWG name of a custom media size in hundredths of millimetres ("custom_..."); empty when it cannot be made.
QString cupsCustomMediaName(int width, int height);

} // namespace platform::printer::qt
