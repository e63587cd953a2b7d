#pragma once

#include "platform/vb/array.h"

#include <QString>
#include <QtGlobal>

// The fit test of one item: whether a value would land inside the printable area of the printer that is set
// up, with the text preparation of printing an item, the page margins and the item offsets, without printing
// anything. The check window hands over its ticks and the print form type; each layout check sets the printer
// pattern and then tests its rows one by one. The print form type and the grid pitch are those of the print
// engine (printing::state().PrnPrintDenpyou, PrnWPitchDenom, PrnHPitchDenom), shared with slip printing.
namespace printcheck {

struct PrintCheckState {
    // The ticks of the last check: printer pattern 0..10, print form type 0..16, print item 0..100; -1 tested.
    platform::vb::Array3<qint16> PrnCheckOk{0, 10, 0, 16, 0, 100};
    // The printer pattern of the running layout check.
    qint16 PrnCheckPattern = 0;
};

PrintCheckState& state();
// Back to the state of a fresh start (tests).
void resetState();

// Replaces the ticks by a copy of the whole table; False when the table does not have the bounds of the print
// flags.
bool Fnc_SetPrnCheckOk(const platform::vb::Array3<qint16>& blnPara_CheckOk);
// The print form type whose rows of the ticks, margins and offsets the fit test reads. Always True.
bool Fnc_SetPrnCheckDenpyou(qint32 lngPara_PrintDenpyou);

// True when the item fits or is not ticked. Column and line are positions on the character grid; the print
// item number selects the tick and the item offsets. Only strike style 1 has its line tested. Every failure,
// an index outside the tables included, answers False.
bool Fnc_CheckItem(const QString& strPara_Text, float sngPara_X, float sngPara_Y, qint16 intPara_ItemNo,
                   qint16 intPara_StrikeStyle, const QString& strPara_OldText, qint16 intPara_PadWidth,
                   qint16 intPara_Decimals, bool blnPara_ZeroFlag);

// The text the fit test places: cut at NUL and trimmed, right-aligned in the pad width (bytes of its Shift-JIS
// form), up to decimals trailing zeros removed (a point left at the end stays), emptied by the zero flag when
// it is a numeric zero. A text such as ",000,000" (a right-aligned cut of "20,000,000,000") is not numeric and
// is tested with all its columns: the sample stands for the widest value, and a check should not pass a
// position that the widest value would leave.
QString checkItemText(const QString& text, qint16 padWidth, qint16 decimals, bool zeroFlag);

} // namespace printcheck
