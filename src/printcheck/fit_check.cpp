/*
 * Tests single items against the print engine's grid without printing, and keeps the ticks and the
 * printer pattern in one function-local static. Fnc_SetPrnCheckOk and Fnc_SetPrnCheckDenpyou must
 * run before Fnc_CheckItem. Fnc_CheckItem reads the tick from this state and the print form type
 * from printing::state(). It prepares the text with checkItemText, adds the margin and the item
 * offset, and asks the grid printer about the text and any strike line.
 */
#include "printcheck/fit_check.h"

#include "common/text/sjis_text.h"
#include "platform/vb/conversion.h"
#include "platform/vb/currency.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "printing/grid_printer.h"
#include "printing/print_item.h"
#include "printing/printing_state.h"

#include <exception>

namespace printcheck {

namespace vb = platform::vb;

PrintCheckState& state() {
    // Built on first use and shared by every caller; resetState overwrites it in place.
    static PrintCheckState s;
    return s;
}

void resetState() {
    state() = PrintCheckState{};
}

bool Fnc_SetPrnCheckOk(const vb::Array3<qint16>& blnPara_CheckOk) {
    try {
        for (int d = 1; d <= 3; ++d) {
            const int upper = d == 1 ? 10 : d == 2 ? 16 : 100;
            // Dimension 1 must run 0..10, dimension 2 0..16 and dimension 3 0..100; any other
            // bounds leave the current ticks untouched.
            if (blnPara_CheckOk.lbound(d) != 0 || blnPara_CheckOk.ubound(d) != upper)
                return false;
        }
        state().PrnCheckOk = blnPara_CheckOk;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetPrnCheckDenpyou(qint32 lngPara_PrintDenpyou) {
    // Writes the print engine's state, which slip printing also reads, and the value stays set
    // after the check.
    printing::state().PrnPrintDenpyou = lngPara_PrintDenpyou;
    return true;
}

QString checkItemText(const QString& text, qint16 padWidth, qint16 decimals, bool zeroFlag) {
    QString s = common::Fnc_StrNullCut(text, common::TrimBoth);
    if (padWidth > 0) {
        QString padded;
        // Putting padWidth blanks in front and then taking the rightmost padWidth bytes
        // right-aligns the text: "12" with width 5 becomes "   12".
        if (!common::Fnc_AnsiRightB(QString(padWidth, QLatin1Char(' ')) + s, padWidth, padded))
            vb::raise(vb::ErrInvalidCall);
        s = padded;
    }
    // Removes at most decimals zeros from the end: with decimals 2, "1.00" becomes "1." and "1.50"
    // becomes "1.5".
    for (int i = 0; i < decimals && s.endsWith(QLatin1Char('0')); ++i)
        s.chop(1);
    // A text whose trimmed form starts with a comma is never blanked, so a cut sample keeps all
    // its columns.
    if (zeroFlag && !vb::Trim(s).startsWith(QLatin1Char(',')) && vb::IsNumeric(s) && printing::Fnc_PrnIsZero(s))
        s.clear();
    return s;
}

bool Fnc_CheckItem(const QString& strPara_Text, float sngPara_X, float sngPara_Y, qint16 intPara_ItemNo,
                   qint16 intPara_StrikeStyle, const QString& strPara_OldText, qint16 intPara_PadWidth,
                   qint16 intPara_Decimals, bool blnPara_ZeroFlag) {
    try {
        const printing::PrintingState& engine = printing::state();
        const qint32 pattern = state().PrnCheckPattern;
        const qint32 type = engine.PrnPrintDenpyou;
        // A zero tick means the item is not tested and counts as fitting.
        if (state().PrnCheckOk(pattern, type, intPara_ItemNo) == 0)
            return true;

        const QString s = checkItemText(strPara_Text, intPara_PadWidth, intPara_Decimals, blnPara_ZeroFlag);
        const printing::PrintPositionTables& positions = engine.Positions;
        // Single additions, as the item output adds them.
        const float offsetX =
            positions.DPrintStateM_X(pattern, type) + positions.DPrintState_X(pattern, type, intPara_ItemNo);
        const float offsetY =
            positions.DPrintStateM_Y(pattern, type) + positions.DPrintState_Y(pattern, type, intPara_ItemNo);
        const float wPitch = engine.PrnWPitchDenom;
        const float hPitch = engine.PrnHPitchDenom;

        // Blankness is judged on the raw text, so a value that the zero flag emptied is still
        // passed on, as an empty s.
        if (!vb::Trim(strPara_Text).isEmpty() &&
            !printing::Fnc_CheckGridText(sngPara_X, sngPara_Y, s, vb::Currency::fromDouble(double(offsetX)),
                                         vb::Currency::fromDouble(double(offsetY)), wPitch, hPitch))
            return false;

        if (intPara_StrikeStyle == printing::StrikeOneLine &&
            !common::Fnc_StrNullCut(strPara_OldText, common::TrimBoth).isEmpty()) {
            // The line spans one column per character, from the first non-blank one to the end.
            const qsizetype length = s.size();
            // blanks counts what Trim removes, which for a padded value is the leading pad: "
            // 12" gives from X + 3 and to X + 5, at Y + 0.5.
            const qsizetype blanks = length - vb::Trim(s).size();
            const float from = sngPara_X + float(blanks);
            const float to = sngPara_X + float(length);
            const float y = sngPara_Y + 0.5f;
            // The line test takes the offsets through vb::CInt as whole numbers, where the text
            // test takes them as Currency.
            if (!printing::Fnc_CheckGridLine(from, y, to, y, 0, vb::CInt(double(offsetX)), vb::CInt(double(offsetY)),
                                             wPitch, hPitch))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace printcheck
