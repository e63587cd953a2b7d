#include "slipprinters/slip_layout.h"

#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "printing/print_item.h"
#include "printing/print_item_numbers.h"
#include "slipmodel/print_info.h"
#include "slipmodel/tables/layout_header.h"
#include "slipprinters/layout_tables.h"
#include "slipprinters/line_marks.h"

#include <cmath>
#include <limits>

namespace slipprinters {

namespace vb = platform::vb;
using printing::Fnc_GetPrnNoData;
using namespace Qt::StringLiterals;

ItemSink::~ItemSink() = default;

bool ItemSink::stopped() const {
    return false;
}

namespace {

// What one detail line carries from row to row.
struct LineState {
    bool textFlag = false; // a description text of the line is filled
    bool zero = true;      // zero prices stay blank
    LineMarks marks;
};

// The image's sample of a whole date by rule and date style: the widest value the style prints.
QString wholeDateSample(DateRule rule, qint16 style) {
    switch (rule) {
    case DateRule::Era:
        return style == 0 ? u"9999/99/99"_s : style == 1 ? u"99/99/99"_s : u"H99/99/99"_s;
    case DateRule::EraYear:
        return style == 0 ? u"9999/99/99"_s : u"99/99/99"_s;
    case DateRule::SixStyles:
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

// Whether an amount has room in a field of `width` digits for `decimals` decimals with a digit to spare (a sign's
// room), told from its ten-thousandths without formatting it.
bool surelyFits(const vb::Currency& amount, int width, int decimals) {
    const qint64 raw = amount.raw();
    if (width < 1 || decimals < 0 || decimals > 4 || raw == std::numeric_limits<qint64>::min())
        return false;
    // |raw| / 10^4 x 10^decimals < 10^(width - 1)
    const int exponent = width - 1 + 4 - decimals;
    if (exponent >= 19)
        return true;
    qint64 limit = 1;
    for (int i = 0; i < exponent; ++i)
        limit *= 10;
    return (raw < 0 ? -raw : raw) < limit;
}

class Interpreter {
public:
    Interpreter(const LayoutTable& layout, const SlipContext& context, ItemSink& sink)
        : layout_(layout)
        , context_(context)
        , sink_(sink)
        , type_(context.printDenpyou)
        , itemNoType_(context.itemNoDenpyou == -1 ? context.printDenpyou : context.itemNoDenpyou) {}

    const Row* run() {
        // The fit check reads no slip, and the check of the numbers reads no partner line or slip number.
        if (context_.target != Target::Check && !context_.numbersOnly) {
            if (!context_.slip.head || !context_.printInfo || !context_.layoutHeader)
                vb::raise(vb::ErrInvalidCall);
            for (int k = 1; k <= layout_.partnerLines; ++k)
                partners_.at(std::size_t(k - 1)) =
                    partnerLineText(context_.slip, layout_.kind, type_, context_.layoutHeader->TorihikisakiPriority,
                                    *context_.printInfo, layout_.partnerItem, k);
            if (data()) {
                slipFirst_ = slipNoFirstHalf(*context_.slip.head);
                slipSecond_ = slipNoSecondHalf(*context_.slip.head);
            }
        }

        for (const Row& row : layout_.above) {
            if (!place(row, false))
                return &row;
        }
        // The image draws no line of a slip without detail data; its samples fill every line.
        const bool imageData = context_.target == Target::Image && context_.dataMode;
        const int lines = imageData && context_.slip.head->MeisaiCount == 0 ? 0 : detailLinesOf(layout_, type_);
        for (line_ = 0; line_ < lines; ++line_) {
            if (imageData && std::size_t(line_) >= context_.slip.lines.size())
                vb::raise(vb::ErrSubscript);
            startLine();
            for (const Row& row : layout_.detail) {
                if (!place(row, true))
                    return &row;
            }
            if (!state_.zero)
                totalZero_ = false;
        }
        line_ = 0;
        for (const Row& row : layout_.below) {
            if (!place(row, false))
                return &row;
        }
        return nullptr;
    }

private:
    // Whether the values are the slip's: always on paper, in the image's data mode, never in the fit check.
    bool data() const {
        return context_.target == Target::Paper || (context_.target == Target::Image && context_.dataMode);
    }

    const slipmodel::DenpyouPrintInfoRecord& printInfo() const {
        return context_.printInfoOnDemand ? context_.printInfoOnDemand() : *context_.printInfo;
    }

    qint16 dateStyle() const { return context_.dateStyleOnDemand ? context_.dateStyleOnDemand() : context_.dateStyle; }

    QString text(Block block, int item, int box) const {
        return itemText(context_.slip, layout_.kind, type_, block, line_, item, box);
    }

    QString title() const {
        for (const TitleEntry& entry : layout_.titles) {
            if (entry.type == type_)
                return QString::fromUtf16(entry.text);
        }
        return QString();
    }

    // The line's strike styles and markers, before its rows are placed. The image's samples strike by the table
    // of lines corrected to another value, with no zero correction; the fit check strikes by its own rows.
    void startLine() {
        state_ = LineState{};
        if (context_.target == Target::Check)
            return;
        const StrikeTables tables{context_.cancelOne, context_.cancelAll, context_.strikeStyle};
        state_.marks =
            data() ? readLineMarks(
                         layout_, [this](Block block, int item, int box) { return text(block, item, box); }, tables)
                   : sampleLineMarks(layout_, tables);
    }

    // Whether the row applies: its print form types, straight from the buffer or not, the date style.
    bool applies(const Row& row) const {
        if (!inTypes(row.typeSet, type_))
            return false;
        const bool direct = context_.directBuffPrint;
        if ((row.whenIs == When::Indirect && direct) || (row.whenIs == When::Direct && !direct))
            return false;
        return row.styleIs == StyleIs::Any || styleApplies(row.styleIs, dateStyle());
    }

    QString oldText(const Row& row) const {
        switch (row.oldKind) {
        case Old::None:
            return QString();
        case Old::Marker:
        case Old::CountMarker:
            return state_.marks.markerOf(row);
        case Old::Digits:
            if (!data())
                return row.sampleOld ? QString::fromUtf16(row.sampleOld) : QString();
            return cutAndTrim(
                Fnc_GetPrnNoData(text(row.oldBlock, row.oldItem, row.oldBox), row.oldWidth, row.oldDecimals));
        case Old::Text:
            if (!data())
                return row.sampleOld ? QString::fromUtf16(row.sampleOld) : QString();
            return text(row.oldBlock, row.oldItem, row.oldBox);
        }
        return QString();
    }

    const slipmodel::DenpyouMeisaiRecord& currentLine() const {
        if (line_ < 0 || std::size_t(line_) >= context_.slip.lines.size())
            vb::raise(vb::ErrSubscript);
        return context_.slip.lines[std::size_t(line_)];
    }

    // The slip's value of the row, on paper and in the image's data mode.
    QString dataValue(const Row& row) {
        const slipmodel::DenpyouHeadRecord& head = *context_.slip.head;
        const bool image = context_.target == Target::Image;
        switch (row.value) {
        case Value::Text:
            return text(row.block, row.item, row.boxNo);
        case Value::Amount: {
            const vb::Currency amount = itemAmount(context_.slip, layout_.kind, type_, row.block, line_, row.item);
            if (row.testedQuantity && state_.textFlag && amount != vb::Currency() &&
                context_.layoutHeader->PrintZeroPriceOn != 0)
                state_.zero = false;
            // The check of the numbers against their fields asks only whether each fits: most do by far.
            if (context_.numbersOnly && surelyFits(amount, row.width, row.decimals))
                return QStringLiteral("0");
            bool blanked = false;
            QString digits = rowDigits(row, amount, blanked);
            if (blanked)
                noteBlanked(amount.toString());
            return digits;
        }
        case Value::DigitsOfText:
        case Value::DigitCells:
            return digitsOfText(row);
        case Value::Corrected: {
            QString digits = digitsOfText(row);
            if (image && row.zeroText && isNumericZero(digits))
                digits = QString::fromUtf16(row.zeroText);
            return printing::Fnc_PrnZeroToBlank(state_.marks.flag(row), digits, row.isQuantity);
        }
        case Value::CheckDigitNo:
            return checkDigitNoText(head);
        case Value::DateYear:
            return dateYearText(normalisedDate(dateFieldText(head, row.dateField)), row.dateRule, dateStyle());
        case Value::DateMonth:
            return dateMonthText(normalisedDate(dateFieldText(head, row.dateField)));
        case Value::DateDay:
            return dateDayText(normalisedDate(dateFieldText(head, row.dateField)));
        case Value::WholeDate:
            return wholeDateText(dateFieldText(head, row.dateField), row.dateRule, dateStyle());
        case Value::SixDigitDate:
            return sixDigitDateText(dateFieldText(head, row.dateField), row.dateRule, dateStyle());
        case Value::PartnerLine:
            return partners_.at(std::size_t(row.partner - 1));
        case Value::SlipNoFirst:
            return slipFirst_;
        case Value::SlipNoSecond:
            return slipSecond_;
        case Value::CustomerCode:
            // The image reads nothing from the masters.
            return image ? QString() : customerCodeText(head.TokuiRecNo);
        case Value::GoodsCode:
            return image ? QString() : goodsCodeText(currentLine().SyouhinRecNo);
        case Value::Title:
            return title();
        }
        return QString();
    }

    // The digits of an item's text; a number that the field's digits cannot hold is noted as blanked (a text that is
    // no number prints nothing by design).
    QString digitsOfText(const Row& row) {
        const QString source = text(row.block, row.item, row.boxNo);
        bool blanked = false;
        QString digits = rowDigits(row, source, blanked);
        if (blanked && context_.target == Target::Paper)
            noteBlanked(vb::Trim(source));
        return digits;
    }

    void noteBlanked(const QString& number) {
        if (context_.target != Target::Paper)
            return;
        blanked_ = true;
        blankedNumber_ = number;
    }

    // The image's sample of the row: its sample text, taken as the data would be, or the widest date.
    QString sampleValue(const Row& row) const {
        const QString sample = QString::fromUtf16(row.sample);
        switch (row.value) {
        case Value::Amount:
        case Value::DigitsOfText:
        case Value::DigitCells:
            return row.samplePlain ? sample : Fnc_GetPrnNoData(sample, row.width, row.decimals);
        case Value::Corrected:
            return printing::Fnc_PrnZeroToBlank(
                state_.marks.flag(row), row.samplePlain ? sample : Fnc_GetPrnNoData(sample, row.width, row.decimals),
                row.isQuantity);
        case Value::DateYear: {
            const qint16 style = dateStyle();
            return row.dateRule == DateRule::Era && style != 0 && style != 1 ? u"H99"_s : u"99"_s;
        }
        case Value::DateMonth:
        case Value::DateDay:
            return u"99"_s;
        case Value::WholeDate:
            return wholeDateSample(row.dateRule, dateStyle());
        case Value::SixDigitDate:
            return u"999999"_s;
        case Value::Title:
            return title();
        default:
            return sample;
        }
    }

    // The fit check's sample of the row, by the date style where the row has samples by style (which may move
    // the column it is tried at); a title is the form's name.
    QString checkValue(const Row& row, float& column) const {
        if (row.value == Value::Title)
            return title();
        if (row.checkStyleCount > 0) {
            const qint16 style = dateStyle();
            for (const StyleSample& s : std::span(row.checkStyles, std::size_t(row.checkStyleCount))) {
                if (s.style != style && s.style != AnyOtherStyle)
                    continue;
                if (!std::isnan(s.column))
                    column = s.column;
                return QString::fromUtf16(s.sample);
            }
        }
        return QString::fromUtf16(row.checkSample);
    }

    // False when the sink stopped the run at this row.
    bool place(const Row& tableRow, bool detail) {
        const Target target = context_.target;
        if (context_.numbersOnly && !rowPrintsNumber(tableRow))
            return true;
        const Row row = target == Target::Image ? imageRow(tableRow) : tableRow;
        if (!applies(row))
            return true;
        if (row.value == Value::SlipNoFirst || row.value == Value::SlipNoSecond) {
            // The own slip number prints only outside the buffer, at the place the print setting gives it.
            const qint32 wanted = row.place == Place::Head ? 0 : 1;
            if (context_.directBuffPrint || printInfo().JisyaNoPosition != wanted)
                return true;
        }
        PlacedItem item;
        item.detailLine = detail ? line_ : -1;
        if (target == Target::Image)
            imagePosition(row, type_, context_.directBuffPrint, detail, line_, item.column, item.line);
        else
            rowPosition(row, type_, context_.directBuffPrint, detail, line_, item.column, item.line);
        item.itemNo = printing::Fnc_GetPrintItemNo(itemNoType_, qint32(row.printBlock), row.printItem);
        blanked_ = false;
        if (target == Target::Check)
            item.text = checkValue(row, item.column);
        else
            item.text = data() ? dataValue(row) : sampleValue(row);
        if (blanked_) {
            item.blanked = true;
            item.number = std::move(blankedNumber_);
        }
        if (row.zeroPriceText && !state_.zero && isNumericZero(item.text))
            item.text = QStringLiteral("0.0");
        item.zeroFlag = rowZeroFlag(row, state_.zero, totalZero_);
        if (target == Target::Check) {
            // A corrected value may be blanked as a zero; the sample strikes where the row says so.
            item.zeroFlag = item.zeroFlag || row.value == Value::Corrected;
            if (row.checkOldText) {
                item.strikeStyle = printing::StrikeOneLine;
                item.oldText = QString::fromUtf16(row.checkOldText);
            }
        } else {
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
                if (sink_.stopped())
                    return false;
            }
        } else {
            item.padWidth = target == Target::Check ? row.checkPadWidth.value_or(row.width) : row.width;
            item.decimals = row.decimals;
            sink_.place(item);
            if (sink_.stopped())
                return false;
        }
        if (row.description && data() && !cutAndTrim(item.text).isEmpty())
            state_.textFlag = true;
        return true;
    }

    const LayoutTable& layout_;
    const SlipContext& context_;
    ItemSink& sink_;
    const qint32 type_;
    const qint32 itemNoType_;
    std::array<QString, slipmodel::DenpyouPrintInfoRecord::PartnerLines> partners_;
    QString slipFirst_;
    QString slipSecond_;
    bool totalZero_ = true;
    LineState state_;
    int line_ = 0;
    bool blanked_ = false; // the value of the row being placed does not fit its digits
    QString blankedNumber_;
};

} // namespace

bool rowPrintsNumber(const Row& row) {
    switch (row.value) {
    case Value::Amount:
    case Value::DigitsOfText:
    case Value::Corrected:
    case Value::DigitCells:
        return true;
    default:
        return false;
    }
}

QString rowDigits(const Row& row, const vb::Currency& amount, bool& blanked) {
    QString digits = Fnc_GetPrnNoData(amount, row.width, row.decimals);
    blanked = digits.isEmpty();
    return digits;
}

QString rowDigits(const Row& row, const QString& text, bool& blanked) {
    QString digits = Fnc_GetPrnNoData(text, row.width, row.decimals);
    blanked = digits.isEmpty() && !vb::Trim(text).isEmpty() && vb::IsNumeric(text);
    return digits;
}

int detailLinesOf(const LayoutTable& layout, qint32 printDenpyou) {
    if (layout.moreLinesTypes && inTypes(layout.moreLinesTypes, printDenpyou))
        return layout.moreLines;
    return layout.detailLines;
}

const Row* runLayout(const LayoutTable& layout, const SlipContext& context, ItemSink& sink) {
    return Interpreter(layout, context, sink).run();
}

const LayoutTable* layoutOfType(qint32 printDenpyou) {
    for (const LayoutTable* layout :
         {&deptStoreLayout(), &deptSixLineLayout(), &deptTypeTwoLayout(), &furnitureLayout(), &confectioneryLayout(),
          &crossIndustryLayout(), &cFormatLayout(), &eFormatLayout(), &sportsOneLayout(), &sportsTwoLayout()}) {
        if (inTypes(layout->types, printDenpyou))
            return layout;
    }
    return nullptr;
}

} // namespace slipprinters
