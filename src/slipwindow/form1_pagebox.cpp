// The page box and its spinner: the page number of the read slips, and the own slip number of a saved slip to
// recall when the box is left.
#include "common/common_setting.h"
#include "common/sjis_text.h"
#include "common/state.h"
#include "dataimport/read_slip_pages.h"
#include "lookup/denpyou_list.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <exception>

namespace slipwindow {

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

} // namespace

Form1::PageWrite::PageWrite(Form1& form)
    : form_(form) {
    ++form_.pageWritesByProgram_;
}

Form1::PageWrite::~PageWrite() {
    --form_.pageWritesByProgram_;
}

// The user's hand on the page controls while a loop turns the pages itself.
bool Form1::userPagesDuringLoop() const {
    return loopRunning() && pageWritesByProgram_ == 0;
}

void Form1::Text1_Change() {
    try {
        const QString text = Text1.text();
        QString cut;
        common::Fnc_AnsiLeftB(text, kPageBoxBytes, cut);
        const int caret = Text1.selStart();
        Text1.setText(cut);
        if (Text1.selStart() == 0 && caret != 0)
            Text1.setSelStart(int(Text1.text().size()));
        if (PageBoxUpdateFlag || userPagesDuringLoop())
            return;
        qint32 n = 0;
        if (pageNumberOf(Text1.text(), n) && n >= UpDown1.min() && n <= UpDown1.max())
            UpDown1.setValue(n);
    } catch (const std::exception&) {
    }
}

void Form1::Text1_GotFocus() {
    try {
        const common::CommonSetting& setting = common::state().Setting;
        Fnc_SetGotFocusTextSize(Text1, setting.TextPoint);
        Text1.setSelStart(0);
        Text1.setSelLength(int(Text1.text().size()));
        Text1.setBackColor(static_cast<ui::ColorNumber>(setting.BackColor));
        Text1.setForeColor(static_cast<ui::ColorNumber>(setting.ForeColor));
        Fnc_AllLabelColorReset();
        StatusBar1.setSimpleText(Text1.toolTipText());
    } catch (const std::exception&) {
    }
}

void Form1::Text1_KeyDown(int& KeyCode, int&) {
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

void Form1::Text1_KeyPress(int& KeyAscii) {
    try {
        if (!common::Fnc_KeyAsciiCheck(common::KeyFilterDigits, qint16(KeyAscii))) {
            KeyAscii = 0;
            return;
        }
        if (KeyAscii != 13)
            return;
        KeyAscii = 0;
        if (Cmb_DenpyouKind.isEffectivelyVisible() && Cmb_DenpyouKind.listCount() > 1)
            Cmb_DenpyouKind.setFocus();
        else
            Fnc_TxtHead1_Top_SetFocus();
    } catch (const std::exception&) {
    }
}

void Form1::Text1_LostFocus() {
    try {
        const common::CommonSetting& setting = common::state().Setting;
        Text1.setBackColor(static_cast<ui::ColorNumber>(setting.LostFocusColor));
        Text1.setForeColor(0);
        slipmodel::SlipModelState& s = slipmodel::state();
        qint32 page = 0;
        // The page number of a read slip held: the slip it shows stays, neither recalled nor cleared.
        const bool readPage =
            s.ReadSlipCount > 0 && pageNumberOf(Text1.text(), page) && page >= 1 && page <= s.ReadSlipCount;
        if (!readPage) {
            const lookup::SavedSlipRecall recall = lookup::recallSavedSlip(Text1.text());
            if (recall.outcome == lookup::SavedSlipRecall::Unreadable)
                return; // as a run-time error: the slip on screen stays, the box keeps its size
            // Whatever the window shows now is no read slip: no page change may store it over one.
            s.ReadSlipNowNo = -1;
            if (recall.outcome == lookup::SavedSlipRecall::Found) {
                SlipPrintBuffer.Head = recall.head;
                SlipPrintBuffer.Meisai = recall.meisai;
                DispRecNo = recall.recordNo;
                Fnc_SetDispReadData(false);
            } else {
                Fnc_ClearDenpyouText();
                KeepPageBoxFlag = false;
                const bool keep = s.NoEventFlag;
                s.NoEventFlag = true;
                Cmb_DenpyouKind_Click();
                s.NoEventFlag = keep;
                DispRecNo = 0;
            }
        }
        Fnc_SetLostFocusTextSize(Text1, setting.TextPoint);
    } catch (const std::exception&) {
    }
}

void Form1::UpDown1_Change() {
    if (PageSpinUpdateFlag)
        return;
    if (userPagesDuringLoop()) {
        // Put the spinner back on the page the loop shows.
        PageSpinUpdateFlag = true;
        try {
            UpDown1.setValue(slipmodel::state().ReadSlipNowNo + 1);
        } catch (const std::exception&) {
        }
        PageSpinUpdateFlag = false;
        return;
    }
    dataimport::Fnc_UpDownChangeValue(*this);
    showSpinnerPage();
}

// The page box follows the spinner, so that it names the read slip on screen and the range print starts there. A
// box already holding that page as typed (the user's own "02") is left alone.
void Form1::showSpinnerPage() {
    const qint32 page = UpDown1.value();
    qint32 shown = 0;
    if (pageNumberOf(Text1.text(), shown) && shown == page)
        return;
    const bool keep = PageBoxUpdateFlag;
    PageBoxUpdateFlag = true;
    try {
        Text1.setText(QString::number(page));
    } catch (const std::exception&) {
    }
    PageBoxUpdateFlag = keep;
}

void Form1::UpDown1_GotFocus() {
    StatusBar1.setSimpleText(UpDown1.toolTipText());
}

} // namespace slipwindow
