#pragma once

#include "common/fkey_table.h"
#include "platform/ui/ui.h"
#include "platform/vb/array.h"
#include "printing/printer_setting.h"
#include "slipmodel/print_info.h"

namespace printing {

// "印刷設定": the printer, paper bin, paper size and font of each print form type and printer pattern. It edits
// the working copy DenpyouPrintInfoWork and replaces the live settings and their file only on "登録" and
// before the print-fit check.
class SFrm_Option_Print : public platform::ui::Form {
public:
    SFrm_Option_Print();

    platform::ui::Frame Fram_Printer{this, QStringLiteral("Fram_Printer")};
    platform::ui::Frame Fram_Font{this, QStringLiteral("Fram_Font")};
    // Three frames below the client area: never seen, their controls still hold what is stored.
    platform::ui::Frame Fram_PaperSize{this, QStringLiteral("Fram_PaperSize")};
    platform::ui::Frame Fram_ChainPrt{this, QStringLiteral("Fram_ChainPrt")};
    platform::ui::Frame Fram_DpNoPrint{this, QStringLiteral("Fram_DpNoPrint")};

    platform::ui::Label Lbl_Name{this, QStringLiteral("Lbl_Name"), 2};
    platform::ui::ComboBox Cmb_Denpyou{this, QStringLiteral("Cmb_Denpyou")};
    platform::ui::Label Lbl_Pattern{this, QStringLiteral("Lbl_Pattern")};
    platform::ui::ComboBox Cmb_Pattern{this, QStringLiteral("Cmb_Pattern")};
    // 0 printer name, 1..3 the hidden paper size, 4 font name, 5 font size.
    platform::ui::ControlArray<platform::ui::Label> Lbl_Title{QStringLiteral("Lbl_Title"), 6,
                                                              [this](int i) { return titleContainer(i); }};
    platform::ui::ComboBox Cmb_Printer{&Fram_Printer, QStringLiteral("Cmb_Printer")};
    platform::ui::CommandButton Cmd_PPropaty{&Fram_Printer, QStringLiteral("Cmd_PPropaty")};
    platform::ui::CheckBox Chk_Kyuushi{&Fram_Printer, QStringLiteral("Chk_Kyuushi")};
    platform::ui::ComboBox Cmb_Kyuushi{&Fram_Printer, QStringLiteral("Cmb_Kyuushi")};
    platform::ui::CheckBox Chk_Paper{&Fram_Printer, QStringLiteral("Chk_Paper")};
    platform::ui::ComboBox Cmb_PaperSize{&Fram_Printer, QStringLiteral("Cmb_PaperSize")};
    platform::ui::CommandButton Cmd_AutoPaper{&Fram_Printer, QStringLiteral("Cmd_AutoPaper")};
    platform::ui::ComboBox Cmb_FontName{&Fram_Font, QStringLiteral("Cmb_FontName")};
    platform::ui::TextBox Txt_FontSize{&Fram_Font, QStringLiteral("Txt_FontSize")};
    platform::ui::CommandButton Cmd_Check{this, QStringLiteral("Cmd_Check")};
    platform::ui::CommandButton Cmd_OK{this, QStringLiteral("Cmd_OK")};
    platform::ui::CommandButton Cmd_Cancel{this, QStringLiteral("Cmd_Cancel")};
    platform::ui::CheckBox Chk_PSAssign{&Fram_PaperSize, QStringLiteral("Chk_PSAssign")};
    platform::ui::ControlArray<platform::ui::TextBox> Txt_PaperSize{&Fram_PaperSize, QStringLiteral("Txt_PaperSize"),
                                                                    2};
    platform::ui::CheckBox Chk_SetDefPerChk{&Fram_ChainPrt, QStringLiteral("Chk_SetDefPerChk")};
    platform::ui::ComboBox Cmb_JisyaNo{&Fram_DpNoPrint, QStringLiteral("Cmb_JisyaNo")};

    // Methods of the dialog; each traps its run-time errors and then returns False.
    bool Fnc_SetDispCtrl();
    bool Fnc_DataSave();
    bool Fnc_DispCtrlDataBuff();
    bool Fnc_SetCtrlDataBuff();
    bool Fnc_AutoPaperSearch(const QString& strPara_PrinterName, qint32& lngPara_PaperId);
    bool Fnc_CheckAutoPaperForm();

    // The dialog's copy of the function-key table, loaded when it opens.
    const common::FKeyRecord& fkeyInfo() const { return FKeyInfo_; }
    bool loaded() const { return LoadFlag_; }

protected:
    void design() override;

private:
    platform::ui::Control* titleContainer(int index);
    // The record shown: the working copy at (pattern being edited, current print form type).
    slipmodel::DenpyouPrintInfoRecord& shownRecord() const;
    // What leaving the focused box does, run before a save by key.
    void leaveActiveBox();
    // Whether the settings shown, taken into the working copy, differ from the settings as the file holds them.
    bool settingsChanged();

    void Form_Load();
    void Form_KeyDown(int& KeyCode, int& Shift);
    void Cmb_Denpyou_Click();
    void Cmb_Pattern_Click();
    void Cmb_Printer_Click();
    void Chk_Kyuushi_Click();
    void Chk_Paper_Click();
    void Chk_PSAssign_Click();
    bool holdsRefusedMark() const;
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    void Cmd_Check_Click();
    void Cmd_PPropaty_Click();
    void Cmd_AutoPaper_Click();
    void Txt_FontSize_GotFocus();
    void Txt_FontSize_KeyPress(int& KeyAscii);
    void Txt_FontSize_LostFocus();
    void Txt_PaperSize_GotFocus(int Index);
    void Txt_PaperSize_KeyPress(int Index, int& KeyAscii);
    void Txt_PaperSize_LostFocus(int Index);

    bool LoadFlag_ = false;
    common::FKeyRecord FKeyInfo_;
    // The settings as the file holds them: read at the opening, saved since.
    platform::vb::Array2<slipmodel::DenpyouPrintInfoRecord> Saved_;
    // The paper form under test in the automatic paper search.
    PaperFormInfo PaperFormInfo_;
};

} // namespace printing
