/*
 * Edits the partner name lines of each print form type in a working copy and writes them only on
 * 登録. Form_Load copies the live lines of every type and printer pattern into the working copy,
 * then selects the current print form in the chooser. Each Combo1_Click first stores the boxes of
 * the type being left into the working copy for every pattern, then shows the new type's lines
 * from pattern 0. Typing is cut to the type's byte limit through lineLimit and partnerLineLayout.
 * LoadFlag_ and TypeBefore_ keep the first Combo1_Click, made during loading, from storing the
 * still-empty boxes.
 */
#include "printing/sfrm_torihikisaki.h"

#include "common/file_ops.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/system_fault.h"
#include "printing/print_dialog_hooks.h"
#include "printing/printing_state.h"
#include "printing/printing_texts.h"
#include "printing/settings_dialog_support.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>

namespace printing {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
using Record = slipmodel::DenpyouPrintInfoRecord;

namespace {

// The number of boxes the dialog holds, which is the most lines any type offers: types 13 and 14
// offer all six.
constexpr int kBoxes = 6;

// Lines, box width (twips) and bytes per line of each print form type 0..15.
struct LineLayout {
    int lines;
    int width;
    int bytes;
};
// Indexed by PrintDenpyou. For example, type 7 offers 2 lines of 18 bytes in boxes 2025 twips
// wide.
constexpr LineLayout kLineLayouts[16] = {
    {3, 2775, 25}, {3, 2775, 25}, {3, 2775, 25}, {3, 2775, 25}, {3, 2775, 25}, {3, 2775, 25},
    {3, 2775, 25}, {2, 2025, 18}, {3, 3375, 31}, {3, 4155, 38}, {3, 2865, 26}, {5, 3375, 31},
    {3, 2775, 25}, {6, 2865, 26}, {6, 2865, 26}, {3, 2775, 25},
};

} // namespace

bool partnerLineLayout(qint32 PrintDenpyou, int& lines, int& boxWidth, int& byteLimit) {
    // Out of range, the outputs are left as the caller set them. Callers start them at 0, so a
    // type of -1 (none shown yet) gives no lines.
    if (PrintDenpyou < 0 || PrintDenpyou > 15)
        return false;
    const LineLayout& l = kLineLayouts[PrintDenpyou];
    lines = l.lines;
    boxWidth = l.width;
    byteLimit = l.bytes;
    return true;
}

SFrm_Torihikisaki::SFrm_Torihikisaki()
    : Form(u"SFrm_Torihikisaki"_s) {
    onLoad = [this] { Form_Load(); };
    Combo1.onClick = [this] { Combo1_Click(); };
    Combo1.onKeyDown = [this](int& code, int& shift) { Combo1_KeyDown(code, shift); };
    Text1.on(&ui::TextBox::onChange, [this](int i) { Text1_Change(i); });
    Text1.on(&ui::Control::onGotFocus, [this](int i) { Text1_GotFocus(i); });
    Text1.on(&ui::Control::onKeyDown, [this](int i, int& code, int& shift) { Text1_KeyDown(i, code, shift); });
    Text1.on(&ui::Control::onKeyPress, [this](int i, int& ascii) { Text1_KeyPress(i, ascii); });
    Text1.on(&ui::Control::onLostFocus, [this](int i) { Text1_LostFocus(i); });
    Command1.on(&ui::Control::onClick, [this](int i) { Command1_Click(i); });
    Cmd_Image.onClick = [this] { Cmd_Image_Click(); };
}

void SFrm_Torihikisaki::design() {
    setCaption(u"取引先名設定"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(6120, 3480);

    static const char16_t* const captions[kBoxes] = {u"取引先名(1)(&C):", u"取引先名(2)(&D):", u"取引先名(3)(&E):",
                                                     u"取引先名(4)(&G):", u"取引先名(5)(&I):", u"取引先名(6)(&J):"};
    for (int i = 0; i < kBoxes; ++i) {
        // Rows are 330 twips apart from 780, so box 5 is at 2430. Each label sits 60 lower so that
        // its text lines up with its box.
        const double top = 780 + 330 * i;
        Label1(i).setCaption(QString::fromUtf16(captions[i]));
        Label1(i).move(120, top + 60, 1515, 195);
        Text1(i).setToolTipText(texts::partnerLineTip(i + 1));
        // These widths only hold until Combo1_Click sets the width of the chosen type.
        Text1(i).move(1770, top, i == 0 ? 2865 : 2235, 315);
    }
    Command1(0).setCaption(u"登録"_s);
    Command1(0).move(2100, 2940, 1605, 375);
    Command1(1).setCaption(u"キャンセル"_s);
    Command1(1).setCancel(true);
    Command1(1).move(3810, 2940, 2175, 375);
    Label2.setCaption(u"伝票種類(&A)："_s);
    Label2.move(120, 180, 1050, 180);
    Combo1.setStyle(2);
    Combo1.move(120, 420, 5865, 300);
    Cmd_Image.setCaption(u"イメージ"_s);
    Cmd_Image.move(4500, 60, 1455, 345);

    // Each label comes just before its box, so the label's access key moves the focus to that box.
    int k = 0;
    for (int i = 0; i < kBoxes; ++i) {
        Label1(i).setTabIndex(k++);
        Text1(i).setTabIndex(k++);
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Command1(0), &Command1(1), &Label2, &Combo1, &Cmd_Image})
        c->setTabIndex(k++);
}

int SFrm_Torihikisaki::lineLimit(int index) const {
    int lines = 0;
    int width = 0;
    int bytes = 0;
    // 0 means no cut. For example, with type 7 shown, box 2 gets 0 because that type offers only
    // two lines.
    if (!partnerLineLayout(TypeShown_, lines, width, bytes) || index < 0 || index >= lines)
        return 0;
    return bytes;
}

// ---- opening and the form chooser ----

void SFrm_Torihikisaki::Form_Load() {
    try {
        // Both are reset before the first Combo1_Click, so that call stores nothing from the empty
        // boxes.
        LoadFlag_ = false;
        TypeBefore_ = -1;
        slipmodel::SlipModelState& sm = slipmodel::state();
        // Every type is copied, not just the shown one, so types never opened still hold their
        // lines when 登録 writes them all back.
        for (int t = 0; t <= slipmodel::PrintDenpyouLast; ++t)
            for (int line = 0; line < Record::PartnerLines; ++line)
                for (int p = 0; p <= slipmodel::PrinterPatternLast; ++p)
                    sm.DenpyouPrintInfoWork(p, t).TorihikisakiName[line] =
                        sm.DenpyouPrintInfo(p, t).TorihikisakiName[line];

        const qint32 slipType = state().PrintDenpyou;
        slipmodel::Fnc_SetPrintDenpyouCombo(Combo1, false);
        for (int i = 0; i < Combo1.listCount(); ++i) {
            if (Combo1.itemData(i) == slipType) {
                Combo1.setListIndex(i);
                break;
            }
        }
        // LoadFlag_ is still false here, so this call only shows the lines of the selected type.
        Combo1_Click();
        LoadFlag_ = true;
        sayUnreadSettings(printInfoReadFiles());
    } catch (const std::exception&) {
    }
}

// The lines of the form being left go into the working copy only; the live settings change on 登録.
void SFrm_Torihikisaki::Combo1_Click() {
    try {
        slipmodel::SlipModelState& sm = slipmodel::state();
        // Boxes the type does not offer are disabled and skipped, so the stored names for those
        // lines stay untouched.
        if (LoadFlag_ && TypeBefore_ >= 0) {
            for (int i = 0; i < kBoxes; ++i) {
                if (!Text1(i).enabled())
                    continue;
                const QString line = slipmodel::fixedString(common::Fnc_StrNullCut(Text1(i).text(), common::TrimBoth),
                                                            Record::PartnerWidth);
                for (int p = 0; p <= slipmodel::PrinterPatternLast; ++p)
                    sm.DenpyouPrintInfoWork(p, TypeShown_).TorihikisakiName[i] = line;
            }
        }
        if (Combo1.listIndex() < 0)
            return;
        // TypeShown_ is set before the boxes are filled. lineLimit reads it, so the Text1_Change
        // fired by setText below cuts with the new type's limit.
        TypeShown_ = Combo1.itemData(Combo1.listIndex());
        int lines = 0;
        int width = 0;
        int bytes = 0;
        // The result is ignored: for an unknown type, lines stays 0 and every box is hidden.
        partnerLineLayout(TypeShown_, lines, width, bytes);
        for (int i = 0; i < kBoxes; ++i) {
            const bool offered = i < lines;
            Text1(i).setEnabled(offered);
            Text1(i).setVisible(offered);
            Label1(i).setEnabled(offered);
            Label1(i).setVisible(offered);
            if (!offered)
                continue;
            Text1(i).setWidth(width);
            // The lines are shown from pattern 0, since Combo1_Click stores the same line into
            // every pattern.
            Text1(i).setText(
                common::Fnc_StrNullCut(sm.DenpyouPrintInfoWork(0, TypeShown_).TorihikisakiName[i], common::TrimBoth));
            Label1(i).setAutoSize(true);
        }
        TypeBefore_ = TypeShown_;
    } catch (const std::exception&) {
    }
}

void SFrm_Torihikisaki::Combo1_KeyDown(int& KeyCode, int& /*Shift*/) {
    if (KeyCode != ui::KeyReturn)
        return;
    // The key is swallowed. Starting from -1 puts the focus on the first box that accepts it.
    KeyCode = 0;
    Fnc_SetNextFocus(-1);
}

// ---- the line boxes ----

// Cut at whole characters: a double-byte character that would straddle the limit is left out.
void SFrm_Torihikisaki::Text1_Change(int Index) {
    try {
        ui::TextBox& box = Text1(Index);
        // With a limit of 0, the box is not offered or no type is shown, so nothing is cut.
        const int limit = lineLimit(Index);
        if (limit <= 0)
            return;
        QString cut;
        // For example, with a limit of 18, the text "a" plus nine double-byte characters is 19
        // bytes. It is cut to "a" plus eight characters (17 bytes), because the ninth would
        // straddle the limit.
        if (!common::Fnc_AnsiLeftB(box.text(), limit, cut) || cut == box.text())
            return;
        // setText can move the caret to the start. If the caret was elsewhere, it is put at the
        // end of the cut text. The change event that setText fires finds nothing more to cut.
        const int caret = box.selStart();
        box.setText(cut);
        if (caret != 0 && box.selStart() == 0)
            box.setSelStart(cut.size());
    } catch (const std::exception&) {
    }
}

void SFrm_Torihikisaki::Text1_GotFocus(int Index) {
    ui::TextBox& box = Text1(Index);
    box.setSelStart(0);
    box.setSelLength(box.text().size());
    Fnc_SetFocusBackColor(box);
}

void SFrm_Torihikisaki::Text1_LostFocus(int Index) {
    Fnc_SetLeaveBackColor(Text1(Index));
}

void SFrm_Torihikisaki::Text1_KeyDown(int Index, int& KeyCode, int& /*Shift*/) {
    if (KeyCode == ui::KeyUp) {
        KeyCode = 0;
        Fnc_SetBeforeFoucs(Index);
    } else if (KeyCode == ui::KeyDown || KeyCode == ui::KeyReturn) {
        KeyCode = 0;
        Fnc_SetNextFocus(Index);
    }
}

void SFrm_Torihikisaki::Text1_KeyPress(int /*Index*/, int& KeyAscii) {
    // KeyDown has already moved the focus, so Return is dropped here and adds nothing to the text.
    if (KeyAscii == ui::KeyReturn)
        KeyAscii = 0;
}

bool SFrm_Torihikisaki::Fnc_SetBeforeFoucs(int IntPara_Index) {
    try {
        // Boxes that refuse the focus, such as hidden ones, are skipped. The result is true even
        // when no box took the focus; false only follows an error.
        for (int j = IntPara_Index - 1; j >= 0; --j) {
            if (j < kBoxes && Fnc_TrySetFocus(Text1(j)))
                return true;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SFrm_Torihikisaki::Fnc_SetNextFocus(int IntPara_Index) {
    try {
        for (int j = IntPara_Index + 1; j < kBoxes; ++j) {
            if (j >= 0 && Fnc_TrySetFocus(Text1(j)))
                return true;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- buttons ----

bool SFrm_Torihikisaki::Fnc_KanriWrite() {
    try {
        slipmodel::SlipModelState& sm = slipmodel::state();
        for (int t = 0; t <= slipmodel::PrintDenpyouLast; ++t)
            for (int line = 0; line < Record::PartnerLines; ++line)
                for (int p = 0; p <= slipmodel::PrinterPatternLast; ++p)
                    sm.DenpyouPrintInfo(p, t).TorihikisakiName[line] =
                        sm.DenpyouPrintInfoWork(p, t).TorihikisakiName[line];
        const QString folder = common::state().DataFolderPath;
        // The recorded fault is cleared first, so a fault from an earlier call is not reported for
        // this write.
        platform::fs::clearSystemFault();
        if (!slipmodel::Fnc_WriteDenpyouPrintInfo(folder))
            platform::dialogs::MsgBox(common::saveFailedText(slipmodel::denpyouPrintInfoPath(folder)),
                                      platform::dialogs::vbOKOnly | platform::dialogs::vbCritical);
        // The result is true even when the write failed, which is said in the message box; only an
        // exception gives false.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SFrm_Torihikisaki::Command1_Click(int Index) {
    try {
        if (Index == 0) {
            // This stores the boxes on screen into the working copy. TypeBefore_ equals
            // TypeShown_, so the same type is shown again.
            Combo1_Click();
            // The names are stored with the rest of the print settings: none of it goes over a file not read.
            if (refuseUnreadSave(printInfoReadFiles()))
                return;
            Fnc_KanriWrite();
        }
    } catch (const std::exception&) {
    }
    // The dialog closes on every path except a refused save, which returns early and leaves it
    // open.
    unload();
}

void SFrm_Torihikisaki::Cmd_Image_Click() {
    try {
        PrintingState& st = state();
        if (Combo1.listIndex() >= 0)
            st.PrintDenpyou = Combo1.itemData(Combo1.listIndex());
        st.PrImageDataMode = 1;
        st.PrImageDrawOn = false;
        openPrintImage(*this);
    } catch (const std::exception&) {
    }
}

} // namespace printing
