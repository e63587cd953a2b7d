// The display look of the slip window: the enlargement of the box being keyed, the flat look, the frame heights
// and caption colours of the kind on screen, and the four display menus.
#include "slipwindow/form1_display.h"

#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/system_fault.h"
#include "platform/vb/conversion.h"
#include "slipwindow/form1.h"
#include "slipwindow/sfrm_setcolor.h"

#include <QStringList>
#include <cmath>
#include <exception>
#include <optional>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

constexpr GotFocusSize kGotFocusSizes[3][5] = {
    {{1, 10.5f, 315}, {1.15, 11, 330}, {1.15, 12, 360}, {1.29, 13, 375}, {1.42, 14, 420}},
    {{1, 13, 330}, {1.25, 14, 420}, {1.25, 15, 435}, {1.375, 16, 450}, {1.5, 17, 480}},
    {{1.11, 14, 420}, {1.11, 15, 435}, {1.222, 16, 450}, {1.333, 17, 480}, {1.333, 18, 495}},
};

common::CommonSetting& setting() {
    return common::state().Setting;
}

ui::ColorNumber colorOf(qint32 value) {
    return static_cast<ui::ColorNumber>(value);
}

// The serial number at the head of an entry box's Tag; error 13 when the Tag does not begin with one.
int serialOf(const ui::TextBox& box) {
    // The Tags the window writes begin with plain digits: read those at once, everything else as CLng reads it.
    const QString& tag = box.tag();
    int serial = 0;
    qsizetype i = 0;
    for (; i < tag.size() && i < 9 && tag[i] >= u'0' && tag[i] <= u'9'; ++i)
        serial = serial * 10 + (tag[i].unicode() - u'0');
    if (i > 0 && (i == tag.size() || tag[i] == u'|'))
        return serial;
    return vb::CLng(tag.section(u'|', 0, 0));
}

// Writes every key as it stands in memory. A write that fails is said as every failed save is (the file and the
// cause), and the settings in memory go back to what the file holds. Settings that could not be read are never
// written back: the file keeps what it holds, and the refusal is said as the read.
bool writeCommonSetting() {
    if (const std::optional<platform::io::ReadFault> fault =
            common::dataSetReadFault(common::state().CommonSettingPath)) {
        platform::dialogs::MsgBox(common::readFaultText(*fault), platform::dialogs::vbCritical);
        common::Fnc_ReadCommonSetting();
        return false;
    }
    platform::fs::clearSystemFault();
    if (common::Fnc_WriteCommonSetting())
        return true;
    platform::dialogs::MsgBox(common::saveFailedText(common::state().CommonSettingPath), platform::dialogs::vbCritical);
    common::Fnc_ReadCommonSetting();
    return false;
}

// Re-reads the common settings file, applies one change and writes every key back, as above.
bool rewriteCommonSetting(const std::function<void(common::CommonSetting&)>& change) {
    common::Fnc_ReadCommonSetting();
    change(setting());
    return writeCommonSetting();
}

} // namespace

// The start shows the settings it read: each menu item it sets changes the settings in memory only. Set one after
// another and each saved, they would leave the file, killed in between, with a value nobody chose (the text size of
// the standard screen size, set before the stored one). The start stores nothing it only shows.
bool Form1::storeDisplaySetting(const std::function<void(common::CommonSetting&)>& change) {
    if (StartUpDisplayQuiet) {
        change(setting());
        return true;
    }
    return rewriteCommonSetting(change);
}

QStringList fontMenuCaptions(int DispSize) {
    switch (DispSize) {
    case 1:
        return {u"標準"_s, u"13Point"_s, u"14Point"_s, u"15Point"_s, u"16Point"_s, u"17Point"_s};
    case 2:
        return {u"標準"_s, u"14Point"_s, u"15Point"_s, u"16Point"_s, u"17Point"_s, u"18Point"_s};
    default:
        return {u"標準"_s, u"10.5Point"_s, u"11  Point"_s, u"12  Point"_s, u"13  Point"_s, u"14  Point"_s};
    }
}

GotFocusSize gotFocusSize(int DispSize, int choice) {
    if (DispSize < 0 || DispSize > 2 || choice < 1 || choice > 5)
        vb::raise(vb::ErrSubscript);
    return kGotFocusSizes[DispSize][choice - 1];
}

ui::Picture Fnc_LoadCursorPicture(qint32 LngPara_CursorId) {
    try {
        return ui::Picture::systemCursor(LngPara_CursorId);
    } catch (const std::exception&) {
        return {};
    }
}

bool Form1::Fnc_SetGotFocusTextSize(ui::TextBox& CtrlPara_Text, qint32 LngPara_Size) {
    try {
        const int s = serialOf(CtrlPara_Text);
        CtrlPara_Text.setAppearance(1);
        if (LngPara_Size == 0) {
            CtrlPara_Text.setFontSize(TextSourceFontSize[s]);
            CtrlPara_Text.setWidth(TextSourceWidth[s]);
            CtrlPara_Text.setHeight(TextSourceHeight[s]);
            CtrlPara_Text.setTop(TextSourceTop[s]);
            CtrlPara_Text.setLeft(TextSourceLeft[s]);
            return true;
        }
        const GotFocusSize size = gotFocusSize(setting().DispSize, LngPara_Size);
        CtrlPara_Text.zOrder(0);
        CtrlPara_Text.setFontSize(size.fontSize);
        CtrlPara_Text.setWidth(std::nearbyint(TextSourceWidth[s] * size.widthFactor));
        CtrlPara_Text.setHeight(size.height);
        // A box that would reach past the window's right edge moves left until it ends there.
        if (width() < CtrlPara_Text.left() + CtrlPara_Text.width())
            CtrlPara_Text.setLeft(std::max(0, width() - CtrlPara_Text.width()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_SetLostFocusTextSize(ui::TextBox& CtrlPara_Text, qint32 LngPara_Size) {
    try {
        const int s = serialOf(CtrlPara_Text);
        if (!(LngPara_Size == 0 && CtrlPara_Text.fontSize() == TextSourceFontSize[s])) {
            CtrlPara_Text.setFontSize(TextSourceFontSize[s]);
            CtrlPara_Text.setWidth(TextSourceWidth[s]);
            CtrlPara_Text.setHeight(TextSourceHeight[s]);
            CtrlPara_Text.setTop(TextSourceTop[s]);
            CtrlPara_Text.setLeft(TextSourceLeft[s]);
        }
        if (setting().FlatAppearance)
            CtrlPara_Text.setAppearance(0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::entrySerialOf(const ui::TextBox& box, int& serial) {
    try {
        serial = serialOf(box);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::hasLostFocusTextSize(const ui::TextBox& CtrlPara_Text, qint32 LngPara_Size) const {
    int s = 0;
    return entrySerialOf(CtrlPara_Text, s) && hasLostFocusTextSize(CtrlPara_Text, LngPara_Size, s);
}

bool Form1::hasLostFocusTextSize(const ui::TextBox& CtrlPara_Text, qint32 LngPara_Size, int s) const {
    try {
        const float size = TextSourceFontSize[s];
        if (!(LngPara_Size == 0 && CtrlPara_Text.fontSize() == size)) {
            // A size the font refuses ends the change before anything is set: not worth telling apart.
            if (size <= 0 || size > 2160)
                return false;
            if (CtrlPara_Text.fontSize() != size || CtrlPara_Text.exactWidth() != TextSourceWidth[s] ||
                CtrlPara_Text.exactHeight() != TextSourceHeight[s] || CtrlPara_Text.exactTop() != TextSourceTop[s] ||
                CtrlPara_Text.exactLeft() != TextSourceLeft[s])
                return false;
        }
        return !setting().FlatAppearance || CtrlPara_Text.appearance() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_SetTexAppearance(bool BlnPara_3D) {
    try {
        const ui::ColorNumber focus = colorOf(setting().BackColor);
        auto look = [&](ui::TextBox& box) {
            if (box.backColor() == focus)
                box.setAppearance(1);
            else
                box.setAppearance(BlnPara_3D ? 0 : 1);
        };
        for (int k = 0; k <= 8; ++k) {
            if (k <= 7) {
                for (const auto& box : *head1Boxes(k))
                    look(*box);
            }
            for (const auto& box : *meisaiBoxes(k))
                look(*box);
            if (k <= 7) {
                for (const auto& box : *head2Boxes(k))
                    look(*box);
            }
        }
        look(Text1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_ResetAllFrameHeight() {
    try {
        const int k = DispDenpyouKind;
        const int hk = headerKindOf(k);
        auto reset = [this](ui::Frame& frame) { frame.setHeight(FrameSourceHeight[vb::CLng(frame.tag())]); };
        reset(Frm_Head1(hk));
        reset(Frm_MeisaiData(k));
        reset(Frm_Head2(hk));
        FrameArray* lines = lineFrames(k);
        if (!lines)
            vb::raise(vb::ErrSubscript);
        for (const auto& line : *lines)
            reset(*line);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_AllLabelColorReset() {
    try {
        const int k = DispDenpyouKind;
        const ui::ColorNumber normal = colorOf(setting().LabelNotInputColor);
        LabelArray* head1 = head1Labels(k);
        LabelArray* titles = titleLabels(k);
        LabelArray* head2 = head2Labels(k);
        LabelArray* numbers = lineNumbers(k);
        if (!head1 || !titles || !head2 || !numbers)
            vb::raise(vb::ErrSubscript);
        for (int i = 0; i <= Head1LabelLastIndex[k]; ++i)
            (*head1)(i).setForeColor(normal);
        for (int i = 0; i <= MeisaiTitleLabelLastIndex[k]; ++i)
            (*titles)(i).setForeColor(normal);
        // The last header-2 label names the data file of a read slip and keeps its colour.
        for (int i = 0; i <= Head2LabelLastIndex[k] - 1; ++i)
            (*head2)(i).setForeColor(normal);
        for (const auto& number : *numbers)
            number->setForeColor(normal);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Form1::MENU_DISP_SUB0_Click() {
    try {
        common::Fnc_ReadCommonSetting();
        const bool flat = !MENU_DISP_SUB0.checked();
        MENU_DISP_SUB0.setChecked(flat);
        setting().FlatAppearance = flat;
        if (!writeCommonSetting()) {
            MENU_DISP_SUB0.setChecked(setting().FlatAppearance);
            return;
        }
        Fnc_SetTexAppearance(flat);
        refresh();
    } catch (const std::exception&) {
    }
}

void Form1::MENU_DISP_SUB1_2_Click(int Index) {
    try {
        if (MENU_DISP_SUB1_2(Index).checked())
            return;
        for (int i = 0; i < MENU_DISP_SUB1_2.count(); ++i)
            MENU_DISP_SUB1_2(i).setChecked(i == Index);
        if (!storeDisplaySetting([Index](common::CommonSetting& s) { s.TextPoint = Index; })) {
            for (int i = 0; i < MENU_DISP_SUB1_2.count(); ++i)
                MENU_DISP_SUB1_2(i).setChecked(i == setting().TextPoint);
            return;
        }
        // The box being keyed is the one with the focus background.
        const ui::ColorNumber focus = colorOf(setting().BackColor);
        const int k = DispDenpyouKind;
        for (TextArray* boxes : {Head1TextArray[k], MeisaiTextArray[k], Head2TextArray[k]}) {
            if (!boxes)
                vb::raise(91);
            for (const auto& box : *boxes) {
                if (box->backColor() == focus) {
                    Fnc_SetGotFocusTextSize(*box, Index);
                    return;
                }
            }
        }
        if (Text1.backColor() == focus)
            Fnc_SetGotFocusTextSize(Text1, Index);
    } catch (const std::exception&) {
    }
}

// The colours chosen are written with every key as it stands in memory; the dialog left without "登録" writes
// nothing (the memory may hold what the file does not, the kept data layout's cost rounding among it).
void Form1::MENU_DISP_SUB2_Click() {
    try {
        SFrm_SetColor& dialog = ui::Application::form<SFrm_SetColor>();
        dialog.show(ui::Modal);
        if (dialog.registered())
            writeCommonSetting();
    } catch (const std::exception&) {
    }
}

void Form1::MENU_DISP_SUB4_1_Click(int Index) {
    try {
        if (!storeDisplaySetting([Index](common::CommonSetting& s) { s.DispSize = Index; }))
            return;
        Fnc_ResizeDenpyouForm(*this, Index);
        // The larger sizes keep their size, but not the corner: the window moves up and left into the screen.
        moveIntoAvailableArea();
        CtrlHeightDoneFlag = false;
        Fnc_SetCtrlHeight();
        Fnc_GetSourceSize();
        showPartnerSource();
        for (int i = 0; i < MENU_DISP_SUB4_1.count(); ++i)
            MENU_DISP_SUB4_1(i).setChecked(i == Index);
        const QStringList captions = fontMenuCaptions(Index);
        for (int i = 0; i < MENU_DISP_SUB1_2.count(); ++i)
            MENU_DISP_SUB1_2(i).setCaption(captions.at(i));
        MENU_DISP_SUB1_2_Click(0);
    } catch (const std::exception&) {
    }
}

} // namespace slipwindow
