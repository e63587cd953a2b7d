/*
 * Edits how read data is laid out for one chosen print slip: the data file format (CSV or fixed
 * records) with its skip counts and line ends, the partner-name priority, the blank detail line
 * text, zero-price printing, the layout style and the item lists. Form_Load copies the stored item
 * and condition lists of kinds 0..8 and both styles into the editor's work lists and fills the
 * controls from the stored header. It raises loadedFlag_ before it selects the stored slip, and
 * Combo1_Click rebuilds the view only once that flag is up. Option, tab and check clicks only
 * switch which frames and controls are shown or enabled; the work lists change through the
 * standard-layout button and the item editor. "登録" checks both skip counts, copies the edited
 * kind's work lists back, writes the header from the controls, reports the layout as edited and
 * closes.
 */
#include "layouteditor/sfrm_datalayout.h"

#include "common/dialog_geometry.h"
#include "common/number_boxes.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "layouteditor/layouteditor_state.h"
#include "layouteditor/sfrm_cancellationline.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts_state.h"

#include <exception>
#include <limits>

namespace layouteditor {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace vb = platform::vb;

namespace {

// Client area size in the form's units; design derives the right column's width and the bottom
// button row from it.
constexpr double kClientWidth = 13200;
constexpr double kClientHeight = 9180;
using common::dialog::kLabelHeight;
using common::dialog::kMargin;
constexpr double kBoxHeight = common::dialog::kEditorBoxHeight;
constexpr double kOptionHeight = common::dialog::kEditorOptionHeight;
constexpr double kButtonHeight = common::dialog::kEditorButtonHeight;

// Entries of the record size and line-end lists, their index being the stored value.
const char16_t* const kRecordSizes[] = {u"128バイト",
                                        u"256バイト",
                                        u"64バイト",
                                        u"ヘッダーのみ256バイト、他128バイト",
                                        u"ヘッダーのみ128バイト、他64バイト",
                                        u"改行(CrLf)区切り"};
const char16_t* const kLineEnds[] = {u"改行コードなし", u"CrLfコードあり", u"CrまたはLfコードあり"};
// The partner-name priority list; as with the two lists above, the chosen index is what
// registerHeader stores, here in TorihikisakiPriority.
const char16_t* const kPartnerSources[] = {u"取引先名設定で設定した内容を優先", u"読込データの内容を優先"};

// N comes from the array, so every entry is added in order and entry k lands at list index k; the
// box is cleared first, so fillHeaderControls can refill Cmb_CrLf on each call without doubling
// the entries.
template <std::size_t N>
void fillList(ui::ComboBox& box, const char16_t* const (&entries)[N]) {
    box.clear();
    for (const char16_t* e : entries)
        box.addItem(QString::fromUtf16(e));
}

// A stored value that chooses a list entry: an index outside the list chooses none.
void showIndex(ui::ComboBox& box, qint32 value) {
    // For example, a stored RecordSizeKind of 6 against six entries gives -1, so nothing is shown,
    // and registerHeader, which writes only a chosen index, keeps the stored 6.
    box.setListIndex(value >= 0 && value < box.listCount() ? int(value) : -1);
}

// A skip count typed in the box: a whole number 0 .. 2,147,483,647, else nothing.
bool skipCountOf(const QString& text, qint32& value) {
    // The text is trimmed first, so " 12 " reads as 12; an empty or blank text returns false and
    // leaves value untouched.
    const QString t = vb::Trim(text);
    if (t.isEmpty())
        return false;
    // Only ASCII digits pass, so a sign, a decimal point or a full-width digit refuses the whole
    // text: "-1" and "1.5" both return false.
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    bool ok = false;
    // The boxes take at most 10 characters, so "9999999999" still parses as a 64-bit value and is
    // then refused by the bound, while "2147483647" is accepted.
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<qint32>::max())
        return false;
    // value is written only on success, so on any refusal the caller keeps its previous value;
    // registerHeader relies on this to keep a stored count.
    value = qint32(v);
    return true;
}

// Form_Load shows the strike-through button only when one of kinds 0..3 is enabled, the same kinds
// for which Combo1_Click enables it.
bool anyKind0To3Enabled() {
    for (int kind = 0; kind <= 3; ++kind) {
        if (slipmodel::isDenpyouKindEnabled(kind))
            return true;
    }
    return false;
}

// A function-local static that starts empty and is shared by every instance of the dialog until
// setItemEditor replaces it.
SFrm_DataLayOut::ItemEditor& itemEditor() {
    static SFrm_DataLayOut::ItemEditor editor;
    return editor;
}

// Same pattern for the strike-through dialog: while it is empty, Cmd_Option_Click opens
// SFrm_Cancellationline modally instead.
SFrm_DataLayOut::ItemEditor& cancellationLineDialog() {
    static SFrm_DataLayOut::ItemEditor dialog;
    return dialog;
}

} // namespace

// Moves the given editor into the shared static; currentItemEditor returns a reference to that
// same object.
void SFrm_DataLayOut::setItemEditor(ItemEditor editor) {
    itemEditor() = std::move(editor);
}

SFrm_DataLayOut::ItemEditor& SFrm_DataLayOut::currentItemEditor() {
    return itemEditor();
}

void SFrm_DataLayOut::setCancellationLineDialog(ItemEditor dialog) {
    cancellationLineDialog() = std::move(dialog);
}

// Wires each event to its handler. Control arrays pass the element's index, the list views also
// pass the item for a check, and a key code by reference so the handler can change the key.
SFrm_DataLayOut::SFrm_DataLayOut()
    : Form(u"SFrm_DataLayOut"_s) {
    onLoad = [this] { Form_Load(); };
    Combo1.onClick = [this] { Combo1_Click(); };
    Opt_File.on(&ui::Control::onClick, [this](int index) { Opt_File_Click(index); });
    Opt1.on(&ui::Control::onClick, [this](int index) { Opt1_Click(index); });
    TabS1.onClick = [this] { TabS1_Click(); };
    Chk_Footer.onClick = [this] { Chk_Footer_Click(); };
    Chk_MeisaiYohaku.onClick = [this] { Chk_MeisaiYohaku_Click(); };
    Chk_Csv_DetaCheck.onClick = [this] { Chk_Csv_DetaCheck_Click(); };
    Cmd_Std.onClick = [this] { Cmd_Std_Click(); };
    Cmd_Option.on(&ui::Control::onClick, [this](int index) { Cmd_Option_Click(index); });
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
    Cmd_Up.on(&ui::Control::onClick, [this](int index) { Cmd_Up_Click(index); });
    Cmd_Down.on(&ui::Control::onClick, [this](int index) { Cmd_Down_Click(index); });
    Cmd_Edit.on(&ui::Control::onClick, [this](int index) { Cmd_Edit_Click(index); });
    LstV1.on(&ui::ListView::onItemCheck, [this](int index, int item) { LstV1_ItemCheck(index, item); });
    LstV1.on(&ui::Control::onDblClick, [this](int index) { LstV1_DblClick(index); });
    LstV1.on(&ui::Control::onKeyPress, [this](int index, int& keyAscii) { LstV1_KeyPress(index, keyAscii); });
    Cmd_SampleOut.onClick = [this] { Cmd_SampleOut_Click(); };
    // The skip counts take every key; an input method's full-width digits and marks go in as the keys they stand for.
    for (ui::TextBox* box : {&Txt_SkipCount, &Txt_Record})
        common::takeNumberKeys(*box);
}

// Fixed-size layout: the slip combo at the top, the file format frame on the left, four setting
// frames on the right, the item list area below them, and the strike-through, register and cancel
// buttons along the bottom.
void SFrm_DataLayOut::design() {
    setCaption(u"読込データ構造設定"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9);
    setClientSize(kClientWidth, kClientHeight);

    Label2.setCaption(u"伝票種類(&A)："_s);
    Label2.move(kMargin, 165, 1500, kLabelHeight);
    Combo1.setStyle(2);
    Combo1.move(1680, 120, 4740, kBoxHeight);

    // Left: the data format with the settings of each format under its option.
    const double leftWidth = 6300;
    Frame2.setCaption(u"ファイル形式"_s);
    Frame2.move(kMargin, 540, leftWidth, 3180);
    Opt_File(0).setCaption(u"CSV形式のファイル"_s);
    Opt_File(0).move(120, 300, 3000, kOptionHeight);
    Cmd_SampleOut.setCaption(u"サンプルCSV出力"_s);
    Cmd_SampleOut.move(4260, 240, 1920, 390);
    Lbl_Skip.setCaption(u"先頭読み飛ばし行数(&S):"_s);
    Lbl_Skip.move(480, 705, 2520, kLabelHeight);
    Txt_SkipCount.setMaxLength(10);
    Txt_SkipCount.setAlignment(ui::AlignRight);
    Txt_SkipCount.move(3060, 660, 1080, kBoxHeight);
    Chk_Csv_DetaCheck.setCaption(u"データ確認を伝票番号で行う。(&D)"_s);
    Chk_Csv_DetaCheck.move(480, 1050, 5640, kOptionHeight);
    Chk_Csv_NoCheckDummyOn.setCaption(u"チェックが付いていない列も考慮する"_s);
    Chk_Csv_NoCheckDummyOn.move(480, 1365, 5640, kOptionHeight);
    Opt_File(1).setCaption(u"レコード単位形式のファイル"_s);
    Opt_File(1).move(120, 1755, 3600, kOptionHeight);
    Cmb_RecodeSize.setStyle(2);
    Cmb_RecodeSize.move(480, 2085, 4200, kBoxHeight);
    Lbl_Record.setCaption(u"先頭読み飛ばしレコード数(&R):"_s);
    Lbl_Record.move(480, 2490, 3000, kLabelHeight);
    Txt_Record.setMaxLength(10);
    Txt_Record.setAlignment(ui::AlignRight);
    Txt_Record.move(3540, 2445, 1080, kBoxHeight);
    Lbl_CrLf.setCaption(u"改行コード(&C)："_s);
    Lbl_CrLf.move(480, 2835, 1800, kLabelHeight);
    Cmb_CrLf.setStyle(2);
    Cmb_CrLf.move(2340, 2790, 3000, kBoxHeight);

    // Right: partner names, blank detail line, zero prices, layout style.
    const double rightLeft = kMargin + leftWidth + 120;
    // The right frames fill the rest of the width: the client width, less a margin on each side,
    // less the 6300 left column and its 120 gap.
    const double rightWidth = kClientWidth - kMargin - rightLeft;
    Frame4.setCaption(u"取引先名の優先順位"_s);
    Frame4.move(rightLeft, 60, rightWidth, 690);
    Cmb_Torihikisaki.setStyle(2);
    Cmb_Torihikisaki.move(240, 285, 4500, kBoxHeight);
    Frame5.setCaption(u"明細空欄行の設定"_s);
    Frame5.move(rightLeft, 810, rightWidth, 1320);
    Chk_MeisaiYohaku.setCaption(u"明細行の先頭空白行に文字を設定する"_s);
    Chk_MeisaiYohaku.move(240, 270, 5400, kOptionHeight);
    for (int i = 0; i < 2; ++i) {
        Lbl_MeisaiYohaku(i).setCaption(i == 0 ? u"上段："_s : u"下段："_s);
        Lbl_MeisaiYohaku(i).move(480, 645 + 330 * i, 720, kLabelHeight);
        // BlankLineText holds 25 bytes: the boxes take as many, never half a double-byte character.
        Txt_MeisaiYohaku(i).setMaxLength(slipmodel::DataLayOutHeader::BlankLineTextWidth);
        Txt_MeisaiYohaku(i).move(1200, 600 + 330 * i, 4500, kBoxHeight);
    }
    Frame3.setCaption(u"単価・金額の印刷"_s);
    Frame3.move(rightLeft, 2190, rightWidth, 600);
    Chk_Kingaku.setCaption(u"商品、数量が入力されている場合は単価、金額が0でも印刷する"_s);
    Chk_Kingaku.move(240, 255, rightWidth - 360, kOptionHeight);
    Frame1.setCaption(u"データ形式"_s);
    Frame1.move(rightLeft, 2850, rightWidth, 870);
    Opt1(0).setCaption(u"ヘッダー、明細部は同一行"_s);
    Opt1(0).move(240, 255, 3600, kOptionHeight);
    Opt1(1).setCaption(u"ヘッダー、明細部は別の行"_s);
    Opt1(1).move(240, 555, 3600, kOptionHeight);
    Cmd_Std.setCaption(u"標準に戻す"_s);
    Cmd_Std.move(rightWidth - 1560, 300, 1440, 420);

    // The item lists: tabs for layout style 1, one list for layout style 0, in the same place.
    const double listsTop = 3840;
    const double listsHeight = 4560;
    const double listsWidth = kClientWidth - 2 * kMargin;
    for (int i = 0; i < 2; ++i) {
        // Two borderless containers stacked in the same place; applyLayOutStyle shows exactly one
        // of them, Frm0(1) for the same-line layout and Frm0(0) otherwise.
        Frm0(i).setCaption(QString());
        Frm0(i).setBorderStyle(0);
        Frm0(i).move(kMargin, listsTop, listsWidth, listsHeight);
    }
    TabS1.clearTabs();
    TabS1.addTab(u"ヘッダー部"_s);
    TabS1.addTab(u"明細部"_s);
    TabS1.addTab(u"フッター部"_s);
    TabS1.move(0, 0, listsWidth, 360);
    const char16_t* const captions[] = {u"ヘッダー部", u"明細部", u"フッター部", u"全体"};
    const double buttonWidth = 1140;
    // The same-line list has no tab strip above it, so its frame starts at 0; the others start 390
    // down, below the tabs. The list of index 2 starts at 630 rather than 300.
    for (int i = 0; i < ListCount; ++i) {
        const double top = i == SameLineList ? 0 : 390;
        const double height = listsHeight - top;
        Frm1(i).setCaption(QString::fromUtf16(captions[i]));
        Frm1(i).move(0, top, listsWidth, height);
        const double listTop = i == 2 ? 630 : 300;
        LstV1(i).setView(3);
        LstV1(i).setCheckboxes(true);
        LstV1(i).setFullRowSelect(true);
        LstV1(i).setGridLines(true);
        LstV1(i).setHideSelection(false);
        LstV1(i).setBackColor(ui::ColorWindowBackground);
        LstV1(i).setForeColor(ui::ColorWindowText);
        // The list leaves buttonWidth plus 360 on its right for the ▲, ▼ and 設定 column at
        // buttonLeft.
        LstV1(i).move(120, listTop, listsWidth - buttonWidth - 360, height - listTop - 120);
        const double buttonLeft = listsWidth - buttonWidth - 120;
        Cmd_Up(i).setCaption(u"▲"_s);
        Cmd_Up(i).move(buttonLeft, listTop, buttonWidth, kButtonHeight);
        Cmd_Down(i).setCaption(u"▼"_s);
        Cmd_Down(i).move(buttonLeft, listTop + 480, buttonWidth, kButtonHeight);
        Cmd_Edit(i).setCaption(u"設定"_s);
        Cmd_Edit(i).move(buttonLeft, listTop + 1080, buttonWidth, kButtonHeight);
    }
    Chk_Footer.setCaption(u"フッター部データ有り"_s);
    Chk_Footer.move(120, 285, 3000, kOptionHeight);

    // All bottom buttons share one row a margin above the lower edge; register and cancel are
    // right-aligned, each 1560 wide.
    const double buttonTop = kClientHeight - kMargin - kButtonHeight;
    Cmd_Option(0).setCaption(u"取り消し線設定"_s);
    Cmd_Option(0).move(kMargin, buttonTop, 1920, kButtonHeight);
    Cmd_Ret(0).setCaption(u"登録"_s);
    Cmd_Ret(0).move(kClientWidth - 2 * (kMargin + 1560), buttonTop, 1560, kButtonHeight);
    Cmd_Ret(1).setCaption(u"キャンセル"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(kClientWidth - kMargin - 1560, buttonTop, 1560, kButtonHeight);
}

// Returns the chosen entry's item data, or -1 when the combo has no selection; Combo1_Click then
// gets a negative kind and disables the strike-through button.
qint32 SFrm_DataLayOut::chosenPrintDenpyou() const {
    const int i = Combo1.listIndex();
    return i < 0 ? -1 : Combo1.itemData(i);
}

// --- Opening ---

void SFrm_DataLayOut::Form_Load() {
    // Any std::exception thrown while loading is caught and dropped, and the dialog opens with the
    // controls filled up to that point.
    try {
        const slipmodel::SlipModelState& s = slipmodel::state();
        const slipmodel::DataLayOutHeader& h = s.LayOutHeader;
        loadedFlag_ = false;
        controlsFilled_ = false;
        fields_.clear();
        Chk_Kingaku.setValue(h.PrintZeroPriceOn != 0 ? 1 : 0);
        fillList(Cmb_RecodeSize, kRecordSizes);
        showIndex(Cmb_RecodeSize, h.RecordSizeKind);
        fillList(Cmb_Torihikisaki, kPartnerSources);
        showIndex(Cmb_Torihikisaki, h.TorihikisakiPriority);
        const bool option = anyKind0To3Enabled();
        Cmd_Option(0).setVisible(option);
        Cmd_Option(0).setEnabled(option);
        slipmodel::Fnc_SetPrintDenpyouCombo(Combo1, false);

        LayOutEditorState& e = state();
        // Editing touches only these work copies. 登録 copies back just the edited kind, and キャンセル
        // leaves every stored list as it was.
        for (int kind = 0; kind <= 8; ++kind) {
            for (int style = 0; style <= 1; ++style) {
                e.WorkLayOutItemList(kind, style) = s.DataLayOutItemLists(kind, style);
                e.WorkJyoukenList(kind, style) = s.DataLayOutJyoukenLists(kind, style);
            }
        }

        // applyDataFileKind takes the enabled states from the options, not from this index; the
        // index goes into fileKind_ and Fnc_CtrlDataSet.
        Opt_File_Click(h.DataFileKind);
        // Tabs count from 1 and TabS1_Click shows Frm1(tab - 1), so tab 1 opens on the header
        // list.
        TabS1.setSelectedIndex(1);
        TabS1_Click();
        Chk_Footer_Click();
        // Only 0 or 1 picks an option; any other stored style leaves both options as they were,
        // and registerHeader then keeps the stored style.
        if (h.LayOutStyle == 0 || h.LayOutStyle == 1)
            Opt1(h.LayOutStyle).setValue(true);
        applyLayOutStyle();
        loadedFlag_ = true;

        // Selects the entry whose item data equals DispPrintDenpyou; with no match the combo keeps
        // whatever the fill left selected.
        for (int i = 0; i < Combo1.listCount(); ++i) {
            if (Combo1.itemData(i) == s.DispPrintDenpyou) {
                Combo1.setListIndex(i);
                break;
            }
        }
        Chk_Csv_NoCheckDummyOn.setValue(h.DummyColumnOn != 0 ? 1 : 0);
    } catch (const std::exception&) {
    }
}

// Fills the header controls from the stored header. It records each blank-line text exactly as
// shown, so registerHeader can tell whether the user changed it, and ends by enabling the text
// boxes to match their check.
void SFrm_DataLayOut::fillHeaderControls() {
    const slipmodel::DataLayOutHeader& h = slipmodel::state().LayOutHeader;
    Txt_SkipCount.setText(QString::number(h.SkipLines));
    Txt_Record.setText(QString::number(h.SkipRecords));
    showIndex(Cmb_RecodeSize, h.RecordSizeKind);
    // The option follows fileKind_, not the stored DataFileKind; a value other than 0 or 1 leaves
    // both options as they were.
    if (fileKind_ == 0 || fileKind_ == 1)
        Opt_File(fileKind_).setValue(true);
    // As the read takes it: any value but 0 is on.
    Chk_Csv_DetaCheck.setValue(h.DenpyouNoCheck != 0 ? 1 : 0);
    fillList(Cmb_CrLf, kLineEnds);
    showIndex(Cmb_CrLf, h.LineEndKind);
    Chk_MeisaiYohaku.setValue(h.BlankLineTextOn != 0 ? 1 : 0);
    for (int i = 0; i < 2; ++i) {
        Txt_MeisaiYohaku(i).setText(common::Fnc_StrNullCut(h.BlankLineText[std::size_t(i)].text(), common::TrimRight));
        shownBlankLineText_[std::size_t(i)] = Txt_MeisaiYohaku(i).text();
    }
    Chk_MeisaiYohaku_Click();
}

// --- Choices ---

void SFrm_DataLayOut::Combo1_Click() {
    try {
        LayOutEditorState& e = state();
        // A negative kind means no print slip is chosen: EditDenpyouKind keeps its value and the
        // strike-through button is disabled.
        const qint32 kind = slipmodel::printDenpyouKindOf(chosenPrintDenpyou());
        if (kind >= 0) {
            e.EditDenpyouKind = kind;
            // The strike-through settings serve the forms of kinds 0..3.
            Cmd_Option(0).setEnabled(kind <= 3);
        } else {
            Cmd_Option(0).setEnabled(false);
        }
        // Before loading finishes only the kind and the button are updated; the rebuild below
        // would otherwise run on half-filled controls.
        if (!loadedFlag_)
            return;
        Opt_File_Click(fileKind_);
        TabS1.setSelectedIndex(1);
        TabS1_Click();
        Chk_Footer_Click();
        // The style comes from the stored header, not from the current option, so a style the user
        // clicked but never registered goes back to the stored one when the slip changes.
        const qint32 style = slipmodel::state().LayOutHeader.LayOutStyle;
        if (style == 0 || style == 1)
            Opt1(style).setValue(true);
        applyLayOutStyle();
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::Opt_File_Click(int Index) {
    try {
        applyDataFileKind(Index);
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::applyDataFileKind(int Index) {
    // The option decides; at opening the first list build chooses it, which comes back here.
    const bool csvShown = Opt_File(0).value();
    // CSV controls are enabled only while the CSV option is set, and the record-format controls
    // only otherwise. The check by slip number also needs the same-line layout.
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&Lbl_Skip, &Txt_SkipCount, &Chk_Csv_NoCheckDummyOn, &Cmd_SampleOut})
        c->setEnabled(csvShown);
    Chk_Csv_DetaCheck.setEnabled(csvShown && Opt1(0).value());
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&Cmb_RecodeSize, &Lbl_Record, &Txt_Record, &Lbl_CrLf, &Cmb_CrLf})
        c->setEnabled(!csvShown);
    // fileKind_ is what Combo1_Click and fillHeaderControls later use to restore the format.
    fileKind_ = Index;
    applyLayOutStyle();
    Fnc_CtrlDataSet(Index);
    refresh();
}

void SFrm_DataLayOut::Opt1_Click(int) {
    try {
        applyLayOutStyle();
    } catch (const std::exception&) {
    }
}

// The rows keep the ticks the layout has: the first row and the slip-number row follow the check by slip number
// only when the user changes that check (or asks for the standard items). A stored layout whose ticks the check's
// rules would not allow, such as the data check column in use with the check by slip number, is shown and
// registered as it is stored, never changed behind the user's back.
void SFrm_DataLayOut::applyLayOutStyle() {
    const bool sameLine = Opt1(0).value();
    Frm0(1).setVisible(sameLine);
    Frm0(1).setEnabled(sameLine);
    Frm0(0).setVisible(!sameLine);
    Frm0(0).setEnabled(!sameLine);
    // In record format applyDataFileKind has already disabled the check by slip number, so only
    // the CSV case depends on the layout style.
    if (Opt_File(0).value())
        Chk_Csv_DetaCheck.setEnabled(sameLine);
}

void SFrm_DataLayOut::TabS1_Click() {
    try {
        // Tab 1 shows Frm1(0), tab 2 Frm1(1) and tab 3 Frm1(2); any other index hides all three.
        const int tab = TabS1.selectedIndex();
        for (int i = 0; i < 3; ++i) {
            Frm1(i).setVisible(i == tab - 1);
            Frm1(i).setEnabled(i == tab - 1);
        }
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::Chk_Footer_Click() {
    try {
        // Only value 1 counts as on; any other value disables the footer list and its buttons.
        const bool on = Chk_Footer.value() == 1;
        for (ui::Control* c : std::initializer_list<ui::Control*>{&LstV1(2), &Cmd_Up(2), &Cmd_Down(2), &Cmd_Edit(2)})
            c->setEnabled(on);
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::Chk_MeisaiYohaku_Click() {
    try {
        const bool on = Chk_MeisaiYohaku.value() == 1;
        for (int i = 0; i < 2; ++i) {
            Txt_MeisaiYohaku(i).setEnabled(on);
            Lbl_MeisaiYohaku(i).setEnabled(on);
        }
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::Chk_Csv_DetaCheck_Click() {
    Fnc_SetDataCheckRow();
}

// --- The check by slip number ---

qint16 SFrm_DataLayOut::slipNumberItem() const {
    return slipmodel::slipNumberItemOf(state().EditDenpyouKind);
}

void SFrm_DataLayOut::Fnc_SetDataCheckRow() {
    try {
        ui::ListView& list = LstV1(SameLineList);
        // Acts only for a CSV file in the same-line layout with a non-empty list; otherwise every
        // tick stays as it is. Rows count from 1.
        if (!Opt_File(0).value() || !Opt1(0).value() || list.itemCount() == 0)
            return;
        if (Chk_Csv_DetaCheck.value() != 1) {
            list.setItemChecked(1, true);
        } else {
            list.setItemChecked(1, false);
            Fnc_CheckDenpyoNo();
        }
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::Fnc_CheckDenpyoNo() {
    try {
        const LayOutEditorState& e = state();
        // The column of the slip-number item in the style-0 work list of the kind being edited;
        // slipNumberItem maps that kind to the item's index.
        const qint16 column = e.WorkLayOutItemList(e.EditDenpyouKind, 0).Items[slipNumberItem()].ColumnNo;
        ui::ListView& list = LstV1(SameLineList);
        // Ticks the first row whose set number equals that column and stops; with no match nothing
        // is ticked. setNo starts at -1, so a key that Fnc_GetKeyNo does not decode matches only a
        // column of -1.
        for (int row = 1; row <= list.itemCount(); ++row) {
            qint16 item = -1;
            qint16 setNo = -1;
            Fnc_GetKeyNo(list.item(row).key, item, setNo);
            if (setNo == column) {
                list.setItemChecked(row, true);
                return;
            }
        }
    } catch (const std::exception&) {
    }
}

// --- Standard layout, cancellation lines, register ---

void SFrm_DataLayOut::Cmd_Std_Click() {
    try {
        // No is the default button, and any answer but Yes leaves everything unchanged.
        if (dlg::MsgBox(u"データ形式と各項目の設定内容を標準に戻します。\nよろしいですか？"_s,
                        dlg::vbYesNo | dlg::vbDefaultButton2) != dlg::vbYes)
            return;
        // With neither option set, both the file kind and the style count as 1.
        const qint32 fileKind = Opt_File(0).value() ? 0 : 1;
        const qint16 style = Opt1(0).value() ? 0 : 1;
        LayOutEditorState& e = state();
        // Overwrites only the edited kind's work lists for the current style; the other style and
        // the stored state stay as they are until 登録.
        slipmodel::Fnc_SetStdDataLayOut(qint16(e.EditDenpyouKind), e.WorkLayOutItemList(e.EditDenpyouKind, style),
                                        e.WorkJyoukenList(e.EditDenpyouKind, style), style);
        Fnc_CtrlDataSet(fileKind);
        // Applies the check by slip number's ticks to the rows of the new standard items.
        Fnc_SetDataCheckRow();
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::Cmd_Option_Click(int Index) {
    try {
        // Acts only for index 0 and only while a print slip is chosen.
        if (Index != 0 || Combo1.listIndex() < 0)
            return;
        // The chosen print slip is put into shared state before the dialog opens, so the
        // strike-through dialog works on that form type.
        state().CancelLinePrintDenpyou = chosenPrintDenpyou();
        if (cancellationLineDialog())
            cancellationLineDialog()(*this);
        else
            ui::Application::form<SFrm_Cancellationline>().show(ui::Modal, this);
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::Cmd_Ret_Click(int Index) {
    try {
        // Index 0 is 登録. A refused skip count returns here and the dialog stays open; index 1
        // writes nothing and only closes.
        if (Index == 0 && !skipCountsInRange())
            return;
        if (Index == 0) {
            const LayOutEditorState& e = state();
            const qint32 kind = e.EditDenpyouKind;
            slipmodel::SlipModelState& s = slipmodel::state();
            // Both styles of the edited kind are copied back; the work lists of the other kinds
            // are not.
            for (int style = 0; style <= 1; ++style) {
                s.DataLayOutItemLists(kind, style) = e.WorkLayOutItemList(kind, style);
                s.DataLayOutJyoukenLists(kind, style) = e.WorkJyoukenList(kind, style);
            }
            takeListsOver(kind);
            qint16& footer = s.DataLayOutItemLists(kind, 1).FooterPresent;
            footer = registeredFlag(footer, Chk_Footer.value() == 1, -1);
            registerHeader();
            layoutfiles::layOutEdited();
        }
        // Reached for both buttons once registering, if any, has finished.
        unload();
    } catch (const std::exception&) {
    }
}

// A skip count typed as a number the read does not take (below 0, a fraction, past the largest count), or holding an
// input method's mark that no reading makes sense of, is refused before anything is registered, and the dialog stays
// open on its box; a text that is no number keeps the stored count, as it always has.
bool SFrm_DataLayOut::skipCountsInRange() {
    for (ui::TextBox* box : {&Txt_SkipCount, &Txt_Record}) {
        qint32 value = 0;
        const bool unread = common::holdsUnreadMark(box->text());
        // A box passes if it has no unread mark and either is not numeric at all (the stored count
        // is kept) or holds a whole number in range. For example, "abc" passes, while "-1", "1.5"
        // and "2147483648" are refused.
        if (!unread && (!vb::IsNumeric(box->text()) || skipCountOf(box->text(), value)))
            continue;
        const QString range = u"入力可能な数値範囲は 0～2147483647 です。"_s;
        // For an unread mark the message is built from the box's text and the range; otherwise the
        // range text alone is shown.
        dlg::MsgBox(unread ? common::notNumberMessage(box->text(), range) : range, dlg::vbOKOnly | dlg::vbExclamation);
        try {
            box->setFocus();
        } catch (const std::exception&) {
            // A box of the other data format is not shown: the message alone tells it.
        }
        // The first refused box stops the check, so the second box is not looked at until the
        // first passes.
        return false;
    }
    return true;
}

void SFrm_DataLayOut::registerHeader() {
    slipmodel::SlipModelState& s = slipmodel::state();
    slipmodel::DataLayOutHeader& h = s.LayOutHeader;
    // DispPrintDenpyou changes only when a slip is chosen.
    if (Combo1.listIndex() >= 0)
        s.DispPrintDenpyou = chosenPrintDenpyou();
    // A stored value that no option or entry showed stays as it was.
    if (Opt_File(0).value() || Opt_File(1).value())
        h.DataFileKind = Opt_File(0).value() ? 0 : 1;
    // skipCountOf writes only a valid count, so a text that is no number keeps the stored
    // SkipLines or SkipRecords.
    skipCountOf(Txt_SkipCount.text(), h.SkipLines);
    skipCountOf(Txt_Record.text(), h.SkipRecords);
    h.DenpyouNoCheck = registeredFlag(h.DenpyouNoCheck, Chk_Csv_DetaCheck.value() == 1, 1);
    // A list with nothing selected, such as a stored index that showIndex could not show, keeps
    // its stored value.
    if (Cmb_RecodeSize.listIndex() >= 0)
        h.RecordSizeKind = qint16(Cmb_RecodeSize.listIndex());
    if (Cmb_CrLf.listIndex() >= 0)
        h.LineEndKind = qint16(Cmb_CrLf.listIndex());
    if (Cmb_Torihikisaki.listIndex() >= 0)
        h.TorihikisakiPriority = qint16(Cmb_Torihikisaki.listIndex());
    h.BlankLineTextOn = registeredFlag(h.BlankLineTextOn, Chk_MeisaiYohaku.value() == 1, -1);
    // A text as shown at opening keeps its stored bytes (NULs or blanks after it included).
    for (int i = 0; i < 2; ++i) {
        const std::size_t n = std::size_t(i);
        // Only a changed text is trimmed and stored; an unchanged one keeps its exact stored
        // bytes.
        if (Txt_MeisaiYohaku(i).text() != shownBlankLineText_[n])
            h.BlankLineText[n] = common::Fnc_StrNullCut(Txt_MeisaiYohaku(i).text(), common::TrimRight);
    }
    if (Opt1(0).value() || Opt1(1).value())
        h.LayOutStyle = Opt1(0).value() ? 0 : 1;
    h.DummyColumnOn = registeredFlag(h.DummyColumnOn, Chk_Csv_NoCheckDummyOn.value() == 1, -1);
    h.PrintZeroPriceOn = registeredFlag(h.PrintZeroPriceOn, Chk_Kingaku.value() == 1, -1);
}

} // namespace layouteditor
