#pragma once

#include "printing/print_positions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace printing {

// Program-wide variables of the print engine.
struct PrintingState {
    PrintPositionTables Positions;
    // Set once the print position files of an old data set were upgraded and written in this run.
    bool PrintStateUpgraded = false;

    // --- The print form state shared by the slip window, the print dialogs, the print image and the fit check ---
    // (The current printer pattern is the slip window's NowPrinterPattern.)
    // The current print form type (0..16): the slip window sets it before it opens a print dialog, the print
    // settings, print position and trading-partner names dialogs set it to the form they edit.
    qint32 PrintDenpyou = 0;
    // The pattern being edited in the print settings and print position dialogs (0..10); the print-fit check
    // reads it.
    qint16 EditPrinterPattern = 0;
    // What the print image draws when it opens: the slip (true) or the blank form alone, and the slip's data
    // (not 0) or the layout's sample texts (0).
    bool PrImageDrawOn = false;
    qint16 PrImageDataMode = 0;
    // Range print: the slip window presets the numbers (1..ReadSlipCount) and clears the flag; the range print
    // dialog sets all three when the user confirms.
    qint32 SelectPrintFrom = 0;
    qint32 SelectPrintTo = 0;
    bool SelectPrintOk = false;

    // --- Print spooler helpers ---
    // The paper the automatic paper search looks for: inches, and the name of a form it creates.
    float AutoPaperWidth = 0;
    float AutoPaperHeight = 0;
    QString AutoPaperName;

    // --- Registry value reader: the results of the last successful read of each kind ---
    QString RegStringValue;
    QByteArray RegBinaryValue;
    qint32 RegDwordValue = 0;
    // Unset until a list of strings was read.
    std::optional<QStringList> RegMultiStringValue;
};

PrintingState& state();
// Back to the state of a fresh start (tests).
void resetState();

} // namespace printing
