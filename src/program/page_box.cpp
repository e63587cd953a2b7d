// The page box and its spinner: the page number of the read slips, and the own slip number of a saved slip to
// recall when the box is left.
#include "common/common_setting.h"
#include "common/number_boxes.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "lookup/denpyou_list.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/text/typed_marks.h"
#include "platform/ui/keys.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "program/commands.h"
#include "program/program_texts.h"
#include "program/read_slip_pages.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <exception>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

constexpr int kPageBoxBytes = 8;

// The whole number a page box text stands for, when it is one.
bool pageNumberOf(const QString& text, qint32& n) {
    const QString t = vb::Trim(text);
    if (!vb::IsNumeric(t))
        return false;
    const double value = vb::CDbl(t);
    if (value < -2147483648.0 || value > 2147483647.0)
        return false;
    n = vb::CLng(value);
    return true;
}

// What a paste into the page box holds: the digits of the one number in it (full-width ones as digits), standing among
// words as in "３ページ" or "page 3"; nothing without a digit. Digits in two places ("3/10", "1,234"), or beside a mark
// that a number holds (a sign, a point, a comma, a slash, an input method's ー。、・ among them: "-3", "3ー", "1.5"),
// are no page number: their digits alone would name another page, so the paste is refused whole.
struct PastedPage {
    enum Reading : quint8 { NoDigit, Page, NotOne };
    Reading reading = NoDigit;
    QString digits;
};

bool marksNumber(QChar c) {
    return QStringView(u"+-.,/").contains(c) || platform::text::isTypedMark(c);
}

PastedPage readPastedPage(const QString& pasted) {
    const QString plain = vb::halfWidthForms(pasted);
    qsizetype first = -1;
    qsizetype end = -1;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i] < u'0' || plain[i] > u'9')
            continue;
        if (first >= 0 && i != end)
            return {PastedPage::NotOne, {}};
        if (first < 0)
            first = i;
        end = i + 1;
    }
    if (first < 0)
        return {};
    if ((first > 0 && marksNumber(plain[first - 1])) || (end < plain.size() && marksNumber(plain[end])))
        return {PastedPage::NotOne, {}};
    return {PastedPage::Page, plain.sliced(first, end - first)};
}

} // namespace

Commands::PageWrite::PageWrite(Commands& commands)
    : commands_(commands) {
    ++commands_.pageWritesByProgram_;
}

Commands::PageWrite::~PageWrite() {
    --commands_.pageWritesByProgram_;
}

// The user's hand on the page controls while a loop turns the pages itself.
bool Commands::userPagesDuringLoop() const {
    return slipwindow::loopRunning() && pageWritesByProgram_ == 0;
}

void Commands::Text1_Change() {
    try {
        const QString text = form_.Text1.text();
        QString cut;
        common::Fnc_AnsiLeftB(text, kPageBoxBytes, cut);
        const int caret = form_.Text1.selStart();
        form_.Text1.setText(cut);
        if (form_.Text1.selStart() == 0 && caret != 0)
            form_.Text1.setSelStart(int(form_.Text1.text().size()));
        if (form_.PageBoxUpdateFlag || userPagesDuringLoop())
            return;
        qint32 n = 0;
        if (pageNumberOf(form_.Text1.text(), n) && n >= form_.UpDown1.min() && n <= form_.UpDown1.max())
            form_.UpDown1.setValue(n);
    } catch (const std::exception&) {
    }
}

void Commands::Text1_GotFocus() {
    try {
        const common::CommonSetting& setting = common::state().Setting;
        form_.Fnc_SetGotFocusTextSize(form_.Text1, setting.TextPoint);
        pageBoxOnArrival_ = form_.Text1.text();
        form_.Text1.setSelStart(0);
        form_.Text1.setSelLength(int(form_.Text1.text().size()));
        form_.Text1.setBackColor(static_cast<ui::ColorNumber>(setting.BackColor));
        form_.Text1.setForeColor(static_cast<ui::ColorNumber>(setting.ForeColor));
        form_.Fnc_AllLabelColorReset();
        form_.StatusBar1.setSimpleText(form_.Text1.toolTipText());
    } catch (const std::exception&) {
    }
}

void Commands::Text1_KeyDown(int& KeyCode, int&) {
    try {
        const common::FKeyRecord& keys = common::state().FKeyInfo;
        for (const int slot : {0, 2, 4, 5, 6, 7, 9}) {
            if (KeyCode == keys.FKeyCode[slot])
                return;
        }
        if (KeyCode == 40) {
            int ascii = 13;
            Text1_KeyPress(ascii);
            KeyCode = 0;
        }
    } catch (const std::exception&) {
    }
}

void Commands::Text1_KeyPress(int& KeyAscii) {
    try {
        // Ctrl+V: the clipboard's text taken as its keys typed one after the other.
        if (KeyAscii == 22) {
            KeyAscii = 0;
            pastePageBox();
            return;
        }
        if (!pageBoxTakes(KeyAscii)) {
            KeyAscii = 0;
            return;
        }
        if (KeyAscii != 13)
            return;
        KeyAscii = 0;
        if (form_.Cmb_DenpyouKind.isEffectivelyVisible() && form_.Cmb_DenpyouKind.listCount() > 1)
            form_.Cmb_DenpyouKind.setFocus();
        else
            form_.Fnc_TxtHead1_Top_SetFocus();
    } catch (const std::exception&) {
    }
}

bool Commands::pageBoxTakes(int& KeyAscii) {
    // Full-width digits (an input method's, in hiragana) are the half-width ones; an input method's mark, which no page
    // number holds, goes in as it came, and leaving the box refuses it.
    const bool refusedMark = common::readNumberBoxKey(form_.Text1, KeyAscii, platform::text::EntryRule::digits());
    return refusedMark || common::Fnc_KeyAsciiCheck(common::KeyFilterDigits, qint16(KeyAscii));
}

void Commands::pastePageBox() {
    ui::TextBox& box = form_.Text1;
    if (box.locked())
        return;
    // The paste goes in as the page number it holds, or not at all, saying why: never as some of its characters, which
    // would name another page or leave a mark for leaving the box to refuse. One edit: one Change, and one undo.
    const QString pasted = box.clipboardText();
    const PastedPage page = readPastedPage(pasted);
    if (page.reading == PastedPage::NoDigit)
        return; // as keys of no digit leave it
    const int rest = platform::text::lenB(box.text()) - platform::text::lenB(box.selText());
    QString refused;
    if (page.reading == PastedPage::NotOne)
        refused = texts::pastedPageNotOne(platform::text::valueInMessage(pasted));
    else if (rest + page.digits.size() > kPageBoxBytes)
        refused = texts::pastedPageTooWide(platform::text::valueInMessage(pasted), kPageBoxBytes);
    if (!refused.isEmpty()) {
        platform::dialogs::MsgBox(refused, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
        return;
    }
    box.userReplaceSelection(page.digits);
}

void Commands::Text1_LostFocus() {
    try {
        if (common::refuseUnreadMark(form_.Text1))
            return;
        const common::CommonSetting& setting = common::state().Setting;
        form_.Text1.setBackColor(static_cast<ui::ColorNumber>(setting.LostFocusColor));
        form_.Text1.setForeColor(0);
        slipmodel::SlipModelState& s = slipmodel::state();
        if (s.ReadSlipCount > 0 && s.ReadSlipNowNo >= 0 && s.ReadSlipNowNo < s.ReadSlipCount) {
            // A read slip on the window: the box is its page. A read page typed there was shown as it was typed;
            // anything else (the box emptied, no number, a page that is not there) is no page to go to, and the box
            // goes back to the page shown, which stays on the window with its edits.
            qint32 page = 0;
            if (!pageNumberOf(form_.Text1.text(), page) || page < 1 || page > s.ReadSlipCount)
                writePageBox(QString::number(s.ReadSlipNowNo + 1));
        } else {
            const lookup::SavedSlipRecall recall = lookup::recallSavedSlip(form_.Text1.text());
            if (recall.outcome == lookup::SavedSlipRecall::Unreadable)
                return; // as a run-time error: the slip on screen stays, the box keeps its size
            // Either way the slip on the window goes; a slip of the user's goes only when they say so, and the box
            // then names what the window still shows.
            const bool found = recall.outcome == lookup::SavedSlipRecall::Found;
            if (!form_.mayReplaceSlip(found ? texts::showSavedSlip(lookup::savedSlipKey(form_.Text1.text()))
                                            : slipwindow::NewSlipQuestion)) {
                writePageBox(pageBoxOnArrival_);
            } else {
                // Whatever the window shows now is no read slip: no page change may store it over one.
                s.ReadSlipNowNo = -1;
                if (found) {
                    form_.SlipPrintBuffer.Head = recall.head;
                    form_.SlipPrintBuffer.Meisai = recall.meisai;
                    form_.DispRecNo = recall.recordNo;
                    form_.Fnc_SetDispReadData(false);
                    form_.noteSlipShown();
                } else {
                    form_.Fnc_ClearDenpyouText();
                    form_.KeepPageBoxFlag = false;
                    {
                        const slipmodel::NoEventScope programSelects;
                        form_.Cmb_DenpyouKind_Click();
                    }
                    form_.DispRecNo = 0;
                    form_.noteSlipShown();
                }
            }
        }
        form_.Fnc_SetLostFocusTextSize(form_.Text1, setting.TextPoint);
    } catch (const std::exception&) {
    }
}

// The page box written by the program: the spinner stays where it is.
void Commands::writePageBox(const QString& text) {
    PageWrite pages(*this);
    const bool keep = form_.PageBoxUpdateFlag;
    form_.PageBoxUpdateFlag = true;
    try {
        form_.Text1.setText(text);
    } catch (const std::exception&) {
    }
    form_.PageBoxUpdateFlag = keep;
}

void Commands::UpDown1_Change() {
    if (form_.PageSpinUpdateFlag)
        return;
    // The spinner's arrows take no focus: a value keyed into the slip's box is still there, unleft. One that leaving
    // refuses is said, and the page stays, so that the slip is not stored with it.
    if (userPagesDuringLoop() || form_.fields().keyedValueHeld(false)) {
        // Put the spinner back on the page the window shows.
        form_.PageSpinUpdateFlag = true;
        try {
            form_.UpDown1.setValue(slipmodel::state().ReadSlipNowNo + 1);
        } catch (const std::exception&) {
        }
        form_.PageSpinUpdateFlag = false;
        return;
    }
    Fnc_UpDownChangeValue(form_);
    showSpinnerPage();
}

// The page box follows the spinner, so that it names the read slip on screen and the range print starts there. A
// box already holding that page as typed (the user's own "02") is left alone.
void Commands::showSpinnerPage() {
    const qint32 page = form_.UpDown1.value();
    qint32 shown = 0;
    if (pageNumberOf(form_.Text1.text(), shown) && shown == page)
        return;
    writePageBox(QString::number(page));
}

void Commands::UpDown1_GotFocus() {
    form_.StatusBar1.setSimpleText(form_.UpDown1.toolTipText());
}

} // namespace program
