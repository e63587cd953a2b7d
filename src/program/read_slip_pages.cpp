#include "program/read_slip_pages.h"

#include "dataimport/dataimport_state.h"
#include "platform/dialogs/message_box.h"
#include "program/program_texts.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"
#include "slipwindow/window_texts.h"

#include <exception>
#include <utility>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;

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
        const slipmodel::ReadDenpyouRecord record = s.ReadSlipBuffer[LngPara_DataNo].record();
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
    const bool printed = form.Fnc_PrintDispDenpyou();
    // A read slip on the window keeps what its print made of it, for the move of the file it came from.
    using Printed = slipmodel::StoredReadSlip::Printed;
    slipmodel::SlipModelState& s = slipmodel::state();
    if (s.ReadSlipNowNo >= 0 && s.ReadSlipNowNo < s.ReadSlipCount && s.ReadSlipNowNo <= s.ReadSlipBuffer.ubound())
        s.ReadSlipBuffer[s.ReadSlipNowNo].notePrint(printed                        ? Printed::Printed
                                                    : form.LastPrintMayHavePrinted ? Printed::MayHavePrinted
                                                                                   : Printed::NotPrinted);
    return printed;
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
        const bool printed = printShownSlip(form);
        if (printed || form.LastPrintMayHavePrinted) {
            // A file's slips lie one after another, its last where the next slip is another file's.
            const auto& buffer = slipmodel::state().ReadSlipBuffer;
            dataimport::PrintedOfFile& file = printedOf[buffer[n - 1].head().ReadFileNo];
            ++(printed ? file.slips : file.mayHave);
            // Where the read slips end before the run's count, whether it was its file's last is not known: not said.
            file.last =
                n == slips || (n <= buffer.ubound() && buffer[n].head().ReadFileNo != buffer[n - 1].head().ReadFileNo);
            file.lastMayHave = file.last && !printed;
        }
    }
    run.leftUntried(slips - n + 1);
    return printedOf;
}

WindowBeforeRead::WindowBeforeRead(slipwindow::Form1& form)
    : form_(form) {
    const dataimport::State& ds = dataimport::state();
    moveFiles_ = ds.ReadFileNames;
    moveStamps_ = ds.ReadFileStamps;
    moveLeft_ = ds.ReadFilesLeft;
    moveOffered_ = form.MENU_MOVE_FILE.enabled();
    heldSlips_ = slipmodel::state().ReadSlipCount > 0 || form.holdsUserWork();
}

void WindowBeforeRead::keepWindow() {
    slipwindow::Form1& f = form_;
    slipmodel::SlipModelState& s = slipmodel::state();
    Window w;
    w.slip = f.keepSlip();
    w.overflows = f.fields().allCalcOverflows();
    w.readSlips = std::exchange(s.ReadSlipBuffer, {});
    w.readSlipCount = s.ReadSlipCount;
    w.readSlipNowNo = s.ReadSlipNowNo;
    w.readSlipsEdited = f.ReadSlipsEdited;
    w.readFileNameList = f.ReadFileNameList;
    w.pageBox = f.Text1.text();
    w.pageBoxEnabled = f.Text1.enabled();
    w.spinMin = f.UpDown1.min();
    w.spinMax = f.UpDown1.max();
    w.spinValue = f.UpDown1.value();
    w.spinEnabled = f.UpDown1.enabled();
    w.slipCount = f.Lbl_Top(3).caption();
    w.rangePrintEnabled = f.Command3(5).enabled();
    w.focused = f.activeControl();
    w.keyedLast = f.fields().lastEnteredBox();
    window_ = std::move(w);
}

bool WindowBeforeRead::putBack() {
    slipwindow::Form1& f = form_;
    try {
        dataimport::State& ds = dataimport::state();
        ds.ReadFileNames = moveFiles_;
        ds.ReadFileStamps = moveStamps_;
        ds.ReadFilesLeft = moveLeft_;
        f.MENU_MOVE_FILE.setEnabled(moveOffered_);
    } catch (const std::exception&) {
    }
    if (!window_)
        return true;
    Window w = *std::exchange(window_, std::nullopt);
    bool shown = false;
    // The pages are set as they were, turning none.
    f.PageBoxUpdateFlag = true;
    f.PageSpinUpdateFlag = true;
    try {
        slipmodel::SlipModelState& s = slipmodel::state();
        s.ReadSlipBuffer = std::move(w.readSlips);
        s.ReadSlipCount = w.readSlipCount;
        s.ReadSlipNowNo = w.readSlipNowNo;
        f.ReadSlipsEdited = w.readSlipsEdited;
        f.ReadFileNameList = w.readFileNameList;
        shown = f.showKeptSlip(w.slip);
        f.fields().putBackCalcOverflows(std::move(w.overflows));
        f.UpDown1.setMin(w.spinMin);
        f.UpDown1.setMax(w.spinMax);
        f.UpDown1.setValue(w.spinValue);
        f.UpDown1.setEnabled(w.spinEnabled);
        f.Text1.setText(w.pageBox);
        f.Text1.setEnabled(w.pageBoxEnabled);
        f.Lbl_Top(3).setCaption(w.slipCount);
        f.Command3(5).setEnabled(w.rangePrintEnabled);
        f.MENU_SELECTPRINT.setEnabled(w.rangePrintEnabled);
    } catch (const std::exception&) {
        shown = false;
    }
    f.PageBoxUpdateFlag = false;
    f.PageSpinUpdateFlag = false;
    // The focus where the clerk was: in the box that had it, or where a command took it, in the slip's box the clerk
    // keyed in last (as a print gives it back; the read's slips went through boxes of their own). A box that takes it
    // has its arrival run again: the read ran its leaving when it filled it, and its colours and size are those of a
    // box with the focus once more.
    try {
        ui::TextBox* box = w.focused != nullptr && w.focused->type() == ui::ControlType::TextBox
                               ? static_cast<ui::TextBox*>(w.focused)
                               : w.keyedLast;
        if (box != nullptr && f.activeControl() == box)
            box->onGotFocus();
        else if (box != nullptr && box->canTakeFocus())
            box->setFocus();
        else
            f.Fnc_SetFocusFirstItem(-1);
    } catch (const std::exception&) {
    }
    return shown;
}

} // namespace program
