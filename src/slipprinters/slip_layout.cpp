#include "slipprinters/slip_layout.h"

#include "common/sjis_text.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "printing/print_item.h"
#include "printing/print_item_numbers.h"
#include "slipmodel/layout_header.h"
#include "slipmodel/print_info.h"

#include <cmath>

namespace slipprinters {

namespace vb = platform::vb;
using printing::Fnc_GetPrnNoData;
using printing::Fnc_PrnIsZero;

ItemSink::~ItemSink() = default;

namespace {

constexpr int CancelColumns = 21;

QString cutAndTrim(const QString& text) {
    return common::Fnc_StrNullCut(text, common::TrimBoth);
}

bool isNumericZero(const QString& text) {
    return vb::IsNumeric(text) && Fnc_PrnIsZero(text);
}

// What one detail line carries from row to row.
struct LineState {
    bool textFlag = false; // a description text of the line is filled
    bool zero = true;      // zero prices stay blank
    bool allMode = false;  // corrected to zero
    QString marker;        // the old text of the line's struck values
    std::array<bool, 3> countZero{};
    std::array<QString, 3> countMarker;
    bool correction = false;
    std::array<qint16, CancelColumns> styles{};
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

    bool cancelColumn(bool all, int column) const {
        const vb::Array2<bool>* table = all ? context_.cancelAll : context_.cancelOne;
        return table && (*table)(layout_.kind, column);
    }

    void setStyles(bool all) {
        for (int j = layout_.cancelFirst; j <= layout_.cancelLast; ++j)
            state_.styles.at(std::size_t(j)) = cancelColumn(all, j) ? context_.strikeStyle : 0;
    }

    // The line's strike styles and markers, before its rows print.
    void startLine() {
        state_ = LineState{};
        switch (layout_.strike) {
        case StrikeRule::None:
            break;
        case StrikeRule::CorrectedQuantity: {
            const QString quantity =
                cutAndTrim(Fnc_GetPrnNoData(text(Block::Detail, layout_.correctedItem, layout_.correctedBox),
                                            layout_.correctedWidth, layout_.correctedDecimals));
            state_.allMode = isNumericZero(quantity);
            state_.marker = state_.allMode ? QStringLiteral("1") : QString();
            if (!quantity.isEmpty())
                setStyles(state_.allMode);
            break;
        }
        case StrikeRule::CorrectedCounts: {
            for (std::size_t i = 0; i < state_.countZero.size(); ++i) {
                const QString count = cutAndTrim(text(Block::Detail, layout_.countItems.at(i), 0));
                if (!vb::IsNumeric(count))
                    continue;
                state_.correction = true;
                if (Fnc_PrnIsZero(count)) {
                    state_.countZero[i] = true;
                    state_.countMarker[i] = QStringLiteral("1");
                    state_.marker = QStringLiteral("1");
                }
            }
            state_.allMode = state_.countZero[0] || state_.countZero[1] || state_.countZero[2];
            if (state_.correction)
                setStyles(state_.allMode);
            break;
        }
        }
    }

    bool applies(const Row& row) const {
        if (!inTypes(row.typeSet, context_.printDenpyou))
            return false;
        if ((row.whenIs == When::Indirect && context_.directBuffPrint) ||
            (row.whenIs == When::Direct && !context_.directBuffPrint))
            return false;
        return styleApplies(row.styleIs, context_.dateStyle);
    }

    void position(const Row& row, bool detail, PlacedItem& item) const {
        float column = row.column;
        float line = row.line;
        if (!context_.directBuffPrint && !std::isnan(row.indirectColumn))
            column = row.indirectColumn;
        for (const Variant& variant : row.variants) {
            if (!variant.types || !inTypes(variant.types, context_.printDenpyou))
                continue;
            if (!std::isnan(variant.column))
                column = variant.column;
            if (!std::isnan(variant.line))
                line = variant.line;
            column += variant.columnShift;
            break;
        }
        item.column = column;
        item.line = detail ? float(double(line) + 2.0 * line_) : line;
    }

    bool flagUp(const Row& row) const {
        switch (row.flagSource) {
        case Flag::LineAll:
            return state_.allMode;
        case Flag::CountZero:
            return state_.countZero.at(std::size_t(row.flagIndex));
        case Flag::Correction:
            return state_.correction;
        }
        return false;
    }

    QString oldText(const Row& row) const {
        switch (row.oldKind) {
        case Old::None:
            return QString();
        case Old::Marker:
            return state_.marker;
        case Old::CountMarker:
            return state_.countMarker.at(std::size_t(row.partner));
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
                flagUp(row), Fnc_GetPrnNoData(text(row.block, row.item, row.boxNo), row.width, row.decimals),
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
        if (!applies(row))
            return;
        PlacedItem item;
        position(row, detail, item);
        item.itemNo = printing::Fnc_GetPrintItemNo(context_.printDenpyou, qint32(row.printBlock), row.printItem);
        if (!value(row, item.text))
            return;
        if (row.zeroPriceText && !state_.zero && isNumericZero(item.text))
            item.text = QStringLiteral("0.0");
        switch (row.zeroFlag) {
        case Zero::No:
            item.zeroFlag = false;
            break;
        case Zero::Yes:
            item.zeroFlag = true;
            break;
        case Zero::Line:
            item.zeroFlag = state_.zero;
            break;
        case Zero::Total:
            item.zeroFlag = totalZero_;
            break;
        }
        switch (row.strikeKind) {
        case Strike::None:
            break;
        case Strike::Column:
            item.strikeStyle = state_.styles.at(std::size_t(row.strikeCol));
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
