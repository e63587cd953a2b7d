// The command buttons, the print image button, the help buttons in the slip frames and the menus of the main
// window. While a read or print loop runs they ignore the user; only the stop button of the progress box acts.
#include "common/common_setting.h"
#include "common/state.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/file_choice.h"
#include "dataimport/read_slip_pages.h"
#include "dataimport/sfrm_bat.h"
#include "dataimport/sfrm_readdatamove.h"
#include "dataimport/sfrm_setfile.h"
#include "fieldengine/field_engine.h"
#include "fieldengine/fieldengine_state.h"
#include "fieldengine/sfrm_setcalc.h"
#include "layouteditor/editor_menu.h"
#include "layoutfiles/layout_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/shell/shell_open.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "preview/print_image.h"
#include "printing/printing_state.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_option_prtcoord.h"
#include "printing/sfrm_select_print.h"
#include "printing/sfrm_torihikisaki.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;
namespace dlg = platform::dialogs;

namespace {

// The address of the maker's web page of the help menu.
const QString kMakerWebPage = u"https://www.brannock.example/"_s;

enum CommandIndex : int { ReadPrint = 0, Close = 1, New = 2, Print = 3, Read = 4, RangePrint = 5 };

// The data files as chosen, up to the first blank entry, in the order of their upper-cased names. The paths
// themselves keep their spelling: they are opened, moved and shown as they are.
QStringList sortedFileList(const QStringList& chosen) {
    QStringList files;
    for (const QString& file : chosen) {
        if (vb::Trim(file).isEmpty())
            break;
        files << file;
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    return files;
}

Form1::EditorOpener& editorOpener() {
    static Form1::EditorOpener opener;
    return opener;
}

} // namespace

void Form1::setDataLayOutEditorOpener(EditorOpener opener) {
    editorOpener() = std::move(opener);
}

void Form1::Command3_Click(int Index) {
    if (loopRunning())
        return;
    try {
        fieldengine::State& fs = fieldengine::state();
        const qint32 kind = state().NowDenpyouKind;
        if (kind >= 0 && kind <= 8)
            fs.LostFocusNestCount.fillFirst(kind, 0);
        Fnc_ResetAllFrameHeight();
        Fnc_AllLabelColorReset();
        switch (Index) {
        case New:
            if (dlg::MsgBox(u"新規入力状態に戻します。\r\nよろしいですか？"_s, dlg::vbYesNo) == dlg::vbYes)
                Fnc_InputNew();
            break;
        case Print:
            Fnc_PrintDispDenpyou();
            break;
        case Close:
            unload(ui::UnloadFromCode);
            break;
        case ReadPrint:
        case Read:
            readCommand(Index == ReadPrint);
            break;
        case RangePrint:
            rangePrint();
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
    }
}

// "読込印刷(&E)" and "データ読込(&R)": the files of the read setting, read into the read slips; read and print then
// prints every slip read, page after page.
void Form1::readCommand(bool print) {
    LoopGuard loop;
    QStringList chosen;
    bool exit = false;
    dataimport::Fnc_ReadFileSearch(*this, print ? dataimport::ReadCommandPrint : dataimport::ReadCommandRead, chosen,
                                   exit);
    if (exit)
        return;
    if (chosen.isEmpty() || vb::Trim(chosen.first()).isEmpty()) {
        dlg::MsgBox(u"データファイルを指定して下さい。"_s, dlg::vbOKOnly);
        return;
    }
    QStringList files = sortedFileList(chosen);
    if (files.isEmpty())
        files << QString();
    if (print && dlg::MsgBox(u"伝票を印刷します。\r\nよろしいですか?"_s, dlg::vbYesNo + dlg::vbQuestion) != dlg::vbYes)
        return;

    MENU_MOVE_FILE.setEnabled(true);
    ReadFileNameList = files;
    dataimport::State& ds = dataimport::state();
    ds.ReadFileNames = files;
    ds.ReadFileCount = qint32(files.size());
    if (!print) {
        ReadStopRequest = false;
        Picture1.cls();
        Picture1.setVisible(true);
        ui::app().doEvents();
    }
    Fnc_ReadDataAndBuffSet(files, qint32(files.size()), false);
    if (!print)
        Picture1.setVisible(false);
    LastFileName[print ? 1 : 2] = files.first();
    // The data-file dialog of the system's own setting starts on the first file of the command's last read.
    ds.LastDataFileName[print ? 0 : 1] = files.first();

    slipmodel::SlipModelState& s = slipmodel::state();
    if (s.ReadSlipCount > 0) {
        PageWrite pages(*this);
        s.ReadSlipNowNo = -1;
        if (!print)
            Text1.setText(u"1"_s);
        Text1.setEnabled(true);
        UpDown1.setEnabled(true);
        UpDown1.setMax(s.ReadSlipCount);
        UpDown1.setMin(1);
        if (UpDown1.value() == 1)
            UpDown1_Change();
        else
            UpDown1.setValue(1);
        if (print) {
            for (qint32 n = 1; n <= s.ReadSlipCount; ++n) {
                Text1.setText(QString::number(n));
                UpDown1.setValue(n);
                dataimport::Fnc_UpDownChangeValue(*this);
                Fnc_PrintDispDenpyou();
            }
        }
        Command3(RangePrint).setEnabled(true);
        MENU_SELECTPRINT.setEnabled(true);
        Lbl_Top(3).setCaption(u"/"_s + QString::number(s.ReadSlipCount));
    } else {
        Fnc_ClearDenpyouText();
        Fnc_SetDispReadData(false);
        dataimport::Fnc_ClearReadDataInfo(*this);
        Command3(RangePrint).setEnabled(false);
        MENU_SELECTPRINT.setEnabled(false);
    }
    ui::Control* focused = activeControl();
    Fnc_SetFocusFirstItem(-1);
    // The read ran the leave-field processing of every box it filled, the box with the focus among them. Where the
    // focus stays on that box, its got-focus processing runs again: it shows the focus colours and size, and takes
    // the text read into it as the text it had on arrival.
    if (focused != nullptr && activeControl() == focused && focused->type() == ui::ControlType::TextBox)
        focused->onGotFocus();
}

// "範囲印刷(&S)": a range of the read slips, from the page in the page box to the last, printed in turn.
void Form1::rangePrint() {
    LoopGuard loop;
    printing::PrintingState& ps = printing::state();
    const qint32 count = slipmodel::state().ReadSlipCount;
    ps.SelectPrintOk = false;
    qint32 from = 1;
    const QString page = vb::Trim(Text1.text());
    if (vb::IsNumeric(page)) {
        const double value = vb::CDbl(page);
        from = value > count ? count : value < 1 ? 1 : vb::CLng(value);
    }
    ps.SelectPrintFrom = from;
    ps.SelectPrintTo = count;
    ui::Application::form<printing::SFrm_SelectPrint>().show(ui::Modal, this);
    if (!ps.SelectPrintOk)
        return;
    PageWrite pages(*this);
    PageBoxUpdateFlag = true;
    PageSpinUpdateFlag = true;
    try {
        for (qint32 n = ps.SelectPrintFrom; n <= ps.SelectPrintTo; ++n) {
            Text1.setText(QString::number(n));
            UpDown1.setValue(n);
            dataimport::Fnc_UpDownChangeValue(*this);
            Fnc_PrintDispDenpyou();
        }
    } catch (const std::exception&) {
    }
    PageBoxUpdateFlag = false;
    PageSpinUpdateFlag = false;
}

void Form1::Command3_GotFocus(int Index) {
    StatusBar1.setSimpleText(Command3(Index).toolTipText());
}

void Form1::Cmd_Image_GotFocus() {
    StatusBar1.setSimpleText(Cmd_Image.toolTipText());
}

void Form1::Cmd_Stop_Click() {
    ReadStopRequest = true;
}

// The slip on the window into DispSlipBuffer, from which the print image and the print position dialog draw. A
// read slip on the window is stored into its read slip first, so that its edits are kept there as well.
bool Form1::setDispSlipFromWindow() {
    slipmodel::SlipModelState& s = slipmodel::state();
    if (s.ReadSlipNowNo != -1) {
        if (s.ReadSlipCount == 0)
            s.ReadSlipBuffer.redim(0, 0);
        Fnc_SetDispDataToReadTmpBuff(s.ReadSlipNowNo);
        return dataimport::Fnc_SetReadDataTmpToDisp(*this, s.ReadSlipNowNo);
    }
    slipmodel::ReadDenpyouRecord record;
    storeWindow(record);
    s.DispSlipBuffer.Head = static_cast<const slipmodel::DenpyouHeadRecord&>(record);
    s.DispSlipBuffer.Meisai.redim(0, slipmodel::ReadSlipMeisaiCount - 1);
    for (int j = 0; j < slipmodel::ReadSlipMeisaiCount; ++j)
        s.DispSlipBuffer.Meisai[j] = record.Meisai[std::size_t(j)];
    return true;
}

void Form1::Cmd_Image_Click() {
    if (loopRunning())
        return;
    try {
        qint32 subType = -1;
        if (DispDenpyouKind == 0 && vb::IsNumeric(Txt_Head1_0(24).text()))
            subType = vb::CLng(Txt_Head1_0(24).text());
        printing::PrintingState& ps = printing::state();
        ps.PrintDenpyou = slipmodel::Fnc_GetPrintDenpyou(DispDenpyouKind, subType);
        setDispSlipFromWindow();
        ps.PrImageDataMode = 1;
        ps.PrImageDrawOn = true;
        // The window's own pattern: the one a print dialog edited last may be another.
        preview::showPrintImage({ps.PrintDenpyou, slipwindow::state().NowPrinterPattern, true, 1}, this);
    } catch (const std::exception&) {
    }
}

// The help buttons send the help key to an entry box, as if it had been pressed there.
void Form1::Cmd_CustomerHelp_Click(int Index) {
    if (loopRunning() || Index < 0 || Index > 7)
        return;
    try {
        int key = common::state().FKeyInfo.FKeyCode[1];
        int shift = 0;
        fields().Fnc_Text_T_KeyDown(objectOf(head1Boxes(Index))(0), 0, key, shift, Index);
    } catch (const std::exception&) {
    }
}

void Form1::Cmd_DenpyouKindHelp_Click(int Index) {
    if (loopRunning() || Index != 0)
        return;
    try {
        int key = common::state().FKeyInfo.FKeyCode[1];
        int shift = 0;
        fields().Fnc_Text_T_KeyDown(Txt_Head1_0(24), 24, key, shift, 0);
    } catch (const std::exception&) {
    }
}

void Form1::Cmd_ShyouhinHelp_Click(int Kind, int Index) {
    if (loopRunning())
        return;
    try {
        const qint32 box = Index * state().MeisaiFieldsPerLine[Kind];
        int key = common::state().FKeyInfo.FKeyCode[1];
        int shift = 0;
        fields().Fnc_Text_T_KeyDown(objectOf(meisaiBoxes(Kind))(box), box, key, shift, Kind);
    } catch (const std::exception&) {
    }
}

// ---- Menus ----

void Form1::MENU_DATALREAD_Click() {
    if (!loopRunning())
        layoutfiles::menuReadDataLayOut();
}

void Form1::MENU_DATALSAVE_Click() {
    if (!loopRunning())
        layoutfiles::menuSaveDataLayOut();
}

void Form1::MENU_BAT_Click() {
    if (loopRunning())
        return;
    try {
        ui::Application::form<dataimport::SFrm_BAT>().show(ui::Modal);
    } catch (const std::exception&) {
    }
}

void Form1::MENU_MOVE_FILE_Click() {
    if (loopRunning())
        return;
    try {
        if (dataimport::MENU_MOVE_FILE_Click(nullptr))
            Fnc_InputNew();
    } catch (const std::exception&) {
    }
}

void Form1::MENU_SetTorihikisaki_Click() {
    if (loopRunning())
        return;
    try {
        Fnc_SetDispPrintDenpyou();
        ui::Application::form<printing::SFrm_Torihikisaki>().show(ui::Modal);
    } catch (const std::exception&) {
    }
}

void Form1::MENU_PrintInfo_Click(int Index) {
    if (loopRunning())
        return;
    try {
        switch (Index) {
        case 0:
            dataimport::MENU_PrintInfo_SetFileList_Click(*this);
            break;
        case 2: {
            // A registered stand-in (tests) or the data layout editor itself, which turns the window to a changed
            // print form type and follows the automatic-calculation flags afterwards.
            if (editorOpener()) {
                Fnc_SetDispPrintDenpyou();
                const qint32 before = slipmodel::state().DispPrintDenpyou;
                editorOpener()(*this);
                if (slipmodel::state().DispPrintDenpyou != before)
                    Fnc_SetDenpyouCmbIndex();
                slipmodel::Fnc_AdjustCalcItemMap();
            } else {
                layouteditor::menuDataLayOut();
            }
            break;
        }
        case 3: {
            const int selected = Cmb_DenpyouKind.listIndex();
            fieldengine::state().SetCalcStartKind = selected >= 0 ? Cmb_DenpyouKind.itemData(selected) : 0;
            ui::Application::form<fieldengine::SFrm_SetCalc>().show(ui::Modal, this);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
    }
}

void Form1::MENU2_LayoutSet_Click() {
    if (loopRunning())
        return;
    try {
        setDispSlipFromWindow();
        Fnc_SetDispPrintDenpyou();
        ui::Application::form<printing::SFrm_Option_PrtCoord>().show(ui::Modal, this);
    } catch (const std::exception&) {
    }
}

void Form1::MENU2_PrintSet_Click() {
    if (loopRunning())
        return;
    try {
        Fnc_SetDispPrintDenpyou();
        ui::Application::form<printing::SFrm_Option_Print>().show(ui::Modal);
        QString folder;
        common::Fnc_GetDataFolder(folder);
        slipmodel::Fnc_ReadDenpyouPrintInfo(folder, 0);
    } catch (const std::exception&) {
    }
}

// The help page goes to the desktop's handler; a page that is not there, or that cannot be read or handed over,
// is named in a message rather than leaving the menu without a word.
void Form1::MENU_HELP1_Click() {
    if (loopRunning())
        return;
    try {
        const QString help = common::state().HelpFilePath;
        if (!platform::fs::isFileExist(help)) {
            dlg::MsgBox(u"ヘルプファイルが見つかりません。\r\n"_s + help, dlg::vbOKOnly | dlg::vbExclamation);
            return;
        }
        if (!QFileInfo(help).isReadable() || !platform::shell::openPath(help))
            dlg::MsgBox(u"ヘルプファイルを開けません。\r\n"_s + help, dlg::vbOKOnly | dlg::vbExclamation);
    } catch (const std::exception&) {
    }
}

void Form1::MENU_HELP2_Click() {
    if (!loopRunning())
        platform::shell::openUrl(kMakerWebPage);
}

} // namespace slipwindow
