/*
 * Lets the user tick print items and run the fit check of the current print form type at the
 * printer pattern being edited. Form_Load gathers the print form type, its slip kind, the pattern
 * and the print flags (DPrintOk) from freshly read settings, then Fnc_DataSet lists the items with
 * one row per print item. OKButton_Click writes the ticks into CheckOk_ and hands them and the
 * form type on. It then sets up the slip printer, runs checkLayoutOf and shows the outcome in one
 * message box. Function keys come from the table read at load.
 */
#include "printcheck/sfrm_print_check.h"

#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "printcheck/fit_check.h"
#include "printcheck/layout_check.h"
#include "printing/print_dialog_hooks.h"
#include "printing/print_item_numbers.h"
#include "printing/print_positions.h"
#include "printing/printing_state.h"
#include "slipmodel/item_files.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/print_job.h"
#include "slipprinters/slip_printers.h"

#include <exception>
#include <iterator>

namespace printcheck {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// Slot of the function key table whose key closes the window; it is tested only after
// IgnoredKeySlots.
constexpr int CloseKeySlot = 9;
// Slots whose keys do nothing here, even when one of them is also the close key.
constexpr int IgnoredKeySlots[] = {0, 1, 2, 4, 5, 6, 7};

// Block 0 gives the header-1 item list, 1 the detail list, and any other value the header-2 list,
// each indexed by slip kind.
const slipmodel::ItemDefinitionList& listOf(qint32 kind, int block) {
    const slipmodel::SlipModelState& model = slipmodel::state();
    return block == 0   ? model.Head1ItemLists[kind]
           : block == 1 ? model.MeisaiItemLists[kind]
                        : model.Head2ItemLists[kind];
}

} // namespace

// Only these titles change: "得意先№" in block 0, "商品№" in block 1 and "請求日" in block 2 become
// NoItemText. For kind 0 with print form type 15, "税種" reads "種別(左)". For kind 0 with any other
// form type, "種別(右)" and "仕入伝票種類" become NoItemText.
QString rowText(const QString& title, int block, qint32 kind, qint32 printDenpyou) {
    if (block == 0) {
        if (title == u"得意先№"_s)
            return NoItemText;
        if (kind == 0) {
            if (printDenpyou == 15 && title == u"税種"_s)
                return u"種別(左)"_s;
            if (printDenpyou != 15 && (title == u"種別(右)"_s || title == u"仕入伝票種類"_s))
                return NoItemText;
        }
    } else if (block == 1 && title == u"商品№"_s) {
        return NoItemText;
    } else if (block == 2 && title == u"請求日"_s) {
        return NoItemText;
    }
    return title;
}

SFrm_PrintCheck::SFrm_PrintCheck()
    : Form(u"SFrm_PrintCheck"_s) {
    // The handlers capture this, so they are bound once here and stay valid for the form's life.
    onLoad = [this] { Form_Load(); };
    onKeyDown = [this](int& code, int& shift) { Form_KeyDown(code, shift); };
    onUnload = [this](int& cancel) { Form_Unload(cancel); };
    Lst_Item.onItemCheck = [this](int item) { Lst_Item_ItemCheck(item); };
    OKButton.onClick = [this] { OKButton_Click(); };
    CancelButton.onClick = [this] { CancelButton_Click(); };
}

void SFrm_PrintCheck::design() {
    setCaption(u"印刷設定確認"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setKeyPreview(true);
    ui::Font font;
    font.name = u"ＭＳ ゴシック"_s;
    font.size = 9.75f;
    setFont(font);
    setClientSize(8535, 3000);

    OKButton.setCaption(u"確認"_s);
    OKButton.move(7200, 120, 1215, 375);
    CancelButton.setCaption(u"戻る"_s);
    CancelButton.move(7200, 600, 1215, 375);
    Lst_Item.setStyle(1);
    Lst_Item.move(120, 300, 6915, 2535);
    Label1.setCaption(u"確認項目"_s);
    Label1.move(120, 60, 840, 195);

    // Tab indices follow the array order: OK 0, Cancel 1, list 2, label 3.
    ui::Control* const tabOrder[] = {&OKButton, &CancelButton, &Lst_Item, &Label1};
    for (int k = 0; k < int(std::size(tabOrder)); ++k)
        tabOrder[k]->setTabIndex(k);
}

void SFrm_PrintCheck::Form_Load() {
    try {
        // The order matters: the slip kind is derived from the print form type, and the readers
        // refresh the settings before DPrintOk is read. Any exception leaves the list unfilled
        // without a message.
        common::Fnc_ReadFKeyInfo(FKeyInfo_);
        PrintDenpyou_ = printing::state().PrintDenpyou;
        DenpyouKind_ = slipmodel::kindOfPrintDenpyou(PrintDenpyou_);
        Pattern_ = printing::state().EditPrinterPattern;
        const QString& folder = common::state().DataFolderPath;
        slipmodel::Fnc_ReadLayOutInfo(folder);
        slipmodel::Fnc_ReadDenpyouPrintInfo(folder, 0);
        printing::Fnc_ReadPrintState(folder, 0);
        CheckOk_ = printing::state().Positions.DPrintOk;
        Fnc_DataSet();
    } catch (const std::exception&) {
    }
}

bool SFrm_PrintCheck::Fnc_DataSet() {
    try {
        Lst_Item.clear();
        const auto addRow = [&](const QString& text) {
            Lst_Item.addItem(text);
            // The row index of the text just added; it doubles as the print item number whose flag
            // gives the tick.
            const int row = Lst_Item.newIndex();
            // The tick of a row beyond the print items (a damaged item list) is left off.
            const bool ticked = row <= printing::PrintItemLast && CheckOk_(Pattern_, PrintDenpyou_, row) != 0;
            Lst_Item.setSelected(row, ticked);
        };
        // Row 0 is NoItemText, so header-1 item i lands on row i + 1 and the detail and header-2
        // rows follow in block order. For example, with 8 header-1 items, detail item 0 is row 9.
        addRow(NoItemText);
        for (int block = 0; block <= 2; ++block) {
            const slipmodel::ItemDefinitionList& list = listOf(DenpyouKind_, block);
            for (int i = 0; i < list.Count; ++i) {
                const QString title = common::Fnc_StrNullCut(list.Items[i].ItemTitle, common::TrimBoth);
                addRow(rowText(title, block, DenpyouKind_, PrintDenpyou_));
            }
        }
        // Puts the cursor on the first row after filling.
        Lst_Item.setListIndex(0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Always returns true; nothing is saved when the window unloads.
bool SFrm_PrintCheck::Fnc_SetPrnCheckBuff() {
    return true;
}

void SFrm_PrintCheck::Lst_Item_ItemCheck(int Item) {
    try {
        // NoItemText is six characters, so a row whose text begins with it loses its tick as soon
        // as it gets one.
        if (Lst_Item.list(Item).left(6) == NoItemText && Lst_Item.selected(Item))
            Lst_Item.setSelected(Item, false);
    } catch (const std::exception&) {
    }
}

void SFrm_PrintCheck::OKButton_Click() {
    try {
        using platform::dialogs::MsgBox;
        bool any = false;
        // Rows past PrintItemLast are never written back, matching how Fnc_DataSet leaves their
        // ticks off.
        for (int r = 0; r < Lst_Item.listCount() && r <= printing::PrintItemLast; ++r) {
            const bool ticked = Lst_Item.selected(r);
            // A ticked row stores -1 and an unticked row stores 0.
            CheckOk_(Pattern_, PrintDenpyou_, r) = ticked ? -1 : 0;
            any = any || ticked;
        }
        // With nothing ticked, only the message appears; the flags are not handed on and no
        // printer is set up.
        if (!any) {
            MsgBox(u"確認項目が一つもチェックされていません。"_s);
            return;
        }
        // The ticks and form type are handed on before the printer set-up and the check that
        // follow.
        Fnc_SetPrnCheckOk(CheckOk_);
        Fnc_SetPrnCheckDenpyou(PrintDenpyou_);
        qint16 code = 0;
        // Only the SetPrinterSetupFailed code gets a message; any other failure returns without
        // one.
        if (!slipprinters::Fnc_SetDenpyouPrinter(PrintDenpyou_, 1, code, Pattern_)) {
            if (code == slipprinters::SetPrinterSetupFailed)
                MsgBox(
                    u"プリンタの初期化が出来ません。\n伝票を印刷するプリンタが設定されているかを確認してください。"_s);
            return;
        }
        QString message;
        // A passing check replaces whatever text it wrote. A failing check keeps its own text, or
        // gets CheckFailedMessage if it wrote none.
        if (checkLayoutOf(PrintDenpyou_, message, Pattern_))
            message = u"設定項目は印刷範囲内に収まります。"_s;
        else if (message.isEmpty())
            message = CheckFailedMessage;
        // The setting fits, yet its slips would print without their partner: said with the check, not as its fault.
        const QString partner = slipprinters::emptyPartnerLinesNote(PrintDenpyou_, Pattern_);
        // Any partner note follows the result after a blank line.
        MsgBox(partner.isEmpty() ? message : message + u"\r\n\r\n"_s + partner);
    } catch (const std::exception&) {
    }
}

void SFrm_PrintCheck::CancelButton_Click() {
    unload();
}

void SFrm_PrintCheck::Form_KeyDown(int& KeyCode, int& /*Shift*/) {
    try {
        // Ignored slots are tested first, so a key that is both ignored and the close key does
        // nothing.
        for (int slot : IgnoredKeySlots) {
            if (FKeyInfo_.FKeyCode[slot] == KeyCode)
                return;
        }
        if (FKeyInfo_.FKeyCode[CloseKeySlot] == KeyCode) {
            // Zeroing the code consumes the key before the window unloads.
            KeyCode = 0;
            unload();
        }
    } catch (const std::exception&) {
    }
}

void SFrm_PrintCheck::Form_Unload(int& /*Cancel*/) {
    Fnc_SetPrnCheckBuff();
}

void installPrintCheckOpener() {
    // The opener shows the window modally over the dialog that asks for it.
    printing::setPrintCheckOpener(
        [](ui::Form& owner) { ui::Application::form<SFrm_PrintCheck>().show(ui::Modal, &owner); });
}

} // namespace printcheck
