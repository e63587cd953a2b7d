#pragma once

#include "platform/ui/ui.h"
#include "slipmodel/tables/conditions.h"

namespace layouteditor {

// "データ項目設定": edits one item of a data layout (the shared item buffer) with its conditions (the shared
// condition list). For fixed-length files every positional field is offered, for CSV files only the fixed
// value, the automatic calculation and the conditions. Nothing is taken over unless the dialog ends with OK.
class SFrm_DataLayOutSub : public platform::ui::Form {
public:
    SFrm_DataLayOutSub();

    platform::ui::ControlArray<platform::ui::Label> Label1{this, QStringLiteral("Label1"), 2};
    platform::ui::Label Lbl_ItemName{this, QStringLiteral("Lbl_ItemName")};
    platform::ui::TextBox Text1{this, QStringLiteral("Text1")};
    platform::ui::Frame Frame1{this, QStringLiteral("Frame1")};
    platform::ui::ListView ListView1{&Frame1, QStringLiteral("ListView1")};
    platform::ui::CommandButton Cmd_Add{&Frame1, QStringLiteral("Cmd_Add")};
    platform::ui::CommandButton Cmd_Edit{&Frame1, QStringLiteral("Cmd_Edit")};
    platform::ui::CommandButton Cmd_Delete{&Frame1, QStringLiteral("Cmd_Delete")};
    platform::ui::Frame Frm1{this, QStringLiteral("Frm1")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt1{&Frm1, QStringLiteral("Opt1"), 2};
    platform::ui::Frame Frm_State{this, QStringLiteral("Frm_State")};
    // Labels 0..5 go with the number boxes 0..5; 6 and 7 with the two conversion styles.
    platform::ui::ControlArray<platform::ui::Label> Lbl_State{&Frm_State, QStringLiteral("Lbl_State"), 8};
    // 0 start, 1 length, 2 decimals, 3 start 2, 4 length 2, 5 separator count.
    platform::ui::ControlArray<platform::ui::TextBox> Txt_State{&Frm_State, QStringLiteral("Txt_State"), 6};
    platform::ui::CheckBox Chk_Zero{&Frm_State, QStringLiteral("Chk_Zero")};
    platform::ui::CheckBox Chk_ZeoIsNull{&Frm_State, QStringLiteral("Chk_ZeoIsNull")};
    platform::ui::ControlArray<platform::ui::ComboBox> Cmb_GetStyle{&Frm_State, QStringLiteral("Cmb_GetStyle"), 2};
    platform::ui::CheckBox Chk_AddData{&Frm_State, QStringLiteral("Chk_AddData")};
    platform::ui::Label Label2{&Frm_State, QStringLiteral("Label2")};
    platform::ui::ComboBox Cmb_AddSpace{&Frm_State, QStringLiteral("Cmb_AddSpace")};
    platform::ui::CommandButton Cmd_Std{this, QStringLiteral("Cmd_Std")};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

    void Form_Load();
    void Cmd_Ret_Click(int Index);
    void Cmd_Std_Click();
    void Cmd_Add_Click();
    void Cmd_Edit_Click();
    void Cmd_Delete_Click();
    void Chk_AddData_Click();
    void Chk_Zero_Click();
    void ListView1_ItemClick(int Item);

    // Appends a row for the form's condition record, numbered IntPara_SetNo.
    bool Fnc_AddJyouken(qint16 IntPara_SetNo);

protected:
    void design() override;

private:
    // A fixed value that the data read would refuse in its item's box (layoutfiles::fixedValueRefusal) is said, naming
    // the item, and the dialog stays open on it; true then.
    bool fixedValueRefused();
    void setConditionCells(int row);
    void showConditions();
    slipmodel::DataLayOutJyouken jyouken_;
};

} // namespace layouteditor
