/*
 * Runs the condition dialog over the editor's shared state. Form_Load clears JyoukenEditOk and
 * sets the caption from JyoukenEditMode, clearing the condition buffer in add mode. It then fills
 * both target lists through Fnc_SetComboInitData and shows the buffer's values, selecting each
 * stored target. The target choices come from conditionTargetsOf, which expands the per-kind
 * ranges into item numbers. OK checks that values were typed and a target chosen, writes the boxes
 * back into EditJyouken and sets JyoukenEditOk; Cancel unloads with the flag still false, so the
 * flag tells the caller whether the buffer was written.
 */
#include "layouteditor/sfrm_jyouken.h"

#include "common/dialog_geometry.h"
#include "common/text/sjis_text.h"
#include "layouteditor/layouteditor_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/strings.h"
#include "slipmodel/tables/layout_item_names.h"

#include <exception>

namespace layouteditor {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace vb = platform::vb;

namespace {

// Client area in the form's layout units; design() places every control, and the buttons' top,
// relative to these two values.
constexpr double kClientWidth = 7200;
constexpr double kClientHeight = 2280;
constexpr double kBoxHeight = common::dialog::kEditorBoxHeight;
using common::dialog::kLabelHeight;

// Inclusive range of item numbers: conditionTargetsOf adds first through last, so {45, 52} gives
// eight items.
struct TargetRange {
    qint16 first;
    qint16 last;
};

// Items a condition may change, per slip kind: the header and footer items, without the check items, the detail
// items, the totals and the record marks. Columns: first and last item of each range.
const QList<TargetRange> kTargets[] = {
    {{1, 26}, {45, 52}, {59, 62}}, // 0 department-store purchase slip
    {{1, 33}, {50, 61}},           // 1 department-store purchase slip type II
    {{1, 18}, {33, 36}, {43, 43}}, // 2 furniture
    {{1, 18}, {39, 45}},           // 3 confectionery
    {{1, 21}, {33, 35}},           // 4 cross-industry
    {{1, 15}, {27, 30}},           // 5 C format
    {{1, 19}, {33, 37}, {40, 41}}, // 6 E format
    {{1, 17}, {30, 39}},           // 7 sports goods I
    {{1, 17}, {36, 45}},           // 8 sports goods II
};

} // namespace

// Concatenates the kind's ranges in table order, and the rows are ascending, so the items come out
// ascending. For example, kind 2 yields 1..18, 33..36 and 43, 23 items in all.
QList<qint16> conditionTargetsOf(qint32 DenpyouKind) {
    QList<qint16> items;
    // Guards the kTargets index, since the table has nine rows for kinds 0..8.
    if (DenpyouKind < 0 || DenpyouKind > 8)
        return items;
    for (const TargetRange& r : kTargets[DenpyouKind]) {
        for (qint16 i = r.first; i <= r.last; ++i)
            items << i;
    }
    return items;
}

SFrm_Jyouken::SFrm_Jyouken()
    : Form(u"SFrm_Jyouken"_s) {
    onLoad = [this] { Form_Load(); };
    // Both buttons share one handler, and the control index tells OK (0) from Cancel (1).
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
}

void SFrm_Jyouken::design() {
    setCaption(u"条件設定"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9);
    setClientSize(kClientWidth, kClientHeight);

    Label1(0).setCaption(u"条件値(複数の場合は、カンマ(,)で区切ります。)"_s);
    Label1(0).move(120, 120, kClientWidth - 240, kLabelHeight);
    // Every text is stored in 30 bytes: the boxes take as many, never half a double-byte character.
    for (int i = 0; i < 3; ++i)
        Text1(i).setMaxLength(30);
    Text1(0).move(120, 420, kClientWidth - 240, kBoxHeight);
    // Two rows 390 apart, row 0 at top 840 and row 1 at 1230; each label sits 45 below its box's
    // top.
    for (int i = 0; i < 2; ++i) {
        const double top = 840 + 390 * i;
        Label1(i + 1).setCaption(i == 0 ? u"変更先1"_s : u"変更先2"_s);
        Label1(i + 1).move(120, top + 45, 900, kLabelHeight);
        Combo1(i).setStyle(2);
        Combo1(i).move(1080, top, 2880, kBoxHeight);
        Text1(i + 1).move(4080, top, kClientWidth - 4200, kBoxHeight);
    }
    // Buttons sit 120 above the bottom edge: 2280 - 120 - 420 = 1740. Cancel's left is 7200 - 1620
    // = 5580 and OK's is 7200 - 3240 = 3960.
    const double buttonTop = kClientHeight - 120 - 420;
    Cmd_Ret(0).setCaption(u"&OK"_s);
    Cmd_Ret(0).move(kClientWidth - 2 * (120 + 1500), buttonTop, 1500, 420);
    Cmd_Ret(1).setCaption(u"キャンセル(&C)"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(kClientWidth - 120 - 1500, buttonTop, 1500, 420);
}

bool SFrm_Jyouken::Fnc_SetComboInitData() {
    try {
        const LayOutEditorState& e = state();
        // A kind outside 0..8 leaves both lists unfilled yet still returns true.
        if (e.EditDenpyouKind < 0 || e.EditDenpyouKind > 8)
            return true;
        for (int i = 0; i < 2; ++i) {
            ui::ComboBox& box = Combo1(i);
            box.clear();
            // Entry 0 carries -1 as its item data. Cmd_Ret_Click treats list index 0 as no choice,
            // and Form_Load's match selects it for a stored -1.
            box.addItem(u"指定なし"_s);
            box.setItemData(box.newIndex(), -1);
            for (qint16 item : conditionTargetsOf(e.EditDenpyouKind)) {
                box.addItem(slipmodel::Fnc_GetLayOutItemName(e.EditDenpyouKind, item, qint16(e.EditLayOutStyle), 0));
                box.setItemData(box.newIndex(), item);
            }
            box.setListIndex(0);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SFrm_Jyouken::Form_Load() {
    try {
        LayOutEditorState& e = state();
        // Cleared first, so any exit other than a completed OK, a thrown exception included,
        // leaves the flag false.
        e.JyoukenEditOk = false;
        if (e.JyoukenEditMode == 0) {
            setCaption(u"条件設定（追加）"_s);
            // Only add mode clears the buffer, while change mode shows what is already in
            // EditJyouken. Any other mode keeps the design caption and the buffer as is.
            slipmodel::Fnc_ClearJyouken(e.EditJyouken);
        } else if (e.JyoukenEditMode == 1) {
            setCaption(u"条件設定（変更）"_s);
        }
        Fnc_SetComboInitData();
        // The values field is trimmed on both sides, but the two new values only on the right, so
        // their leading spaces stay.
        Text1(0).setText(common::Fnc_StrNullCut(e.EditJyouken.Values.text(), common::TrimBoth));
        for (int i = 0; i < 2; ++i) {
            ui::ComboBox& box = Combo1(i);
            // Linear search for the entry whose item data equals the stored target. When none
            // matches, the list stays on 指定なし from Fnc_SetComboInitData.
            for (int k = 0; k < box.listCount(); ++k) {
                if (box.itemData(k) == e.EditJyouken.Target[std::size_t(i)]) {
                    box.setListIndex(k);
                    break;
                }
            }
            Text1(i + 1).setText(common::Fnc_StrNullCut(e.EditJyouken.Value[std::size_t(i)].text(), common::TrimRight));
        }
    } catch (const std::exception&) {
    }
}

void SFrm_Jyouken::Cmd_Ret_Click(int Index) {
    try {
        if (Index != 0) {
            unload();
            return;
        }
        // Both checks return without unloading, so the dialog stays open for the input to be
        // corrected.
        if (vb::Trim(Text1(0).text()).isEmpty()) {
            dlg::MsgBox(u"条件値が入力されていません。"_s, dlg::vbOKOnly);
            return;
        }
        // Index 0 is 指定なし and -1 is no selection, so at least one list must be on a real item.
        if (Combo1(0).listIndex() < 1 && Combo1(1).listIndex() < 1) {
            dlg::MsgBox(u"変更先が指定されていません。"_s, dlg::vbOKOnly);
            return;
        }
        LayOutEditorState& e = state();
        // Ties the condition to the item set being edited each time it is saved.
        e.EditJyouken.ItemNo = e.EditItemSetNo;
        e.EditJyouken.Values = vb::RTrim(Text1(0).text());
        for (int i = 0; i < 2; ++i) {
            const ui::ComboBox& box = Combo1(i);
            // A list with no selection stores -1, the same value that 指定なし carries.
            e.EditJyouken.Target[std::size_t(i)] =
                box.listIndex() < 0 ? qint16(-1) : qint16(box.itemData(box.listIndex()));
            e.EditJyouken.Value[std::size_t(i)] = vb::RTrim(Text1(i + 1).text());
        }
        // Set only after every field has been written; an exception during the writes leaves it
        // false.
        e.JyoukenEditOk = true;
        unload();
    } catch (const std::exception&) {
    }
}

} // namespace layouteditor
