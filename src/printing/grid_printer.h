#pragma once

#include "platform/vb/currency.h"

#include <QString>
#include <QtGlobal>

namespace platform::printer {
class Printer;
class LastingPrintFault;
} // namespace platform::printer

// The character grid on the program-wide printer object: a text placed one character at a time at its
// column and line (a full-width character takes two columns), lines between grid positions, and the dry-run
// twins that answer whether a text or a line would lie inside the printable area. Positions count in inches
// from the top-left corner of the printable area; offsets are millimetres of 0.039375 inch (a tenth of a
// centimetre at 567 twips per centimetre). Every procedure traps its run-time errors and returns False.
namespace printing {

// 1 mm on the grid, in inches.
inline constexpr double InchesPerMillimetre = 567.0 / 1440.0 / 10.0;

// The installed printer with exactly this device name becomes current; False (nothing changed) when none has it. A
// fault of the print system that holds for later slips as well (a print server that does not answer) is kept in
// PrnFaultText and PrnFaultLasting of the print state, here and in Fnc_SetupPrinter.
bool Fnc_SelectPrinter(const QString& strPara_PrinterName);

// Selects the printer and sets font, inch scale and, with use paper size, the custom page (grown a twip at a
// time until its printable part is as large as wanted, at most 21 twips); then sets up the device-context
// text layer with the printer's font.
bool Fnc_SetupPrinter(float sngPara_PaperWidth, float sngPara_PaperHeight, const QString& strPara_PrinterName,
                      const QString& strPara_FontName, float sngPara_FontSize, qint16 intPara_UsePaperSize);

// True when every character was printed; the characters before the first one outside the printable area stay.
bool Fnc_PrintGridText(float sngPara_X, float sngPara_Y, const QString& strPara_Text, float sngPara_OffsetX,
                       float sngPara_OffsetY, float sngPara_WPitch, float sngPara_HPitch);
// Whether Fnc_PrintGridText would print every character; prints nothing.
bool Fnc_CheckGridText(float sngPara_X, float sngPara_Y, const QString& strPara_Text,
                       const platform::vb::Currency& curPara_OffsetX, const platform::vb::Currency& curPara_OffsetY,
                       float sngPara_WPitch, float sngPara_HPitch);

// A line between two grid positions, 0.01 inch left of the columns, clamped to the printable area.
bool Fnc_PrintGridLine(float sngPara_X1, float sngPara_Y1, float sngPara_X2, float sngPara_Y2, qint16 intPara_DrawStyle,
                       qint16 intPara_OffsetX, qint16 intPara_OffsetY, float sngPara_WPitch, float sngPara_HPitch);
// Whether both ends lie inside the printable area (bounds included); draws nothing.
bool Fnc_CheckGridLine(float sngPara_X1, float sngPara_Y1, float sngPara_X2, float sngPara_Y2, qint16 intPara_DrawStyle,
                       qint16 intPara_OffsetX, qint16 intPara_OffsetY, float sngPara_WPitch, float sngPara_HPitch);

bool Fnc_PrintNewPage();
// Ends the document: the job goes to the print system. False when that failed (the job could not be started, its
// file could not be written, the queue refused it); PrnFaultText of the print state then says why and
// PrnFaultLasting whether the cause holds for later slips as well.
bool Fnc_PrintEndDoc();
// Keeps the fault in PrnFaultText and PrnFaultLasting of the print state.
void noteLastingFault(const platform::printer::LastingPrintFault& fault);

// Grid positions in inches, in double precision: the line of a text and the cell c of its characters. Shared
// with the device-context text layer.
double gridLineY(float sngPara_Y, double offsetMillimetres, float sngPara_HPitch);
double gridCellX(float sngPara_X, int cell, double offsetMillimetres, float sngPara_WPitch);
// Sets the printer's vertical position to the line, which it holds in single precision; whether a whole line
// from there fits the printable height.
bool placeGridLine(platform::printer::Printer& printer, double y, float sngPara_HPitch);
// Whether a cell from x fits the printable width (the printer's scaleWidth(), which a text's cells share).
bool gridCellFits(double printableWidth, double x, float sngPara_WPitch);
// Columns a character takes: 1 for a single-byte character of the Shift-JIS form, 2 otherwise.
int gridCellsOf(QChar c);

} // namespace printing
