#pragma once

#include "platform/printer/paper_forms.h"
#include "platform/printer/printer.h"

#include <QList>
#include <QString>

namespace platform::printer {

// What the print spooler told about a printer, asked afresh at every call through the installed printer
// object (printer()). A printer that is not installed, or whose data cannot be read, raises error 484.

// Bins in the print system's order, with stable ids; empty when the printer offers no choice.
QList<PaperBin> paperBins(const QString& printerName);
// Paper sizes in the print system's order, then the user paper forms, all with stable ids.
QList<PaperSize> paperSizes(const QString& printerName);
// The largest paper the printer takes, in thousandths of a millimetre; false when it is not known.
bool maxPaperExtent(const QString& printerName, qint32& width, qint32& height);
// The port: the device URI of a CUPS queue, "PDF:" for the built-in PDF printer.
QString printerPort(const QString& printerName);

// The paper forms the printer can use: a form for every paper size of its own (the whole sheet
// imageable; flags BuiltIn for the PDF printer's standard sizes, Printer for a queue's), then the user
// forms of PaperForms.ini (flags User).
QList<PaperForm> paperForms(const QString& printerName);
bool findPaperForm(const QString& printerName, const QString& formName, PaperForm& form);

// The queue's page of the CUPS web interface, on the server that holds the queue (the printer properties command
// opens it with the desktop's opener); empty for the built-in PDF printer, which has no such page.
QString printerPropertiesUrl(const QString& printerName);

// The printer's paper sizes with the user paper forms added (used by the printer object).
PrinterInfo withUserForms(PrinterInfo info);

} // namespace platform::printer
