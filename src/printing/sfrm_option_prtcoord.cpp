/*
 * Edits the page margins, the X and Y offsets and print flags of each print item, and the date
 * style of one print form type under one printer pattern, all in a working copy of the print
 * position tables. The controls show Work_ at (EditPrinterPattern, PrintDenpyou_):
 * Fnc_DispCtrlDataBuff fills them and Fnc_SetCtrlDataToBuff writes them back, and each change of
 * form type or pattern stores the old cell before it shows the new one. Item offsets are typed in
 * two boxes but live in the hidden Lst_ItemCoord columns, which the store reads. Fnc_DataSave
 * copies Work_ to the shared state and writes the files, while Saved_ follows what the files hold
 * so the check button knows whether to offer a save.
 */
#include "printing/sfrm_option_prtcoord.h"

#include "common/number_boxes.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "printing/print_dialog_hooks.h"
#include "printing/print_position_rows.h"
#include "printing/printing_state.h"
#include "printing/settings_dialog_support.h"
#include "slipmodel/item_files.h"
#include "slipmodel/raw_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <cmath>
#include <exception>

namespace printing {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace vb = platform::vb;
using platform::dialogs::MsgBox;

namespace {

// Largest absolute item offset that Txt_Item_LostFocus accepts; -300 becomes "-300.0", whose
// absolute value 300 exceeds this, so it is refused.
constexpr float kOffsetLimit = 255.9f;
// The margin boxes hold seven characters: a margin whose "0.00" form is longer does not fit.
constexpr int kMarginBoxLength = 7;
// What the offset and margin boxes say of a value they refuse.
const QString kOffsetRangeText = u"入力可能な数値範囲は -255.9～255.9 です。"_s;
const QString kMarginRangeText = u"入力可能な数値範囲は -999.99～9999.99 です。"_s;

// Read as a double, then narrowed to float, so the result compares in the same precision as the
// float values the tables hold.
float singleOf(const QString& text) {
    return float(vb::CDbl(text));
}

// A text as the comparison before the print image takes it: a number, or 0 for a text that is none.
float valueOrZero(const QString& text) {
    // Matches the store, which saves a non-numeric margin as zero, so that text does not count as
    // a difference from a stored 0.
    return vb::IsNumeric(text) ? singleOf(text) : 0.0f;
}

} // namespace

// Only wires events to handlers; controls are laid out in design and data is read in Form_Load.
SFrm_Option_PrtCoord::SFrm_Option_PrtCoord()
    : Form(u"SFrm_Option_PrtCoord"_s) {
    onLoad = [this] { Form_Load(); };
    onKeyDown = [this](int& code, int& shift) { Form_KeyDown(code, shift); };
    Cmb_Denpyou.onClick = [this] { Cmb_Denpyou_Click(); };
    Cmb_Pattern.onClick = [this] { Cmb_Pattern_Click(); };
    Lst_Item.onClick = [this] { Lst_Item_Click(); };
    Lst_Item.onItemCheck = [this](int item) { Lst_Item_ItemCheck(item); };
    Lst_Item.onGotFocus = [this] { Fnc_SetFocusBackColor(Lst_Item); };
    Lst_Item.onLostFocus = [this] { Fnc_SetLeaveBackColor(Lst_Item); };
    // The array handlers receive the box index: 0 for the left or X box, 1 for the top or Y box.
    Txt_Margin.on(&ui::Control::onGotFocus, [this](int i) { Txt_Margin_GotFocus(i); });
    Txt_Margin.on(&ui::Control::onKeyPress, [this](int i, int& ascii) { Txt_Margin_KeyPress(i, ascii); });
    Txt_Margin.on(&ui::Control::onLostFocus, [this](int i) { Txt_Margin_LostFocus(i); });
    Txt_Item.on(&ui::Control::onGotFocus, [this](int i) { Txt_Item_GotFocus(i); });
    Txt_Item.on(&ui::Control::onKeyPress, [this](int i, int& ascii) { Txt_Item_KeyPress(i, ascii); });
    Txt_Item.on(&ui::TextBox::onChange, [this](int i) { Txt_Item_Change(i); });
    Txt_Item.on(&ui::Control::onLostFocus, [this](int i) { Txt_Item_LostFocus(i); });
    Cmd_OK.onClick = [this] { Cmd_OK_Click(); };
    Cmd_Cancel.onClick = [this] { Cmd_Cancel_Click(); };
    Cmd_Check.onClick = [this] { Cmd_Check_Click(); };
    Cmd_Image.on(&ui::Control::onClick, [this](int i) { Cmd_Image_Click(i); });
    Cmd_Reset.onClick = [this] { Cmd_Reset_Click(); };
}

void SFrm_Option_PrtCoord::design() {
    designSettingsForm(*this, u"レイアウト設定"_s, 7710, 6345);

    designFormTypeAndPatternChoosers(Lbl_Name, Cmb_Denpyou, Lbl_Pattern, Cmb_Pattern);
    Cmb_Denpyou.move(120, 360, 5700, 315);
    Lbl_Pattern.move(120, 900, 1995, 195);
    Cmb_Pattern.move(2280, 840, 3540, 315);

    Fram_Margin.setCaption(u"印刷マージン(単位:㎜)"_s);
    Fram_Margin.move(120, 1290, 5715, 735);
    Lbl_Title(0).setCaption(u"左(&L):"_s);
    Lbl_Title(0).move(300, 360, 615, 195);
    // Placeholder text only; Fnc_DispCtrlDataBuff replaces it with the stored margin as soon as a
    // form type is shown.
    Txt_Margin(0).setText(u"000.00"_s);
    Txt_Margin(0).setToolTipText(u"用紙の左マージンを㎜単位で入力します。"_s);
    Txt_Margin(0).setMaxLength(7);
    Txt_Margin(0).move(1020, 315, 765, 285);
    Lbl_Title(1).setCaption(u"上(&T):"_s);
    Lbl_Title(1).move(3150, 360, 615, 195);
    Txt_Margin(1).setText(u"000.00"_s);
    Txt_Margin(1).setToolTipText(u"用紙の上マージンを㎜単位で入力します。"_s);
    Txt_Margin(1).setMaxLength(7);
    Txt_Margin(1).move(3840, 315, 765, 285);

    Frame1.setCaption(u"印刷年月日種類"_s);
    Frame1.move(120, 2130, 5715, 795);
    Cmb_YMD.setStyle(2);
    Cmb_YMD.move(240, 300, 5085, 315);

    Fram_Items.setCaption(u"各項目印字位置(単位:㎜)"_s);
    Fram_Items.move(120, 3090, 5715, 3135);
    Lbl_Title(2).setCaption(u"項目名(&I):"_s);
    Lbl_Title(2).move(240, 360, 1005, 195);
    Lbl_Title(3).setCaption(u"左"_s);
    Lbl_Title(3).move(3960, 360, 195, 195);
    Lbl_Title(4).setCaption(u"上"_s);
    Lbl_Title(4).move(4855, 360, 195, 195);
    Lst_Item.setStyle(1);
    Lst_Item.setToolTipText(u"印字位置を設定する項目を選択します。"_s);
    Lst_Item.setFont(dialogFont(SettingsGothic, 9));
    Lst_Item.move(240, 600, 5325, 1950);
    Txt_Item(0).setToolTipText(u"項目の左マージンを㎜単位で入力します。"_s);
    Txt_Item(0).setMaxLength(7);
    Txt_Item(0).move(3530, 2640, 735, 285);
    Txt_Item(1).setToolTipText(u"項目の上マージンを㎜単位で入力します。"_s);
    Txt_Item(1).setMaxLength(7);
    Txt_Item(1).move(4430, 2640, 735, 285);
    // The name and offset columns sit hidden under the edit boxes; they keep each row's parts
    // apart so a row's line can be rebuilt and its offsets read back as numbers.
    const double hiddenLeft[] = {240, 720, 1200};
    ui::ListBox* const hidden[] = {&Lst_ItemName, &Lst_ItemCoord(0), &Lst_ItemCoord(1)};
    for (int i = 0; i < 3; ++i) {
        hidden[i]->setFont(dialogFont(SettingsGothic, 9));
        hidden[i]->move(hiddenLeft[i], 2640, 495, 240);
        hidden[i]->setVisible(false);
    }

    designSettingsButtons(Cmd_OK, Cmd_Check, Cmd_Cancel);
    Cmd_OK.move(6000, 150, 1575, 375);
    Cmd_Check.move(6000, 600, 1575, 375);
    Cmd_Cancel.move(6000, 1050, 1575, 375);
    Cmd_Image(0).setCaption(u"イメージ①"_s);
    Cmd_Image(0).move(6000, 1710, 1575, 375);
    Cmd_Image(1).setCaption(u"イメージ②"_s);
    Cmd_Image(1).move(6000, 2160, 1575, 375);
    Cmd_Reset.setCaption(u"標準に戻す(&R)"_s);
    Cmd_Reset.setToolTipText(u"印刷マージン及び各項目印字位置を全て標準の値に戻します。"_s);
    Cmd_Reset.move(6000, 5820, 1575, 375);

    setTabOrder({&Lbl_Name,      &Cmb_Denpyou,      &Lbl_Pattern,      &Cmb_Pattern, &Fram_Margin, &Lbl_Title(0),
                 &Txt_Margin(0), &Lbl_Title(1),     &Txt_Margin(1),    &Frame1,      &Cmb_YMD,     &Fram_Items,
                 &Lbl_Title(2),  &Lbl_Title(3),     &Lbl_Title(4),     &Lst_Item,    &Txt_Item(0), &Txt_Item(1),
                 &Lst_ItemName,  &Lst_ItemCoord(0), &Lst_ItemCoord(1), &Cmd_OK,      &Cmd_Check,   &Cmd_Cancel,
                 &Cmd_Image(0),  &Cmd_Image(1),     &Cmd_Reset});
}

// ---- opening ----

void SFrm_Option_PrtCoord::Form_Load() {
    try {
        PrintingState& st = state();
        // Stays false while the lists are filled, so the clicks that filling triggers do not store
        // the still-empty controls into Work_.
        LoadFlag_ = false;
        st.EditPrinterPattern = slipmodel::state().NowPrinterPattern;
        const QString data = common::state().DataFolderPath;
        // Layout info must be read before the form type lists are filled; the print state read
        // that follows fills st.Positions, which is copied just after.
        slipmodel::Fnc_ReadLayOutInfo(data);
        Fnc_ReadPrintState(data, 0);
        // Both copies start equal, so Cmd_Check sees no change until the user edits something.
        Work_ = st.Positions;
        Saved_ = st.Positions;
        common::Fnc_ReadFKeyInfo(FKeyInfo_);

        // The print form type of the current slip, which choosing the first entry below replaces.
        const qint32 slipType = st.PrintDenpyou;
        // Choosing a form type here runs Cmb_Denpyou_Click, which sets PrintDenpyou_ and shows the
        // tables for it.
        fillFormTypeAndPatternLists(Cmb_Denpyou, Cmb_Pattern, slipType);
        if (Lst_Item.listCount() > 0)
            Lst_Item.setListIndex(0);
        LoadFlag_ = true;
        // Runs after LoadFlag_ is set, so the dialog is live whether or not some files went
        // unread.
        sayUnreadSettings(printStateReadFiles());
    } catch (const std::exception&) {
    }
}

void SFrm_Option_PrtCoord::Form_KeyDown(int& KeyCode, int& /*Shift*/) {
    // The first callback is the save key and the second the cancel key; which keys these are comes
    // from FKeyInfo_.
    handleSettingsKey(
        *this, FKeyInfo_, KeyCode,
        [this] {
            // A half-typed value is taken as leaving its box takes it; a refused one keeps the dialog open.
            if (leaveActiveBox())
                Cmd_OK_Click();
        },
        [this] { Cmd_Cancel_Click(); });
}

// Returns what the focused box's lost-focus handler returns, or true when focus is on neither a
// margin box nor an item box.
bool SFrm_Option_PrtCoord::leaveActiveBox() {
    const ui::Control* active = activeControl();
    for (int i = 0; i < 2; ++i) {
        if (active == &Txt_Item(i))
            return Txt_Item_LostFocus(i);
        if (active == &Txt_Margin(i))
            return Txt_Margin_LostFocus(i);
    }
    return true;
}

// ---- choices ----

void SFrm_Option_PrtCoord::Cmb_Denpyou_Click() {
    try {
        // Stores the controls under the form type still in PrintDenpyou_, before it is replaced
        // below.
        if (LoadFlag_)
            Fnc_SetCtrlDataToBuff();
        if (Cmb_Denpyou.listIndex() < 0)
            return;
        PrintDenpyou_ = Cmb_Denpyou.itemData(Cmb_Denpyou.listIndex());
        state().PrintDenpyou = PrintDenpyou_;
        // Kept for shownKind; the display and store here index by PrintDenpyou_ alone.
        DenpyouKind_ = slipmodel::printDenpyouKindOf(PrintDenpyou_);
        Fnc_DispCtrlDataBuff();
        // Shows the pattern currently chosen for the new type; a negative pattern index stops
        // there and leaves the type's display as it is.
        Cmb_Pattern_Click();
    } catch (const std::exception&) {
    }
}

void SFrm_Option_PrtCoord::Cmb_Pattern_Click() {
    try {
        if (Cmb_Pattern.listIndex() < 0)
            return;
        // Stores under the pattern still in EditPrinterPattern, before the new index is written.
        if (LoadFlag_)
            Fnc_SetCtrlDataToBuff();
        // The pattern's position in the list is its index in the tables.
        state().EditPrinterPattern = qint16(Cmb_Pattern.listIndex());
        Fnc_DispCtrlDataBuff();
    } catch (const std::exception&) {
    }
}

// ---- show and store ----

bool SFrm_Option_PrtCoord::Fnc_DispCtrlDataBuff() {
    try {
        const int p = state().EditPrinterPattern;
        const int t = PrintDenpyou_;
        // A margin is shown whole: its "0.00" form, never cut from the left.
        Txt_Margin(0).setText(vb::Format(Work_.DPrintStateM_X(p, t), u"0.00"_s));
        Txt_Margin(1).setText(vb::Format(Work_.DPrintStateM_Y(p, t), u"0.00"_s));

        Cmb_YMD.clear();
        for (const QString& style : dateStyleNames(t))
            Cmb_YMD.addItem(style);
        // The date style's stored index is the position in the list just built from dateStyleNames
        // for this type.
        Cmb_YMD.setListIndex(Work_.DPrintYmdKind(p, t));

        Lst_Item.clear();
        Lst_ItemName.clear();
        Lst_ItemCoord(0).clear();
        Lst_ItemCoord(1).clear();
        const QStringList names = printItemRowNames(t);
        for (int row = 0; row < names.size(); ++row) {
            const QString namePart = rowNamePart(names[row]);
            // "####0.0" keeps one decimal, so 12.34 shows as "12.3"; alignedOffset pads it for the
            // list column.
            const QString x = alignedOffset(vb::Format(Work_.DPrintState_X(p, t, row), u"####0.0"_s));
            const QString y = alignedOffset(vb::Format(Work_.DPrintState_Y(p, t, row), u"####0.0"_s));
            Lst_ItemName.addItem(namePart);
            Lst_ItemCoord(0).addItem(x);
            Lst_ItemCoord(1).addItem(y);
            Lst_Item.addItem(rowText(namePart, x, y));
            // A row is checked when its print flag is non-zero; the store writes -1 for checked
            // and 0 for unchecked.
            Lst_Item.setSelected(row, Work_.DPrintOk(p, t, row) != 0);
        }
        Lst_Item.setTopIndex(0);
        // No row is chosen in the list filled anew: the offset boxes have no item to take a value for until one is.
        for (const auto& box : Txt_Item) {
            box->setText(QString());
            box->setEnabled(false);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SFrm_Option_PrtCoord::Fnc_SetCtrlDataToBuff() {
    try {
        const int p = state().EditPrinterPattern;
        const int t = PrintDenpyou_;
        for (const auto& box : Txt_Margin) {
            // A margin that is not a number is stored as 0, and the box shows "0.0" so it matches
            // what was stored.
            if (!vb::IsNumeric(box->text()))
                box->setText(u"0.0"_s);
        }
        Work_.DPrintStateM_X(p, t) = singleOf(Txt_Margin(0).text());
        Work_.DPrintStateM_Y(p, t) = singleOf(Txt_Margin(1).text());
        const int rows = Lst_Item.listCount();
        for (int i = 0; i < rows; ++i) {
            // Offsets come from the hidden columns, not from the edit boxes, which Txt_Item_Change
            // has already copied into the chosen row.
            Work_.DPrintState_X(p, t, i) = singleOf(Lst_ItemCoord(0).list(i));
            Work_.DPrintState_Y(p, t, i) = singleOf(Lst_ItemCoord(1).list(i));
        }
        for (int i = 0; i < rows; ++i)
            Work_.DPrintOk(p, t, i) = Lst_Item.selected(i) ? -1 : 0;
        Work_.DPrintYmdKind(p, t) = qint16(Cmb_YMD.listIndex());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Saved_ follows Work_ only after the files are written; on a failed write the shared state holds
// the new tables but Saved_ still holds the old ones.
bool SFrm_Option_PrtCoord::Fnc_DataSave() {
    try {
        Fnc_SetCtrlDataToBuff();
        state().Positions = Work_;
        if (!Fnc_WritePrintState(common::state().DataFolderPath))
            return false;
        Saved_ = Work_;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Looks only at the cell shown; edits already stored under another type or pattern appear as Work_
// differing from Saved_.
bool SFrm_Option_PrtCoord::shownValuesDiffer() const {
    const int p = state().EditPrinterPattern;
    const int t = PrintDenpyou_;
    if (valueOrZero(Txt_Margin(0).text()) != Work_.DPrintStateM_X(p, t) ||
        valueOrZero(Txt_Margin(1).text()) != Work_.DPrintStateM_Y(p, t))
        return true;
    for (int i = 0; i < Lst_Item.listCount(); ++i) {
        if (valueOrZero(Lst_ItemCoord(0).list(i)) != Work_.DPrintState_X(p, t, i) ||
            valueOrZero(Lst_ItemCoord(1).list(i)) != Work_.DPrintState_Y(p, t, i) ||
            Lst_Item.selected(i) != (Work_.DPrintOk(p, t, i) != 0))
            return true;
    }
    return Cmb_YMD.listIndex() != Work_.DPrintYmdKind(p, t);
}

// ---- the item list ----

void SFrm_Option_PrtCoord::Lst_Item_Click() {
    try {
        const int row = Lst_Item.listIndex();
        if (row < 0)
            return;
        // Trimmed so the box does not show the padding that alignedOffset added for the list.
        Txt_Item(0).setText(vb::Trim(Lst_ItemCoord(0).list(row)));
        Txt_Item(1).setText(vb::Trim(Lst_ItemCoord(1).list(row)));
        Txt_Item(0).setEnabled(true);
        Txt_Item(1).setEnabled(true);
    } catch (const std::exception&) {
    }
}

void SFrm_Option_PrtCoord::Lst_Item_ItemCheck(int Item) {
    try {
        // A row whose text starts with the no-item name cannot stay checked: checking it is undone
        // at once.
        if (Lst_Item.selected(Item) && Lst_Item.list(Item).startsWith(noItemRowName()))
            Lst_Item.setSelected(Item, false);
    } catch (const std::exception&) {
    }
}

void SFrm_Option_PrtCoord::Txt_Item_GotFocus(int Index) {
    const int row = Lst_Item.listIndex();
    // Kept so a refused value can be undone; empty when no row is chosen.
    itemOnArrival_[Index] = row >= 0 ? Lst_ItemCoord(Index).list(row) : QString();
    selectForTyping(Txt_Item(Index));
}

void SFrm_Option_PrtCoord::Txt_Item_KeyPress(int Index, int& KeyAscii) {
    filterTypedKey(Txt_Item(Index), KeyAscii, u"-.");
}

// As the user types, the chosen row's hidden column and visible line follow the box, so a store
// between keystrokes already takes the typed text.
void SFrm_Option_PrtCoord::Txt_Item_Change(int Index) {
    try {
        const int row = Lst_Item.listIndex();
        if (row < 0)
            return;
        showItemOffset(Index, row, Txt_Item(Index).text());
    } catch (const std::exception&) {
    }
}

void SFrm_Option_PrtCoord::showItemOffset(int Index, int row, const QString& text) {
    Lst_ItemCoord(Index).setList(row, text);
    Lst_Item.setList(row, rowText(Lst_ItemName.list(row), Lst_ItemCoord(0).list(row), Lst_ItemCoord(1).list(row)));
}

bool SFrm_Option_PrtCoord::Txt_Item_LostFocus(int Index) {
    ui::TextBox& box = Txt_Item(Index);
    try {
        // A box holding an unread mark is given back the row offset it had on arrival, while the
        // box keeps the text so refuseUnreadMark can show it.
        if (common::holdsUnreadMark(box.text())) {
            // The chosen row keeps the offset it had when the box was entered; the box keeps what was typed.
            const int row = Lst_Item.listIndex();
            if (row >= 0)
                showItemOffset(Index, row, itemOnArrival_[Index]);
            common::refuseUnreadMark(box, kOffsetRangeText);
            return false;
        }
        // Example: "12.345" becomes "12.3" and "abc" becomes "0.0".
        box.setText(vb::IsNumeric(box.text()) ? vb::Format(singleOf(box.text()), u"0.0"_s) : u"0.0"_s);
        Fnc_SetLeaveBackColor(box);
        if (std::fabs(singleOf(box.text())) > kOffsetLimit) {
            MsgBox(kOffsetRangeText, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
            box.setText(u"0.0"_s);
            // The false return tells leaveActiveBox that the value was refused, so a save by key
            // does not go on.
            Fnc_TrySetFocus(box);
            return false;
        }
    } catch (const std::exception&) {
    }
    return true;
}

// ---- margins ----

void SFrm_Option_PrtCoord::Txt_Margin_GotFocus(int Index) {
    selectForTyping(Txt_Margin(Index));
}

void SFrm_Option_PrtCoord::Txt_Margin_KeyPress(int Index, int& KeyAscii) {
    filterTypedKey(Txt_Margin(Index), KeyAscii, u"-.");
}

// A margin keeps its sign and every digit: one whose "0.00" form does not fit the box is refused, as an
// offset out of range is.
bool SFrm_Option_PrtCoord::Txt_Margin_LostFocus(int Index) {
    ui::TextBox& box = Txt_Margin(Index);
    try {
        // A box holding an unread mark is reported, and the false return blocks a save by key.
        if (common::refuseUnreadMark(box, kMarginRangeText))
            return false;
        if (!vb::IsNumeric(box.text())) {
            // Unlike the offset boxes, a non-numeric margin becomes "0" here; the store takes it
            // as 0 either way.
            box.setText(u"0"_s);
            Fnc_SetLeaveBackColor(box);
            return true;
        }
        // Example: "3.456" becomes "3.46".
        const QString formatted = vb::Format(singleOf(box.text()), u"0.00"_s);
        Fnc_SetLeaveBackColor(box);
        if (formatted.size() > kMarginBoxLength) {
            MsgBox(kMarginRangeText, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
            box.setText(u"0.00"_s);
            Fnc_TrySetFocus(box);
            return false;
        }
        box.setText(formatted);
    } catch (const std::exception&) {
    }
    return true;
}

// ---- buttons ----

// A box left with a mark that no reading makes sense of said so and took the focus back: a click that followed
// registers nothing.
bool SFrm_Option_PrtCoord::holdsRefusedMark() const {
    // Checks all four boxes, since any of them may have kept a refused mark after its lost-focus
    // handler ran.
    for (int i = 0; i < 2; ++i) {
        if (common::holdsUnreadMark(Txt_Margin(i).text()) || common::holdsUnreadMark(Txt_Item(i).text()))
            return true;
    }
    return false;
}

void SFrm_Option_PrtCoord::Cmd_OK_Click() {
    if (holdsRefusedMark())
        return;
    // registerAndClose is given the save as a callback, together with the print state file's path
    // and the list of files that went unread.
    registerAndClose(
        *this, [this] { return Fnc_DataSave(); },
        slipmodel::rawFileFolder(common::state().DataFolderPath) + printStateFileName(0), printStateReadFiles());
}

void SFrm_Option_PrtCoord::Cmd_Cancel_Click() {
    unload();
}

void SFrm_Option_PrtCoord::Cmd_Check_Click() {
    try {
        // Counts edits still in the controls and edits already stored under any type or pattern;
        // saveBeforeCheck uses this to decide whether to offer a save.
        const bool changed = shownValuesDiffer() || !(Work_ == Saved_);
        if (holdsRefusedMark() || !saveBeforeCheck(
                                      changed, [this] { return Fnc_DataSave(); }, printStateReadFiles()))
            return;
        openPrintCheck(*this);
    } catch (const std::exception&) {
    }
}

void SFrm_Option_PrtCoord::Cmd_Image_Click(int Index) {
    try {
        using namespace platform::dialogs;
        // Offers a save only when the shown cell differs from Work_; declining still opens the
        // image.
        if (shownValuesDiffer() && MsgBox(u"設定データを登録し、イメージを表示しますか？"_s, vbYesNo) == vbYes)
            Fnc_DataSave();
        PrintingState& st = state();
        // The button index, 0 or 1, selects which image data the print image shows.
        st.PrImageDataMode = qint16(Index);
        st.PrImageDrawOn = true;
        openPrintImage(*this);
    } catch (const std::exception&) {
    }
}

// Changes only the controls; Work_ takes the zeros when the next store runs, and the files only on
// a save.
void SFrm_Option_PrtCoord::Cmd_Reset_Click() {
    try {
        Txt_Margin(0).setText(u"0.0"_s);
        Txt_Margin(1).setText(u"0.0"_s);
        const QString zero = alignedOffset(u"0.0"_s);
        for (int row = 0; row < Lst_Item.listCount(); ++row) {
            Lst_ItemCoord(0).setList(row, zero);
            Lst_ItemCoord(1).setList(row, zero);
            Lst_Item.setList(row, rowText(Lst_ItemName.list(row), zero, zero));
            // Every row is checked again, and the date style goes back to the first entry.
            Lst_Item.setSelected(row, true);
        }
        if (Lst_Item.listCount() > 0)
            Lst_Item.setListIndex(0);
        if (Cmb_YMD.listCount() > 0)
            Cmb_YMD.setListIndex(0);
    } catch (const std::exception&) {
    }
}

} // namespace printing
