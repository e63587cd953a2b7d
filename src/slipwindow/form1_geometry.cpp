// The display sizes of the slip window: the design geometry of every control that a size changes is captured
// once, in one fixed visiting order, and every size is computed from that capture, so that sizes never compound
// and size 0 gives the design back.
#include "slipmodel/slip_catalogue.h"
#include "slipwindow/form1.h"

#include <exception>

namespace slipwindow {

namespace {

// Factor and font size of display sizes 1..3 (size 0 is the design). The factors are single precision.
constexpr float kResizeFactor[4] = {1.0f, 1.15f, 1.29f, 1.42f};
// Entry 0 is never applied: at size 0 each control gets back its captured font, and the status bar
// gets kStatusBarFont.
constexpr float kResizeFont[4] = {0.0f, 12.0f, 13.0f, 14.0f};
// At size 0 the status bar gets this fixed size rather than the font size captured from it.
constexpr float kStatusBarFont = 9.0f;

} // namespace

// Capture and resize both walk the controls through this one function, and resize reads the n-th
// captured entry for the n-th visit. The controls visited, and so the enabled kinds, must
// therefore be the same at both calls. afterOptions runs once for each of kinds 2..5 that is
// visited, right after its option buttons, and once for the shared kind-7 header.
void Form1::visitDisplayControls(const std::function<void(ui::Control&, DisplayRole)>& visit,
                                 const std::function<void(int)>& afterOptions) {
    auto each = [&](auto& array) {
        for (const auto& element : array)
            visit(*element, DisplayRole::General);
    };
    each(Lbl_Top);

    visit(Text1, DisplayRole::General);
    each(Command3);
    visit(UpDown1, DisplayRole::UpDown);
    visit(Frm1, DisplayRole::General);
    visit(Cmd_Image, DisplayRole::General);

    visit(Cmb_SetFile, DisplayRole::Combo);
    visit(Cmb_DenpyouKind, DisplayRole::Combo);
    visit(Cmb_PrnSet, DisplayRole::Combo);
    visit(StatusBar1, DisplayRole::StatusBar);

    auto detail = [&](int k) {
        each(*titleLabels(k));
        each(*lineNumbers(k));
        each(*meisaiBoxes(k));
        each(*goodsHelp(k));
        each(*lineFrames(k));
    };
    // Kinds 0..6 each have their own header and detail frames; only kind 0 also has the slip-kind
    // help button.
    for (int k = 0; k <= 6; ++k) {
        if (!slipmodel::isDenpyouKindEnabled(k))
            continue;
        visit(Frm_Head1(k), DisplayRole::General);
        visit(Cmd_CustomerHelp(k), DisplayRole::General);
        visit(Frm_Head2(k), DisplayRole::General);
        visit(Frm_MeisaiTitle(k), DisplayRole::General);
        visit(Frm_MeisaiData(k), DisplayRole::General);
        if (k == 0)
            visit(Cmd_DenpyouKindHelp(0), DisplayRole::General);
        each(*head1Labels(k));
        each(*head1Boxes(k));
        each(*head2Labels(k));
        each(*head2Boxes(k));
        detail(k);
        if (k >= 2 && k <= 5) {
            each(*optionButtons(k));
            afterOptions(k);
        }
    }
    // Kinds 7 and 8 share the kind-7 header frames, so these are visited once when either kind is
    // enabled.
    if (slipmodel::isDenpyouKindEnabled(7) || slipmodel::isDenpyouKindEnabled(8)) {
        visit(Frm_Head1(7), DisplayRole::General);
        visit(Cmd_CustomerHelp(7), DisplayRole::General);
        visit(Frm_Head2(7), DisplayRole::General);
        each(Lbl_Head1_7);
        each(Txt_Head1_7);
        each(Lbl_Head2_7);
        each(Txt_Head2_7);
        each(Opt_Head1_7);
        afterOptions(7);
    }
    // The detail frames of kinds 7 and 8 are separate, so each enabled kind visits its own.
    for (int k = 7; k <= 8; ++k) {
        if (!slipmodel::isDenpyouKindEnabled(k))
            continue;
        visit(Frm_MeisaiTitle(k), DisplayRole::General);
        visit(Frm_MeisaiData(k), DisplayRole::General);
        detail(k);
    }
}

bool Form1::Fnc_GetDenpyouCtrlAllInfo(ui::Form& FrmPara_Form) {
    try {
        // The design size of the window is kept here, so every later size is computed from it and
        // sizes never build on each other.
        DenpyouFormHeight = ui::wholeTwips(FrmPara_Form.exactHeight());
        DenpyouFormWidth = ui::wholeTwips(FrmPara_Form.exactWidth());
        DenpyouCtrlCount = 0;
        // The list is emptied and then grown one entry per visited control, so a second capture
        // starts again from entry 0.
        DenpyouCtrlInfoList.erase();
        visitDisplayControls(
            [this](ui::Control& c, DisplayRole role) {
                // The bounds grow to 0..DenpyouCtrlCount and keep the earlier entries. For
                // example, the third control makes the bounds 0..2.
                DenpyouCtrlInfoList.redimPreserve(0, DenpyouCtrlCount);
                DenpyouCtrlInfo& info = DenpyouCtrlInfoList[DenpyouCtrlCount];
                info = DenpyouCtrlInfo{};
                info.DesignTop = c.top();
                info.DesignLeft = c.left();
                info.DesignHeight = c.height();
                info.DesignWidth = c.width();
                // Only a control with the up-down role whose name starts with UPDOWN, in any case,
                // is flagged, and its font is never captured. A control with that role but another
                // name is captured and resized like a general control.
                if (role == DisplayRole::UpDown && c.name().toUpper().startsWith(QStringLiteral("UPDOWN")))
                    info.UpDownFlag = true;
                else
                    info.DesignFontSize = c.fontSize();
                ++DenpyouCtrlCount;
            },
            [this](int k) {
                // The sub-type buttons take the colour of their header frame.
                for (const auto& option : *optionButtons(k))
                    option->setBackColor(Frm_Head1(k).backColor());
            });
        return true;
    } catch (const std::exception&) {
        // On failure the capture may be partly filled, and a resize would then read entries that
        // do not match their controls.
        return false;
    }
}

bool Form1::Fnc_ResizeDenpyouForm(ui::Form& FrmPara_Form, qint32 LngPara_No) {
    try {
        // A size outside 0..3 raises an error that the catch below turns into false.
        if (LngPara_No < 0 || LngPara_No > 3)
            platform::vb::raise(platform::vb::ErrInvalidCall);
        const double factor = kResizeFactor[LngPara_No];
        const float font = kResizeFont[LngPara_No];
        const bool design = LngPara_No == 0;
        if (design) {
            FrmPara_Form.setWidth(DenpyouFormWidth);
            FrmPara_Form.setHeight(DenpyouFormHeight);
        } else {
            // The factor is the single-precision value widened to double. For example, 1.29f is
            // slightly below 1.29, so a width of 12000 gives about 15479.9995 before wholeTwips.
            FrmPara_Form.setWidth(ui::wholeTwips(double(float(DenpyouFormWidth)) * factor));
            FrmPara_Form.setHeight(ui::wholeTwips(double(float(DenpyouFormHeight)) * factor));
        }
        qint32 n = 0;
        visitDisplayControls(
            [&](ui::Control& c, DisplayRole role) {
                // n follows the visiting order, so it matches the index of this control's capture.
                const DenpyouCtrlInfo& info = DenpyouCtrlInfoList[n++];
                if (info.UpDownFlag) {
                    if (design) {
                        c.setTop(info.DesignTop);
                        c.setLeft(info.DesignLeft);
                        c.setHeight(info.DesignHeight);
                        c.setWidth(info.DesignWidth);
                    } else {
                        c.setTop(info.DesignTop * factor);
                        c.setHeight(info.DesignHeight * factor);
                        c.setLeft(info.DesignLeft * factor);
                        c.setWidth(info.DesignWidth * factor);
                    }
                    return;
                }
                switch (role) {
                case DisplayRole::Combo:
                    // A combo box takes its height from its font.
                    if (design) {
                        // The font is first set two points below the design size and set back to
                        // it after the geometry. This way the last font assignment always changes
                        // the value, even when the control already has its design font.
                        c.setFontSize(info.DesignFontSize - 2);
                        c.setTop(info.DesignTop);
                        c.setLeft(info.DesignLeft);
                        c.setWidth(info.DesignWidth);
                        c.setFontSize(info.DesignFontSize);
                    } else {
                        // Height is left alone at every size: the new font decides it.
                        c.setTop(info.DesignTop * factor);
                        c.setLeft(info.DesignLeft * factor);
                        c.setWidth(info.DesignWidth * factor);
                        c.setFontSize(font);
                    }
                    return;
                case DisplayRole::StatusBar:
                    // The status bar spans the window by itself: only its top, height and font are set.
                    if (design) {
                        c.setTop(info.DesignTop);
                        c.setHeight(info.DesignHeight);
                        c.setFontSize(kStatusBarFont);
                    } else {
                        c.setTop(info.DesignTop * factor);
                        c.setHeight(info.DesignHeight * factor);
                        c.setFontSize(font);
                    }
                    return;
                default:
                    if (design) {
                        c.setFontSize(info.DesignFontSize - 2);
                        c.setTop(info.DesignTop);
                        c.setLeft(info.DesignLeft);
                        c.setHeight(info.DesignHeight);
                        c.setWidth(info.DesignWidth);
                        c.setFontSize(info.DesignFontSize);
                    } else {
                        c.setTop(info.DesignTop * factor);
                        c.setHeight(info.DesignHeight * factor);
                        c.setLeft(info.DesignLeft * factor);
                        c.setWidth(info.DesignWidth * factor);
                        c.setFontSize(font);
                    }
                    return;
                }
            },
            [](int) {});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipwindow
