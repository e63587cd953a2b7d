#pragma once

#include <QString>
#include <QtGlobal>

// The grid output of the print image and its field drawer: one value of a slip placed on the form's picture
// with the print flag, item offsets, right-alignment, trailing-zero trimming, zero blanking and strike-through
// of the printed slip. The page margins of the print settings belong to paper alone and are not added. The
// number helpers are the printer's (printing/print_item.h): Fnc_GetPrnNoData for digits-only amounts (an
// amount too large gives the empty text, as on paper), Fnc_PrnZeroToBlank and Fnc_PrnIsZero.
namespace preview {

class Canvas;

// Where the primitives draw: the canvas, the print form type and printer pattern whose print flags and item
// offsets apply, and the grid (columns and lines per inch).
struct PaintTarget {
    Canvas* canvas = nullptr;
    qint32 printDenpyou = 0;
    qint16 printerPattern = 0;
    float wPitch = 10.0f;
    float hPitch = 6.0f;
};

// One value: false when the item's print flag is off (or the print item number is none), and on a run-time
// error; true otherwise, also when part of the value fell outside the canvas.
bool Fnc_PrintPaintItem(const PaintTarget& target, const QString& Str_Data, float SngPara_X, float SngPara_Y,
                        qint16 IntPara_ItemNo, qint16 IntPara_StrikeStyle, const QString& Str_OldData,
                        qint16 IntPara_PadWidth, qint16 IntPara_Decimals, bool BlnPara_ZeroFlag);

// A text at a column and line, one character per cell (two for a full-width one), moved by offsets in
// millimetres. False when the line lies outside the canvas (nothing drawn) or a character's cell does (the
// characters before it stay).
bool Fnc_PrintPaintOut(const PaintTarget& target, float SngPara_X, float SngPara_Y, const QString& Str_Data,
                       float SngPara_XOfsetMM, float SngPara_YOfsetMM, float SngPara_WPitchDenom,
                       float SngPara_HPitchDenom);

// A line between two grid positions, 0.01 inch left of the columns, clamped to the canvas.
bool PrintPaintLine(const PaintTarget& target, float SngPara_X, float SngPara_Y, float SngPara_X2, float SngPara_Y2,
                    qint16 IntPara_Style, qint16 IntPara_XOfsetMM, qint16 IntPara_YOfsetMM, float SngPara_WPitchDenom,
                    float SngPara_HPitchDenom);

} // namespace preview
