/*
 * Edits one data layout item and its list of conditions through a modal dialog, working directly
 * on shared editor state. Form_Load fills the conversion-style lists and copies CommonLayOutItem
 * into the controls. The positional controls are live only when EditDataFileKind is 1. Conditions
 * are drawn by showConditions, Fnc_AddJyouken and setConditionCells, which all read the member
 * jyouken_, so each caller sets that record first. Adding or editing a condition opens
 * SFrm_Jyouken and exchanges the record through EditJyouken, JyoukenEditMode and JyoukenEditOk. OK
 * checks the fixed value and the number boxes before writing back and sets DataLayOutSubOk, while
 * cancel clears it.
 */
#include "layouteditor/sfrm_datalayoutsub.h"

#include "common/dialog_geometry.h"
#include "common/number_boxes.h"
#include "common/text/sjis_text.h"
#include "layouteditor/editor_texts.h"
#include "layouteditor/layouteditor_state.h"
#include "layouteditor/sfrm_jyouken.h"
#include "layoutfiles/fixed_value_reading.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "slipmodel/tables/layout_item_names.h"

#include <exception>

namespace layouteditor {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace vb = platform::vb;

namespace {

// Size of the dialog's client area, in the same units as every move call below; the button row and
// frame widths are derived from it.
constexpr double kClientWidth = 8760;
constexpr double kClientHeight = 7560;
using common::dialog::kLabelHeight;
constexpr double kBoxHeight = common::dialog::kEditorBoxHeight;
constexpr double kOptionHeight = common::dialog::kEditorOptionHeight;
constexpr double kButtonHeight = common::dialog::kEditorButtonHeight;

// Conversion styles of a field, the index being GetStyle.
const char16_t* const kGetStyles[] = {u"無変換取得",
                                      u"年月日変換①(YYYY/MM/DD)",
                                      u"年月日変換②(YY/MM/DD)",
                                      u"月日変換(MM/DD)",
                                      u"時刻変換①(HH:NN:SS)",
                                      u"時刻変換②(HH:NN)",
                                      u"固定値を前に追加",
                                      u"固定値を後に追加",
                                      u"固定値+スペース(1)を前に追加",
                                      u"スペース(1)+固定値を後に追加"};
// Characters put before additional data, the index being AddSpaceStyle.
const char16_t* const kAddSpaces[] = {u"スペース(' ')",
                                      u"マイナス(-)",
                                      u"プラス(+)",
                                      u"アスタリスクル(*)",
                                      u"スラッシュ(/)",
                                      u"中点(･)",
                                      u"アンダーバー(_)",
                                      u"イコール(=)",
                                      u"コロン(:)",
                                      u"セミコロン(;)",
                                      u"ピリオド(.)",
                                      u"カンマ(,)",
                                      u"アンド(&)",
                                      u"ドルマーク($)",
                                      u"円マーク(\\)",
                                      u"パーセント(%)",
                                      u"アットマーク(@)",
                                      u"はてな(?)",
                                      u"シングルコーテーション(')",
                                      u"ダブルコーテーション(\")"};

// Replaces a combo box's entries with a fixed table and selects the first one, so a freshly filled
// list always has a choice.
template <std::size_t N>
void fillList(ui::ComboBox& box, const char16_t* const (&entries)[N]) {
    box.clear();
    for (const char16_t* e : entries)
        box.addItem(QString::fromUtf16(e));
    box.setListIndex(0);
}

// A stored value that chooses a list entry: an index outside the list chooses none.
void showIndex(ui::ComboBox& box, qint16 value) {
    // With the ten conversion styles, a stored 10 or -1 clears the selection instead of failing.
    box.setListIndex(value >= 0 && value < box.listCount() ? int(value) : -1);
}

// A list index taken back: none chosen keeps what the field held.
void takeIndex(const ui::ComboBox& box, qint16& field) {
    // Together with showIndex, this means a stored value outside the list survives an OK that
    // leaves the box untouched.
    if (box.listIndex() >= 0)
        field = qint16(box.listIndex());
}

// A number box as a whole number (halves to even); anything not numeric is 0.
qint16 numberOf(const ui::TextBox& box) {
    const QString t = box.text();
    // For example, "12a" or an empty box gives 0.
    return vb::IsNumeric(t) ? vb::CInt(t) : qint16(0);
}

// Used for the two start positions, so an unset start shows blank while the lengths show "0".
QString emptyWhenZero(qint16 value) {
    return value == 0 ? QString() : QString::number(value);
}

// The name lookup depends on the document kind and layout style being edited; it is used for the
// two target columns of a condition row.
QString targetName(qint16 target) {
    const LayOutEditorState& e = state();
    return slipmodel::Fnc_GetLayOutItemName(e.EditDenpyouKind, target, qint16(e.EditLayOutStyle), 0);
}

} // namespace

SFrm_DataLayOutSub::SFrm_DataLayOutSub()
    : Form(u"SFrm_DataLayOutSub"_s) {
    // Cmd_Ret is a control array: index 0 is OK and index 1 is Cancel, as Cmd_Ret_Click
    // distinguishes them.
    onLoad = [this] { Form_Load(); };
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
    Cmd_Std.onClick = [this] { Cmd_Std_Click(); };
    Cmd_Add.onClick = [this] { Cmd_Add_Click(); };
    Cmd_Edit.onClick = [this] { Cmd_Edit_Click(); };
    Cmd_Delete.onClick = [this] { Cmd_Delete_Click(); };
    Chk_AddData.onClick = [this] { Chk_AddData_Click(); };
    Chk_Zero.onClick = [this] { Chk_Zero_Click(); };
    ListView1.onItemClick = [this](int item) { ListView1_ItemClick(item); };
    // A double-click and the Enter key (13) both open the selected condition the same way the edit
    // button does.
    ListView1.onDblClick = [this] { Cmd_Edit_Click(); };
    ListView1.onKeyPress = [this](int& keyAscii) {
        if (keyAscii == 13)
            Cmd_Edit_Click();
    };
    // The position boxes take every key; an input method's full-width digits and marks go in as the keys they stand
    // for.
    for (const auto& box : Txt_State)
        common::takeNumberKeys(*box);
}

// Lays out every control; coordinates of controls inside Frame1, Frm1 or Frm_State are relative to
// that frame.
void SFrm_DataLayOutSub::design() {
    setCaption(u"データ項目設定"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9);
    setClientSize(kClientWidth, kClientHeight);

    Label1(0).setCaption(u"項目名"_s);
    Label1(0).move(120, 165, 900, kLabelHeight);
    Lbl_ItemName.setBorderStyle(1);
    Lbl_ItemName.move(1080, 120, 4500, kBoxHeight);
    Label1(1).setCaption(u"固定値"_s);
    Label1(1).move(120, 555, 900, kLabelHeight);
    // FixValue holds 30 bytes: the box takes as many, never half a double-byte character.
    Text1.setMaxLength(30);
    Text1.move(1080, 510, 4500, kBoxHeight);

    // Leaves a margin of 120 on each side: 8760 - 240 = 8520.
    const double frameWidth = kClientWidth - 240;
    Frame1.setCaption(u"条件設定"_s);
    Frame1.move(120, 930, frameWidth, 2520);
    ListView1.setView(3);
    ListView1.setFullRowSelect(true);
    ListView1.setGridLines(true);
    ListView1.setHideSelection(false);
    ListView1.setBackColor(ui::ColorWindowBackground);
    ListView1.setForeColor(ui::ColorWindowText);
    ListView1.clearColumns();
    ListView1.addColumn(u"№"_s, 500, ui::AlignRight);
    ListView1.addColumn(u"条件値"_s, 1400);
    ListView1.addColumn(u"変更先1"_s, 1300);
    ListView1.addColumn(u"変更内容1"_s, 1300);
    ListView1.addColumn(u"変更先2"_s, 1300);
    ListView1.addColumn(u"変更内容2"_s, 1100);
    // The list stops 1500 short of the frame's edge (width 7020), leaving room for the column of
    // buttons at x = 7260.
    ListView1.move(120, 270, frameWidth - 1500, 2130);
    const char16_t* const buttons[] = {u"追加", u"変更", u"削除"};
    ui::CommandButton* conditionButtons[] = {&Cmd_Add, &Cmd_Edit, &Cmd_Delete};
    for (int i = 0; i < 3; ++i) {
        conditionButtons[i]->setCaption(QString::fromUtf16(buttons[i]));
        // Buttons stack 480 apart: tops 270, 750 and 1230.
        conditionButtons[i]->move(frameWidth - 1260, 270 + 480 * i, 1140, kButtonHeight);
    }

    Frm1.setCaption(u"計算指定"_s);
    Frm1.move(120, 3540, frameWidth, 600);
    Opt1(0).setCaption(u"自動計算する"_s);
    Opt1(0).move(240, 255, 2400, kOptionHeight);
    Opt1(1).setCaption(u"自動計算しない"_s);
    Opt1(1).move(2760, 255, 2400, kOptionHeight);

    Frm_State.setCaption(u"位置設定"_s);
    Frm_State.move(120, 4230, frameWidth, 2640);
    const char16_t* const captions[] = {u"開始位置", u"桁数", u"小数桁数",     u"開始位置2",
                                        u"桁数2",    u"個",   u"取得スタイル", u"取得スタイル"};
    // Labels 6 and 7 share one caption because they head the two conversion-style boxes.
    for (int i = 0; i < 8; ++i)
        Lbl_State(i).setCaption(QString::fromUtf16(captions[i]));
    for (int i = 0; i < 6; ++i) {
        // Three characters per box, so a typed position or count cannot go past 999.
        Txt_State(i).setMaxLength(3);
        Txt_State(i).setAlignment(ui::AlignRight);
    }
    Lbl_State(0).move(240, 345, 960, kLabelHeight);
    Txt_State(0).move(1200, 300, 600, kBoxHeight);
    Lbl_State(1).move(2040, 345, 600, kLabelHeight);
    Txt_State(1).move(2640, 300, 600, kBoxHeight);
    Lbl_State(2).move(3480, 345, 960, kLabelHeight);
    Txt_State(2).move(4440, 300, 600, kBoxHeight);
    Chk_Zero.setCaption(u"ゼロ・サプレスを行う"_s);
    Chk_Zero.move(240, 690, 3000, kOptionHeight);
    Chk_ZeoIsNull.setCaption(u"全てゼロは出力しない"_s);
    Chk_ZeoIsNull.move(3480, 690, 3000, kOptionHeight);
    Lbl_State(6).move(240, 1095, 1320, kLabelHeight);
    for (int i = 0; i < 2; ++i)
        Cmb_GetStyle(i).setStyle(2);
    Cmb_GetStyle(0).move(1560, 1050, 3960, kBoxHeight);
    Chk_AddData.setCaption(u"追加データ有り"_s);
    Chk_AddData.move(240, 1470, 2400, kOptionHeight);
    Label2.setCaption(u"追加データの前に追加する"_s);
    Label2.move(480, 1845, 2880, kLabelHeight);
    Cmb_AddSpace.setStyle(2);
    Cmb_AddSpace.move(3360, 1800, 3000, kBoxHeight);
    Txt_State(5).move(6480, 1800, 600, kBoxHeight);
    Lbl_State(5).move(7140, 1845, 360, kLabelHeight);
    Lbl_State(3).move(480, 2235, 1080, kLabelHeight);
    Txt_State(3).move(1560, 2190, 600, kBoxHeight);
    Lbl_State(4).move(2400, 2235, 720, kLabelHeight);
    Txt_State(4).move(3120, 2190, 600, kBoxHeight);
    Lbl_State(7).move(3960, 2235, 1320, kLabelHeight);
    Cmb_GetStyle(1).move(5280, 2190, 3000, kBoxHeight);

    // Bottom row of buttons sits 120 above the client area's lower edge.
    const double buttonTop = kClientHeight - 120 - kButtonHeight;
    Cmd_Std.setCaption(u"標準に戻す"_s);
    Cmd_Std.move(120, buttonTop, 1560, kButtonHeight);
    Cmd_Ret(0).setCaption(u"&OK"_s);
    // OK is placed one button width plus a gap to the left of Cancel: 8760 - 3240 = 5520, against
    // 7140 for Cancel.
    Cmd_Ret(0).move(kClientWidth - 2 * (120 + 1500), buttonTop, 1500, kButtonHeight);
    Cmd_Ret(1).setCaption(u"キャンセル"_s);
    // The Escape key presses this button, which takes the cancel path in Cmd_Ret_Click.
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(kClientWidth - 120 - 1500, buttonTop, 1500, kButtonHeight);
}

// --- Load ---

void SFrm_DataLayOutSub::Form_Load() {
    try {
        LayOutEditorState& e = state();
        // Cleared first, so any exit other than a completed OK reports the dialog as not accepted.
        e.DataLayOutSubOk = false;
        const slipmodel::DataLayOutItem& item = e.CommonLayOutItem;
        // The lists must be filled before showIndex runs, since an empty list would make every
        // stored index choose none.
        fillList(Cmb_AddSpace, kAddSpaces);
        fillList(Cmb_GetStyle(0), kGetStyles);
        fillList(Cmb_GetStyle(1), kGetStyles);

        Lbl_ItemName.setCaption(common::Fnc_StrNullCut(item.ItemName.text(), common::TrimBoth));
        showConditions();

        Text1.setText(common::Fnc_StrNullCut(item.FixValue.text(), common::TrimRight));
        // When calculation is allowed, a nonzero AutoCalcOn selects option 0 and zero selects
        // option 1. Otherwise the frame and both options are disabled and neither is selected.
        if (item.AutoCalcAllowed != 0) {
            Opt1(item.AutoCalcOn != 0 ? 0 : 1).setValue(true);
        } else {
            Frm1.setEnabled(false);
            Opt1(0).setEnabled(false);
            Opt1(1).setEnabled(false);
        }

        // Only file kind 1 shows and edits the positional fields; any other kind leaves those
        // boxes empty.
        if (e.EditDataFileKind == 1) {
            Txt_State(0).setText(emptyWhenZero(item.StartPos));
            Txt_State(1).setText(QString::number(item.Length));
            // Decimals are offered only when ImpliedDecimal is set; otherwise the box is blank and
            // disabled, and OK then stores 0.
            if (item.ImpliedDecimal != 0) {
                Txt_State(2).setText(QString::number(item.Decimals));
            } else {
                Txt_State(2).setText(QString());
                Txt_State(2).setEnabled(false);
                Lbl_State(2).setEnabled(false);
            }
            showIndex(Cmb_GetStyle(0), item.GetStyle[0]);
            Chk_Zero.setValue(item.ZeroSuppress != 0 ? 1 : 0);
            // Brings Chk_ZeoIsNull's enabled state in line with the value just set.
            Chk_Zero_Click();
            Chk_ZeoIsNull.setValue(item.BlankIfAllZero != 0 ? 1 : 0);
            Chk_AddData.setValue(item.AddDataOn != 0 ? 1 : 0);
            showIndex(Cmb_AddSpace, item.AddSpaceStyle);
            Txt_State(5).setText(QString::number(item.AddSpaceCount));
            Txt_State(3).setText(emptyWhenZero(item.StartPos2));
            Txt_State(4).setText(QString::number(item.Length2));
            showIndex(Cmb_GetStyle(1), item.GetStyle[1]);
        } else {
            // Other file kinds lose the first three number boxes, both zero checks, the first
            // style and the whole position frame.
            for (int i = 0; i < 3; ++i) {
                Txt_State(i).setEnabled(false);
                Lbl_State(i).setEnabled(false);
            }
            for (ui::Control* c : std::initializer_list<ui::Control*>{&Chk_Zero, &Chk_ZeoIsNull, &Lbl_State(6),
                                                                      &Cmb_GetStyle(0), &Chk_AddData, &Frm_State})
                c->setEnabled(false);
        }

        // Conditions can be changed only when EditJyoukenItem is set; the list is still filled
        // either way.
        Frame1.setEnabled(e.EditJyoukenItem);
        Cmd_Add.setEnabled(e.EditJyoukenItem);
        ListView1.setEnabled(e.EditJyoukenItem);
        // Edit and Delete wait for a row to be clicked.
        Cmd_Delete.setEnabled(false);
        Cmd_Edit.setEnabled(false);
        // Applies the add-data enabling rule to the value just loaded.
        Chk_AddData_Click();
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOutSub::showConditions() {
    // Rebuilds the whole list from the shared condition list, numbering rows from 1. Each record
    // is copied into jyouken_ because Fnc_AddJyouken reads it from there.
    const slipmodel::DataLayOutJyoukenList& list = state().EditItemJyoukenList;
    ListView1.clearItems();
    for (int n = 0; n < list.Count; ++n) {
        jyouken_ = list.Conds[n];
        Fnc_AddJyouken(qint16(n + 1));
    }
}

bool SFrm_DataLayOutSub::Fnc_AddJyouken(qint16 IntPara_SetNo) {
    try {
        // Numbers are right-aligned to three characters: 7 becomes "  7". Numbers of more than
        // three digits are not cut.
        const int row = ListView1.addItem(QString::number(IntPara_SetNo).rightJustified(3, u' '));
        // Any exception while adding the row makes the function return false.
        setConditionCells(row);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SFrm_DataLayOutSub::setConditionCells(int row) {
    // Columns 1 to 5 are the condition values, target 1's name, value 1, target 2's name and value
    // 2, all from jyouken_ with trailing blanks cut.
    ListView1.setSubItem(row, 1, common::Fnc_StrNullCut(jyouken_.Values.text(), common::TrimRight));
    ListView1.setSubItem(row, 2, targetName(jyouken_.Target[0]));
    ListView1.setSubItem(row, 3, common::Fnc_StrNullCut(jyouken_.Value[0].text(), common::TrimRight));
    ListView1.setSubItem(row, 4, targetName(jyouken_.Target[1]));
    ListView1.setSubItem(row, 5, common::Fnc_StrNullCut(jyouken_.Value[1].text(), common::TrimRight));
}

// --- Enabling rules ---

void SFrm_DataLayOutSub::Chk_AddData_Click() {
    try {
        // The additional-data controls (separator, boxes 3 to 5 and the second style) follow this
        // check box.
        const bool on = Chk_AddData.value() == 1;
        Cmb_AddSpace.setEnabled(on);
        for (int i = 3; i <= 5; ++i) {
            Txt_State(i).setEnabled(on);
            Lbl_State(i).setEnabled(on);
        }
        Lbl_State(7).setEnabled(on);
        Cmb_GetStyle(1).setEnabled(on);
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOutSub::Chk_Zero_Click() {
    // "Print nothing when all zero" is offered only while zero suppression is on.
    Chk_ZeoIsNull.setEnabled(Chk_Zero.value() == 1);
}

void SFrm_DataLayOutSub::ListView1_ItemClick(int) {
    // The clicked item is ignored; any click makes a selection available to edit or delete.
    Cmd_Edit.setEnabled(true);
    Cmd_Delete.setEnabled(true);
}

// --- OK, cancel, standard values ---

void SFrm_DataLayOutSub::Cmd_Ret_Click(int Index) {
    try {
        LayOutEditorState& e = state();
        // Cancel leaves CommonLayOutItem as it was, but condition changes already made stay in the
        // shared list.
        if (Index != 0) {
            e.DataLayOutSubOk = false;
            unload();
            return;
        }
        // Checked before anything is written, so a refusal leaves the item unchanged and the
        // dialog open.
        if (fixedValueRefused())
            return;
        slipmodel::DataLayOutItem& item = e.CommonLayOutItem;
        // Runs only for file kind 1. A box refused by refuseUnreadMark ends the OK before any
        // field is stored.
        for (int i = 0; e.EditDataFileKind == 1 && i < Txt_State.count(); ++i) {
            if (common::refuseUnreadMark(Txt_State(i)))
                return;
        }
        // The fixed value is stored with trailing blanks cut.
        item.FixValue = vb::RTrim(Text1.text());
        if (item.AutoCalcAllowed != 0)
            item.AutoCalcOn = Opt1(0).value() ? -1 : 0;
        if (e.EditDataFileKind == 1) {
            // Empty or non-numeric boxes store 0, which is also why a blank start position loads
            // back as blank.
            item.StartPos = numberOf(Txt_State(0));
            item.Length = numberOf(Txt_State(1));
            item.Decimals = numberOf(Txt_State(2));
            item.AddSpaceCount = numberOf(Txt_State(5));
            item.StartPos2 = numberOf(Txt_State(3));
            item.Length2 = numberOf(Txt_State(4));
            item.ZeroSuppress = Chk_Zero.value() == 1 ? -1 : 0;
            item.BlankIfAllZero = Chk_ZeoIsNull.value() == 1 ? -1 : 0;
            item.AddDataOn = Chk_AddData.value() == 1 ? -1 : 0;
            // A list with no selection keeps the stored index.
            takeIndex(Cmb_AddSpace, item.AddSpaceStyle);
            takeIndex(Cmb_GetStyle(0), item.GetStyle[0]);
            takeIndex(Cmb_GetStyle(1), item.GetStyle[1]);
        }
        e.DataLayOutSubOk = true;
        unload();
    } catch (const std::exception&) {
    }
}

bool SFrm_DataLayOutSub::fixedValueRefused() {
    const LayOutEditorState& e = state();
    // The conversion styles as the dialog shows them decide whether the value is one of its own.
    slipmodel::DataLayOutItem shown = e.CommonLayOutItem;
    if (e.EditDataFileKind == 1) {
        shown.AddDataOn = Chk_AddData.value() == 1 ? -1 : 0;
        takeIndex(Cmb_GetStyle(0), shown.GetStyle[0]);
        takeIndex(Cmb_GetStyle(1), shown.GetStyle[1]);
    }
    // A value that fixedValueIsAffix accepts for these styles is not checked further.
    if (layoutfiles::fixedValueIsAffix(shown, e.EditDataFileKind))
        return false;
    const QString refusal = layoutfiles::fixedValueRefusal(e.EditPrintDenpyou, e.EditDenpyouKind, e.EditItemNo,
                                                           Lbl_ItemName.caption(), vb::RTrim(Text1.text()));
    // An empty refusal text means the value is accepted.
    if (refusal.isEmpty())
        return false;
    dlg::MsgBox(texts::fixedValueRefused(refusal), dlg::vbOKOnly + dlg::vbExclamation);
    // Focus moves to the fixed value only if the box can take it.
    if (Text1.canTakeFocus())
        Text1.setFocus();
    return true;
}

void SFrm_DataLayOutSub::Cmd_Std_Click() {
    try {
        // The default button is No, so pressing Enter by accident keeps the settings.
        if (dlg::MsgBox(u"設定内容を標準に戻します。\nよろしいですか？"_s, dlg::vbYesNo | dlg::vbDefaultButton2) !=
            dlg::vbYes)
            return;
        Text1.setText(QString());
        // The shared condition list is emptied at once rather than at OK; its records stay
        // allocated and are overwritten by later adds.
        state().EditItemJyoukenList.Count = 0;
        ListView1.clearItems();
        Cmd_Delete.setEnabled(false);
        Cmd_Edit.setEnabled(false);
        // Option 1 ("do not calculate") is selected even when the calculation frame is disabled.
        Opt1(1).setValue(true);
        Txt_State(0).setText(QString());
        // The start position goes blank; lengths, decimals and the separator count go to "0".
        for (int i = 1; i <= 5; ++i)
            Txt_State(i).setText(u"0"_s);
        Cmb_GetStyle(0).setListIndex(0);
        Cmb_GetStyle(1).setListIndex(0);
        Cmb_AddSpace.setListIndex(0);
        Chk_Zero.setValue(0);
        Chk_ZeoIsNull.setValue(0);
        Chk_AddData.setValue(0);
    } catch (const std::exception&) {
    }
}

// --- Conditions ---

void SFrm_DataLayOutSub::Cmd_Add_Click() {
    try {
        LayOutEditorState& e = state();
        // Mode 0 asks SFrm_Jyouken for a new record and mode 1 for a change; JyoukenEditOk is read
        // after the modal call returns.
        e.JyoukenEditMode = 0;
        platform::ui::Application::form<SFrm_Jyouken>().show(ui::Modal, this);
        if (!e.JyoukenEditOk)
            return;
        slipmodel::DataLayOutJyoukenList& list = e.EditItemJyoukenList;
        const int n = list.Count;
        // Grows the array to hold index n while keeping earlier records, for example Count 2 with
        // bound 1 gives 0..2.
        if (!list.Conds.isAllocated() || list.Conds.ubound() < n)
            list.Conds.redimPreserve(0, n);
        list.Conds[n] = e.EditJyouken;
        list.Count = n + 1;
        jyouken_ = e.EditJyouken;
        // The row number is one past the rows shown, which matches the new Count while list and
        // rows agree.
        Fnc_AddJyouken(qint16(ListView1.itemCount() + 1));
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOutSub::Cmd_Edit_Click() {
    try {
        const int row = ListView1.selectedIndex();
        // The selected index is 1-based, and 0 means nothing is selected.
        if (row < 1)
            return;
        LayOutEditorState& e = state();
        e.JyoukenEditMode = 1;
        // Preloads the sub-dialog with the selected record.
        e.EditJyouken = e.EditItemJyoukenList.Conds[row - 1];
        platform::ui::Application::form<SFrm_Jyouken>().show(ui::Modal, this);
        if (!e.JyoukenEditOk)
            return;
        e.EditItemJyoukenList.Conds[row - 1] = e.EditJyouken;
        jyouken_ = e.EditJyouken;
        // Only that row's cells are redrawn; its number stays.
        setConditionCells(row);
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOutSub::Cmd_Delete_Click() {
    try {
        const int row = ListView1.selectedIndex();
        if (row < 1)
            return;
        // The condition values of the row are named in the confirmation.
        const QString values = ListView1.subItem(row, 1);
        if (dlg::MsgBox(texts::deleteCondition(values), dlg::vbYesNo | dlg::vbDefaultButton2) != dlg::vbYes)
            return;
        slipmodel::DataLayOutJyoukenList& list = state().EditItemJyoukenList;
        if (ListView1.itemCount() <= 1) {
            list.Count = 0;
        } else {
            // Shifts later records down by one: deleting row 2 of 4 copies records 2 and 3 into 1
            // and 2, then sets Count to 3.
            for (int i = row - 1; i + 1 < list.Count; ++i)
                list.Conds[i] = list.Conds[i + 1];
            list.Count = list.Count - 1;
        }
        // Rebuilding renumbers the remaining rows from 1.
        showConditions();
        if (ListView1.itemCount() > 0) {
            // Keeps the selection on the same row, or on the last row if the last one was removed:
            // deleting row 4 of 4 selects row 3.
            ListView1.setSelectedIndex(std::min(row, ListView1.itemCount()));
        } else {
            // With no rows left, Edit and Delete go back to disabled.
            Cmd_Delete.setEnabled(false);
            Cmd_Edit.setEnabled(false);
        }
    } catch (const std::exception&) {
    }
}

} // namespace layouteditor
