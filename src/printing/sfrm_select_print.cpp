#include "printing/sfrm_select_print.h"

#include "common/number_boxes.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "printing/printing_state.h"
#include "printing/printing_texts.h"
#include "printing/settings_dialog_support.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>

namespace printing {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// A slip number typed or pasted: its value when the text is a number, else nothing. Compared as a double, so
// that a number of any length is still a number beyond the last slip, never an overflow.
bool numberOf(const QString& text, double& value) {
    if (!vb::IsNumeric(text))
        return false;
    value = vb::CDbl(text);
    return true;
}

} // namespace

SFrm_SelectPrint::SFrm_SelectPrint()
    : Form(u"SFrm_SelectPrint"_s) {
    onLoad = [this] { Form_Load(); };
    Text1.on(&ui::Control::onGotFocus, [this](int i) { Text1_GotFocus(i); });
    Text1.on(&ui::Control::onKeyPress, [this](int i, int& ascii) { Text1_KeyPress(i, ascii); });
    Text1.on(&ui::Control::onLostFocus, [this](int i) { Text1_LostFocus(i); });
    Cmd_Ret.on(&ui::Control::onClick, [this](int i) { Cmd_Ret_Click(i); });
}

void SFrm_SelectPrint::design() {
    setCaption(u"印刷範囲の指定"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    ui::Font font;
    font.name = u"ＭＳ ゴシック"_s;
    font.size = 9;
    setFont(font);
    setClientSize(3735, 1485);

    Label1(0).setCaption(u"印刷範囲(&S)："_s);
    Label1(0).move(180, 300, 1170, 180);
    Text1(0).move(1440, 240, 495, 285);
    Label1(1).setCaption(u"～"_s);
    Label1(1).move(2100, 300, 180, 180);
    Text1(1).move(2400, 240, 495, 285);
    Cmd_Ret(0).setCaption(u"&OK"_s);
    // Return is OK wherever the focus is but on キャンセル: the clerk who has typed the range presses it to print.
    Cmd_Ret(0).setDefault(true);
    Cmd_Ret(0).move(180, 780, 1395, 405);
    Cmd_Ret(1).setCaption(u"キャンセル"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(1680, 780, 1905, 405);

    ui::Control* const tabOrder[] = {&Label1(0), &Text1(0), &Label1(1), &Text1(1), &Cmd_Ret(0), &Cmd_Ret(1)};
    for (int k = 0; k < int(std::size(tabOrder)); ++k)
        tabOrder[k]->setTabIndex(k);
}

void SFrm_SelectPrint::Form_Load() {
    const PrintingState& st = state();
    Text1(0).setText(QString::number(st.SelectPrintFrom));
    Text1(1).setText(QString::number(st.SelectPrintTo));
}

void SFrm_SelectPrint::Text1_GotFocus(int Index) {
    ui::TextBox& box = Text1(Index);
    box.setSelStart(0);
    box.setSelLength(box.text().size());
    Fnc_SetFocusBackColor(box);
}

void SFrm_SelectPrint::Text1_LostFocus(int Index) {
    Fnc_SetLeaveBackColor(Text1(Index));
}

void SFrm_SelectPrint::Text1_KeyPress(int Index, int& KeyAscii) {
    // Full-width digits (an input method's, in hiragana) are the half-width ones; an input method's mark, which no
    // slip number holds, goes in as it came, and OK refuses it.
    const bool refusedMark = common::readNumberBoxKey(Text1(Index), KeyAscii, platform::text::EntryRule::digits());
    if (!refusedMark && !common::Fnc_KeyAsciiCheck(common::KeyFilterDigits, qint16(KeyAscii)))
        KeyAscii = 0;
}

void SFrm_SelectPrint::Cmd_Ret_Click(int Index) {
    if (Index != 0) {
        unload();
        return;
    }
    try {
        for (int i = 0; i < 2; ++i) {
            if (common::refuseUnreadMark(Text1(i)))
                return;
        }
        PrintingState& st = state();
        const qint32 count = slipmodel::state().ReadSlipCount;
        const QString countText = QString::number(count);
        double value = 0;

        QString first = vb::Trim(Text1(0).text());
        if (!numberOf(first, value))
            first = u"1"_s;
        else if (value > count)
            first = countText;
        else if (value < 1)
            first = u"1"_s;

        QString last = vb::Trim(Text1(1).text());
        if (!numberOf(last, value) || value > count || value < 1)
            last = countText;

        if (vb::CDbl(first) < vb::CDbl(last)) {
            Text1(0).setText(first);
            Text1(1).setText(last);
        } else {
            Text1(0).setText(last);
            Text1(1).setText(first);
        }
        first = Text1(0).text();
        last = Text1(1).text();

        using namespace platform::dialogs;
        if (MsgBox(texts::printRange(first, last), vbYesNo) != vbYes)
            return;
        st.SelectPrintFrom = vb::CLng(first);
        st.SelectPrintTo = vb::CLng(last);
        st.SelectPrintOk = true;
    } catch (const std::exception&) {
        // Nothing is printed after an error: the dialog closes without the confirmation flag.
    }
    unload();
}

} // namespace printing
