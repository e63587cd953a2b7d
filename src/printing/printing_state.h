#pragma once

#include "platform/vb/array.h"
#include "printing/print_positions.h"
#include "slipmodel/slip_records.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform::printer {
class Printer;
}

namespace printing {

// The print options of the data layout in use (fields of its header), as the print road reads them.
struct LayoutPrintOptions {
    qint16 TorihikisakiPriority = 0; // 0 partner names from the print settings, 1 from the slip, other none
    qint16 CancelLineStyle = 1;      // 0 one line, 1 two lines, 2 overprint "=", 3 overprint "*"
    qint16 ZeroPrintMode = 1;        // 0 print zero corrections, 1 only a zero quantity, 2 neither
    qint16 PrintZeroPriceOn = 0;     // non-zero: zero prices print on lines with goods and a quantity
};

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

    // The header of the data layout in use belongs to the data layout files, which install this reader of
    // its print options. Unset: the values a start-up gives the header before any layout file is read.
    std::function<LayoutPrintOptions()> layoutPrintOptions;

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

    // --- Device-context text layer ---
    platform::printer::Printer* PrnStrPrinter = nullptr; // the printer set up; null: idle
    qint32 PrnStrPrevMapMode = 0;
    PrnFontRecord PrnStrFont;
};

PrintingState& state();
// Back to the state of a fresh start (tests).
void resetState();

// The print options of the data layout in use (layoutPrintOptions, or the start-up values).
LayoutPrintOptions currentLayoutPrintOptions();

} // namespace printing
