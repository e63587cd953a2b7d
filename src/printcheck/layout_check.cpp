/*
 * Runs the shared slip layout interpreter in check mode, handing each placed sample to
 * Fnc_CheckItem through FitSink instead of printing it. runLayoutCheck sets the check's printer
 * pattern and the engine pitch. It builds a SlipContext whose lookups read the print info and the
 * date style lazily, and it turns the first row that does not fit into a message built from that
 * row's title. printSettingFitFault prepares the ticks and the print form type first, then finds
 * the form's table through checkLayoutOf.
 */
#include "printcheck/layout_check.h"

#include "common/text/sjis_text.h"
#include "platform/vb/runtime_error.h"
#include "printcheck/fit_check.h"
#include "printing/printing_state.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/layout_tables.h"
#include "slipprinters/print_job.h"
#include "slipprinters/slip_layout.h"
#include "slipprinters/value_fit.h"

#include <exception>

namespace printcheck {

namespace sp = slipprinters;

const QString CheckFailedMessage = QStringLiteral("印刷設定の確認中にエラーが発生しました。");

QString notFitMessage(const QString& title) {
    return sp::offPaperText(title);
}

namespace {

// The fit check's sink: each sample through the fit test, until the first that does not fit.
class FitSink : public sp::ItemSink {
public:
    void place(const sp::PlacedItem& item) override {
        if (!Fnc_CheckItem(item.text, item.column, item.line, item.itemNo, item.strikeStyle, item.oldText,
                           item.padWidth, item.decimals, item.zeroFlag))
            failed_ = true;
    }
    bool stopped() const override { return failed_; }

private:
    // Never cleared, so once a sample fails, stopped() answers true for the rest of this sink's
    // life; each check makes a new sink.
    bool failed_ = false;
};

} // namespace

bool runLayoutCheck(const sp::LayoutTable& layout, qint32 lngPara_PrintDenpyou, QString& strPara_Message,
                    qint16 intPara_PrinterPattern) {
    // Cleared first, so that a True answer always leaves an empty message.
    strPara_Message.clear();
    try {
        // -1 reads the slip model's current printer pattern at the time of the call.
        const qint16 pattern =
            intPara_PrinterPattern == -1 ? slipmodel::state().NowPrinterPattern : intPara_PrinterPattern;
        // A pattern outside the tables would fail every row's lookups and name the first row's item.
        if (pattern < 0 || pattern > 10)
            platform::vb::raise(platform::vb::ErrSubscript);
        // Fnc_CheckItem reads this pattern for the ticks, margins and offsets of every row.
        state().PrnCheckPattern = pattern;
        // Overwrites the engine's pitch denominators, which slip printing shares, and does not
        // restore them afterwards.
        printing::state().PrnWPitchDenom = 10.0f;
        printing::state().PrnHPitchDenom = 6.0f;

        // The type set by Fnc_SetPrnCheckDenpyou, which must therefore run before this call.
        const qint32 testedType = printing::state().PrnPrintDenpyou;
        sp::SlipContext context;
        context.target = sp::Target::Check;
        context.dataMode = false;
        // The check tries the rows of the type the fit test is set to, as when not printing straight from the
        // buffer (the own slip number, the master codes and the billing date are tried too).
        context.printDenpyou = sp::inTypes(layout.types, testedType) ? testedType : layout.checkOtherType;
        // The caller's type chooses the item numbers while printDenpyou chooses the rows, so the
        // two differ when checkOtherType is used.
        context.itemNoDenpyou = lngPara_PrintDenpyou;
        context.directBuffPrint = false;
        // Captures pattern and type by value and looks the record up only when a row needs it; a
        // failing lookup surfaces as an exception caught below.
        context.printInfoOnDemand = [pattern, lngPara_PrintDenpyou]() -> const slipmodel::DenpyouPrintInfoRecord& {
            return slipmodel::state().DenpyouPrintInfo(pattern, lngPara_PrintDenpyou);
        };
        context.dateStyleOnDemand = [pattern, testedType]() {
            return printing::state().Positions.DPrintYmdKind(pattern, testedType);
        };
        FitSink sink;
        const sp::Row* failed = sp::runLayout(layout, context, sink);
        if (!failed)
            return true;
        // The title comes from the layout's slip kind together with the failed row's block and
        // item.
        strPara_Message = notFitMessage(sp::rowTitle(layout.kind, failed->printBlock, failed->printItem));
        return false;
    } catch (const std::exception&) {
        // Any exception ends here, including the subscript error raised for a pattern outside
        // 0..10.
        strPara_Message = CheckFailedMessage;
        return false;
    }
}

// Each of these wrappers runs one fixed table and passes the caller's type and pattern through
// unchanged.
bool Fnc_CheckDenpyouData_0(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::deptStoreLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_2(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::deptSixLineLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_7(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::deptTypeTwoLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_8(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::furnitureLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_9(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::confectioneryLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_10(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::crossIndustryLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_11(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::cFormatLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_12(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::eFormatLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_13(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::sportsOneLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool Fnc_CheckDenpyouData_14(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sp::sportsTwoLayout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

bool checkLayoutOf(qint32 printDenpyou, QString& message, qint16 printerPattern) {
    const sp::LayoutTable* layout = sp::layoutOfType(printDenpyou);
    // A type with no table answers False without touching any state.
    if (!layout) {
        message = CheckFailedMessage;
        return false;
    }
    return runLayoutCheck(*layout, printDenpyou, message, printerPattern);
}

QString printSettingFitFault(qint32 printDenpyou, qint16 printerPattern) {
    try {
        const qint16 pattern = printerPattern == -1 ? slipmodel::state().NowPrinterPattern : printerPattern;
        // Copies the engine's whole tick table into the check state; a table with other bounds
        // ends the check with CheckFailedMessage.
        if (!Fnc_SetPrnCheckOk(printing::state().Positions.DPrintOk))
            return CheckFailedMessage;
        // Leaves the engine's print form type set to printDenpyou after the check returns.
        Fnc_SetPrnCheckDenpyou(printDenpyou);
        QString message;
        if (checkLayoutOf(printDenpyou, message, pattern))
            return QString();
        // Guards against a False answer whose message came back empty.
        return message.isEmpty() ? CheckFailedMessage : message;
    } catch (const std::exception&) {
        return CheckFailedMessage;
    }
}

void installSettingFitCheck() {
    slipprinters::setSettingFitCheck(printSettingFitFault);
}

} // namespace printcheck
