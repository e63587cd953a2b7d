#pragma once

#include "platform/vb/currency.h"

#include <QString>
#include <QtGlobal>

// One value of a slip on the page: switched on or off by its print item, right-aligned in its byte width,
// trailing decimal zeros removed, a zero blanked on request, moved by the page margins and the item's offsets,
// printed on the character grid and struck through when asked to; and the helpers that prepare numbers.
namespace printing {

// Strike styles of Fnc_PrintItem.
enum StrikeStyle : qint16 {
    StrikeNone = 0,
    StrikeOneLine = 1,
    StrikeTwoLines = 2,
    StrikeEquals = 3,
    StrikeAsterisks = 4,
};

// False when the item's print flag is off (or the print item number is no item) and nothing was done; True
// otherwise, also when part of the value fell outside the printable area. Flags, offsets and margins come
// from the current printer pattern and the print form type of the slip being printed (PrnPrintDenpyou).
bool Fnc_PrintItem(const QString& strPara_Text, float sngPara_X, float sngPara_Y, qint16 intPara_ItemNo,
                   qint16 intPara_StrikeStyle, const QString& strPara_OldText, qint16 intPara_PadWidth,
                   qint16 intPara_Decimals, bool blnPara_ZeroFlag);

// The value times 10 to the power of the decimals, its whole part right-aligned in width characters without
// a decimal point; the empty text for an empty or non-numeric value or one that does not fit.
QString Fnc_GetPrnNoData(const QString& varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals);
QString Fnc_GetPrnNoData(const platform::vb::Currency& varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals);

// The text, or the empty text when apply is set, the data layout's ZeroPrintMode blanks it (2, or 1 for an
// amount) and it is a numeric zero.
QString Fnc_PrnZeroToBlank(bool blnPara_Apply, const QString& strPara_Text, bool blnPara_Quantity);

// True when the value reads as a fixed-point number of four decimals equal to 0.
bool Fnc_PrnIsZero(const QString& varPara_Value);

// The text of Fnc_PrintItem after its pad, trailing-zero and zero steps: what reaches the grid.
QString printItemText(const QString& text, qint16 padWidth, qint16 decimals, bool zeroFlag);

} // namespace printing
