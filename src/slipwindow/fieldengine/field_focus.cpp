// Entering an entry box: enlarged, its text remembered and selected, the focus colours and input-method mode,
// the item's prompt as tool tip and status text, and the captions of the item highlighted; a click into it.
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/field_texts.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <exception>

namespace fieldengine {

namespace ui = platform::ui;
namespace vb = platform::vb;

bool FieldEngine::Fnc_Text_T_Gotfocus(ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex,
                                      qint32 IntPara_TextTypeBuffNo) {
    if (!kindEnabled(IntPara_TextTypeBuffNo))
        return true;
    if (!CtrlPara_Ctrl.enabled())
        return true;
    try {
        const common::CommonSetting& s = common::state().Setting;
        const qint32 D = f_.DispDenpyouKind;
        f_.Fnc_SetGotFocusTextSize(CtrlPara_Ctrl, s.TextPoint);
        const BoxItem b = itemOfBox(CtrlPara_Ctrl, IntPara_TextIndex, D);
        const QString text = CtrlPara_Ctrl.text();
        // The entry text is stored under the item's serial number. Entering another box of the
        // same item overwrites that value.
        slipwindow::state().GotFocusTextValue[b.serial] = text;
        // While the alignment-change flag of the shown kind is set, the caret is left where it
        // lies. Otherwise the whole text is selected, so the first key typed replaces it.
        if (!f_.AlignmentChangeFlag[D]) {
            CtrlPara_Ctrl.setSelStart(0);
            CtrlPara_Ctrl.setSelLength(int(text.size()));
        }
        CtrlPara_Ctrl.setBackColor(ui::ColorNumber(s.BackColor));
        CtrlPara_Ctrl.setForeColor(ui::ColorNumber(s.ForeColor));

        const slipmodel::ItemDefinition& def = definitionOf(b.block, IntPara_TextTypeBuffNo, b.item);
        CtrlPara_Ctrl.setImeMode(def.ImeMode);
        const QString title = common::Fnc_StrNullCut(def.ItemTitle, common::TrimBoth);
        const QString hint = common::Fnc_StrNullCut(def.HintText, common::TrimBoth);
        const qint32 line = b.block == slipmodel::Meisai ? IntPara_TextIndex / slipmodel::meisaiFieldsPerLine(D) : -1;

        // The department-store slip of sub-type 7 uses four header boxes for other things.
        const bool subType7 = D == 0 && b.block == slipmodel::Head1 &&
                              slipmodel::subTypeOfText(f_.Txt_Head1_0(slipmodel::SubTypeBoxIndex).text()) == 7;
        // These four boxes count as special only when kind 0 is shown, the box is in header 1 and
        // the sub-type box reads 7.
        const bool special = subType7 && (IntPara_TextIndex == 9 || IntPara_TextIndex == 10 ||
                                          IntPara_TextIndex == 17 || IntPara_TextIndex == 18);
        QString tip = texts::itemPrompt(title, hint);
        // The prompt built from title and hint is kept for every other box; the four special boxes
        // get a fixed prompt of their own.
        if (special) {
            switch (IntPara_TextIndex) {
            case 9:
                tip = QStringLiteral("種別(左)を入力します。");
                break;
            case 10:
                tip = QStringLiteral("種別(右)を入力します。");
                break;
            case 17:
                tip = QStringLiteral("納品場所を入力します。");
                break;
            default:
                tip = QStringLiteral("仕入伝票種類を入力します。");
                break;
            }
        }
        CtrlPara_Ctrl.setToolTipText(tip);
        // The status bar shows the tool tip as the box holds it after being set.
        f_.StatusBar1.setSimpleText(CtrlPara_Ctrl.toolTipText());

        const ui::ColorNumber input = ui::ColorNumber(s.InputColor);
        const ui::ColorNumber normal = ui::ColorNumber(s.LabelNotInputColor);
        slipwindow::LabelArray* head1 = f_.head1Labels(D);
        slipwindow::LabelArray* titles = f_.titleLabels(D);
        slipwindow::LabelArray* head2 = f_.head2Labels(D);
        slipwindow::LabelArray* numbers = f_.lineNumbers(D);
        // If any of the four label arrays is missing, a subscript error is raised. The catch below
        // turns it into a false result, leaving the colours set so far as they are.
        if (!head1 || !titles || !head2 || !numbers)
            vb::raise(vb::ErrSubscript);

        // The kept indices name the labels lit in the input colour, which the reset loops then
        // skip; -1 means none. Only header 1 can keep two.
        int head1Kept[2] = {-1, -1};
        int titleKept = -1;
        int head2Kept = -1;
        switch (b.block) {
        case slipmodel::Head1:
            if (special) {
                switch (IntPara_TextIndex) {
                case 9:
                    // Box 9 lights its own label and label 20, and box 10 its own label and label
                    // 22. Box 17 lights only label 9, and box 18 only label 18.
                    head1Kept[0] = b.label;
                    head1Kept[1] = 20;
                    break;
                case 10:
                    head1Kept[0] = b.label;
                    head1Kept[1] = 22;
                    break;
                case 17:
                    head1Kept[0] = 9;
                    break;
                default:
                    head1Kept[0] = 18;
                    break;
                }
            } else {
                head1Kept[0] = b.label;
            }
            (*head1)(head1Kept[0]).setForeColor(input);
            if (head1Kept[1] != -1)
                (*head1)(head1Kept[1]).setForeColor(input);
            break;
        case slipmodel::Meisai:
            // In kinds 7 and 8 a detail item without a caption label (-1) lights only its line
            // number.
            if (!((D == 7 || D == 8) && b.label == -1)) {
                (*titles)(b.label).setForeColor(input);
                titleKept = b.label;
            }
            (*numbers)(line).setForeColor(input);
            break;
        case slipmodel::Head2:
            if (!(D == 8 && b.label == -1)) {
                (*head2)(b.label).setForeColor(input);
                head2Kept = b.label;
            }
            // A header-2 item with a column also lights that column's detail title, which the
            // title reset then skips.
            if (b.column != -1) {
                (*titles)(b.column).setForeColor(input);
                titleKept = b.column;
            }
            break;
        default:
            break;
        }

        // The header-1 skip applies only when header 1 was entered. For other blocks every
        // header-1 label returns to the not-entered colour.
        for (int i = 0; i <= f_.Head1LabelLastIndex[D]; ++i) {
            if (b.block == slipmodel::Head1 && (i == head1Kept[0] || i == head1Kept[1]))
                continue;
            (*head1)(i).setForeColor(normal);
        }
        for (int i = 0; i <= f_.MeisaiTitleLabelLastIndex[D]; ++i) {
            if (i != titleKept)
                (*titles)(i).setForeColor(normal);
        }
        // The last header-2 label names the data file of a read slip and keeps its colour.
        for (int i = 0; i <= f_.Head2LabelLastIndex[D] - 1; ++i) {
            if (i != head2Kept)
                (*head2)(i).setForeColor(normal);
        }
        // One line number per detail line is reset, except the line of the entered box.
        for (int i = 0; i < slipmodel::state().MeisaiGyouMax[D]; ++i) {
            if (i != line)
                (*numbers)(i).setForeColor(normal);
        }
        return true;
    } catch (const std::exception&) {
        // The enlarged size, the stored text and the colours set before the failure are not
        // undone.
        return false;
    }
}

void FieldEngine::boxClicked(ui::TextBox& box, qint32 index, qint32 kind) {
    // A click into a box of a disabled kind, or into a box without the focus, changes nothing.
    if (!kindEnabled(kind) || !box.hasFocus())
        return;
    // A number box that holds only its empty value (0, 0.00) is selected as Enter and Tab leave it, wherever the click
    // put the caret: the first digit typed replaces it, rather than going beside the 0 (7 would make 70).
    const QString number = prepareReadValue(box, index, box.text()).number;
    // If the read value is empty or holds any digit 1 to 9, such as 0.50, the caret stays where
    // the click put it. A value of zeros alone, such as 0.00, is selected whole instead.
    if (number.isEmpty() || std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        return;
    box.setSelStart(0);
    box.setSelLength(int(box.text().size()));
}

} // namespace fieldengine
