#include "program/read_slip_pages.h"

#include "platform/dialogs/message_box.h"
#include "program/program_texts.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"
#include "slipwindow/window_texts.h"

#include <exception>

namespace program {

using namespace Qt::Literals::StringLiterals;

bool Fnc_ClearReadDataInfo(slipwindow::Form1& form) {
    form.PageBoxUpdateFlag = true;
    form.PageSpinUpdateFlag = true;
    bool ok = true;
    try {
        form.UpDown1.setMax(0);
        form.UpDown1.setMin(0);
        form.Text1.setText(u"0"_s);
        form.Text1.setEnabled(false);
        form.UpDown1.setEnabled(false);
        form.Command3(5).setEnabled(false);
        form.MENU_SELECTPRINT.setEnabled(false);
        form.Lbl_Top(3).setCaption(u"/0"_s);
        slipmodel::SlipModelState& s = slipmodel::state();
        s.ReadSlipCount = 0;
        s.ReadSlipNowNo = -1;
        s.ReadSlipBuffer = {};
        form.ReadSlipsEdited = false;
        form.ReadSlipsPrinted.clear();
        form.fields().forgetKeptCalcOverflows();
        form.ReadFileNameList.clear();
        form.MENU_MOVE_FILE.setEnabled(false);
    } catch (const std::exception&) {
        ok = false;
    }
    form.PageBoxUpdateFlag = false;
    form.PageSpinUpdateFlag = false;
    return ok;
}

bool Fnc_SetReadDataTmpToDisp(slipwindow::Form1& form, qint32 LngPara_DataNo) {
    try {
        slipmodel::SlipModelState& s = slipmodel::state();
        if (!s.ReadSlipBuffer.isAllocated() || LngPara_DataNo < s.ReadSlipBuffer.lbound() ||
            LngPara_DataNo > s.ReadSlipBuffer.ubound())
            return false;
        const slipmodel::ReadDenpyouRecord& record = s.ReadSlipBuffer[LngPara_DataNo];
        // The header part with ReadFileNo, and the ten detail slots whatever the lines of the kind.
        form.SlipPrintBuffer.Head = static_cast<const slipmodel::DenpyouHeadRecord&>(record);
        form.SlipPrintBuffer.Meisai.redim(0, slipmodel::ReadSlipMeisaiCount - 1);
        for (int j = 0; j < slipmodel::ReadSlipMeisaiCount; ++j)
            form.SlipPrintBuffer.Meisai[j] = record.Meisai[std::size_t(j)];
        s.DispSlipBuffer = form.SlipPrintBuffer;
        if (!form.Fnc_SetDispReadData(true))
            return false;
        form.Fnc_SetReadFileInfo(form.SlipPrintBuffer.Head.ReadFileNo);
        // Showing a stored slip calculates nothing: what did not fit when it was built still does not.
        form.fields().restoreCalcOverflowsOf(LngPara_DataNo);
        form.noteSlipShown();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_UpDownChangeValue(slipwindow::Form1& form) {
    try {
        slipmodel::SlipModelState& s = slipmodel::state();
        if (s.ReadSlipNowNo != -1)
            form.storeReadSlipOfWindow(s.ReadSlipNowNo);
        const int value = form.UpDown1.value();
        s.ReadSlipNowNo = value == 0 ? 0 : value - 1;
        if (Fnc_SetReadDataTmpToDisp(form, s.ReadSlipNowNo))
            return true;
        // What the window shows now is no read slip: nothing of it is stored as one.
        s.ReadSlipNowNo = -1;
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool turnToReadSlip(slipwindow::Form1& form, qint32 n, qint32 slips) {
    form.Text1.setText(QString::number(n));
    form.UpDown1.setValue(n);
    if (Fnc_UpDownChangeValue(form))
        return true;
    platform::dialogs::MsgBox(texts::readSlipNotShown(slipwindow::texts::readSlipName(n, slips)),
                              platform::dialogs::vbOKOnly + platform::dialogs::vbExclamation);
    return false;
}

bool printShownSlip(slipwindow::Form1& form) {
    if (!form.Fnc_PrintDispDenpyou())
        return false;
    // A read slip on the window is one of the read slips printed.
    const slipmodel::SlipModelState& s = slipmodel::state();
    if (s.ReadSlipNowNo >= 0 && s.ReadSlipNowNo < s.ReadSlipCount)
        form.ReadSlipsPrinted.insert(s.ReadSlipNowNo);
    return true;
}

QMap<qint16, dataimport::PrintedOfFile> printReadSlips(slipwindow::Form1& form, qint32 slips) {
    QMap<qint16, dataimport::PrintedOfFile> printedOf;
    slipwindow::Form1::PrintRun run(form, slips);
    qint32 n = 1;
    for (; n <= slips && !run.stopped(); ++n) {
        // A slip that cannot be shown is not printed: the window holds another.
        if (!turnToReadSlip(form, n, slips))
            break;
        // Now and then the window repaints, showing the slip about to print and its page, and hears the stop button.
        if (!run.turn(n))
            break;
        if (printShownSlip(form)) {
            // A file's slips lie one after another, its last where the next slip is another file's.
            const auto& buffer = slipmodel::state().ReadSlipBuffer;
            dataimport::PrintedOfFile& file = printedOf[buffer[n - 1].ReadFileNo];
            ++file.slips;
            // Where the read slips end before the run's count, whether it was its file's last is not known: not said.
            file.last = n == slips || (n <= buffer.ubound() && buffer[n].ReadFileNo != buffer[n - 1].ReadFileNo);
        }
    }
    run.leftUntried(slips - n + 1);
    return printedOf;
}

} // namespace program
