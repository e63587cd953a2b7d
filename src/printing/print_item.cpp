/*
 * Prints one slip value. Fnc_PrintItem looks up the item's print flag, offsets and margins in the
 * position tables for the current printer pattern and print form type, then shapes the text with
 * printItemText. It hands the text to the grid printer and finally strikes it through with lines
 * or with overprinted marks. Fnc_GetPrnNoData turns a value into fixed-width digits, and
 * Fnc_PrnZeroToBlank and Fnc_PrnIsZero decide when a zero is blanked. Every Fnc_ function except
 * Fnc_PrnIsZero catches std::exception and returns False, the empty text or its input unchanged.
 */
#include "printing/print_item.h"

#include "common/number_format.h"
#include "common/text/sjis_text.h"
#include "platform/text/cp932.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "printing/dc_text.h"
#include "printing/grid_printer.h"
#include "printing/printing_state.h"
#include "slipmodel/slipmodel_state.h"

#include <cmath>
#include <exception>

namespace printing {

namespace vb = platform::vb;
using vb::Currency;

namespace {

// Whole millimetres, halves to the even number, as a 16-bit value.
qint16 wholeMillimetres(float millimetres) {
    // Strike lines take whole millimetres while the text keeps the exact offset; for example, 2.5
    // becomes 2 and 3.5 becomes 4.
    return vb::CInt(double(millimetres));
}

// The value is scaled through double so that the formatter prints only the whole part; for
// example, 12.34 with 2 decimals becomes 1234, right-aligned in the width.
QString digitsOf(const Currency& value, qint16 width, qint16 decimals) {
    Currency scaled = value;
    if (decimals != 0)
        scaled = Currency::fromDouble(value.toDouble() * std::pow(10.0, decimals));
    QString out;
    common::Fnc_FormatNumber(scaled, width, 0, 0, 10, QString(), 0, out);
    return out;
}

} // namespace

// Blanks are put in front and the rightmost padWidth Shift-JIS bytes are kept, so the text ends at
// its width; a failed cut raises an invalid-call error, which Fnc_PrintItem's try turns into
// False. For example, "10.00" with pad 8 and decimals 2 gives "   10.00", then "   10.", then "
// 10".
QString printItemText(const QString& text, qint16 padWidth, qint16 decimals, bool zeroFlag) {
    QString s = common::Fnc_StrNullCut(text, common::TrimBoth);
    if (padWidth > 0) {
        QString padded;
        if (!common::Fnc_AnsiRightB(QString(padWidth, QLatin1Char(' ')) + s, padWidth, padded))
            vb::raise(vb::ErrInvalidCall);
        s = padded;
    }
    // The zeros after the decimal point go; the digits before them keep their columns.
    for (int i = 0; i < decimals && s.endsWith(QLatin1Char('0')); ++i)
        s.chop(1);
    if (decimals != 0 && s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // For example, "   0.00" with decimals 2 has become "   0", which is numeric and reads as
    // zero, so it is cleared.
    if (zeroFlag && vb::IsNumeric(s) && Fnc_PrnIsZero(s))
        s.clear();
    return s;
}

bool Fnc_PrintItem(const QString& strPara_Text, float sngPara_X, float sngPara_Y, qint16 intPara_ItemNo,
                   qint16 intPara_StrikeStyle, const QString& strPara_OldText, qint16 intPara_PadWidth,
                   qint16 intPara_Decimals, bool blnPara_ZeroFlag) {
    try {
        const PrintingState& job = state();
        const PrintPositionTables& positions = job.Positions;
        const qint32 pattern = slipmodel::state().NowPrinterPattern;
        const qint32 type = job.PrnPrintDenpyou;
        // An item number outside 0..100 raises run-time error 9 in the table lookup, and the catch
        // below turns that into False.
        if (positions.DPrintOk(pattern, type, intPara_ItemNo) == 0)
            return false;

        const QString s = printItemText(strPara_Text, intPara_PadWidth, intPara_Decimals, blnPara_ZeroFlag);
        // The item offset plus the margin of the pattern and type, both in millimetres.
        const float offsetX =
            positions.DPrintState_X(pattern, type, intPara_ItemNo) + positions.DPrintStateM_X(pattern, type);
        const float offsetY =
            positions.DPrintState_Y(pattern, type, intPara_ItemNo) + positions.DPrintStateM_Y(pattern, type);
        const float wPitch = job.PrnWPitchDenom;
        const float hPitch = job.PrnHPitchDenom;
        // The test uses the raw value, so a value that the zero flag blanked still reaches the
        // grid as the empty text.
        if (!vb::Trim(strPara_Text).isEmpty())
            Fnc_PrintGridText(sngPara_X, sngPara_Y, s, offsetX, offsetY, wPitch, hPitch);

        // The old text only has to be non-empty after the NUL cut and the trim; its content is not
        // otherwise used.
        if (intPara_StrikeStyle == StrikeNone || common::Fnc_StrNullCut(strPara_OldText, common::TrimBoth).isEmpty())
            return true;
        // Byte counts of the Shift-JIS form equal grid columns. For example, s = "   12.5" gives
        // length 7, trimmed 4 and lead 3, so the strike runs from X+3 to X+7, over the visible
        // characters only.
        const qint32 length = platform::text::lenB(s);
        const qint32 trimmed = platform::text::lenB(vb::Trim(s));
        const float lead = float(length - trimmed);
        const float from = sngPara_X + lead;
        const float to = sngPara_X + float(length);
        switch (intPara_StrikeStyle) {
        case StrikeOneLine:
        case StrikeTwoLines: {
            const qint16 lineX = wholeMillimetres(offsetX);
            const qint16 lineY = wholeMillimetres(offsetY);
            const auto strike = [&](float at) {
                // Fractions of a line below the text's line: 0.5 for one line, 0.35 and 0.55 for
                // two.
                const float y = sngPara_Y + at;
                Fnc_PrintGridLine(from, y, to, y, 0, lineX, lineY, wPitch, hPitch);
            };
            if (intPara_StrikeStyle == StrikeOneLine) {
                strike(0.5f);
            } else {
                strike(0.35f);
                strike(0.55f);
            }
            break;
        }
        case StrikeEquals:
        case StrikeAsterisks:
            if (!common::Fnc_StrNullCut(s, common::TrimBoth).isEmpty()) {
                const QChar mark = intPara_StrikeStyle == StrikeEquals ? QLatin1Char('=') : QLatin1Char('*');
                // One single-byte mark per byte of the trimmed text, so a full-width character
                // gets two marks.
                Fnc_PrnStrOverPrint(from, sngPara_Y, QString(trimmed, mark), offsetX, offsetY, wPitch, hPitch);
            }
            break;
        // Other style numbers draw nothing and still return True.
        default:
            break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString Fnc_GetPrnNoData(const QString& varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals) {
    try {
        // Only numeric, non-empty text reaches Currency::parse.
        if (varPara_Value.isEmpty() || !vb::IsNumeric(varPara_Value))
            return QString();
        return digitsOf(Currency::parse(varPara_Value), intPara_Width, intPara_Decimals);
    } catch (const std::exception&) {
        return QString();
    }
}

QString Fnc_GetPrnNoData(const Currency& varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals) {
    try {
        return digitsOf(varPara_Value, intPara_Width, intPara_Decimals);
    } catch (const std::exception&) {
        return QString();
    }
}

QString Fnc_PrnZeroToBlank(bool blnPara_Apply, const QString& strPara_Text, bool blnPara_Quantity) {
    try {
        if (!blnPara_Apply)
            return strPara_Text;
        const qint16 mode = slipmodel::state().LayOutHeader.ZeroPrintMode;
        // For example, mode 1 with blnPara_Quantity set returns "0" unchanged, and mode 0 never
        // blanks.
        if (!(mode == 2 || (mode == 1 && !blnPara_Quantity)))
            return strPara_Text;
        // The comparison is a Currency comparison, so "0", "0.00" and "-0" all blank.
        if (vb::IsNumeric(strPara_Text) && Currency::parse(strPara_Text) == Currency())
            return QString();
        return strPara_Text;
    } catch (const std::exception&) {
        return strPara_Text;
    }
}

bool Fnc_PrnIsZero(const QString& varPara_Value) {
    Currency value;
    // A text that fails to parse counts as not zero.
    return Currency::tryParse(varPara_Value, value) && value == Currency();
}

} // namespace printing
