#pragma once

#include "platform/vb/array.h"
#include "printing/print_positions.h"
#include "slipmodel/slip_records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace platform::printer {
class Printer;
}

namespace printing {

// The font of the overprinted marks of the device-context text layer.
struct PrnFontRecord {
    qint32 Size = 0; // whole points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethru = false;
    qint32 Angle = 0; // degrees
    QString Name;
    bool operator==(const PrnFontRecord&) const = default;
};

// Program-wide variables of the print engine.
struct PrintingState {
    PrintPositionTables Positions;
    // Set once the print position files of an old data set were upgraded and written in this run.
    bool PrintStateUpgraded = false;

    // --- The print job of one slip: set before the slip printer runs, kept until the next slip ---
    float PrnWPitchDenom = 10.0f; // characters per inch of the grid
    float PrnHPitchDenom = 6.0f;  // lines per inch
    qint16 PrnStrikeStyle = 0;    // CancelLineStyle + 1
    slipmodel::DenpyouHeadRecord PrnDenpyouHead;
    platform::vb::Array<slipmodel::DenpyouMeisaiRecord> PrnDenpyouMeisai;
    qint32 PrnPrintDenpyou = 0;
    // Set by a successful printer set-up and cleared when the job ends: a slip whose printer could not be
    // selected or set up is not printed on whatever printer happened to be current.
    bool PrnPrinterReady = false;
    // Why the last job did not come out (the print system's words), set when ending it failed, or why the printer
    // could not be selected where the print system failed.
    QString PrnFaultText;
    // Whether that cause holds for every later slip as well (the PDF folder missing, not a folder or not writable, a
    // full disk, a print server that does not answer or cannot be reached, a printer that is gone): a run of slip
    // prints stops at it.
    bool PrnFaultLasting = false;
    // The slip being printed as messages name it (its file and its place there), set while a read prints it; empty
    // for the slip on the window and for a check.
    QString PrnSlipName;

    // --- Device-context text layer ---
    platform::printer::Printer* PrnStrPrinter = nullptr; // the printer set up; null: idle
    qint32 PrnStrPrevMapMode = 0;
    PrnFontRecord PrnStrFont;

    // --- The print form state shared by the slip window, the print dialogs, the print image and the fit check ---
    // (The current printer pattern is the slip model's NowPrinterPattern.)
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
