#pragma once

#include "common/fkey_table.h"
#include "platform/ui/ui.h"
#include "printing/print_positions.h"

namespace printing {

// "レイアウト設定": the page margins, the offsets and print flags of every print item and the date style of one
// print form type under one printer pattern at a time. It edits its own copy of the print position tables and
// replaces the live tables and their six files only when the user saves.
class SFrm_Option_PrtCoord : public platform::ui::Form {
public:
    SFrm_Option_PrtCoord();

    platform::ui::Frame Fram_Margin{this, QStringLiteral("Fram_Margin")};
    platform::ui::Frame Frame1{this, QStringLiteral("Frame1")};
    platform::ui::Frame Fram_Items{this, QStringLiteral("Fram_Items")};

    platform::ui::Label Lbl_Name{this, QStringLiteral("Lbl_Name"), 2};
    platform::ui::ComboBox Cmb_Denpyou{this, QStringLiteral("Cmb_Denpyou")};
    platform::ui::Label Lbl_Pattern{this, QStringLiteral("Lbl_Pattern")};
    platform::ui::ComboBox Cmb_Pattern{this, QStringLiteral("Cmb_Pattern")};
    // 0 and 1 the margin captions, 2 to 4 the headings of the item list.
    platform::ui::ControlArray<platform::ui::Label> Lbl_Title{
        QStringLiteral("Lbl_Title"), 5, [this](int i) -> platform::ui::Control* {
            return i < 2 ? static_cast<platform::ui::Control*>(&Fram_Margin) : &Fram_Items;
        }};
    platform::ui::ControlArray<platform::ui::TextBox> Txt_Margin{&Fram_Margin, QStringLiteral("Txt_Margin"), 2};
    platform::ui::ComboBox Cmb_YMD{&Frame1, QStringLiteral("Cmb_YMD")};
    platform::ui::ListBox Lst_Item{&Fram_Items, QStringLiteral("Lst_Item")};
    platform::ui::ControlArray<platform::ui::TextBox> Txt_Item{&Fram_Items, QStringLiteral("Txt_Item"), 2};
    // Per row: the name part and the X and Y offset texts, which are what a store takes.
    platform::ui::ListBox Lst_ItemName{&Fram_Items, QStringLiteral("Lst_ItemName")};
    platform::ui::ControlArray<platform::ui::ListBox> Lst_ItemCoord{&Fram_Items, QStringLiteral("Lst_ItemCoord"), 2};
    platform::ui::CommandButton Cmd_OK{this, QStringLiteral("Cmd_OK")};
    platform::ui::CommandButton Cmd_Check{this, QStringLiteral("Cmd_Check")};
    platform::ui::CommandButton Cmd_Cancel{this, QStringLiteral("Cmd_Cancel")};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Image{this, QStringLiteral("Cmd_Image"), 2};
    platform::ui::CommandButton Cmd_Reset{this, QStringLiteral("Cmd_Reset")};

    // Methods of the dialog; each traps its run-time errors and then returns False.
    bool Fnc_DispCtrlDataBuff();
    bool Fnc_SetCtrlDataToBuff();
    bool Fnc_DataSave();

    // The working copy and what the dialog shows.
    const PrintPositionTables& work() const { return Work_; }
    qint32 shownType() const { return PrintDenpyou_; }
    qint32 shownKind() const { return DenpyouKind_; }
    const common::FKeyRecord& fkeyInfo() const { return FKeyInfo_; }
    bool loaded() const { return LoadFlag_; }

protected:
    void design() override;

private:
    // Leaving the focused box, before a save by key; false when the box refused its value and keeps the focus.
    bool leaveActiveBox();
    // Whether the controls show other values than the working copy holds at (pattern, type).
    bool shownValuesDiffer() const;

    void Form_Load();
    void Form_KeyDown(int& KeyCode, int& Shift);
    void Cmb_Denpyou_Click();
    void Cmb_Pattern_Click();
    void Lst_Item_Click();
    void Lst_Item_ItemCheck(int Item);
    void Txt_Margin_GotFocus(int Index);
    void Txt_Margin_KeyPress(int Index, int& KeyAscii);
    bool Txt_Margin_LostFocus(int Index);
    void Txt_Item_GotFocus(int Index);
    void Txt_Item_KeyPress(int Index, int& KeyAscii);
    void Txt_Item_Change(int Index);
    // The offset `text` shown as the chosen row's, in its column and in the row's line of the list.
    void showItemOffset(int Index, int row, const QString& text);
    bool Txt_Item_LostFocus(int Index);
    bool holdsRefusedMark() const;
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    void Cmd_Check_Click();
    void Cmd_Image_Click(int Index);
    void Cmd_Reset_Click();

    bool LoadFlag_ = false;
    qint32 PrintDenpyou_ = 0;
    qint32 DenpyouKind_ = 0;
    common::FKeyRecord FKeyInfo_;
    PrintPositionTables Work_;
    // The tables as the files hold them: read at the opening, saved since.
    PrintPositionTables Saved_;
    // The chosen row's offset texts when the item boxes took the focus: what the row keeps when a typed value is
    // refused.
    QString itemOnArrival_[2];
};

} // namespace printing
