// The window's part of a new slip, its clearing and first focus, and printing the slip on the window as one print
// job.
#include "common/read_faults.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "printing/printing_state.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/print_job.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout_window.h"
#include "slipwindow/slipwindow_state.h"
#include "slipwindow/window_texts.h"

#include <QScopeGuard>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

// The first entry box of each slip kind: the top-left visible header-1 box.
constexpr int kFirstBox[9] = {1, 1, 0, 0, 0, 1, 1, 1, 1};

} // namespace

bool Form1::Fnc_InputNew() {
    if (commands_)
        return commands_->Fnc_InputNew();
    clearNewSlip();
    Fnc_SetFocusFirstItem(-1);
    return true;
}

void Form1::clearNewSlip() {
    Fnc_ClearDenpyouText();
    slipmodel::state().DispSlipBuffer = SlipPrintBuffer;
    KeepPageBoxFlag = false;
    {
        const slipmodel::NoEventScope programSelects;
        Cmb_DenpyouKind_Click();
    }
    DispRecNo = 0;
    Fnc_SetDispReadData(false);
    // The blank slip shown empties the date boxes: a new slip starts with the texts the start gives it (出荷日 today).
    fields().Fnc_SetHead1_InitData();
    fields().Fnc_SetHead2_InitData();
    noteSlipShown();
}

bool Form1::Fnc_ClearDenpyouText() {
    try {
        fields().clearCalcOverflows();
        Text1.setText(QString());
        SlipPrintBuffer.Head = slipmodel::DenpyouHeadRecord();
        const int selected = Cmb_DenpyouKind.listIndex();
        if (selected < 0)
            vb::raise(vb::ErrInvalidCall);
        const qint32 kind = Cmb_DenpyouKind.itemData(selected);
        if (kind < 0 || kind > slipmodel::DenpyouKindSlotLast)
            vb::raise(vb::ErrSubscript);
        SlipPrintBuffer.Head.DenpyouKind = quint8(kind);
        SlipPrintBuffer.Meisai.redim(0, slipmodel::meisaiGyouMaxOf(kind) - 1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_SetFocusFirstItem(qint32 LngPara_FrameNo) {
    try {
        const qint32 kind = LngPara_FrameNo == -1 ? DispDenpyouKind : LngPara_FrameNo;
        if (kind < 0 || kind > 8)
            vb::raise(vb::ErrSubscript);
        ui::TextBox& box = (*head1Boxes(kind))(kFirstBox[kind]);
        if (box.isEffectivelyVisible() && box.isEffectivelyEnabled())
            box.setFocus();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Form1::returnFocusToSlip() {
    try {
        platform::ui::TextBox* box = fields().lastEnteredBox();
        if (box && box == activeControl())
            return;
        if (box && box->canTakeFocus()) {
            box->setFocus();
            return;
        }
    } catch (const std::exception&) {
    }
    Fnc_SetFocusFirstItem(-1);
}

void Form1::showPrintLine(const QString& line) {
    StatusBar1.setSimpleText(line);
    printLine_ = line;
}

void Form1::noteUserEdit(const ui::TextBox& box) {
    if (printLine_.isEmpty())
        return;
    if (StatusBar1.simpleText() == printLine_)
        StatusBar1.setSimpleText(box.toolTipText());
    printLine_.clear();
}

bool Form1::Fnc_MoveTxt_CustomerSelect(bool BlnPara_Enabled) {
    try {
        Text1.setEnabled(BlnPara_Enabled);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_SetDenpyouCmbIndex() {
    try {
        Form1LayOutWindow window(*this);
        layoutfiles::turnWindowTo(window, slipmodel::state().DispPrintDenpyou);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_PrintDispDenpyou() {
    LastPrintMayHavePrinted = false;
    if (printRun_.active)
        ++printRun_.tried;
    if (printRun_.stopped) {
        // A run stopped at a slip that may have printed: nothing printed from the next on.
        if (printRun_.firstNotPrinted.isEmpty())
            printRun_.firstNotPrinted = printingSlipName();
        ++BatchPrintFailures;
        return false;
    }
    // The run stops at a cause that every later slip would meet as well; its message has been shown.
    const auto notPrinted = [this](bool lasting) {
        ++BatchPrintFailures;
        if (lasting && printRun_.active) {
            printRun_.stopped = true;
            if (LastPrintMayHavePrinted)
                ++printRun_.mayHave;
            else
                printRun_.firstNotPrinted = printingSlipName();
        }
        return false;
    };
    try {
        // A file of the data set that the start-up (or a dialog since) could not read left blanks where its settings
        // belong (printers, positions, print ticks, items): nothing is printed on them. Every later slip meets the
        // same.
        if (const QList<platform::io::ReadFault> unread = common::dataSetReadFaults(); !unread.isEmpty()) {
            reportSlipNotPrinted(common::readFaultText(unread.front()));
            return notPrinted(true);
        }
        slipmodel::Fnc_SetDenpyouDataPos();
        if (!Fnc_SetTextToSaveDataBuff())
            return notPrinted(false);
        // A calculated value that its box cannot show would print blank and is stored as 0: no paper for it.
        // The keyed values stay as they are, so the slip can be put right.
        if (const fieldengine::FieldEngine::CalcOverflow* overflow = fields().firstCalcOverflow()) {
            reportSlipNotPrinted(fieldengine::calcOverflowText(overflow->line, overflow->title, overflow->value));
            return notPrinted(false);
        }
        qint16 code = 0;
        bool printerSet = false;
        {
            printing::state().PrnSlipName = printingSlipName();
            const auto unnamed = qScopeGuard([] { printing::state().PrnSlipName.clear(); });
            printerSet = slipprinters::Fnc_SetDenpyouPrinter(SlipPrintBuffer.Head.PrintDenpyou, 0, code, -1);
        }
        if (!printerSet)
            return notPrinted(printing::state().PrnFaultLasting);
        // An item that the print setting puts outside the printable area would be missing from the paper: the
        // setting is tried as "設定確認" tries it, once per setting in a run, and a setting that fails prints
        // nothing. Every later slip on that setting would fail the same way.
        if (const QString unfit = unfitPrintSetting(SlipPrintBuffer.Head.PrintDenpyou); !unfit.isEmpty()) {
            slipprinters::Fnc_PrintEnd();
            reportSlipNotPrinted(unfit);
            return notPrinted(true);
        }
        // What the screen holds but the paper must not show.
        slipmodel::DenpyouHeadRecord& h = SlipPrintBuffer.Head;
        h.JisyaDenpyouNo = QString(10, QLatin1Char(' '));
        h.TokuiRecNo = 0;
        h.Type4Date = QString(8, QLatin1Char(' '));
        for (qint32 j = 0; j < h.MeisaiCount && j <= SlipPrintBuffer.Meisai.ubound(); ++j)
            SlipPrintBuffer.Meisai[j].SyouhinRecNo = 0;
        // A value that the form would blank or the paper cut would print a slip that differs from its data: no paper
        // for the slip, and no job. A value of the print setting's own fails every slip on it, as the setting would.
        bool ofSetting = false;
        if (const QString unprintable = slipprinters::unprintableValueOfSlip(SlipPrintBuffer, ofSetting);
            !unprintable.isEmpty()) {
            slipprinters::Fnc_PrintEnd();
            reportSlipNotPrinted(unprintable);
            return notPrinted(ofSetting);
        }
        // A character that no font can draw would leave its text off the paper: no paper for the slip, and no job.
        const QString missingGlyph = slipprinters::missingGlyphOfSlip(SlipPrintBuffer);
        if (!missingGlyph.isEmpty()) {
            slipprinters::Fnc_PrintEnd();
            reportSlipNotPrinted(missingGlyph);
            ++BatchPrintFailures;
            return false;
        }
        slipprinters::setSlipJobName(printingJobName());
        const bool printed = slipprinters::Fnc_PrintDenpyouData(SlipPrintBuffer);
        const bool ended = slipprinters::Fnc_PrintEnd();
        if (printed && !ended && slipprinters::lastJobMayHavePrinted()) {
            LastPrintMayHavePrinted = true;
            reportSlipMayHavePrinted(printing::state().PrnFaultText);
            return notPrinted(true);
        }
        if (!printed || !ended) {
            reportSlipNotPrinted(ended ? QString() : printing::state().PrnFaultText);
            return notPrinted(!ended && printing::state().PrnFaultLasting);
        }
        return true;
    } catch (const std::exception&) {
        return notPrinted(false);
    }
}

QString Form1::unfitPrintSetting(qint32 printDenpyou) {
    const std::pair<qint32, qint16> setting{printDenpyou, slipmodel::state().NowPrinterPattern};
    std::vector<std::pair<qint32, qint16>>& fitting = printRun_.fittingSettings;
    if (printRun_.active && std::find(fitting.begin(), fitting.end(), setting) != fitting.end())
        return QString();
    QString unfit = slipprinters::settingFitFault(setting.first, setting.second);
    if (unfit.isEmpty() && printRun_.active)
        fitting.push_back(setting);
    return unfit;
}

QString Form1::printingSlipName() const {
    QString name = PrintingSlipName;
    const slipmodel::SlipModelState& s = slipmodel::state();
    if (name.isEmpty() && s.ReadSlipNowNo >= 0 && s.ReadSlipNowNo < s.ReadSlipCount) {
        // A read slip on the window: its page and the file it came from.
        const qint32 file = SlipPrintBuffer.Head.ReadFileNo;
        name = file >= 1 && file <= ReadFileNameList.size()
                   ? texts::readSlipNameOfFile(s.ReadSlipNowNo + 1, s.ReadSlipCount, ReadFileNameList[file - 1])
                   : texts::readSlipName(s.ReadSlipNowNo + 1, s.ReadSlipCount);
    }
    return name;
}

QString Form1::printingJobName() const {
    if (!PrintingJobName.isEmpty())
        return PrintingJobName;
    const slipmodel::SlipModelState& s = slipmodel::state();
    if (s.ReadSlipNowNo < 0 || s.ReadSlipNowNo >= s.ReadSlipCount)
        return texts::keyedSlipJobName();
    // A read slip on the window: its page and the name of the file it came from.
    const qint32 file = SlipPrintBuffer.Head.ReadFileNo;
    if (file < 1 || file > ReadFileNameList.size())
        return texts::readSlipName(s.ReadSlipNowNo + 1, s.ReadSlipCount);
    return texts::readSlipNameOfFile(s.ReadSlipNowNo + 1, s.ReadSlipCount,
                                     platform::text::escapeControls(ReadFileNameList[file - 1].section(u'/', -1)));
}

void Form1::reportSlipMayHavePrinted(const QString& words) {
    namespace dlg = platform::dialogs;
    QStringList lines;
    if (const QString name = printingSlipName(); !name.isEmpty())
        lines << name;
    lines << words;
    dlg::MsgBox(texts::slipMayHavePrinted(lines.join(u"\r\n"_s)), dlg::vbOKOnly + dlg::vbExclamation);
}

void Form1::reportSlipNotPrinted(const QString& reason) {
    namespace dlg = platform::dialogs;
    // The slip's name and the reason, each on a line of its own.
    QStringList lines;
    if (const QString name = printingSlipName(); !name.isEmpty())
        lines << name;
    if (!reason.isEmpty())
        lines << reason;
    dlg::MsgBox(lines.isEmpty() ? u"伝票を印刷できませんでした。"_s : texts::slipNotPrinted(lines.join(u"\r\n"_s)),
                dlg::vbOKOnly + dlg::vbExclamation);
}

bool Form1::Fnc_SetDispPrintDenpyou() {
    try {
        Form1LayOutWindow window(*this);
        // An entry of no slip kind keeps the type.
        if (const std::optional<qint32> type = layoutfiles::windowPrintDenpyou(window))
            slipmodel::state().DispPrintDenpyou = *type;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipwindow
