#include "slipprinters/slip_layout.h"

#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "printing/print_item.h"
#include "printing/print_item_numbers.h"
#include "slipmodel/layout_header.h"
#include "slipmodel/print_info.h"
#include "slipprinters/line_marks.h"

#include <cmath>

namespace slipprinters {

namespace vb = platform::vb;
using printing::Fnc_GetPrnNoData;

ItemSink::~ItemSink() = default;

namespace {

// What one detail line carries from row to row.
struct LineState {
    bool textFlag = false; // a description text of the line is filled
    bool zero = true;      // zero prices stay blank
    LineMarks marks;
};

class Interpreter {
public:
    Interpreter(const LayoutTable& layout, const SlipContext& context, ItemSink& sink)
        : layout_(layout)
        , context_(context)
        , sink_(sink) {}

    void run() {
        if (!context_.slip.head || !context_.printInfo || !context_.layoutHeader)
            vb::raise(vb::ErrInvalidCall);
        const slipmodel::DenpyouHeadRecord& head = *context_.slip.head;
        for (int k = 1; k <= layout_.partnerLines; ++k)
            partners_.at(std::size_t(k - 1)) = partnerLineText(context_.slip, layout_.kind, context_.printDenpyou,
                                                               context_.layoutHeader->TorihikisakiPriority,
                                                               *context_.printInfo, layout_.partnerItem, k);
        slipFirst_ = slipNoFirstHalf(head);
        slipSecond_ = slipNoSecondHalf(head);

        for (const Row& row : layout_.above)
            place(row, false);
        const int lines = detailLinesOf(layout_, context_.printDenpyou);
        for (line_ = 0; line_ < lines; ++line_) {
            startLine();
            for (const Row& row : layout_.detail)
                place(row, true);
            if (!state_.zero)
                totalZero_ = false;
        }
        line_ = 0;
        for (const Row& row : layout_.below)
            place(row, false);
    }

private:
    QString text(Block block, int item, int box) const {
        return itemText(context_.slip, layout_.kind, context_.printDenpyou, block, line_, item, box);
    }

    // The line's strike styles and markers, before its rows print.
    void startLine() {
        state_ = LineState{};
        state_.marks = readLineMarks(layout_, [this](Block block, int item, int box) { return text(block, item, box); },
                                     {context_.cancelOne, context_.cancelAll, context_.strikeStyle});
    }

    QString oldText(const Row& row) const {
        switch (row.oldKind) {
        case Old::None:
            return QString();
        case Old::Marker:
        case Old::CountMarker:
            return state_.marks.markerOf(row);
        case Old::Digits:
            return cutAndTrim(
                Fnc_GetPrnNoData(text(row.oldBlock, row.oldItem, row.oldBox), row.oldWidth, row.oldDecimals));
        case Old::Text:
            return text(row.oldBlock, row.oldItem, row.oldBox);
        }
        return QString();
    }

    const slipmodel::DenpyouMeisaiRecord& currentLine() const {
        if (line_ < 0 || std::size_t(line_) >= context_.slip.lines.size())
            vb::raise(vb::ErrSubscript);
        return context_.slip.lines[std::size_t(line_)];
    }

    // The value of the row; false when the row places nothing for this slip.
    bool value(const Row& row, QString& out) {
        const slipmodel::DenpyouHeadRecord& head = *context_.slip.head;
        switch (row.value) {
        case Value::Text:
            out = text(row.block, row.item, row.boxNo);
            return true;
        case Value::Amount: {
            const vb::Currency amount =
                itemAmount(context_.slip, layout_.kind, context_.printDenpyou, row.block, line_, row.item);
            if (row.testedQuantity && state_.textFlag && amount != vb::Currency() &&
                context_.layoutHeader->PrintZeroPriceOn != 0)
                state_.zero = false;
            out = Fnc_GetPrnNoData(amount, row.width, row.decimals);
            return true;
        }
        case Value::DigitsOfText:
            out = Fnc_GetPrnNoData(text(row.block, row.item, row.boxNo), row.width, row.decimals);
            return true;
        case Value::Corrected:
            out = printing::Fnc_PrnZeroToBlank(
                state_.marks.flag(row), Fnc_GetPrnNoData(text(row.block, row.item, row.boxNo), row.width, row.decimals),
                row.isQuantity);
            return true;
        case Value::CheckDigitNo:
            out = checkDigitNoText(head);
            return true;
        case Value::DateYear:
            out = dateYearText(normalisedDate(dateFieldText(head, row.dateField)), row.dateRule, context_.dateStyle);
            return true;
        case Value::DateMonth:
            out = dateMonthText(normalisedDate(dateFieldText(head, row.dateField)));
            return true;
        case Value::DateDay:
            out = dateDayText(normalisedDate(dateFieldText(head, row.dateField)));
            return true;
        case Value::WholeDate:
            out = wholeDateText(dateFieldText(head, row.dateField), row.dateRule, context_.dateStyle);
            return true;
        case Value::SixDigitDate:
            out = sixDigitDateText(dateFieldText(head, row.dateField), row.dateRule, context_.dateStyle);
            return true;
        case Value::PartnerLine:
            out = partners_.at(std::size_t(row.partner - 1));
            return true;
        case Value::SlipNoFirst:
        case Value::SlipNoSecond: {
            const qint32 wanted = row.place == Place::Head ? 0 : 1;
            if (context_.directBuffPrint || context_.printInfo->JisyaNoPosition != wanted)
                return false;
            out = row.value == Value::SlipNoFirst ? slipFirst_ : slipSecond_;
            return true;
        }
        case Value::CustomerCode:
            out = customerCodeText(head.TokuiRecNo);
            return true;
        case Value::GoodsCode:
            out = goodsCodeText(currentLine().SyouhinRecNo);
            return true;
        case Value::Title:
            for (const TitleEntry& entry : layout_.titles) {
                if (entry.type == context_.printDenpyou)
                    out = QString::fromUtf16(entry.text);
            }
            return true;
        case Value::DigitCells:
            out = Fnc_GetPrnNoData(text(row.block, row.item, row.boxNo), row.width, row.decimals);
            return true;
        }
        return false;
    }

    void place(const Row& row, bool detail) {
        if (!rowApplies(row, context_.printDenpyou, context_.directBuffPrint, context_.dateStyle))
            return;
        PlacedItem item;
        rowPosition(row, context_.printDenpyou, context_.directBuffPrint, detail, line_, item.column, item.line);
        item.itemNo = printing::Fnc_GetPrintItemNo(context_.printDenpyou, qint32(row.printBlock), row.printItem);
        if (!value(row, item.text))
            return;
        if (row.zeroPriceText && !state_.zero && isNumericZero(item.text))
            item.text = QStringLiteral("0.0");
        item.zeroFlag = rowZeroFlag(row, state_.zero, totalZero_);
        switch (row.strikeKind) {
        case Strike::None:
            break;
        case Strike::Column:
            item.strikeStyle = state_.marks.styles.at(std::size_t(row.strikeCol));
            item.oldText = oldText(row);
            break;
        case Strike::Job:
            item.strikeStyle = context_.strikeStyle;
            item.oldText = oldText(row);
            break;
        }
        if (row.value == Value::DigitCells) {
            // Each character of the whole width in its own cell, as a plain value.
            for (int k = 0; k < row.cellCount; ++k) {
                PlacedItem cell = item;
                cell.text = item.text.mid(k, 1);
                cell.column = row.cells[k];
                cell.padWidth = 0;
                cell.decimals = 0;
                sink_.place(cell);
            }
        } else {
            item.padWidth = row.width;
            item.decimals = row.decimals;
            sink_.place(item);
        }
        if (row.description && !cutAndTrim(item.text).isEmpty())
            state_.textFlag = true;
    }

    const LayoutTable& layout_;
    const SlipContext& context_;
    ItemSink& sink_;
    std::array<QString, slipmodel::DenpyouPrintInfoRecord::PartnerLines> partners_;
    QString slipFirst_;
    QString slipSecond_;
    bool totalZero_ = true;
    LineState state_;
    int line_ = 0;
};

} // namespace

int detailLinesOf(const LayoutTable& layout, qint32 printDenpyou) {
    if (layout.moreLinesTypes && inTypes(layout.moreLinesTypes, printDenpyou))
        return layout.moreLines;
    return layout.detailLines;
}

void runLayout(const LayoutTable& layout, const SlipContext& context, ItemSink& sink) {
    Interpreter(layout, context, sink).run();
}

} // namespace slipprinters
