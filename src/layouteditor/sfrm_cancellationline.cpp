/*
 * Edits how cancellation lines print for one print form type. The line style and the zero-print
 * mode live in the layout header, and the per-column flags live in the slip model's
 * CancelLineTableOne and CancelLineTableAll. The form type comes from the editor state's
 * CancelLinePrintDenpyou and is shown, locked, in the kind list. The kind list's click handler
 * lays out one check box per column of the kind's cancelLineKindRow. Only 登録 writes the boxes
 * back, column for column in the same order, and marks the layout edited.
 */
#include "layouteditor/sfrm_cancellationline.h"

#include "layouteditor/layouteditor_state.h"
#include "layoutfiles/cancel_lines.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/layout_item_names.h"

#include <exception>

namespace layouteditor {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;

namespace {

// The client size in twips; the frames and the button row are placed from it.
constexpr double kClientWidth = 7920;
constexpr double kClientHeight = 6060;
// The check box grid: boxes start 120 twips in and 360 down, are 1800 wide and 1850 apart, and
// their rows are 360 apart.
constexpr double kBoxLeft = 120;
constexpr double kBoxTop = 360;
constexpr double kBoxWidth = 1800;
constexpr double kBoxStep = 1850;
constexpr double kRowStep = 360;
constexpr double kBoxHeight = 270;

// The index is the stored CancelLineStyle value, 0 to 3.
const char16_t* const kLineStyles[] = {u"1本線", u"二重線", u"'='文字で重ね書き", u"'*'文字で重ね書き"};
// The index is the stored ZeroPrintMode value, 0 to 2.
const char16_t* const kZeroModes[] = {u"訂正数量=0 印刷する　、　訂正金額=0 印刷する",
                                      u"訂正数量=0 印刷する　、　訂正金額=0 印刷しない",
                                      u"訂正数量=0 印刷しない、　訂正金額=0 印刷しない"};

// The slip kind of a print form type that has columns to strike: kinds 0..3, else -1.
qint32 struckKindOf(qint32 PrintDenpyou) {
    const qint32 kind = slipmodel::printDenpyouKindOf(PrintDenpyou);
    // A kind above 3 becomes -1; a negative kind stays negative.
    return kind <= 3 ? kind : -1;
}

// Tells whether the item is one of the first oneCount entries of one; only those items show a
// Chk_One box.
bool isOneItem(const layoutfiles::CancelLineKindRow& row, qint16 item) {
    for (int i = 0; i < row.oneCount; ++i) {
        if (row.one[i] == item)
            return true;
    }
    return false;
}

} // namespace

SFrm_Cancellationline::SFrm_Cancellationline()
    : Form(u"SFrm_Cancellationline"_s) {
    onLoad = [this] { Form_Load(); };
    Cmb_Denpyou.onClick = [this] { Cmb_Denpyou_Click(); };
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
    Cmd_Std.onClick = [this] { Cmd_Std_Click(); };
}

void SFrm_Cancellationline::design() {
    setCaption(u"取り消し線の印刷設定"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9);
    setClientSize(kClientWidth, kClientHeight);

    Label1.setCaption(u"伝票種類(&A)："_s);
    Label1.move(120, 165, 2160, 255);
    Cmb_Denpyou.setStyle(2);
    Cmb_Denpyou.move(2280, 120, 4200, 300);
    Label2.setCaption(u"取り消し線の種類(&L)："_s);
    Label2.move(120, 555, 2160, 255);
    Cmb_Line.setStyle(2);
    Cmb_Line.move(2280, 510, 3000, 300);

    const double frameWidth = kClientWidth - 240;
    Frame1.setCaption(u"訂正数量が0でない場合"_s);
    Frame1.move(120, 960, frameWidth, 780);
    Frame2.setCaption(u"訂正数量が0の場合"_s);
    Frame2.move(120, 1860, frameWidth, 3540);
    // Each form type lays its boxes out when it is chosen; until then they wait hidden.
    for (int k = 0; k < BoxCount; ++k) {
        for (ui::CheckBox* box : {&Chk_One(k), &Chk_All(k)}) {
            box->setVisible(false);
            box->setEnabled(false);
            box->move(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight);
        }
    }
    Frame3.setCaption(u"訂正数量、訂正金額の「0」印刷設定"_s);
    Frame3.move(120, 2220, frameWidth - 240, 1200);
    // The three zero-print options stack 300 twips apart.
    for (int i = 0; i < 3; ++i) {
        Opt_Zero(i).setCaption(QString::fromUtf16(kZeroModes[i]));
        Opt_Zero(i).move(240, 300 + 300 * i, frameWidth - 720, kBoxHeight);
    }

    // The buttons are 420 high and stand 120 twips above the bottom; 登録 stands one button width
    // plus 120 to the left of キャンセル.
    const double buttonTop = kClientHeight - 120 - 420;
    Cmd_Std.setCaption(u"標準に戻す"_s);
    Cmd_Std.move(120, buttonTop, 1560, 420);
    Cmd_Ret(0).setCaption(u"登録"_s);
    Cmd_Ret(0).move(kClientWidth - 2 * (120 + 1560), buttonTop, 1560, 420);
    Cmd_Ret(1).setCaption(u"キャンセル"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(kClientWidth - 120 - 1560, buttonTop, 1560, 420);
}

void SFrm_Cancellationline::Form_Load() {
    try {
        const LayOutEditorState& e = state();
        const slipmodel::DataLayOutHeader& h = slipmodel::state().LayOutHeader;
        // The list's item data holds each print form type, and the entry matching
        // CancelLinePrintDenpyou is selected; with no match, no entry is selected.
        slipmodel::Fnc_SetPrintDenpyouCombo(Cmb_Denpyou, true);
        for (int i = 0; i < Cmb_Denpyou.listCount(); ++i) {
            if (Cmb_Denpyou.itemData(i) == e.CancelLinePrintDenpyou) {
                Cmb_Denpyou.setListIndex(i);
                break;
            }
        }
        // Locked because 登録 writes for CancelLinePrintDenpyou, not for the list's choice.
        Cmb_Denpyou.setEnabled(false);
        Cmb_Line.clear();
        for (const char16_t* s : kLineStyles)
            Cmb_Line.addItem(QString::fromUtf16(s));
        // A stored style or mode that chooses nothing shows no choice and stays as it is at "登録".
        Cmb_Line.setListIndex(h.CancelLineStyle >= 0 && h.CancelLineStyle <= 3 ? h.CancelLineStyle : -1);
        // Only a mode from 0 to 2 sets an option; otherwise none is set, and 登録 keeps the stored
        // mode.
        if (h.ZeroPrintMode >= 0 && h.ZeroPrintMode <= 2)
            Opt_Zero(h.ZeroPrintMode).setValue(true);
    } catch (const std::exception&) {
    }
}

void SFrm_Cancellationline::Cmb_Denpyou_Click() {
    try {
        if (Cmb_Denpyou.listIndex() < 0)
            return;
        // A type outside kinds 0 to 3 leaves the boxes as design left them, hidden.
        const qint32 kind = struckKindOf(Cmb_Denpyou.itemData(Cmb_Denpyou.listIndex()));
        if (kind < 0)
            return;
        const layoutfiles::CancelLineKindRow row = layoutfiles::cancelLineKindRow(kind);
        const slipmodel::SlipModelState& s = slipmodel::state();
        double oneLeft = kBoxLeft;
        double allLeft = kBoxLeft;
        double allTop = kBoxTop;
        int k = 0;
        // Box k stands for column k = item - row.first, and the state's flags are read at that
        // same k; at most BoxCount items are shown.
        for (qint16 item = row.first; item <= row.last && k < BoxCount; ++item, ++k) {
            const QString caption = slipmodel::Fnc_GetLayOutItemName(kind, item, 0, 0);
            ui::CheckBox& one = Chk_One(k);
            ui::CheckBox& all = Chk_All(k);
            one.setCaption(caption);
            all.setCaption(caption);
            // The Chk_One boxes run in a single line, and only for items listed in one.
            if (isOneItem(row, item)) {
                one.move(oneLeft, kBoxTop, kBoxWidth, kBoxHeight);
                one.setValue(s.CancelLineTableOne(kind, k) ? 1 : 0);
                one.setVisible(true);
                one.setEnabled(true);
                oneLeft += kBoxStep;
            } else {
                one.setVisible(false);
                one.setEnabled(false);
            }
            all.move(allLeft, allTop, kBoxWidth, kBoxHeight);
            all.setValue(s.CancelLineTableAll(kind, k) ? 1 : 0);
            all.setVisible(true);
            all.setEnabled(true);
            allLeft += kBoxStep;
            // The Chk_All boxes wrap after every fourth: k = 3 ends a row, so k = 4 starts again
            // at the left, 360 twips lower.
            if ((k + 1) % 4 == 0) {
                allLeft = kBoxLeft;
                allTop += kRowStep;
            }
        }
        // Boxes past the kind's columns are emptied and hidden, so none remain from a kind shown
        // earlier.
        for (; k < BoxCount; ++k) {
            for (ui::CheckBox* box : {&Chk_One(k), &Chk_All(k)}) {
                box->setCaption(QString());
                box->setVisible(false);
                box->setEnabled(false);
            }
        }
    } catch (const std::exception&) {
    }
}

void SFrm_Cancellationline::Cmd_Ret_Click(int Index) {
    try {
        if (Index == 0) {
            slipmodel::SlipModelState& s = slipmodel::state();
            slipmodel::DataLayOutHeader& h = s.LayOutHeader;
            // An unset style or mode leaves the stored value.
            if (Cmb_Line.listIndex() >= 0)
                h.CancelLineStyle = qint16(Cmb_Line.listIndex());
            for (int i = 0; i < 3; ++i) {
                if (Opt_Zero(i).value()) {
                    h.ZeroPrintMode = qint16(i);
                    break;
                }
            }
            // Writes for the state's form type, the same one Form_Load selected in the locked
            // list.
            const qint32 type = state().CancelLinePrintDenpyou;
            const qint32 kind = struckKindOf(type);
            if (kind >= 0) {
                const layoutfiles::CancelLineKindRow row = layoutfiles::cancelLineKindRow(kind);
                int k = 0;
                for (qint16 item = row.first; item <= row.last && k < BoxCount; ++item, ++k) {
                    // A column not listed in one is stored as false, whatever its hidden box
                    // holds.
                    s.CancelLineTableOne(kind, k) = isOneItem(row, item) && Chk_One(k).value() == 1;
                    s.CancelLineTableAll(kind, k) = Chk_All(k).value() == 1;
                }
            } else if (const qint32 unstruck = slipmodel::printDenpyouKindOf(type); unstruck >= 0) {
                for (int c = 0; c < BoxCount; ++c) {
                    s.CancelLineTableOne(unstruck, c) = false;
                    s.CancelLineTableAll(unstruck, c) = false;
                }
            }
            layoutfiles::layOutEdited();
        }
        // Both buttons unload the dialog; an exception before this point leaves it open.
        unload();
    } catch (const std::exception&) {
    }
}

void SFrm_Cancellationline::Cmd_Std_Click() {
    try {
        // No is the default button; any answer but Yes keeps the boxes.
        if (dlg::MsgBox(u"標準に戻します。\nよろしいですか？"_s, dlg::vbYesNo | dlg::vbDefaultButton2) != dlg::vbYes)
            return;
        for (int k = 0; k < BoxCount; ++k) {
            // Standard means every shown box ticked, every hidden one cleared, 1本線 as the line
            // style and the first zero mode; nothing is stored until 登録.
            for (ui::CheckBox* box : {&Chk_One(k), &Chk_All(k)})
                box->setValue(box->visible() ? 1 : 0);
        }
        Cmb_Line.setListIndex(0);
        Opt_Zero(0).setValue(true);
    } catch (const std::exception&) {
    }
}

} // namespace layouteditor
