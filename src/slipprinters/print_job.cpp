#include "slipprinters/print_job.h"

#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/printer.h"
#include "platform/vb/runtime_error.h"
#include "printing/dc_text.h"
#include "printing/grid_printer.h"
#include "printing/printer_setting.h"
#include "printing/printing_state.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/glyph_check_sink.h"
#include "slipprinters/printer_texts.h"
#include "slipprinters/slip_printers.h"
#include "slipprinters/value_fit.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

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

// The built-in PDF printer holds no paper of its own: where the print setting names none, its page is the print
// form's own size, so that a slip is never cut at the edge of a sheet it was not made for. A printer queue keeps
// the paper it has loaded.
void usePdfFormPaper(const QString& printerName, qint32 printDenpyou, const slipmodel::DenpyouPrintInfoRecord& info,
                     float& paperWidth, float& paperHeight, qint16& usePaperSize) {
    paperWidth = info.PaperWidth;
    paperHeight = info.PaperHeight;
    usePaperSize = info.UsePaperSize;
    // The built-in printer's name ("PDF", which no queue can take) is looked at first, so that a queue's data is not
    // asked of the print system once more for every slip.
    if (info.UsePaperSize != 0 || info.UsePaperSizeId != 0 || printerName != QLatin1String("PDF") ||
        printing::Fnc_GetPrinterPort(printerName) != QLatin1String("PDF:"))
        return;
    float width = 0;
    float height = 0;
    slipmodel::Fnc_GetDefaultPaperSize(printDenpyou, width, height);
    if (width <= 0 || height <= 0)
        return;
    paperWidth = width;
    paperHeight = height;
    usePaperSize = slipmodel::IntTrue;
}

// A paper whose sides are the form's turned by a quarter turn (a queue that defines its slip paper standing, 5 by
// 10 inches for a form of 10 by 5) would cut the slip at its narrow edge: the page is turned onto it, so that the
// slip comes out whole along the paper's long side. A paper that holds the form as it stands, or that is of
// another size, is left as it is.
void turnOntoStandingPaper(pp::Printer& printer, qint32 printDenpyou) {
    float formWidth = 0;
    float formHeight = 0;
    slipmodel::Fnc_GetDefaultPaperSize(printDenpyou, formWidth, formHeight);
    const double width = double(formWidth) * 1440.0;
    const double height = double(formHeight) * 1440.0;
    if (width <= 0 || height <= 0 || width == height)
        return;
    // Half a point either way: sizes given in points, millimetres or inches.
    const auto same = [](double a, double b) { return std::abs(a - b) <= 10.0; };
    if (same(printer.width(), height) && same(printer.height(), width))
        printer.setOrientation(pp::Printer::OrientationLandscape);
}

struct JobOutcome {
    QString name;         // the name of the slip's job
    bool mayHave = false; // the last job that did not come out may have
};

JobOutcome& jobOutcome() {
    static JobOutcome outcome;
    return outcome;
}

SettingFitCheck& settingFitCheck() {
    static SettingFitCheck check;
    return check;
}

} // namespace

void setSettingFitCheck(SettingFitCheck check) {
    settingFitCheck() = std::move(check);
}

QString settingFitFault(qint32 printDenpyou, qint16 printerPattern) {
    return settingFitCheck() ? settingFitCheck()(printDenpyou, printerPattern) : QString();
}

QString settingPrinterName(qint32 printDenpyou, qint32 printerPattern) {
    return common::Fnc_StrNullCut(slipmodel::state().DenpyouPrintInfo(printerPattern, printDenpyou).PrinterName,
                                  common::TrimBoth);
}

bool printerFound(const QString& printerName) {
    // No printer chosen is that, without asking the print server for a printer of no name.
    return !printerName.isEmpty() && pp::printer().isInstalled(printerName);
}

QString missingPrinterMessage(const QString& printerName) {
    if (printerName.isEmpty())
        return QStringLiteral(
            "印刷に使用するプリンタが選択されていません。\n印刷設定画面を開きプリンタを登録してください。");
    return texts::printerNotHere(printerName);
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
        const QString printerName = settingPrinterName(lngPara_PrintDenpyou, pattern);
        const QString fontName = common::Fnc_StrNullCut(info.FontName, common::TrimBoth);

        if (!printerFound(printerName)) {
            const QString& slip = job.PrnSlipName;
            platform::dialogs::MsgBox(missingPrinterMessage(printerName) +
                                          (slip.isEmpty() ? QString() : QStringLiteral("\n") + slip),
                                      platform::dialogs::vbOKOnly + platform::dialogs::vbExclamation);
            // Not there for this slip, not there for the slips after it.
            job.PrnFaultLasting = true;
            if (intPara_ReportFlag != 0)
                intPara_ResultCode = SetPrinterMissing;
            return false;
        }
        float paperWidth = 0;
        float paperHeight = 0;
        qint16 usePaperSize = 0;
        usePdfFormPaper(printerName, lngPara_PrintDenpyou, info, paperWidth, paperHeight, usePaperSize);
        if (!printing::Fnc_SetupPrinter(paperWidth, paperHeight, printerName, fontName, info.FontSize, usePaperSize)) {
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
        if (info.UsePaperSizeId != 0) {
            printer.setPaperSize(toInteger(info.PaperSizeId));
            turnOntoStandingPaper(printer, lngPara_PrintDenpyou);
        }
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

QString unprintableValueOfSlip(const slipmodel::SlipBuffer& Para_Slip, bool& setting) {
    setting = false;
    try {
        const printing::PrintingState& job = printing::state();
        if (!job.PrnPrinterReady)
            return QString();
        setUpSlipJob(Para_Slip.Head, Para_Slip.Meisai);
        const std::optional<UnprintableValue> value =
            firstUnprintableValue({&Para_Slip.Head, linesOf(Para_Slip.Meisai)}, job.PrnPrintDenpyou);
        if (!value)
            return QString();
        setting = value->setting;
        return value->message;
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
        pp::printer().setJobName(jobOutcome().name);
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
    // A job that did not come out is a slip not printed, whatever the text layer does after it; unless its print server
    // may have made it.
    const bool ended = printing::Fnc_PrintEndDoc();
    jobOutcome().mayHave = false;
    if (!ended) {
        try {
            jobOutcome().mayHave = pp::printer().lastJobFateUnknown();
        } catch (const std::exception&) {
        }
    }
    try {
        printing::Fnc_PrnStrTerm();
    } catch (const std::exception&) {
    }
    return ended;
}

bool lastJobMayHavePrinted() {
    return jobOutcome().mayHave;
}

void setSlipJobName(const QString& name) {
    jobOutcome().name = name;
}

} // namespace slipprinters
