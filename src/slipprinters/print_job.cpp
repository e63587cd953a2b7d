#include "slipprinters/print_job.h"

#include "common/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/printer.h"
#include "platform/vb/runtime_error.h"
#include "printing/dc_text.h"
#include "printing/grid_printer.h"
#include "printing/printing_state.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/glyph_check_sink.h"
#include "slipprinters/slip_printers.h"

#include <exception>
#include <limits>

namespace slipprinters {

namespace vb = platform::vb;
namespace pp = platform::printer;

namespace {

// Bins and paper sizes go to the printer as 16-bit numbers.
qint16 toInteger(qint32 value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        vb::raise(vb::ErrOverflow);
    return qint16(value);
}

bool isInstalled(const QString& printerName) {
    return pp::printer().isInstalled(printerName);
}

} // namespace

QString missingPrinterMessage(const QString& printerName) {
    if (printerName.isEmpty())
        return QStringLiteral(
            "印刷に使用するプリンタが選択されていません。\n印刷設定画面を開きプリンタを登録してください。");
    return QStringLiteral("現在選択されているプリンタ ") + printerName +
           QStringLiteral(" の情報がこのPCに存在しません。\n印刷設定画面を開きプリンタを登録しなおしてください。");
}

bool Fnc_SetDenpyouPrinter(qint32 lngPara_PrintDenpyou, qint16 intPara_ReportFlag, qint16& intPara_ResultCode,
                           qint16 intPara_PrinterPattern) {
    printing::PrintingState& job = printing::state();
    job.PrnPrinterReady = false;
    job.PrnFaultText.clear();
    job.PrnFaultLasting = false;
    // A fault of the print system that holds for the slips after this one as well (the print server does not answer
    // or cannot be reached, the printer is gone): its own message, and the slip printed nowhere else.
    const auto lastingFault = [&](const QString& text) {
        platform::dialogs::MsgBox(text, platform::dialogs::vbOKOnly + platform::dialogs::vbExclamation);
        job.PrnFaultText = text;
        job.PrnFaultLasting = true;
        if (intPara_ReportFlag != 0)
            intPara_ResultCode = SetPrinterMissing;
        return false;
    };
    try {
        const qint32 pattern =
            intPara_PrinterPattern == -1 ? slipmodel::state().NowPrinterPattern : intPara_PrinterPattern;
        const slipmodel::DenpyouPrintInfoRecord& info =
            slipmodel::state().DenpyouPrintInfo(pattern, lngPara_PrintDenpyou);
        const QString printerName = common::Fnc_StrNullCut(info.PrinterName, common::TrimBoth);
        const QString fontName = common::Fnc_StrNullCut(info.FontName, common::TrimBoth);

        if (!isInstalled(printerName)) {
            platform::dialogs::MsgBox(missingPrinterMessage(printerName),
                                      platform::dialogs::vbOKOnly + platform::dialogs::vbExclamation);
            // Not there for this slip, not there for the slips after it.
            job.PrnFaultLasting = true;
            if (intPara_ReportFlag != 0)
                intPara_ResultCode = SetPrinterMissing;
            return false;
        }
        if (!printing::Fnc_SetupPrinter(info.PaperWidth, info.PaperHeight, printerName, fontName, info.FontSize,
                                        info.UsePaperSize)) {
            if (job.PrnFaultLasting)
                return lastingFault(job.PrnFaultText);
            if (intPara_ReportFlag != 0)
                intPara_ResultCode = SetPrinterSetupFailed;
            return false;
        }
        pp::Printer& printer = pp::printer();
        if (info.UsePaperBin != 0)
            printer.setPaperBin(toInteger(info.PaperBin));
        // After the custom size, so that with both switched on the paper size number decides.
        if (info.UsePaperSizeId != 0)
            printer.setPaperSize(toInteger(info.PaperSizeId));
        job.PrnPrinterReady = true;
        return true;
    } catch (const pp::LastingPrintFault& fault) {
        return lastingFault(fault.description());
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The print copies and the job settings that the slip printer reads.
void setUpSlipJob(const slipmodel::DenpyouHeadRecord& head, const vb::Array<slipmodel::DenpyouMeisaiRecord>& lines) {
    printing::PrintingState& job = printing::state();
    job.PrnWPitchDenom = 10.0f;
    job.PrnHPitchDenom = 6.0f;
    const qint32 strikeStyle = qint32(slipmodel::state().LayOutHeader.CancelLineStyle) + 1;
    if (strikeStyle > std::numeric_limits<qint16>::max())
        vb::raise(vb::ErrOverflow);
    job.PrnStrikeStyle = qint16(strikeStyle);
    job.PrnDenpyouHead = head;
    job.PrnDenpyouMeisai = lines;
    job.PrnPrintDenpyou = job.PrnDenpyouHead.PrintDenpyou;
}

} // namespace

QString missingGlyphOfSlip(const slipmodel::SlipBuffer& Para_Slip) {
    try {
        const printing::PrintingState& job = printing::state();
        if (!job.PrnPrinterReady)
            return QString();
        setUpSlipJob(Para_Slip.Head, Para_Slip.Meisai);
        const pp::Printer& printer = pp::printer();
        const printing::PrnFontRecord& marks = job.PrnStrFont;
        GlyphCheckSink sink(slipmodel::state().NowPrinterPattern, job.PrnPrintDenpyou,
                            {printer.fontName(), printer.fontBold() ? 700 : 400, printer.fontItalic()},
                            {marks.Name, marks.Bold ? 700 : 400, marks.Italic});
        runSlipOfType({&Para_Slip.Head, linesOf(Para_Slip.Meisai)}, job.PrnPrintDenpyou, true, -1, sink);
        return sink.missing() ? platform::drawing::missingGlyphText(*sink.missing()) : QString();
    } catch (const std::exception&) {
        // The print meets the same fault and reports it.
        return QString();
    }
}

bool Fnc_PrintDenpyouData(const slipmodel::DenpyouHeadRecord& HeadPara_Record,
                          const vb::Array<slipmodel::DenpyouMeisaiRecord>& MeisaiPara_Records) {
    try {
        printing::PrintingState& job = printing::state();
        if (!job.PrnPrinterReady)
            return false;
        setUpSlipJob(HeadPara_Record, MeisaiPara_Records);
        // What the slip printer reaches of the slip stays on the page, whatever it returns.
        printSlipOfType({&HeadPara_Record, linesOf(MeisaiPara_Records)}, job.PrnPrintDenpyou, true, -1);
        printing::Fnc_PrintNewPage();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PrintDenpyouData(const slipmodel::SlipBuffer& Para_Slip) {
    return Fnc_PrintDenpyouData(Para_Slip.Head, Para_Slip.Meisai);
}

bool Fnc_PrintEnd() {
    printing::PrintingState& job = printing::state();
    job.PrnPrinterReady = false;
    job.PrnFaultText.clear();
    job.PrnFaultLasting = false;
    // A job that did not come out is a slip not printed, whatever the text layer does after it.
    const bool ended = printing::Fnc_PrintEndDoc();
    try {
        printing::Fnc_PrnStrTerm();
    } catch (const std::exception&) {
    }
    return ended;
}

} // namespace slipprinters
