/*
 * Draws slip values on the preview canvas in the printer's grid. Fnc_PrintPaintItem checks the
 * item's print flag, formats the value as the printer does and places it with Fnc_PrintPaintOut.
 * It then strikes it with PrintPaintLine or overprints marks. Grid columns and lines become inches
 * through printing's grid functions, then twips at 1440 per inch. Each entry point catches
 * std::exception and returns false instead of throwing.
 */
#include "preview/image_paint.h"

#include "common/text/sjis_text.h"
#include "platform/text/cp932.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "preview/canvas.h"
#include "printing/grid_printer.h"
#include "printing/print_item.h"
#include "printing/printing_state.h"

#include <cmath>
#include <exception>

namespace preview {

namespace vb = platform::vb;

namespace {

constexpr double TwipsPerInch = 1440.0;

// Positions are kept to four decimals of an inch before they become twips, halves to the even digit.
double fourDecimals(double inches) {
    // std::nearbyint follows the current rounding mode, by default to the nearest value with
    // halves to even: a product of 12345.5 gives 12346 and 12344.5 gives 12344.
    return std::nearbyint(inches * 10000.0) / 10000.0;
}

Canvas& canvasOf(const PaintTarget& target) {
    // The raised run-time error is caught by the calling entry point, which then returns false.
    if (!target.canvas)
        vb::raise(vb::ErrInvalidCall);
    return *target.canvas;
}

} // namespace

bool Fnc_PrintPaintOut(const PaintTarget& target, float SngPara_X, float SngPara_Y, const QString& Str_Data,
                       float SngPara_XOfsetMM, float SngPara_YOfsetMM, float SngPara_WPitchDenom,
                       float SngPara_HPitchDenom) {
    try {
        Canvas& canvas = canvasOf(target);
        const double top = fourDecimals(printing::gridLineY(SngPara_Y, SngPara_YOfsetMM, SngPara_HPitchDenom));
        // The line is checked once for the whole text. Its top must lie on the canvas and a full
        // line height must fit below it: at 6 lines per inch that is 1440 / 6 = 240 twips.
        if (top < 0.0 || top * TwipsPerInch + TwipsPerInch / SngPara_HPitchDenom > canvas.heightTwips())
            return false;
        // The cell counter advances by each character's grid width. A full-width character thus
        // pushes the next one two columns on, e.g. cells 0, 2, 3 for full, full, half.
        int cell = 0;
        for (const QChar c : Str_Data) {
            const double left =
                fourDecimals(printing::gridCellX(SngPara_X, cell, SngPara_XOfsetMM, SngPara_WPitchDenom)) *
                TwipsPerInch;
            // Each character is checked on its own, so a text that runs off the right edge keeps
            // the characters already drawn and returns false.
            if (left < 0.0 || left + TwipsPerInch / SngPara_WPitchDenom > canvas.widthTwips())
                return false;
            canvas.character(left, top * TwipsPerInch, QString(c));
            cell += printing::gridCellsOf(c);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Offsets here are whole millimetres, unlike Fnc_PrintPaintOut's. The ends are clamped rather than
// rejected, so a line reaching past the canvas is drawn shortened.
bool PrintPaintLine(const PaintTarget& target, float SngPara_X, float SngPara_Y, float SngPara_X2, float SngPara_Y2,
                    qint16 IntPara_Style, qint16 IntPara_XOfsetMM, qint16 IntPara_YOfsetMM, float SngPara_WPitchDenom,
                    float SngPara_HPitchDenom) {
    try {
        Canvas& canvas = canvasOf(target);
        const double dx = IntPara_XOfsetMM * printing::InchesPerMillimetre;
        const double dy = IntPara_YOfsetMM * printing::InchesPerMillimetre;
        const auto x = [&](float column) {
            // At 10 columns per inch, column 10 gives (1.0 − 0.01) × 1440 = 1425.6 twips before
            // the offset.
            return (dx + (double(column) / SngPara_WPitchDenom - 0.01)) * TwipsPerInch;
        };
        const auto y = [&](float line) { return (dy + double(line) / SngPara_HPitchDenom) * TwipsPerInch; };
        const auto clamp = [](double value, double limit) {
            return value < 0.0 ? 0.0 : (value > limit ? limit : value);
        };
        const double width = canvas.widthTwips();
        const double height = canvas.heightTwips();
        canvas.line(clamp(x(SngPara_X), width), clamp(y(SngPara_Y), height), clamp(x(SngPara_X2), width),
                    clamp(y(SngPara_Y2), height), IntPara_Style);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PrintPaintItem(const PaintTarget& target, const QString& Str_Data, float SngPara_X, float SngPara_Y,
                        qint16 IntPara_ItemNo, qint16 IntPara_StrikeStyle, const QString& Str_OldData,
                        qint16 IntPara_PadWidth, qint16 IntPara_Decimals, bool BlnPara_ZeroFlag) {
    try {
        const printing::PrintPositionTables& positions = printing::state().Positions;
        const qint32 pattern = target.printerPattern;
        const qint32 type = target.printDenpyou;
        // A zero print flag means nothing is drawn, not even a strike.
        if (positions.DPrintOk(pattern, type, IntPara_ItemNo) == 0)
            return false;

        // The same text the printer hands to its grid: right-aligned, decimal zeros trimmed, zero blanked.
        const QString s = printing::printItemText(Str_Data, IntPara_PadWidth, IntPara_Decimals, BlnPara_ZeroFlag);
        const float offsetX = positions.DPrintState_X(pattern, type, IntPara_ItemNo);
        const float offsetY = positions.DPrintState_Y(pattern, type, IntPara_ItemNo);
        // Blank data skips the text but can still be struck when old text is given.
        if (!vb::Trim(Str_Data).isEmpty())
            Fnc_PrintPaintOut(target, SngPara_X, SngPara_Y, s, offsetX, offsetY, target.wPitch, target.hPitch);

        // A strike needs both a style and non-blank old text; otherwise the value alone is the
        // result.
        if (IntPara_StrikeStyle == printing::StrikeNone ||
            common::Fnc_StrNullCut(Str_OldData, common::TrimBoth).isEmpty())
            return true;
        const qint32 length = platform::text::lenB(s);
        const qint32 trimmed = platform::text::lenB(vb::Trim(s));
        // The strike spans only the non-blank part of the right-aligned text. For s = "   1234",
        // length is 7 and trimmed is 4, so the strike runs from X+3 to X+7.
        const float from = SngPara_X + float(length - trimmed);
        const float to = SngPara_X + float(length);
        // The lines move by whole millimetres; the overprinted marks by the offsets themselves.
        const qint16 lineX = vb::CInt(double(offsetX));
        const qint16 lineY = vb::CInt(double(offsetY));
        const auto strike = [&](float at) {
            PrintPaintLine(target, from, SngPara_Y + at, to, SngPara_Y + at, 0, lineX, lineY, target.wPitch,
                           target.hPitch);
        };
        switch (IntPara_StrikeStyle) {
        case printing::StrikeOneLine:
            strike(0.5f);
            break;
        case printing::StrikeTwoLines:
            strike(0.35f);
            strike(0.55f);
            break;
        case printing::StrikeEquals:
        case printing::StrikeAsterisks:
            // The marks are as many as the trimmed text's lenB count. They are drawn only when the
            // formatted text itself is not blank.
            if (!common::Fnc_StrNullCut(s, common::TrimBoth).isEmpty()) {
                const QChar mark = IntPara_StrikeStyle == printing::StrikeEquals ? QLatin1Char('=') : QLatin1Char('*');
                Fnc_PrintPaintOut(target, from, SngPara_Y, QString(trimmed, mark), offsetX, offsetY, target.wPitch,
                                  target.hPitch);
            }
            break;
        default:
            break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace preview
