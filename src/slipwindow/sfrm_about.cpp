/*
 * Builds and runs the About dialog. design() lays out the fixed controls, with only the first
 * disclaimer label shown. Form_Load then fills in the window title, version, legal notice and the
 * thank-you sentence, and lines up the other three disclaimer labels into one row. Clicking the
 * address label opens a new mail to the support address. If no mail program can be started, the
 * message passed with the call gives the address instead. The system information button asks the
 * shell to start its tool and shows a message when that fails.
 */
#include "slipwindow/sfrm_about.h"

#include "platform/dialogs/message_box.h"
#include "platform/shell/shell_open.h"
#include "slipwindow/form1_display.h"
#include "slipwindow/slipwindow_state.h"
#include "slipwindow/window_texts.h"

#include <QImage>
#include <QPainter>
#include <exception>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;

const QString kSupportMailAddress = u"support@brannock.example"_s;
const QString kLegalNotice = u"Copyright (C) Brannock. All rights reserved."_s;

namespace {

constexpr int kHandCursor = 32649;

} // namespace

// Draws the icon with a painter on a transparent 32×32 image: a framed page, a shaded band across
// the top, five ruled lines at y = 12, 15, 18, 21 and 24 (the loop stops once y reaches 27), and
// one vertical rule.
QImage programIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0x1f, 0x4e, 0x9a));
    p.setBrush(QColor(0xff, 0xff, 0xf4));
    p.drawRect(3, 2, 25, 27);
    p.fillRect(4, 3, 24, 6, QColor(0xc8, 0xdc, 0xf5));
    for (int y = 12; y <= 26; y += 3)
        p.drawLine(6, y, 25, y);
    p.drawLine(14, 10, 14, 27);
    return image;
}

// Wires the form's events to its handlers; the disclaimer array passes the index of the clicked
// label.
SFrm_About::SFrm_About()
    : Form(u"SFrm_About"_s) {
    onLoad = [this] { Form_Load(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdSysInfo.onClick = [this] { cmdSysInfo_Click(); };
    lblDisclaimer.on(&ui::Control::onClick, [this](int index) { lblDisclaimer_Click(index); });
}

void SFrm_About::design() {
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ Ｐゴシック"_s);
    setFontSize(9);
    setClientSize(9120, 2760);

    Img_Icon.setPicture(ui::Picture::fromImage(programIcon()));
    Img_Icon.move(240, 240, 480, 480);
    lblTitle.setCaption(u"ｱﾌﾟﾘｹｰｼｮﾝ ﾀｲﾄﾙ"_s);
    lblTitle.setFontBold(true);
    lblTitle.setFontSize(9);
    lblTitle.move(1050, 240, 7890, 285);
    lblVersion.setCaption(u"ﾊﾞｰｼﾞｮﾝ"_s);
    lblVersion.move(1050, 600, 7890, 225);
    lblCopyright.setCaption(QString());
    lblCopyright.move(120, 960, 8880, 435);
    // An etched separator: the shadow line and the highlight line on the same place.
    Line1(0).setBorderColor(0x80000010u);
    Line1(0).setPoints(120, 1800, 8940, 1800);
    Line1(1).setBorderColor(0x80000014u);
    Line1(1).setPoints(120, 1815, 8940, 1815);
    // The labels size themselves to their texts; the design sizes hold those texts as well.
    const double widths[4] = {7200, 900, 2400, 2100};
    // Only label 0 is visible at design time; Form_Load places labels 1 to 3 after their captions
    // are set, then shows them.
    for (int i = 0; i < lblDisclaimer.count(); ++i) {
        lblDisclaimer(i).setAutoSize(true);
        lblDisclaimer(i).setVisible(i == 0);
        lblDisclaimer(i).move(120, 1980, widths[i], i == 0 ? 390 : 195);
    }
    // Colour and underline make the address label look like a link; its click handler reacts to
    // index 2 alone.
    lblDisclaimer(2).setForeColor(0x00FF0000u);
    lblDisclaimer(2).setFontUnderline(true);
    lblDisclaimer(2).setFontSize(9);
    cmdOK.setCaption(u"OK"_s);
    // Being both the default and the cancel button, OK closes the dialog on Enter as well as on
    // Esc.
    cmdOK.setDefault(true);
    cmdOK.setCancel(true);
    cmdOK.move(7590, 1935, 1380, 345);
    cmdSysInfo.setCaption(u"ｼｽﾃﾑ情報(&S)..."_s);
    cmdSysInfo.move(7590, 2355, 1380, 345);
}

void SFrm_About::Form_Load() {
    try {
        QString title = platform::dialogs::applicationTitle();
        // An empty application title falls back to a fixed name, so the caption and title label
        // are never blank.
        if (title.isEmpty())
            title = u"Varnette"_s;
        setCaption(texts::aboutCaption(title));
        lblVersion.setCaption(
            texts::versionCaption(kVersionMajor, kVersionMinor, kVersionRevision, programBuildName()));
        lblTitle.setCaption(title);
        lblCopyright.setCaption(kLegalNotice);
        lblDisclaimer(2).setMouseIcon(Fnc_LoadCursorPicture(kHandCursor));
        lblDisclaimer(2).setMousePointer(ui::PointerHand);

        ui::Label& first = lblDisclaimer(0);
        first.setCaption(u"ご利用ありがとうございます。\r\nご不明な点、ご要望がございましたら"_s);
        lblDisclaimer(1).setCaption(u"メールで "_s);
        lblDisclaimer(2).setCaption(kSupportMailAddress);
        lblDisclaimer(3).setCaption(u" までご連絡ください。"_s);
        // The three read as one sentence on the line below the first label.
        const double top = first.exactTop() + first.exactHeight();
        double left = first.exactLeft();
        // Each label starts where the previous one ends, so the three read as one line. Because
        // they size themselves to their captions, exactWidth() is the width of the text. Example:
        // first left 120, widths 900 and 2400 give lefts of 120, 1020 and 3420.
        for (int i = 1; i <= 3; ++i) {
            ui::Label& label = lblDisclaimer(i);
            label.setTop(top);
            label.setLeft(left);
            label.setVisible(true);
            left += label.exactWidth();
        }
    } catch (const std::exception&) {
    }
}

void SFrm_About::cmdOK_Click() {
    unload();
}

void SFrm_About::cmdSysInfo_Click() {
    StartSysInfo();
}

void SFrm_About::lblDisclaimer_Click(int Index) {
    // Only the address label (index 2) opens mail; clicks on the other parts of the sentence do
    // nothing.
    if (Index != 2)
        return;
    try {
        // Where no mail program can be started or found, the message gives the address to write to.
        platform::shell::openSaying(
            platform::shell::Target::Address, u"mailto:"_s + kSupportMailAddress, kSupportMailAddress,
            {u"メールソフトを起動できません。"_s, u"メールを作成するプログラムが見つかりません"_s,
             u"メールソフトで次のアドレスにご連絡ください。"_s});
    } catch (const std::exception&) {
    }
}

// There is no system information tool to start here: the message says so and the dialog stays open.
void SFrm_About::StartSysInfo() {
    bool started = false;
    try {
        started = platform::shell::startSystemInformation();
    } catch (const std::exception&) {
    }
    // The message appears both when the start reports failure and when it throws, since `started`
    // then stays false.
    if (!started)
        platform::dialogs::MsgBox(u"この環境ではシステム情報を使用できません。"_s, platform::dialogs::vbOKOnly);
}

} // namespace slipwindow
