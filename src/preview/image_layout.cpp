/*
 * Draws one slip onto the print image by walking a layout's rows: the rows above, each detail
 * line's rows in turn, then the rows below. A Drawer built for each call reads the slip, print
 * settings and layout header from the DrawContext. For each row it decides whether the row
 * applies, where it sits and what text it shows, then hands the result to Fnc_PrintPaintItem. Line
 * state is reset at the start of each line, while the slip flag carries across lines; an exception
 * ends the run with false.
 */
#include "preview/image_layout.h"

#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "printing/print_item.h"
#include "printing/print_item_numbers.h"
#include "slipmodel/layout_header.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_records.h"
#include "slipprinters/line_marks.h"
#include "slipprinters/slip_layout.h"
#include "slipprinters/slip_values.h"

#include <cmath>
#include <exception>

namespace preview {

namespace vb = platform::vb;
namespace sp = slipprinters;
using printing::Fnc_GetPrnNoData;
using sp::cutAndTrim;
using sp::isNumericZero;
using sp::Value;
using namespace Qt::StringLiterals;

namespace {

// What one detail line carries from row to row.
struct LineState {
    bool textMark = false; // a goods text of the line is filled
    bool lineFlag = true;  // zero prices stay blank
    // The line's cancel markers and per-column strike styles, set at the line's start from its
    // data or from the samples.
    sp::LineMarks marks;
};

// Built and run once per call; it holds references to the layout and context, so both must outlive
// it.
class Drawer {
public:
    Drawer(const ImageLayout& layout, const DrawContext& context)
        : layout_(layout)
        , frame_(layout.frame)
        , context_(context)
        , type_(context.target.printDenpyou) {}

    void run() {
        // A missing slip, print info or layout header raises an invalid-call error before anything
        // is drawn.
        if (!context_.slip || !context_.printInfo || !context_.layoutHeader)
            vb::raise(vb::ErrInvalidCall);
        source_ = {&context_.slip->Head, sp::linesOf(context_.slip->Meisai)};
        for (int k = 1; k <= frame_.partnerLines; ++k)
            partners_.at(std::size_t(k - 1)) =
                sp::partnerLineText(source_, frame_.kind, type_, context_.layoutHeader->TorihikisakiPriority,
                                    *context_.printInfo, frame_.partnerItem, k);
        // In sample mode the halves stay empty; the rows then show their samples instead.
        if (context_.dataMode) {
            slipFirst_ = sp::slipNoFirstHalf(context_.slip->Head);
            slipSecond_ = sp::slipNoSecondHalf(context_.slip->Head);
        }

        for (const ImageRow& row : layout_.above)
            place(row, false);
        // A slip without detail data draws no line at all; the samples fill every line.
        const int lines =
            context_.dataMode && context_.slip->Head.MeisaiCount == 0 ? 0 : sp::detailLinesOf(frame_, type_);
        // line_ is a member so that text(), rowPosition and the marks read the line being drawn.
        for (line_ = 0; line_ < lines; ++line_) {
            if (context_.dataMode && std::size_t(line_) >= source_.lines.size())
                vb::raise(vb::ErrSubscript);
            startLine();
            for (const ImageRow& row : layout_.detail)
                place(row, true);
            // Once any line ends with lineFlag cleared, slipFlag_ stays false for every later line
            // and the rows below, through rowZeroFlag.
            if (!state_.lineFlag)
                slipFlag_ = false;
        }
        line_ = 0;
        for (const ImageRow& row : layout_.below)
            place(row, false);
    }

private:
    QString text(Block block, int item, int box) const {
        // A slot outside the kind's position tables is run-time error 9 here; an unreadable text is empty.
        return sp::itemText(source_, frame_.kind, type_, block, line_, item, box);
    }

    // The line's marks and strike styles, before its rows are drawn. The samples strike by the table of lines
    // corrected to another value, with no zero correction.
    void startLine() {
        // Nothing carries over from the previous line: textMark starts false and lineFlag true.
        state_ = LineState{};
        const sp::StrikeTables tables{context_.cancelOne, context_.cancelAll, context_.strikeStyle};
        state_.marks =
            context_.dataMode
                ? sp::readLineMarks(
                      frame_, [this](Block block, int item, int box) { return text(block, item, box); }, tables)
                : sp::sampleLineMarks(frame_, tables);
    }

    // The text shown under a strike, chosen by oldKind: a marker from the line's marks, the old
    // digits formatted to oldWidth and oldDecimals, or the old text as read. In sample mode it is
    // the row's sampleOld, or empty when the row has none.
    QString oldText(const ImageRow& image) const {
        const Row& row = image.row;
        switch (row.oldKind) {
        case sp::Old::None:
            return QString();
        case sp::Old::Marker:
        case sp::Old::CountMarker:
            return state_.marks.markerOf(row);
        case sp::Old::Digits:
            if (!context_.dataMode)
                return image.sampleOld ? QString::fromUtf16(image.sampleOld) : QString();
            return cutAndTrim(
                Fnc_GetPrnNoData(text(row.oldBlock, row.oldItem, row.oldBox), row.oldWidth, row.oldDecimals));
        case sp::Old::Text:
            if (!context_.dataMode)
                return image.sampleOld ? QString::fromUtf16(image.sampleOld) : QString();
            return text(row.oldBlock, row.oldItem, row.oldBox);
        }
        return QString();
    }

    // The title of the first entry for this form type; empty when the frame lists none.
    QString title() const {
        for (const sp::TitleEntry& entry : frame_.titles) {
            if (entry.type == type_)
                return QString::fromUtf16(entry.text);
        }
        return QString();
    }

    // The data of the row in data mode; false when the row draws nothing for this slip.
    bool dataValue(const ImageRow& image, QString& out) {
        const Row& row = image.row;
        const slipmodel::DenpyouHeadRecord& head = context_.slip->Head;
        // The empty value still goes through place, so the row's position, strike and old text
        // apply.
        if (image.blankInData) {
            out.clear();
            return true;
        }
        switch (row.value) {
        case Value::Text:
            out = text(row.block, row.item, row.boxNo);
            return true;
        case Value::Amount: {
            const vb::Currency amount = sp::itemAmount(source_, frame_.kind, type_, row.block, line_, row.item);
            // A nonzero amount on a quantity-tested row, with PrintZeroPriceOn set and a goods
            // text already filled on this line, clears lineFlag. Only rows placed later on the
            // line see the change, so the detail table's row order matters.
            if (row.testedQuantity && state_.textMark && amount != vb::Currency() &&
                context_.layoutHeader->PrintZeroPriceOn != 0)
                state_.lineFlag = false;
            out = Fnc_GetPrnNoData(amount, row.width, row.decimals);
            return true;
        }
        case Value::DigitsOfText:
        case Value::DigitCells:
            out = Fnc_GetPrnNoData(text(row.block, row.item, row.boxNo), row.width, row.decimals);
            return true;
        case Value::Corrected:
            out = Fnc_GetPrnNoData(text(row.block, row.item, row.boxNo), row.width, row.decimals);
            // The zero text replaces an all-zero number; Fnc_PrnZeroToBlank then decides from the
            // marks' flag and the quantity setting whether the value is blanked.
            if (image.zeroText && isNumericZero(out))
                out = QString::fromUtf16(image.zeroText);
            out = printing::Fnc_PrnZeroToBlank(state_.marks.flag(row), out, row.isQuantity);
            return true;
        case Value::CheckDigitNo:
            out = sp::checkDigitNoText(head);
            return true;
        case Value::DateYear:
            out = sp::dateYearText(sp::normalisedDate(sp::dateFieldText(head, row.dateField)), row.dateRule,
                                   context_.dateStyle);
            return true;
        case Value::DateMonth:
            out = sp::dateMonthText(sp::normalisedDate(sp::dateFieldText(head, row.dateField)));
            return true;
        case Value::DateDay:
            out = sp::dateDayText(sp::normalisedDate(sp::dateFieldText(head, row.dateField)));
            return true;
        case Value::WholeDate:
            out = sp::wholeDateText(sp::dateFieldText(head, row.dateField), row.dateRule, context_.dateStyle);
            return true;
        case Value::SixDigitDate:
            out = sp::sixDigitDateText(sp::dateFieldText(head, row.dateField), row.dateRule, context_.dateStyle);
            return true;
        case Value::PartnerLine:
            // row.partner counts from 1; 0 or a number above the array's size throws out_of_range.
            out = partners_.at(std::size_t(row.partner - 1));
            return true;
        case Value::SlipNoFirst:
            out = slipFirst_;
            return true;
        case Value::SlipNoSecond:
            out = slipSecond_;
            return true;
        case Value::Title:
            out = title();
            return true;
        default:
            // The image reads nothing from the masters.
            out.clear();
            return true;
        }
    }

    // With the Era rule, style 0 gives 9999/99/99, style 1 gives 99/99/99 and any other style
    // gives H99/99/99.
    static QString wholeDateSample(sp::DateRule rule, qint16 style) {
        switch (rule) {
        case sp::DateRule::Era:
            return style == 0 ? u"9999/99/99"_s : style == 1 ? u"99/99/99"_s : u"H99/99/99"_s;
        case sp::DateRule::EraYear:
            return style == 0 ? u"9999/99/99"_s : u"99/99/99"_s;
        case sp::DateRule::SixStyles:
            switch (style) {
            case 0:
                return u"9999/99/99"_s;
            case 1:
                return u"99/99/99"_s;
            case 2:
                return u"H99/99/99"_s;
            case 3:
                return u"9999･99･99"_s;
            case 4:
                return u"99･99･99"_s;
            case 5:
                return u"H99･99･99"_s;
            default:
                // Data draws the eight stored characters in any other style.
                return u"99999999"_s;
            }
        }
        return QString();
    }

    // The sample of the row in sample mode.
    QString sampleValue(const ImageRow& image) const {
        const Row& row = image.row;
        const QString sample = QString::fromUtf16(image.sample);
        switch (row.value) {
        case Value::Amount:
        case Value::DigitsOfText:
        case Value::DigitCells:
            // AsData samples are formatted to the row's width and decimals as data would be; other
            // samples are drawn as written.
            return image.sampleWay == SampleWay::AsData ? Fnc_GetPrnNoData(sample, row.width, row.decimals) : sample;
        case Value::Corrected: {
            const QString digits =
                image.sampleWay == SampleWay::AsData ? Fnc_GetPrnNoData(sample, row.width, row.decimals) : sample;
            return printing::Fnc_PrnZeroToBlank(state_.marks.flag(row), digits, row.isQuantity);
        }
        case Value::DateYear:
            // An era-rule year in a style other than 0 or 1 shows H99; every other year sample is
            // 99.
            return row.dateRule == sp::DateRule::Era && context_.dateStyle != 0 && context_.dateStyle != 1 ? u"H99"_s
                                                                                                           : u"99"_s;
        case Value::DateMonth:
        case Value::DateDay:
            return u"99"_s;
        case Value::WholeDate:
            return wholeDateSample(row.dateRule, context_.dateStyle);
        case Value::SixDigitDate:
            return u"999999"_s;
        case Value::Title:
            return title();
        default:
            return sample;
        }
    }

    // Skips a row that does not apply, finds its column and line, gets its value, strike style and
    // old text, and paints it.
    void place(const ImageRow& image, bool detail) {
        const Row& row = image.row;
        if (!sp::rowApplies(row, type_, context_.directBuffPrint, context_.dateStyle))
            return;
        // The slip-number halves print only when the slip is not drawn straight from the buffer,
        // and only when JisyaNoPosition is 0 for a head row or 1 for any other place.
        if (row.value == Value::SlipNoFirst || row.value == Value::SlipNoSecond) {
            const qint32 wanted = row.place == sp::Place::Head ? 0 : 1;
            if (context_.directBuffPrint || context_.printInfo->JisyaNoPosition != wanted)
                return;
        }
        float column = 0;
        float line = 0;
        sp::rowPosition(row, type_, context_.directBuffPrint, detail, line_, column, line);
        const qint16 itemNo = printing::Fnc_GetPrintItemNo(type_, qint32(row.printBlock), row.printItem);
        QString value;
        if (context_.dataMode) {
            if (!dataValue(image, value))
                return;
        } else {
            value = sampleValue(image);
        }
        // After lineFlag is cleared, a zero on a zeroPriceText row is shown as 0.0 instead of its
        // formatted zeros.
        if (row.zeroPriceText && !state_.lineFlag && isNumericZero(value))
            value = QStringLiteral("0.0");

        const bool zeroFlag = sp::rowZeroFlag(row, state_.lineFlag, slipFlag_);
        qint16 strikeStyle = 0;
        QString old;
        switch (row.strikeKind) {
        case sp::Strike::None:
            break;
        case sp::Strike::Column:
            // strikeCol indexes the line's per-column styles; an index outside them throws
            // out_of_range.
            strikeStyle = state_.marks.styles.at(std::size_t(row.strikeCol));
            old = oldText(image);
            break;
        case sp::Strike::Job:
            strikeStyle = context_.strikeStyle;
            old = oldText(image);
            break;
        }
        // Cell k gets the value's k-th character at column cells[k]; cells past the value's end
        // get an empty string, with no padding or decimals.
        if (row.value == Value::DigitCells) {
            // Each character of the whole width in a box of its own, as a plain value.
            for (int k = 0; k < row.cellCount; ++k)
                Fnc_PrintPaintItem(context_.target, value.mid(k, 1), row.cells[k], line, itemNo, strikeStyle, old, 0, 0,
                                   zeroFlag);
        } else {
            Fnc_PrintPaintItem(context_.target, value, column, line, itemNo, strikeStyle, old, row.width, row.decimals,
                               zeroFlag);
        }
        // Only a non-blank goods text in data mode sets the mark, and only rows placed after it on
        // the same line see it.
        if (row.description && context_.dataMode && !cutAndTrim(value).isEmpty())
            state_.textMark = true;
    }

    const ImageLayout& layout_;
    const sp::LayoutTable& frame_;
    const DrawContext& context_;
    const qint32 type_;
    sp::SlipSource source_;
    std::array<QString, slipmodel::DenpyouPrintInfoRecord::PartnerLines> partners_;
    QString slipFirst_;
    QString slipSecond_;
    bool slipFlag_ = true;
    LineState state_;
    // The detail line being drawn, from 0; it stays 0 while the rows above and below are placed.
    int line_ = 0;
};

} // namespace

// A std::exception ends the run and gives false; whatever was painted before it stays on the
// canvas.
bool drawImageLayout(const ImageLayout& layout, const DrawContext& context) {
    try {
        Drawer(layout, context).run();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace preview
