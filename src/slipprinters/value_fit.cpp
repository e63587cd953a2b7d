/*
 * Runs a form's layout table as a dry run to find a value that would not print as it stands. Two
 * sinks watch the values runLayout hands out: BlankedSink stops at the first printed number its
 * field would blank, and PaperSink stops at the first printed value that falls outside the
 * printable area. runLayout then returns the row it stopped on, and that row's item gives the
 * title for the message. firstUnprintableValue tries the blanked check first and the paper check
 * only with a ready printer, while refusingNumberField tests one typed value against the item's
 * rows without a slip.
 */
#include "slipprinters/value_fit.h"

#include "common/text/sjis_text.h"
#include "platform/vb/conversion.h"
#include "platform/vb/currency.h"
#include "platform/vb/strings.h"
#include "printing/grid_printer.h"
#include "printing/print_item.h"
#include "printing/print_item_numbers.h"
#include "printing/printing_state.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/layout_header.h"
#include "slipprinters/layout_tables.h"
#include "slipprinters/printer_texts.h"
#include "slipprinters/slip_layout.h"

#include <exception>
#include <initializer_list>
#include <span>

namespace slipprinters {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

QString rowTitle(qint32 kind, Block block, int item) {
    if (block == Block::Own)
        return OwnSlipNoTitle;
    const slipmodel::SlipModelState& model = slipmodel::state();
    // The item list is chosen by block: header 1, detail, and any other block uses the footer
    // list.
    const slipmodel::ItemDefinitionList& list = block == Block::Head1    ? model.Head1ItemLists[kind]
                                                : block == Block::Detail ? model.MeisaiItemLists[kind]
                                                                         : model.Head2ItemLists[kind];
    return common::Fnc_StrNullCut(list.Items[item].ItemTitle, common::TrimBoth);
}

QString offPaperText(const QString& title) {
    return texts::offPaper(title);
}

namespace {

// Whether the current printer pattern prints the item on the form of the print form type.
bool printed(qint32 printDenpyou, qint16 itemNo) {
    // A non-zero DPrintOk flag for the current pattern, form type and item means the item is
    // printed, so items switched off never stop a check.
    return printing::state().Positions.DPrintOk(slipmodel::state().NowPrinterPattern, printDenpyou, itemNo) != 0;
}

// Stops at the first number its field would print blank.
class BlankedSink : public ItemSink {
public:
    explicit BlankedSink(qint32 printDenpyou)
        : printDenpyou_(printDenpyou) {}
    void place(const PlacedItem& item) override {
        // Only a blanked item that is also printed is recorded, after which stopped() reports true
        // to the layout run.
        if (item.blanked && printed(printDenpyou_, item.itemNo)) {
            found_ = item;
            stopped_ = true;
        }
    }
    bool stopped() const override { return stopped_; }
    const PlacedItem& found() const { return found_; }

private:
    qint32 printDenpyou_;
    PlacedItem found_;
    bool stopped_ = false;
};

// Stops at the first value that would not lie inside the printable area, tried as Fnc_PrintItem prints it.
class PaperSink : public ItemSink {
public:
    explicit PaperSink(qint32 printDenpyou)
        : printDenpyou_(printDenpyou) {}
    void place(const PlacedItem& item) override {
        // Blank text and unprinted items are skipped before any position lookup.
        if (vb::Trim(item.text).isEmpty() || !printed(printDenpyou_, item.itemNo))
            return;
        const printing::PrintingState& job = printing::state();
        const printing::PrintPositionTables& positions = job.Positions;
        const qint32 pattern = slipmodel::state().NowPrinterPattern;
        // The text is formatted with its padding, decimals and zero flag, so the width checked is
        // the width Fnc_PrintItem would print.
        const QString s = printing::printItemText(item.text, item.padWidth, item.decimals, item.zeroFlag);
        // Each position is the item's own offset plus the form's overall offset for the pattern.
        const float offsetX = positions.DPrintState_X(pattern, printDenpyou_, item.itemNo) +
                              positions.DPrintStateM_X(pattern, printDenpyou_);
        const float offsetY = positions.DPrintState_Y(pattern, printDenpyou_, item.itemNo) +
                              positions.DPrintStateM_Y(pattern, printDenpyou_);
        // A value that is blank after formatting is not checked against the grid.
        if (vb::Trim(s).isEmpty())
            return;
        // The offsets go to the grid check as Currency, with the printer's width and height pitch
        // denominators; a false result stops the run.
        if (!printing::Fnc_CheckGridText(item.column, item.line, s, vb::Currency::fromDouble(double(offsetX)),
                                         vb::Currency::fromDouble(double(offsetY)), job.PrnWPitchDenom,
                                         job.PrnHPitchDenom))
            stopped_ = true;
    }
    bool stopped() const override { return stopped_; }

private:
    qint32 printDenpyou_;
    bool stopped_ = false;
};

// The slip on paper, as the slip printer places it straight from the buffer with the current pattern's settings.
SlipContext paperContext(const SlipSource& slip, qint32 printDenpyou) {
    const slipmodel::SlipModelState& model = slipmodel::state();
    const printing::PrintingState& job = printing::state();
    SlipContext context;
    context.slip = slip;
    context.printDenpyou = printDenpyou;
    // This is fixed to direct buffer printing and the current pattern, and here the date style is
    // looked up with printDenpyou itself.
    context.directBuffPrint = true;
    context.printInfo = &model.DenpyouPrintInfo(model.NowPrinterPattern, printDenpyou);
    context.dateStyle = job.Positions.DPrintYmdKind(model.NowPrinterPattern, printDenpyou);
    context.strikeStyle = job.PrnStrikeStyle;
    context.layoutHeader = &model.LayOutHeader;
    context.cancelOne = &model.CancelLineTableOne;
    context.cancelAll = &model.CancelLineTableAll;
    return context;
}

} // namespace

std::optional<BlankedNumber> firstBlankedNumber(const SlipSource& slip, qint32 printDenpyou) {
    const LayoutTable* layout = layoutOfType(printDenpyou);
    if (!layout)
        return std::nullopt;
    try {
        BlankedSink sink(printDenpyou);
        SlipContext context = paperContext(slip, printDenpyou);
        context.numbersOnly = true;
        const Row* row = runLayout(*layout, context, sink);
        // A null row means the run reached its end without the sink stopping.
        if (!row)
            return std::nullopt;
        const PlacedItem& item = sink.found();
        BlankedNumber blanked;
        blanked.title = rowTitle(layout->kind, row->printBlock, row->printItem);
        blanked.block = row->printBlock;
        blanked.detailLine = item.detailLine;
        blanked.number = item.number;
        // The digit count reported is the width of the row's field.
        blanked.digits = row->width;
        return blanked;
    } catch (const std::exception&) {
        // The print meets the same fault and reports it.
        return std::nullopt;
    }
}

QString blankedNumberText(const BlankedNumber& blanked) {
    const QString words = blankedNumberWords(blanked.digits);
    if (blanked.detailLine >= 0)
        return texts::blankedLineValue(blanked.detailLine + 1, blanked.title, blanked.number, words);
    return texts::blankedValue(blanked.title, blanked.number, words);
}

QString blankedNumberWords(int digits) {
    return texts::blankedWords(digits);
}

namespace {

// refusingNumberField, of every field or only of those the current printer pattern prints.
int refusingField(qint32 printDenpyou, Block block, int item, const QString& value, bool printedOnly) {
    const LayoutTable* layout = layoutOfType(printDenpyou);
    // With no table for the type, or a blank value, no field refuses the value and 0 is returned.
    if (!layout || vb::Trim(value).isEmpty())
        return 0;
    QString plain;
    // Tells whether the value reads as a number and gives its plain form in plain.
    const bool number = vb::dataNumberText(value, plain);
    // Rows above, in and below the detail lines are all checked.
    for (const std::span<const Row>& rows : {layout->above, layout->detail, layout->below}) {
        for (const Row& row : rows) {
            // Rows of another item, of form types outside the row's set, or read indirectly are
            // skipped.
            if (row.block != block || row.item != item || !inTypes(row.typeSet, printDenpyou) ||
                row.whenIs == When::Indirect)
                continue;
            if (!rowPrintsNumber(row))
                continue;
            // Maps the row's print block and item to the print item number whose printed flag is
            // checked.
            if (printedOnly && !printed(printDenpyou, printing::Fnc_GetPrintItemNo(printDenpyou, qint32(row.printBlock),
                                                                                   row.printItem)))
                continue;
            // As the slip layout reads the row: an amount from the number the box holds, digits from its text.
            bool blanked = false;
            if (row.value == Value::Amount) {
                // A non-numeric value never refuses an amount row, because that row has no number
                // to read.
                if (number)
                    rowDigits(row, vb::Currency::parse(plain), blanked);
            } else {
                rowDigits(row, value, blanked);
            }
            if (blanked)
                return row.width;
        }
    }
    return 0;
}

} // namespace

int refusingNumberField(qint32 printDenpyou, Block block, int item, const QString& value) {
    return refusingField(printDenpyou, block, item, value, false);
}

int refusingPrintedNumberField(qint32 printDenpyou, Block block, int item, const QString& value) {
    return refusingField(printDenpyou, block, item, value, true);
}

std::optional<UnprintableValue> firstUnprintableValue(const SlipSource& slip, qint32 printDenpyou) {
    // A blanked number is reported first; its message is never flagged as a partner line.
    if (const std::optional<BlankedNumber> blanked = firstBlankedNumber(slip, printDenpyou))
        return UnprintableValue{blankedNumberText(*blanked), false};
    const printing::PrintingState& job = printing::state();
    const LayoutTable* layout = layoutOfType(printDenpyou);
    // The paper check needs a ready printer and a table for the type; otherwise nothing is
    // reported.
    if (!job.PrnPrinterReady || !layout)
        return std::nullopt;
    try {
        PaperSink sink(printDenpyou);
        const SlipContext context = paperContext(slip, printDenpyou);
        const Row* row = runLayout(*layout, context, sink);
        if (!row)
            return std::nullopt;
        // The flag is true only when the offending row is a partner line taken from the print
        // setting, that is priority 0.
        return UnprintableValue{offPaperText(rowTitle(layout->kind, row->printBlock, row->printItem)),
                                row->value == Value::PartnerLine && context.layoutHeader->TorihikisakiPriority == 0};
    } catch (const std::exception&) {
        // The print meets the same fault and reports it.
        return std::nullopt;
    }
}

} // namespace slipprinters
