/*
 * Routes each print form type to the layout table that prints it and runs that table through one
 * shared frame. runPaperLayout builds a SlipContext from the slip, from the print settings of the
 * chosen printer pattern and from the data layout's print options, all read from the global
 * slip-model and printing state, and then hands the context and a sink to runLayout. printLayout
 * supplies a PrintItemSink so each placed value goes to Fnc_PrintItem, while runSlipOfType takes
 * the caller's sink for a dry run. The numbered printers differ only in the table they pass.
 */
#include "slipprinters/slip_printers.h"

#include "printing/print_item.h"
#include "printing/printing_state.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/layout_tables.h"

#include <exception>
#include <utility>

namespace slipprinters {

void PrintItemSink::place(const PlacedItem& item) {
    // Every field of the placed item is forwarded unchanged; the sink filters nothing, so each
    // value runLayout hands it is passed to Fnc_PrintItem.
    printing::Fnc_PrintItem(item.text, item.column, item.line, item.itemNo, item.strikeStyle, item.oldText,
                            item.padWidth, item.decimals, item.zeroFlag);
}

bool printLayout(const LayoutTable& layout, const SlipSource& slip, qint16 printDenpyou, bool directBuffPrint,
                 qint16 usePrinterInfoNo) {
    PrintItemSink sink;
    return runPaperLayout(layout, slip, printDenpyou, directBuffPrint, usePrinterInfoNo, sink);
}

bool runPaperLayout(const LayoutTable& layout, const SlipSource& slip, qint16 printDenpyou, bool directBuffPrint,
                    qint16 usePrinterInfoNo, ItemSink& sink) {
    try {
        const slipmodel::SlipModelState& model = slipmodel::state();
        const printing::PrintingState& job = printing::state();
        // With -1 the current pattern is used; any other value picks that pattern's print
        // settings. For example, 2 reads DenpyouPrintInfo(2, printDenpyou), while the date style
        // below still uses NowPrinterPattern.
        const qint32 pattern = usePrinterInfoNo == -1 ? model.NowPrinterPattern : usePrinterInfoNo;
        SlipContext context;
        context.slip = slip;
        context.printDenpyou = printDenpyou;
        context.directBuffPrint = directBuffPrint;
        // The context keeps pointers into the slip-model state rather than copies, so that state
        // must not be replaced while runLayout runs.
        context.printInfo = &model.DenpyouPrintInfo(pattern, printDenpyou);
        // Flags, offsets and the date style always come from the current pattern.
        context.dateStyle = job.Positions.DPrintYmdKind(model.NowPrinterPattern, job.PrnPrintDenpyou);
        // The date style is looked up with the job's PrnPrintDenpyou, not the printDenpyou
        // argument.
        context.strikeStyle = job.PrnStrikeStyle;
        context.layoutHeader = &model.LayOutHeader;
        context.cancelOne = &model.CancelLineTableOne;
        context.cancelAll = &model.CancelLineTableAll;
        // Whatever runLayout returns is ignored here, so only a thrown exception turns the result
        // to false.
        runLayout(layout, context, sink);
        return true;
    } catch (const std::exception&) {
        // Any std::exception from the settings lookups or the layout run gives false, and items
        // already handed to the sink stay placed.
        return false;
    }
}

bool Fnc_PrintDenpyouData_0(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo) {
    // The ten printers share printLayout; only the table each passes differs.
    return printLayout(deptStoreLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_2(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(deptSixLineLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_7(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(deptTypeTwoLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_8(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(furnitureLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_9(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(confectioneryLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint,
                       IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_10(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(crossIndustryLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint,
                       IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_11(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(cFormatLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_12(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(eFormatLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_13(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(sportsOneLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintDenpyouData_14(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo) {
    return printLayout(sportsTwoLayout(), Para_Slip, PrintDenpyou, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

SlipPrinter slipPrinterOfType(qint32 printDenpyou) {
    // The print form types each form serves are those of its layout table, the same ones the print image and the
    // fit check go by.
    const LayoutTable* layout = layoutOfType(printDenpyou);
    if (!layout)
        return nullptr;
    // Matching is by table address, so each layout function must return the same table object on
    // every call, or its type would get no printer.
    const std::pair<const LayoutTable*, SlipPrinter> printers[] = {
        {&deptStoreLayout(), &Fnc_PrintDenpyouData_0},     {&deptSixLineLayout(), &Fnc_PrintDenpyouData_2},
        {&deptTypeTwoLayout(), &Fnc_PrintDenpyouData_7},   {&furnitureLayout(), &Fnc_PrintDenpyouData_8},
        {&confectioneryLayout(), &Fnc_PrintDenpyouData_9}, {&crossIndustryLayout(), &Fnc_PrintDenpyouData_10},
        {&cFormatLayout(), &Fnc_PrintDenpyouData_11},      {&eFormatLayout(), &Fnc_PrintDenpyouData_12},
        {&sportsOneLayout(), &Fnc_PrintDenpyouData_13},    {&sportsTwoLayout(), &Fnc_PrintDenpyouData_14}};
    for (const auto& [table, printer] : printers) {
        if (table == layout)
            return printer;
    }
    // Reached when the type has a layout table that is none of the ten here.
    return nullptr;
}

bool printSlipOfType(const SlipSource& slip, qint32 printDenpyou, bool directBuffPrint, qint16 usePrinterInfoNo) {
    const SlipPrinter printer = slipPrinterOfType(printDenpyou);
    if (!printer)
        return true;
    return printer(slip, qint16(printDenpyou), directBuffPrint, usePrinterInfoNo);
}

bool runSlipOfType(const SlipSource& slip, qint32 printDenpyou, bool directBuffPrint, qint16 usePrinterInfoNo,
                   ItemSink& sink) {
    // Each slip printer is its layout table in this frame.
    const LayoutTable* layout = layoutOfType(printDenpyou);
    if (!layout)
        return true;
    // Unlike printSlipOfType, this runs the type's table directly without the printer lookup, so
    // the frame and its settings are the same as a real print but the values go to the caller's
    // sink.
    return runPaperLayout(*layout, slip, qint16(printDenpyou), directBuffPrint, usePrinterInfoNo, sink);
}

QString emptyPartnerLinesNote(qint32 printDenpyou, qint16 usePrinterInfoNo) {
    const slipmodel::SlipModelState& model = slipmodel::state();
    const LayoutTable* layout = layoutOfType(printDenpyou);
    // The note applies only when partner lines come from the print setting (priority 0); with any
    // other source, or no table for the type, it is empty.
    if (!layout || model.LayOutHeader.TorihikisakiPriority != 0)
        return QString();
    try {
        const qint32 pattern = usePrinterInfoNo == -1 ? model.NowPrinterPattern : usePrinterInfoNo;
        const slipmodel::DenpyouPrintInfoRecord& info = model.DenpyouPrintInfo(pattern, printDenpyou);
        // Each line as the slip printer takes it from the setting; the slip itself is not read for them.
        for (int k = 1; k <= layout->partnerLines; ++k) {
            // An empty slip is passed because priority 0 reads only the setting. The first
            // non-empty line among 1..partnerLines means the form prints a partner, so no note is
            // given; with partnerLines 0 the loop never runs and the note is returned.
            if (!partnerLineText({}, layout->kind, printDenpyou, 0, info, layout->partnerItem, k).isEmpty())
                return QString();
        }
    } catch (const std::exception&) {
        return QString(); // a setting outside the tables: the print itself meets it and says so
    }
    // Reached only when every line the form prints is empty.
    return QStringLiteral("取引先名設定に取引先名がないため、伝票の取引先名の欄には何も印刷されません。"
                          "取引先名設定で取引先名を入力するか、読込データ設定の「取引先名の優先順位」を"
                          "「読込データの内容を優先」にしてください。");
}

} // namespace slipprinters
