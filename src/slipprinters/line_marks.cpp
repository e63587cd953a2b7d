/*
 * Works out what paper, the print image and the fit check decide alike for a layout row: its
 * column and line, where the image draws it, the image's own width, decimals, zero flag and
 * strike, and its zero-to-blank flag. For each detail line, readLineMarks reads the corrected
 * values that the layout's strike rule names into a LineMarks, and that line's rows then ask it
 * for their flag and old text. sampleLineMarks gives the marks used for lines of samples.
 * imagePosition starts from rowPosition and then may replace the column.
 */
#include "slipprinters/line_marks.h"

#include "common/text/sjis_text.h"
#include "platform/vb/conversion.h"
#include "printing/print_item.h"
#include "slipprinters/slip_values.h"

#include <cmath>

namespace slipprinters {

namespace vb = platform::vb;
using printing::Fnc_PrnIsZero;

namespace {

// Uses the zero-line table when all is set, else the other-value table. Each cancellation column
// from cancelFirst to cancelLast takes the job's strike style where the table marks (kind,
// column), else 0. A null table leaves every style at 0.
void setStyles(const LayoutTable& layout, const StrikeTables& tables, bool all, LineMarks& marks) {
    const vb::Array2<bool>* table = all ? tables.all : tables.one;
    for (int j = layout.cancelFirst; j <= layout.cancelLast; ++j)
        marks.styles.at(std::size_t(j)) = table && (*table)(layout.kind, j) ? tables.strikeStyle : 0;
}

} // namespace

QString cutAndTrim(const QString& text) {
    return common::Fnc_StrNullCut(text, common::TrimBoth);
}

bool isNumericZero(const QString& text) {
    return vb::IsNumeric(text) && Fnc_PrnIsZero(text);
}

bool LineMarks::flag(const Row& row) const {
    switch (row.flagSource) {
    case Flag::LineAll:
        return zeroCorrected;
    case Flag::CountZero:
        return countZero.at(std::size_t(row.flagIndex));
    case Flag::Correction:
        return correction;
    }
    return false;
}

QString LineMarks::markerOf(const Row& row) const {
    switch (row.oldKind) {
    case Old::Marker:
        return marker;
    case Old::CountMarker:
        return countMarker.at(std::size_t(row.partner));
    default:
        return QString();
    }
}

LineMarks readLineMarks(const LayoutTable& layout, const LineText& text, const StrikeTables& tables) {
    LineMarks marks;
    switch (layout.strike) {
    case StrikeRule::None:
        break;
    case StrikeRule::CorrectedQuantity: {
        const QString quantity =
            cutAndTrim(printing::Fnc_GetPrnNoData(text(Block::Detail, layout.correctedItem, layout.correctedBox),
                                                  layout.correctedWidth, layout.correctedDecimals));
        // A quantity of "0" sets zeroCorrected and marker "1". An empty quantity leaves every
        // style at 0. A non-empty quantity that is not zero applies the other-value table.
        marks.zeroCorrected = isNumericZero(quantity);
        marks.marker = marks.zeroCorrected ? QStringLiteral("1") : QString();
        if (!quantity.isEmpty())
            setStyles(layout, tables, marks.zeroCorrected, marks);
        break;
    }
    case StrikeRule::CorrectedCounts: {
        // Counts that are not numbers are skipped. Any numeric count sets correction, and a zero
        // count marks its own slot and the line's marker.
        for (std::size_t i = 0; i < marks.countZero.size(); ++i) {
            const QString count = cutAndTrim(text(Block::Detail, layout.countItems.at(i), 0));
            if (!vb::IsNumeric(count))
                continue;
            marks.correction = true;
            if (Fnc_PrnIsZero(count)) {
                marks.countZero[i] = true;
                marks.countMarker[i] = QStringLiteral("1");
                marks.marker = QStringLiteral("1");
            }
        }
        marks.zeroCorrected = marks.countZero[0] || marks.countZero[1] || marks.countZero[2];
        if (marks.correction)
            setStyles(layout, tables, marks.zeroCorrected, marks);
        break;
    }
    }
    return marks;
}

LineMarks sampleLineMarks(const LayoutTable& layout, const StrikeTables& tables) {
    LineMarks marks;
    if (layout.strike == StrikeRule::None)
        return marks;
    // Samples are never zero-corrected, so only the other-value table strikes them.
    marks.correction = layout.strike == StrikeRule::CorrectedCounts;
    setStyles(layout, tables, false, marks);
    return marks;
}

void rowPosition(const Row& row, qint32 printDenpyou, bool directBuffPrint, bool detail, int line, float& column,
                 float& lineOut) {
    column = row.column;
    lineOut = row.line;
    // A NaN indirectColumn means the row has none; it is used only when printing is not direct to
    // the buffer.
    if (!directBuffPrint && !std::isnan(row.indirectColumn))
        column = row.indirectColumn;
    // The first variant whose types hold the form wins. Its columnShift is added after any column
    // it sets.
    for (const Variant& variant : row.variants) {
        if (!variant.types || !inTypes(variant.types, printDenpyou))
            continue;
        if (!std::isnan(variant.column))
            column = variant.column;
        if (!std::isnan(variant.line))
            lineOut = variant.line;
        column += variant.columnShift;
        break;
    }
    if (detail)
        lineOut = float(double(lineOut) + 2.0 * line);
}

void imagePosition(const Row& row, qint32 printDenpyou, bool directBuffPrint, bool detail, int line, float& column,
                   float& lineOut) {
    rowPosition(row, printDenpyou, directBuffPrint, detail, line, column, lineOut);
    // The shift counts from the row's own column, not from a variant's. Base 40 with shift 0.2
    // gives 40.2, and a typed shift takes precedence over the shift for all types.
    const float base = !directBuffPrint && !std::isnan(row.indirectColumn) ? row.indirectColumn : row.column;
    if (row.imageShiftTypes && inTypes(row.imageShiftTypes, printDenpyou))
        column = base + row.imageShiftTyped;
    else if (!std::isnan(row.imageShiftAll))
        column = base + row.imageShiftAll;
}

Row imageRow(const Row& row) {
    Row r = row;
    if (row.imageWidth)
        r.width = *row.imageWidth;
    if (row.imageDecimals)
        r.decimals = *row.imageDecimals;
    if (row.imageZeroFlag)
        r.zeroFlag = *row.imageZeroFlag;
    // A strike column given for the image also makes the row take the line's marker as its old
    // text.
    if (row.imageStrikeCol) {
        r.strikeKind = Strike::Column;
        r.strikeCol = *row.imageStrikeCol;
        r.oldKind = Old::Marker;
    }
    return r;
}

bool rowZeroFlag(const Row& row, bool lineFlag, bool slipFlag) {
    switch (row.zeroFlag) {
    case Zero::No:
        return false;
    case Zero::Yes:
        return true;
    case Zero::Line:
        return lineFlag;
    case Zero::Total:
        return slipFlag;
    }
    return false;
}

} // namespace slipprinters
