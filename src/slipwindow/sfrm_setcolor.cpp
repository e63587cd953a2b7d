/*
 * Lets the user choose the three colours that mark the box being keyed and shows them on a sample
 * item name and entry box. Form_Load copies the colours from the common settings into the
 * background colours of the three buttons and into the sample. Each button opens the colour dialog
 * seeded with its own colour and, once a colour is picked, repaints itself and its part of the
 * sample. "登録" copies the three button colours back into the settings and marks the dialog as
 * registered. Cancel unloads without touching them.
 */
#include "slipwindow/sfrm_setcolor.h"

#include "common/file_ops.h"
#include "common/state.h"

#include <exception>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;

namespace {

// The settings keep colours as qint32; this cast turns them into the control colour type.
ui::ColorNumber colorOf(qint32 value) {
    return static_cast<ui::ColorNumber>(value);
}

// The sample entry box at the entry font choice: font size and height; choice 0 keeps the design.
struct SampleSize {
    float fontSize;
    double height;
};
// Indexed by the TextPoint setting. Form_Load reads only entries 1 to 5 and leaves the design size
// for any other value. Example: TextPoint 3 gives a 12-point font in a box 360 high.
constexpr SampleSize kSampleSizes[6] = {{9, 285}, {10.5f, 315}, {11, 330}, {12, 360}, {13, 375}, {14, 420}};

} // namespace

SFrm_SetColor::SFrm_SetColor()
    : Form(u"SFrm_SetColor"_s) {
    onLoad = [this] { Form_Load(); };
    Command1.on(&ui::Control::onClick, [this](int index) { Command1_Click(index); });
    Cmd_OK.onClick = [this] { Cmd_OK_Click(); };
    Cmd_Cancel.onClick = [this] { Cmd_Cancel_Click(); };
}

void SFrm_SetColor::design() {
    setCaption(u"色の設定"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ Ｐゴシック"_s);
    setFontSize(9);
    setClientSize(4920, 2865);

    // The sample: an item name above an entry box, as the main window shows them while keying.
    Label2.setCaption(u"項目名"_s);
    Label2.move(240, 180, 1800, 240);
    Text1.setText(u"入力文字"_s);
    Text1.setFontName(u"ＭＳ ゴシック"_s);
    Text1.setFontSize(9);
    // Locked and without a tab stop, the sample can show colours but cannot be keyed or reached
    // with Tab.
    Text1.setLocked(true);
    Text1.setTabStop(false);
    Text1.move(240, 450, 2100, 285);

    static const char16_t* const captions[3] = {u"入力時の背景色", u"入力文字の色", u"入力時の項目名色"};
    for (int i = 0; i < 3; ++i) {
        // Rows start 420 apart at 1050, 1470 and 1890; each label sits 60 lower so its text lines
        // up with the taller button.
        const double top = 1050 + i * 420;
        Label1(i).setCaption(QString::fromUtf16(captions[i]));
        Label1(i).move(240, top + 60, 1800, 240);
        Command1(i).setCaption(QString());
        Command1(i).move(2100, top, 600, 330);
    }
    Cmd_OK.setCaption(u"登録"_s);
    Cmd_OK.setToolTipText(u"設定内容を登録し前の画面に戻ります。"_s);
    Cmd_OK.move(3120, 1470, 1560, 420);
    Cmd_Cancel.setCaption(u"キャンセル"_s);
    Cmd_Cancel.setToolTipText(u"設定内容を登録せず前の画面に戻ります。"_s);
    Cmd_Cancel.setCancel(true);
    Cmd_Cancel.move(3120, 2100, 1560, 420);
}

void SFrm_SetColor::Form_Load() {
    // Reset at each load, so registered() reports only on the latest showing.
    registered_ = false;
    try {
        const common::CommonSetting& s = common::state().Setting;
        Command1(0).setBackColor(colorOf(s.BackColor));
        Command1(1).setBackColor(colorOf(s.ForeColor));
        Command1(2).setBackColor(colorOf(s.InputColor));
        Text1.setBackColor(colorOf(s.BackColor));
        Text1.setForeColor(colorOf(s.ForeColor));
        Label2.setForeColor(colorOf(s.InputColor));
        if (s.TextPoint >= 1 && s.TextPoint <= 5) {
            Text1.setFontSize(kSampleSizes[s.TextPoint].fontSize);
            Text1.setHeight(kSampleSizes[s.TextPoint].height);
        }
    } catch (const std::exception&) {
    }
}

void SFrm_SetColor::Command1_Click(int Index) {
    try {
        qint32 color = static_cast<qint32>(Command1(Index).backColor());
        CommonDialog1.Flags = platform::dialogs::cdlCCRGBInit;
        CommonDialog1.Color = color;
        // When the colour dialog is left without a choice, the button and the sample keep their
        // colours.
        if (!common::Fnc_ShowCommonDialog(common::DialogColor, CommonDialog1))
            return;
        color = CommonDialog1.Color;
        Command1(Index).setBackColor(colorOf(color));
        // Button 0 is the sample's background, 1 its text colour and 2 the item name's colour, the
        // same pairing Form_Load uses.
        switch (Index) {
        case 0:
            Text1.setBackColor(colorOf(color));
            break;
        case 1:
            Text1.setForeColor(colorOf(color));
            break;
        case 2:
            Label2.setForeColor(colorOf(color));
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
    }
}

void SFrm_SetColor::Cmd_OK_Click() {
    try {
        common::CommonSetting& s = common::state().Setting;
        s.BackColor = static_cast<qint32>(Command1(0).backColor());
        s.ForeColor = static_cast<qint32>(Command1(1).backColor());
        s.InputColor = static_cast<qint32>(Command1(2).backColor());
        // Set only after all three colours are stored; if storing throws, the dialog still unloads
        // but reports no registration.
        registered_ = true;
    } catch (const std::exception&) {
    }
    unload();
}

void SFrm_SetColor::Cmd_Cancel_Click() {
    unload();
}

} // namespace slipwindow
