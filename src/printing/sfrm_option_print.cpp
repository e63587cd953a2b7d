/*
 * Edits the print settings dialog's records: each pairs a printer pattern with a print form type,
 * holding the printer, paper bin, paper size, font, per-slip initialisation and own slip number
 * position. Form_Load copies the stored table into the slip model's working table and into Saved_,
 * fills the lists, then sets LoadFlag_. From then on, each choice of type or pattern first writes
 * the controls back into the shown record (Fnc_SetCtrlDataBuff) and then shows the newly chosen
 * one (Fnc_DispCtrlDataBuff). Registering copies the working table over the stored one and writes
 * it out. The automatic paper search finds a printer form of the state's automatic paper size,
 * creating one when needed.
 */
#include "printing/sfrm_option_print.h"

#include "common/number_boxes.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/record_io.h"
#include "platform/printer/paper_forms.h"
#include "platform/printer/printer.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "printing/print_dialog_hooks.h"
#include "printing/printer_setting.h"
#include "printing/printing_state.h"
#include "printing/printing_texts.h"
#include "printing/settings_dialog_support.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>

namespace printing {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace vb = platform::vb;
using platform::dialogs::MsgBox;

namespace {

const QString kMincho = u"ＭＳ 明朝"_s;
// The height freed by hiding the form type chooser, in the same units as move(). Fnc_SetDispCtrl
// moves controls up and shrinks the form by this amount.
constexpr double kCompactShift = 660;

qint16 flagOf(const ui::CheckBox& box) {
    // Only a checked box (value 1) stores IntTrue; unchecked and any other value store IntFalse.
    return box.value() == 1 ? slipmodel::IntTrue : slipmodel::IntFalse;
}

// The id of the chosen entry of a bin or paper list; 0 when none is chosen.
qint32 chosenId(const ui::ComboBox& list) {
    return list.listIndex() >= 0 ? list.itemData(list.listIndex()) : 0;
}

const QString kNoPrinterChosen = u"印刷に使用するプリンタが選択されていません。"_s;

// The first entry that equals the stored name (cut at its NUL and trimmed); the first entry when none does. A blank
// name chooses none where `blankIsNone`: a setting that names no printer must not look as if it named the first.
void chooseStoredName(ui::ComboBox& list, const QString& stored, bool blankIsNone = false) {
    // Stored names are fixed-width fields, so the NUL cut and the trim let them compare equal to
    // list text.
    const QString name = common::Fnc_StrNullCut(stored, common::TrimBoth);
    if (blankIsNone && name.isEmpty()) {
        list.setListIndex(-1);
        return;
    }
    int index = 0;
    for (int i = 0; i < list.listCount(); ++i) {
        if (list.list(i) == name) {
            index = i;
            break;
        }
    }
    // An empty list gets -1 even when a match was expected, since there is no first entry to fall
    // back on.
    list.setListIndex(list.listCount() > 0 ? index : -1);
}

// The records as their file holds them. A name is kept there in its bytes: a name read back from the file and the same
// name taken from its box differ in their padding alone (a full-width character is two bytes and one character).
template <class Records>
QByteArray fileBytesOf(const Records& records) {
    platform::io::RecordWriter w;
    // Each record is encoded in turn into one buffer, so record order is part of the comparison.
    for (const slipmodel::DenpyouPrintInfoRecord& r : records)
        r.encode(w);
    return w.data();
}

} // namespace

SFrm_Option_Print::SFrm_Option_Print()
    : Form(u"SFrm_Option_Print"_s) {
    // Each event is wired to its handler. The printer and font lists only recolour on focus, while
    // the number boxes also filter keys and tidy their text when left. Txt_PaperSize is a control
    // array whose handlers receive the index of the box.
    onLoad = [this] { Form_Load(); };
    onKeyDown = [this](int& code, int& shift) { Form_KeyDown(code, shift); };
    Cmb_Denpyou.onClick = [this] { Cmb_Denpyou_Click(); };
    Cmb_Pattern.onClick = [this] { Cmb_Pattern_Click(); };
    Cmb_Printer.onClick = [this] { Cmb_Printer_Click(); };
    Chk_Kyuushi.onClick = [this] { Chk_Kyuushi_Click(); };
    Chk_Paper.onClick = [this] { Chk_Paper_Click(); };
    Chk_PSAssign.onClick = [this] { Chk_PSAssign_Click(); };
    Cmd_OK.onClick = [this] { Cmd_OK_Click(); };
    Cmd_Cancel.onClick = [this] { Cmd_Cancel_Click(); };
    Cmd_Check.onClick = [this] { Cmd_Check_Click(); };
    Cmd_PPropaty.onClick = [this] { Cmd_PPropaty_Click(); };
    Cmd_AutoPaper.onClick = [this] { Cmd_AutoPaper_Click(); };
    for (ui::ComboBox* list : {&Cmb_Printer, &Cmb_FontName}) {
        list->onGotFocus = [list] { Fnc_SetFocusBackColor(*list); };
        list->onLostFocus = [list] { Fnc_SetLeaveBackColor(*list); };
    }
    Txt_FontSize.onGotFocus = [this] { Txt_FontSize_GotFocus(); };
    Txt_FontSize.onKeyPress = [this](int& ascii) { Txt_FontSize_KeyPress(ascii); };
    Txt_FontSize.onLostFocus = [this] { Txt_FontSize_LostFocus(); };
    Txt_PaperSize.on(&ui::Control::onGotFocus, [this](int i) { Txt_PaperSize_GotFocus(i); });
    Txt_PaperSize.on(&ui::Control::onKeyPress, [this](int i, int& ascii) { Txt_PaperSize_KeyPress(i, ascii); });
    Txt_PaperSize.on(&ui::Control::onLostFocus, [this](int i) { Txt_PaperSize_LostFocus(i); });
}

ui::Control* SFrm_Option_Print::titleContainer(int index) {
    // Lbl_Title 0 lies in the printer frame, 1 to 3 in the paper size frame, and any other index
    // (4 and 5 here) in the font frame, as design() places them.
    if (index == 0)
        return &Fram_Printer;
    if (index >= 1 && index <= 3)
        return &Fram_PaperSize;
    return &Fram_Font;
}

void SFrm_Option_Print::design() {
    // A client height of 5295 ends above Fram_PaperSize and Fram_DpNoPrint (top 5580) and
    // Fram_ChainPrt (top 6420).
    designSettingsForm(*this, u"印刷設定"_s, 9105, 5295);

    designFormTypeAndPatternChoosers(Lbl_Name, Cmb_Denpyou, Lbl_Pattern, Cmb_Pattern);
    Cmb_Denpyou.move(120, 330, 8835, 315);
    Lbl_Pattern.move(120, 780, 1995, 195);
    Cmb_Pattern.move(2280, 720, 6675, 315);

    Fram_Printer.setCaption(u"プリンタ"_s);
    Fram_Printer.move(120, 1140, 8835, 2175);
    Lbl_Title(0).setCaption(u"プリンタ名(&P):"_s);
    Lbl_Title(0).move(240, 360, 1395, 195);
    Cmb_Printer.setStyle(2);
    Cmb_Printer.setToolTipText(u"使用するプリンター名を選択します。"_s);
    Cmb_Printer.move(240, 600, 8475, 315);
    Cmd_PPropaty.setCaption(u"プロパティ"_s);
    Cmd_PPropaty.move(7050, 240, 1635, 375);
    Chk_Kyuushi.setCaption(u"給紙方法(&K):"_s);
    Chk_Kyuushi.move(240, 1020, 1755, 255);
    Cmb_Kyuushi.setStyle(2);
    Cmb_Kyuushi.move(2280, 960, 6435, 315);
    Chk_Paper.setCaption(u"用紙サイズ(&Z):"_s);
    Chk_Paper.move(240, 1380, 2055, 195);
    Cmb_PaperSize.setStyle(2);
    Cmb_PaperSize.move(540, 1680, 8175, 315);
    Cmd_AutoPaper.setCaption(u"用紙の自動検索"_s);
    Cmd_AutoPaper.move(6690, 1320, 1995, 375);

    Fram_Font.setCaption(u"フォント"_s);
    Fram_Font.move(120, 3420, 8835, 1095);
    Lbl_Title(4).setCaption(u"フォント名(&F):"_s);
    Lbl_Title(4).move(240, 360, 1395, 195);
    Cmb_FontName.setStyle(2);
    Cmb_FontName.setToolTipText(u"フォントの名前を選択します。"_s);
    Cmb_FontName.move(1800, 300, 2415, 315);
    Lbl_Title(5).setCaption(u"サイズ(&S):"_s);
    Lbl_Title(5).move(240, 720, 1005, 195);
    // This placeholder is replaced by Fnc_DispCtrlDataBuff when a record is shown.
    Txt_FontSize.setText(u"00.0"_s);
    Txt_FontSize.setToolTipText(u"フォントのサイズを入力します。"_s);
    // With filterTypedKey's one-byte margin, a maximum of 5 lets the user type up to four bytes,
    // such as "99.9".
    Txt_FontSize.setMaxLength(5);
    Txt_FontSize.move(1800, 675, 505, 285);

    designSettingsButtons(Cmd_OK, Cmd_Check, Cmd_Cancel);
    Cmd_Check.move(3720, 4710, 1575, 375);
    Cmd_OK.move(5700, 4710, 1575, 375);
    Cmd_Cancel.move(7380, 4710, 1575, 375);

    // The frames below the client area take no part in the focus order: Tab and Enter never reach a box the
    // user cannot see.
    Fram_PaperSize.setCaption(u"用紙サイズ"_s);
    Fram_PaperSize.setFont(dialogFont(SettingsGothic, 9));
    Fram_PaperSize.move(4680, 5580, 4335, 1215);
    Fram_PaperSize.setVisible(false);
    Chk_PSAssign.setCaption(u"用紙サイズ指定を有効にする(&E)"_s);
    Chk_PSAssign.setToolTipText(u"Windows98(SE)/MEの場合にチェックを付けます。"_s);
    Chk_PSAssign.move(240, 360, 3615, 255);
    Lbl_Title(1).setCaption(u"横(&W):"_s);
    Lbl_Title(1).move(240, 840, 615, 195);
    Txt_PaperSize(0).setText(u"00"_s);
    Txt_PaperSize(0).setToolTipText(u"用紙の横サイズを入力します。"_s);
    Txt_PaperSize(0).setMaxLength(3);
    Txt_PaperSize(0).move(960, 802, 300, 285);
    Lbl_Title(2).setCaption(u"インチ × 縦(&H):"_s);
    Lbl_Title(2).move(1320, 840, 1605, 195);
    Txt_PaperSize(1).setText(u"00"_s);
    Txt_PaperSize(1).setToolTipText(u"用紙の縦サイズを入力します。"_s);
    Txt_PaperSize(1).setMaxLength(3);
    Txt_PaperSize(1).move(3060, 802, 300, 285);
    Lbl_Title(3).setCaption(u"インチ"_s);
    Lbl_Title(3).move(3420, 840, 585, 195);
    Fram_ChainPrt.setCaption(u"連続印刷"_s);
    Fram_ChainPrt.move(180, 6420, 4335, 1215);
    Fram_ChainPrt.setVisible(false);
    Chk_SetDefPerChk.setCaption(u"伝票ごとにプリンタを初期化する(&R)"_s);
    Chk_SetDefPerChk.setToolTipText(u"1伝票印刷ごとにプリンタを初期化する場合はチェックを付けます。"_s);
    Chk_SetDefPerChk.move(240, 360, 3975, 255);
    Fram_DpNoPrint.setCaption(u"自社伝票番号の印字位置"_s);
    Fram_DpNoPrint.move(180, 5580, 4335, 765);
    Fram_DpNoPrint.setVisible(false);
    Cmb_JisyaNo.setStyle(2);
    Cmb_JisyaNo.move(240, 300, 3975, 315);

    // The visible controls come first, in screen order, with the buttons last. Controls in the
    // hidden frames follow, and Fnc_TrySetFocus skips them because they cannot take the focus.
    setTabOrder({&Lbl_Name,       &Cmb_Denpyou,      &Lbl_Pattern,   &Cmb_Pattern,   &Fram_Printer,
                 &Lbl_Title(0),   &Cmb_Printer,      &Cmd_PPropaty,  &Chk_Kyuushi,   &Cmb_Kyuushi,
                 &Chk_Paper,      &Cmb_PaperSize,    &Cmd_AutoPaper, &Fram_Font,     &Lbl_Title(4),
                 &Cmb_FontName,   &Lbl_Title(5),     &Txt_FontSize,  &Cmd_Check,     &Cmd_OK,
                 &Cmd_Cancel,     &Fram_PaperSize,   &Chk_PSAssign,  &Lbl_Title(1),  &Txt_PaperSize(0),
                 &Lbl_Title(2),   &Txt_PaperSize(1), &Lbl_Title(3),  &Fram_ChainPrt, &Chk_SetDefPerChk,
                 &Fram_DpNoPrint, &Cmb_JisyaNo});
}

slipmodel::DenpyouPrintInfoRecord& SFrm_Option_Print::shownRecord() const {
    const PrintingState& st = state();
    // A reference into the working table, chosen by the pattern and form type being edited. Which
    // record it is changes whenever those state values change, so callers fetch it fresh each
    // time.
    return slipmodel::state().DenpyouPrintInfoWork(st.EditPrinterPattern, st.PrintDenpyou);
}

// ---- opening and closing ----

void SFrm_Option_Print::Form_Load() {
    try {
        PrintingState& st = state();
        // LoadFlag_ stays false while the lists are filled, so Click handlers that fire meanwhile
        // do not write the controls' blank state into a record.
        LoadFlag_ = false;
        st.EditPrinterPattern = slipmodel::state().NowPrinterPattern;
        // The print form type of the current slip, which choosing the first entry below replaces.
        const qint32 slipType = st.PrintDenpyou;
        Fnc_SetDispCtrl();
        // The stored table is read before it is copied into the working table and Saved_ below.
        slipmodel::Fnc_ReadDenpyouPrintInfo(common::state().DataFolderPath, 0);
        common::Fnc_ReadFKeyInfo(FKeyInfo_);

        const QStringList printers = platform::printer::printer().printerNames();
        // With no printer installed, the dialog unloads before any record is shown or any state is
        // copied.
        if (printers.isEmpty()) {
            MsgBox(u"このパソコンからプリンタを検出することができませんでした。\n"
                   u"設定を行うためには、プリンタドライバのインストールが必要です。"_s,
                   platform::dialogs::vbOKOnly | platform::dialogs::vbCritical);
            unload();
            return;
        }
        for (const QString& name : printers)
            Cmb_Printer.addItem(name);
        // Only these two faces are offered, so a stored font that matches neither shows the first
        // one.
        Cmb_FontName.addItem(kMincho);
        Cmb_FontName.addItem(SettingsGothic);
        Cmb_JisyaNo.addItem(u"左上に印刷"_s);
        Cmb_JisyaNo.addItem(u"左下に印刷"_s);

        slipmodel::SlipModelState& sm = slipmodel::state();
        // The working copy is what the dialog edits. Saved_ is the baseline for settingsChanged,
        // and both come from the same read.
        sm.DenpyouPrintInfoWork = sm.DenpyouPrintInfo;
        Saved_ = sm.DenpyouPrintInfo;

        fillFormTypeAndPatternLists(Cmb_Denpyou, Cmb_Pattern, slipType);
        // Called directly so the paper size boxes start enabled or disabled to match the box's
        // initial value.
        Chk_PSAssign_Click();
        // Only from here on do the choice handlers store the shown record before switching.
        LoadFlag_ = true;
        // The result is ignored: the dialog stays open, and the save path refuses later.
        sayUnreadSettings(printInfoReadFiles());
    } catch (const std::exception&) {
        // The dialog stays open with what was reached.
    }
}

bool SFrm_Option_Print::Fnc_SetDispCtrl() {
    try {
        const qint32 group = slipmodel::state().UseDenpyouGroup;
        // Only groups 2 to 6 use the compact layout; any other value keeps the design as it is and
        // still counts as success.
        if (group < 2 || group > 6)
            return true;
        // One slip kind with one print form: the form chooser goes, everything below it moves up.
        Lbl_Name.setVisible(false);
        Lbl_Name.setEnabled(false);
        Cmb_Denpyou.setVisible(false);
        Cmb_Denpyou.setEnabled(false);
        for (ui::Control* c : std::initializer_list<ui::Control*>{&Fram_Printer, &Fram_Font, &Lbl_Pattern, &Cmb_Pattern,
                                                                  &Cmd_Check, &Cmd_OK, &Cmd_Cancel})
            c->setTop(c->exactTop() - kCompactShift);
        // Shrinking by kCompactShift while moving down by the same amount keeps the form's bottom
        // edge where it was.
        setHeight(exactHeight() - kCompactShift);
        setTop(exactTop() + kCompactShift);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SFrm_Option_Print::Form_KeyDown(int& KeyCode, int& /*Shift*/) {
    handleSettingsKey(
        *this, FKeyInfo_, KeyCode,
        [this] {
            // The function key does not take the focus away, so the focused box's leave handler
            // runs first. This puts the box's text in its final form before Cmd_OK_Click reads it.
            leaveActiveBox();
            Cmd_OK_Click();
        },
        [this] { Cmd_Cancel_Click(); });
}

void SFrm_Option_Print::leaveActiveBox() {
    // Only the font size and paper size boxes have leave handlers that change text; the lists
    // merely recolour, so they are not handled here.
    ui::Control* active = activeControl();
    if (active == &Txt_FontSize)
        Txt_FontSize_LostFocus();
    for (int i = 0; i < Txt_PaperSize.count(); ++i) {
        if (active == &Txt_PaperSize(i))
            Txt_PaperSize_LostFocus(i);
    }
}

// ---- the shown record ----

bool SFrm_Option_Print::Fnc_DispCtrlDataBuff() {
    try {
        const slipmodel::DenpyouPrintInfoRecord r = shownRecord();
        // Choosing the printer fills the bin and paper lists from the record (its Click).
        chooseStoredName(Cmb_Printer, r.PrinterName, true);
        // Any nonzero stored flag shows as checked. Calling the Click handler afterwards sets the
        // dependent controls whether or not setValue fired it.
        Chk_Kyuushi.setValue(r.UsePaperBin != 0 ? 1 : 0);
        Chk_Kyuushi_Click();
        Chk_Paper.setValue(r.UsePaperSizeId != 0 ? 1 : 0);
        Chk_Paper_Click();
        chooseStoredName(Cmb_FontName, r.FontName);
        Txt_FontSize.setText(vb::CStr(r.FontSize));
        Chk_SetDefPerChk.setValue(r.InitPerSlip != 0 ? 1 : 0);
        // A position outside -1 to listCount-1 returns false after every other field has been
        // shown, and the list keeps its previous choice.
        if (r.JisyaNoPosition < -1 || r.JisyaNoPosition >= Cmb_JisyaNo.listCount())
            return false;
        Cmb_JisyaNo.setListIndex(r.JisyaNoPosition);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The hidden paper-size boxes are never filled from the record, so UsePaperSize, PaperWidth and PaperHeight
// are left as stored: writing the boxes' opening state would wipe every record's paper size.
bool SFrm_Option_Print::Fnc_SetCtrlDataBuff() {
    try {
        slipmodel::DenpyouPrintInfoRecord& r = shownRecord();
        // Names are padded or cut to NameWidth, the record's fixed width.
        r.PrinterName = slipmodel::fixedString(Cmb_Printer.text(), slipmodel::DenpyouPrintInfoRecord::NameWidth);
        r.FontName = slipmodel::fixedString(Cmb_FontName.text(), slipmodel::DenpyouPrintInfoRecord::NameWidth);
        // A non-numeric size keeps the record's old size, and a zero size, whether read or kept,
        // becomes 11.
        if (vb::IsNumeric(Txt_FontSize.text()))
            r.FontSize = float(vb::CDbl(Txt_FontSize.text()));
        if (r.FontSize == 0)
            r.FontSize = 11.0f;
        r.InitPerSlip = flagOf(Chk_SetDefPerChk);
        // The index may be -1 when nothing is chosen, which Fnc_DispCtrlDataBuff accepts when it
        // shows the record again.
        r.JisyaNoPosition = Cmb_JisyaNo.listIndex();
        r.UsePaperBin = flagOf(Chk_Kyuushi);
        r.UsePaperSizeId = flagOf(Chk_Paper);
        // The chosen ids are stored even when their boxes are unchecked; only the Use flags say
        // whether they apply.
        r.PaperBin = chosenId(Cmb_Kyuushi);
        r.PaperSizeId = chosenId(Cmb_PaperSize);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SFrm_Option_Print::Fnc_DataSave() {
    try {
        Fnc_SetCtrlDataBuff();
        slipmodel::SlipModelState& sm = slipmodel::state();
        // DenpyouPrintInfo is replaced before the write, so it holds the edits even when the write
        // fails.
        sm.DenpyouPrintInfo = sm.DenpyouPrintInfoWork;
        if (!slipmodel::Fnc_WriteDenpyouPrintInfo(common::state().DataFolderPath))
            return false;
        // Saved_ is updated only after a successful write, so after a failed one settingsChanged
        // still reports a change.
        Saved_ = sm.DenpyouPrintInfo;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- choices ----

void SFrm_Option_Print::Cmb_Denpyou_Click() {
    try {
        PrintingState& st = state();
        // The record being left is stored from the controls before PrintDenpyou changes, since
        // shownRecord follows PrintDenpyou.
        if (LoadFlag_)
            Fnc_SetCtrlDataBuff();
        if (Cmb_Denpyou.listIndex() < 0)
            return;
        st.PrintDenpyou = Cmb_Denpyou.itemData(Cmb_Denpyou.listIndex());
        float width = 0;
        float height = 0;
        // The new form type's default paper size is handed to Fnc_SetAutoPaperInfo, with an empty
        // name, before its record is shown.
        slipmodel::Fnc_GetDefaultPaperSize(st.PrintDenpyou, width, height);
        Fnc_SetAutoPaperInfo(width, height, QString());
        Fnc_DispCtrlDataBuff();
        // The new record takes the values as shown: a printer that is not installed becomes the first one, an
        // id the printer does not offer becomes 0, an unknown font "ＭＳ 明朝".
        Cmb_Pattern_Click();
    } catch (const std::exception&) {
    }
}

void SFrm_Option_Print::Cmb_Pattern_Click() {
    try {
        // An empty choice returns before anything is written back.
        if (Cmb_Pattern.listIndex() < 0)
            return;
        if (LoadFlag_)
            Fnc_SetCtrlDataBuff();
        // The list index is the pattern number, because fillFormTypeAndPatternLists adds patterns
        // from 0 in order.
        state().EditPrinterPattern = qint16(Cmb_Pattern.listIndex());
        Fnc_DispCtrlDataBuff();
    } catch (const std::exception&) {
    }
}

void SFrm_Option_Print::Cmb_Printer_Click() {
    try {
        const slipmodel::DenpyouPrintInfoRecord& r = shownRecord();
        // The bin and paper lists are refilled for the printer now in the box, choosing the
        // record's stored ids. The record itself changes only in Fnc_SetCtrlDataBuff.
        Fnc_SetPaperBinCombo(Cmb_Kyuushi, Cmb_Printer.text(), r.PaperBin);
        Fnc_SetPaperSizeCombo(Cmb_PaperSize, Cmb_Printer.text(), r.PaperSizeId);
    } catch (const std::exception&) {
    }
}

void SFrm_Option_Print::Chk_Kyuushi_Click() {
    // This only enables or disables the list; the chosen bin is kept and still stored.
    Cmb_Kyuushi.setEnabled(Chk_Kyuushi.value() == 1);
}

void SFrm_Option_Print::Chk_Paper_Click() {
    const bool on = Chk_Paper.value() == 1;
    Cmb_PaperSize.setEnabled(on);
    Cmd_AutoPaper.setEnabled(on);
}

void SFrm_Option_Print::Chk_PSAssign_Click() {
    const bool on = Chk_PSAssign.value() == 1;
    for (const auto& box : Txt_PaperSize)
        box->setEnabled(on);
}

// ---- buttons ----

// A box left with a mark that no reading makes sense of said so and took the focus back: a click that followed
// registers nothing.
bool SFrm_Option_Print::holdsRefusedMark() const {
    return common::holdsUnreadMark(Txt_FontSize.text()) || common::holdsUnreadMark(Txt_PaperSize(0).text()) ||
           common::holdsUnreadMark(Txt_PaperSize(1).text());
}

void SFrm_Option_Print::Cmd_OK_Click() {
    if (holdsRefusedMark())
        return;
    // A failed save names the print settings file, and the same two source files are checked as at
    // opening.
    registerAndClose(
        *this, [this] { return Fnc_DataSave(); }, slipmodel::denpyouPrintInfoPath(common::state().DataFolderPath),
        printInfoReadFiles());
}

void SFrm_Option_Print::Cmd_Cancel_Click() {
    unload();
}

bool SFrm_Option_Print::settingsChanged() {
    // As a side effect, the shown record takes the controls' values before the comparison, so
    // edits not yet stored by a choice change still count.
    Fnc_SetCtrlDataBuff();
    const slipmodel::SlipModelState& sm = slipmodel::state();
    return fileBytesOf(sm.DenpyouPrintInfoWork) != fileBytesOf(Saved_);
}

void SFrm_Option_Print::Cmd_Check_Click() {
    try {
        if (holdsRefusedMark() || !saveBeforeCheck(
                                      settingsChanged(), [this] { return Fnc_DataSave(); }, printInfoReadFiles()))
            return;
        // Rechooses the bin and paper entries from the record just saved before the check dialog
        // opens.
        Cmb_Printer_Click();
        openPrintCheck(*this);
    } catch (const std::exception&) {
    }
}

// A printer without a properties page (the built-in PDF printer) is told; the opener says why it could not show one.
void SFrm_Option_Print::Cmd_PPropaty_Click() {
    using namespace platform::dialogs;
    const QString printerName = Cmb_Printer.text();
    // An empty name or a missing properties page stops before the properties page is opened.
    if (printerName.isEmpty()) {
        MsgBox(kNoPrinterChosen, vbOKOnly);
        return;
    }
    const QString page = Fnc_GetPrinterPropertiesPage(printerName);
    if (page.isEmpty()) {
        MsgBox(texts::noPropertiesPage(printerName), vbOKOnly);
        return;
    }
    Fnc_ShowPrinterProperties(printerName, this);
}

void SFrm_Option_Print::Cmd_AutoPaper_Click() {
    try {
        using namespace platform::dialogs;
        const QString printerName = Cmb_Printer.text();
        if (printerName.isEmpty()) {
            MsgBox(kNoPrinterChosen, vbOKOnly);
            return;
        }
        // The search may add a form: never to a forms file that cannot be read whole (as it is now), which the print
        // then refuses too.
        notePaperFormsRead();
        if (refuseUnreadSave({platform::printer::paperFormsFile()}))
            return;
        // vbDefaultButton2 makes No the default answer.
        if (MsgBox(u"用紙を自動検索します。\nよろしいですか？"_s, vbYesNo | vbDefaultButton2) != vbYes)
            return;
        slipmodel::DenpyouPrintInfoRecord& r = shownRecord();
        // The search writes its id straight into the working record, and it does so only when it
        // finds a form.
        Fnc_AutoPaperSearch(printerName, r.PaperSizeId);
        if (r.PaperSizeId != 0) {
            Fnc_SetPaperSizeCombo(Cmb_PaperSize, printerName, r.PaperSizeId);
            return;
        }
        if (MsgBox(u"用紙サイズが設定できません。\n用紙サイズの指定を外します。\nよろしいですか？"_s,
                   vbYesNo | vbDefaultButton2) == vbYes) {
            // Unchecking also disables the paper list and the search button, through
            // Chk_Paper_Click.
            Chk_Paper.setValue(0);
            Chk_Paper_Click();
        } else {
            MsgBox(u"用紙サイズが設定できません。\n用紙を手動で作成し、用紙サイズに設定してください。"_s);
        }
    } catch (const std::exception&) {
    }
}

// ---- the automatic paper search ----

bool SFrm_Option_Print::Fnc_AutoPaperSearch(const QString& strPara_PrinterName, qint32& lngPara_PaperId) {
    // Runs at most two passes. Each pass lists the printer's papers and takes the widest one whose
    // form passes Fnc_CheckAutoPaperForm; a hit ends the search. On the first pass only, when no
    // user form matches either, a form is created at the printer's largest width and the automatic
    // paper height, so that the second pass can find it. When nothing matches after both passes,
    // the id is unchanged and the result is still true.
    try {
        PrintingState& st = state();
        for (int pass = 0; pass <= 1; ++pass) {
            qint32 count = 0;
            QStringList names;
            QList<qint16> ids;
            Fnc_GetPaperSizeList(strPara_PrinterName, count, names, ids);
            int winner = -1;
            qint32 winnerWidth = 0;
            for (int k = 0; k < count; ++k) {
                // Fnc_GetFormInfo fills the member PaperFormInfo_, which Fnc_CheckAutoPaperForm
                // then reads; the two communicate through that member.
                if (!Fnc_GetFormInfo(strPara_PrinterName, names[k], PaperFormInfo_) || !Fnc_CheckAutoPaperForm())
                    continue;
                // Only a strictly wider paper replaces the current winner, so ties keep the
                // earlier one. For example, with widths 8, 10 and 10 the second paper wins.
                if (winner < 0 || PaperFormInfo_.Width > winnerWidth) {
                    winner = k;
                    winnerWidth = PaperFormInfo_.Width;
                }
            }
            if (winner >= 0) {
                lngPara_PaperId = ids[winner];
                return true;
            }

            // A user form of the size that the printer does not list yet: the next pass looks again.
            qint32 formCount = 0;
            QList<PaperFormInfo> userForms;
            Fnc_GetFormList(strPara_PrinterName, formCount, userForms, 0);
            bool found = false;
            for (const PaperFormInfo& form : userForms) {
                // The candidate is copied into PaperFormInfo_ because the check reads only that
                // member.
                PaperFormInfo_ = form;
                if (Fnc_CheckAutoPaperForm()) {
                    found = true;
                    break;
                }
            }
            // A matching user form that the printer has not yet listed sends the search to the
            // second pass. Nothing is created on the second pass.
            if (found || pass != 0)
                continue;

            // Create the form, under a name that no form has yet.
            QList<PaperFormInfo> allForms;
            if (Fnc_GetFormList(strPara_PrinterName, formCount, allForms, -1)) {
                // Example: if "X(2)" is taken, the base is "X" and X(1), X(2) and so on are tried
                // until one is free. The free name stays in state.
                const qsizetype paren = st.AutoPaperName.indexOf(QLatin1Char('('));
                const QString base = paren < 0 ? st.AutoPaperName : st.AutoPaperName.left(paren);
                const auto taken = [&](const QString& name) {
                    for (const PaperFormInfo& form : allForms) {
                        if (form.Name == name)
                            return true;
                    }
                    return false;
                };
                int k = 0;
                while (taken(st.AutoPaperName))
                    st.AutoPaperName = base + u'(' + QString::number(++k) + u')';
            }
            float maxWidth = 0;
            float maxHeight = 0;
            if (!Fnc_GetMaxPaperExtent(strPara_PrinterName, 0, maxWidth, maxHeight))
                maxWidth = 0;
            // The width comes from the printer's largest paper and the height from the automatic
            // paper size. The check accepts any width not less than the target, so such a form
            // matches.
            const qint32 width = Fnc_SizeToFormUnit(0, maxWidth);
            const qint32 height = Fnc_SizeToFormUnit(0, st.AutoPaperHeight);
            // A printer whose largest paper is not known gets no form of no width.
            if (width > 0 && height > 0 && Fnc_IsValidFormArea(width, height, 0, 0, width, height))
                Fnc_AddUserForm(strPara_PrinterName, st.AutoPaperName, width, height, 0, 0, width, height);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SFrm_Option_Print::Fnc_CheckAutoPaperForm() {
    try {
        const PrintingState& st = state();
        const PaperFormInfo& f = PaperFormInfo_;
        const auto inches = [](qint32 value) { return Fnc_FormUnitToSize(0, value); };
        // Matches a form whose height equals the target exactly and whose width is at least the
        // target. Its printable area must also be the whole sheet: left and top 0, right equal to
        // width, bottom equal to height. Each value is converted by Fnc_FormUnitToSize(0, …)
        // before comparing.
        return inches(f.Height) == st.AutoPaperHeight && inches(f.Width) >= st.AutoPaperWidth && inches(f.Left) == 0 &&
               inches(f.Top) == 0 && inches(f.Width - f.Right) == 0 && inches(f.Height - f.Bottom) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- typing and leaving ----

void SFrm_Option_Print::Txt_FontSize_GotFocus() {
    selectForTyping(Txt_FontSize);
}

void SFrm_Option_Print::Txt_FontSize_KeyPress(int& KeyAscii) {
    // The font size box takes digits and a point.
    filterTypedKey(Txt_FontSize, KeyAscii, u".");
}

void SFrm_Option_Print::Txt_FontSize_LostFocus() {
    try {
        // Returning here also skips the leave colour, which matches the focus that the refusal
        // gives back to the box.
        if (common::refuseUnreadMark(Txt_FontSize))
            return;
        // A non-numeric text becomes 11 and anything over 99.9 becomes 99.9. A text with a point
        // is formatted to one decimal, so "10." becomes "10.0", while "12" stays as typed.
        if (!vb::IsNumeric(Txt_FontSize.text()))
            Txt_FontSize.setText(u"11"_s);
        if (vb::CDbl(Txt_FontSize.text()) > 99.9)
            Txt_FontSize.setText(u"99.9"_s);
        if (Txt_FontSize.text().contains(u'.'))
            Txt_FontSize.setText(vb::Format(vb::CDbl(Txt_FontSize.text()), u"#.0"_s));
    } catch (const std::exception&) {
    }
    // Also reached after an exception, so the colour resets even when reading the text fails.
    Fnc_SetLeaveBackColor(Txt_FontSize);
}

void SFrm_Option_Print::Txt_PaperSize_GotFocus(int Index) {
    selectForTyping(Txt_PaperSize(Index));
}

void SFrm_Option_Print::Txt_PaperSize_KeyPress(int Index, int& KeyAscii) {
    // Paper sizes take digits only.
    filterTypedKey(Txt_PaperSize(Index), KeyAscii, u"");
}

void SFrm_Option_Print::Txt_PaperSize_LostFocus(int Index) {
    ui::TextBox& box = Txt_PaperSize(Index);
    try {
        if (common::refuseUnreadMark(box))
            return;
        // A non-numeric text becomes the current form type's default width for box 0, or its
        // default height for box 1.
        if (!vb::IsNumeric(box.text())) {
            float width = 0;
            float height = 0;
            slipmodel::Fnc_GetDefaultPaperSize(state().PrintDenpyou, width, height);
            box.setText(vb::CStr(Index == 0 ? width : height));
        }
    } catch (const std::exception&) {
    }
    Fnc_SetLeaveBackColor(box);
}

} // namespace printing
