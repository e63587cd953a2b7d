// Keys of the entry boxes: the key filter, Enter through the input order, Up and Down by position, the help
// key of the department-store sub-type; and the box searches and focus moves they are made of.
#include "common/common_setting.h"
#include "common/number_boxes.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/text/cp932.h"
#include "platform/text/typed_marks.h"
#include "platform/ui/application.h"
#include "platform/ui/keys.h"
#include "platform/vb/conversion.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/value_kinds.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/fieldengine/sfrm_denpyokindhelp.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <exception>
#include <optional>

namespace fieldengine {

namespace ui = platform::ui;
namespace vb = platform::vb;
using slipwindow::TextArray;

namespace {

// True when some character of the text has no CP932 form: stored, it would silently become "?".
bool lacksCp932Form(const QString& text) {
    for (const char32_t cp : text.toUcs4()) {
        if (cp != U'?' && platform::text::cp932Code(cp) == '?')
            return true;
    }
    return false;
}

// Whether the character of a key fits the box in place of its selection.
bool fitsBox(const ui::TextBox& box, int keyAscii) {
    if (box.maxLength() <= 0)
        return true;
    const int rest = platform::text::lenB(box.text()) - platform::text::lenB(box.selText());
    return rest + platform::text::lenB(platform::text::fromCp932Code(keyAscii)) <= box.maxLength();
}

// Ctrl+V: the clipboard's text as the box takes a paste, in a box of a number, date or code with its full-width forms
// half-width and, in a box of a number or a date, its marks read as typed ones are; what does not fit the box is left
// out, with a beep.
void paste(ui::TextBox& box, bool halfWidth, const std::optional<platform::text::EntryRule>& rule) {
    if (box.locked())
        return;
    const QString clipboard = box.clipboardText();
    const QString pasted = rule        ? box.readTypedText(clipboard, *rule)
                           : halfWidth ? vb::halfWidthForms(clipboard)
                                       : clipboard;
    const int rest = platform::text::lenB(box.text()) - platform::text::lenB(box.selText());
    const bool cut = box.maxLength() > 0 && rest + platform::text::lenB(pasted) > box.maxLength();
    box.userReplaceSelection(pasted);
    if (cut)
        ui::app().beep();
}

const vb::Array<qint16>& orderOf(qint32 block) {
    const slipwindow::State& s = slipwindow::state();
    return block == slipmodel::Head1    ? s.NowHead1InputOrder
           : block == slipmodel::Meisai ? s.NowMeisaiInputOrder
                                        : s.NowHead2InputOrder;
}

const vb::Array<bool>& flagsOf(qint32 block) {
    const slipwindow::State& s = slipwindow::state();
    return block == slipmodel::Head1    ? s.NowHead1InputOrderFlag
           : block == slipmodel::Meisai ? s.NowMeisaiInputOrderFlag
                                        : s.NowHead2InputOrderFlag;
}

} // namespace

// ---- Box searches and focus moves ----

bool FieldEngine::Fnc_IsMoveOkCtrl(const ui::Control& CtrlPara_Text) {
    try {
        if (!CtrlPara_Text.enabled())
            return false;
        return CtrlPara_Text.visible();
    } catch (const std::exception&) {
        return false;
    }
}

// The page box stays disabled while a search or move runs, so that it cannot take the focus in between; it is
// enabled afterwards whatever it was before.
bool FieldEngine::boxSearch(qint32 block, qint32 start, qint32 end, qint32 kind, qint32& okIndex, bool move) {
    f_.Text1.setEnabled(false);
    bool result = true;
    try {
        const qint32 step = start > end ? -1 : 1;
        for (qint32 i = start; step > 0 ? i <= end : i >= end; i += step) {
            TextArray* boxes = kind >= 0 && kind <= 8 ? f_.blockBoxes(block, kind) : nullptr;
            if (!boxes)
                continue;
            if (block == slipmodel::Head1 && kind == 0 && i > boxes->ubound())
                continue;
            ui::TextBox& box = (*boxes)(i);
            if (Fnc_IsMoveOkCtrl(box)) {
                if (move)
                    box.setFocus();
                okIndex = i;
                break;
            }
        }
    } catch (const std::exception&) {
        result = false;
    }
    f_.Text1.setEnabled(true);
    return result;
}

bool FieldEngine::moveTo(qint32 block, qint32 kind, qint32 index) {
    f_.Text1.setEnabled(false);
    bool result = true;
    try {
        TextArray* boxes = kind >= 0 && kind <= 8 ? f_.blockBoxes(block, kind) : nullptr;
        if (boxes)
            (*boxes)(index).setFocus();
    } catch (const std::exception&) {
        result = false;
    }
    f_.Text1.setEnabled(true);
    return result;
}

bool FieldEngine::Fnc_Text_T_KeyPress_IsMoveHead1TextOk(qint32 LngPara_StartIndex, qint32 LngPara_EndIndex,
                                                        qint32 LngPara_FrameNo, qint32& IntPara_OkIndex,
                                                        bool BlnPara_Move) {
    return boxSearch(slipmodel::Head1, LngPara_StartIndex, LngPara_EndIndex, LngPara_FrameNo, IntPara_OkIndex,
                     BlnPara_Move);
}

bool FieldEngine::Fnc_Text_T_KeyPress_IsMoveMeisaiTextOk(qint32 LngPara_StartIndex, qint32 LngPara_EndIndex,
                                                         qint32 LngPara_FrameNo, qint32& IntPara_OkIndex,
                                                         bool BlnPara_Move) {
    return boxSearch(slipmodel::Meisai, LngPara_StartIndex, LngPara_EndIndex, LngPara_FrameNo, IntPara_OkIndex,
                     BlnPara_Move);
}

bool FieldEngine::Fnc_Text_T_KeyPress_IsMoveHead2TextOk(qint32 LngPara_StartIndex, qint32 LngPara_EndIndex,
                                                        qint32 LngPara_FrameNo, qint32& IntPara_OkIndex,
                                                        bool BlnPara_Move) {
    return boxSearch(slipmodel::Head2, LngPara_StartIndex, LngPara_EndIndex, LngPara_FrameNo, IntPara_OkIndex,
                     BlnPara_Move);
}

bool FieldEngine::Fnc_Text_T_Move_Head1(qint32 LngPara_FrameNo, qint32 LngPara_Index) {
    return moveTo(slipmodel::Head1, LngPara_FrameNo, LngPara_Index);
}

bool FieldEngine::Fnc_Text_T_Move_Meisai(qint32 LngPara_FrameNo, qint32 LngPara_Index) {
    return moveTo(slipmodel::Meisai, LngPara_FrameNo, LngPara_Index);
}

bool FieldEngine::Fnc_Text_T_Move_Head2(qint32 LngPara_FrameNo, qint32 LngPara_Index) {
    return moveTo(slipmodel::Head2, LngPara_FrameNo, LngPara_Index);
}

// ---- Key press: filter and Enter ----

bool FieldEngine::Fnc_Text_T_KeyPress(ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex, int& IntPara_KeyAscii,
                                      qint32 IntPara_TextTypeBuffNo) {
    if (!kindEnabled(IntPara_TextTypeBuffNo))
        return true;
    try {
        const BoxItem b = itemOfBox(CtrlPara_Ctrl, IntPara_TextIndex, f_.DispDenpyouKind);
        const slipmodel::ItemDefinition& def = definitionOf(b.block, IntPara_TextTypeBuffNo, b.item);
        // Numbers, dates and codes are written in half-width characters: full-width digits, letters and signs
        // (typed in full-width mode, committed by an input method, pasted) enter as their half-width forms, before
        // the key filter and the box's width in bytes apply. In a box of a number or a date the input method's marks
        // of the minus, the point, the comma and the slash are read as those keys where they make sense; one that
        // makes no sense where it stands goes in as it came, and leaving the box names the value.
        const slipmodel::ValueKind kind = slipmodel::valueKindOf(IntPara_TextTypeBuffNo, b.block, b.item, def);
        const bool halfWidth = kind != slipmodel::ValueKind::FreeText;
        const std::optional<platform::text::EntryRule> rule = typedMarkRule(def, kind);
        const bool refusedMark = rule && common::readNumberBoxKey(CtrlPara_Ctrl, IntPara_KeyAscii, *rule);
        if (!rule && halfWidth)
            IntPara_KeyAscii = common::halfWidthKeyAscii(IntPara_KeyAscii);
        if (!refusedMark && !common::Fnc_KeyAsciiCheck(def.KeyFilterMode, qint16(IntPara_KeyAscii))) {
            IntPara_KeyAscii = 0;
            return true;
        }
        // A character without a Shift-JIS form never enters a box of the slip: typed or pasted, it is refused
        // with a beep instead of turning into "?" on its way to the records and the paper.
        const bool refused = (IntPara_KeyAscii == '?' && lacksCp932Form(CtrlPara_Ctrl.form().keyPressText())) ||
                             (IntPara_KeyAscii == 22 && lacksCp932Form(CtrlPara_Ctrl.clipboardText()));
        if (refused) {
            IntPara_KeyAscii = 0;
            ui::app().beep();
            return true;
        }
        if (IntPara_KeyAscii == 22) {
            paste(CtrlPara_Ctrl, halfWidth, rule);
            IntPara_KeyAscii = 0;
            return true;
        }
        // What does not fit the box is not taken, with a beep.
        if (halfWidth && (IntPara_KeyAscii < 0 || IntPara_KeyAscii >= 32) &&
            !fitsBox(CtrlPara_Ctrl, IntPara_KeyAscii)) {
            IntPara_KeyAscii = 0;
            ui::app().beep();
            return true;
        }
        if (IntPara_KeyAscii != ui::KeyReturn)
            return true;

        if (b.block == slipmodel::Head1 && def.InputKind == 6)
            common::Fnc_ZeroFillCustomerCode(CtrlPara_Ctrl);
        else if (b.block == slipmodel::Meisai && def.InputKind == 7)
            common::Fnc_ZeroFillGoodsCode(CtrlPara_Ctrl);
        enterWalk(b.block, b.item, IntPara_TextIndex, IntPara_TextTypeBuffNo);
        IntPara_KeyAscii = 0;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The next box in input order: the item's next box, the first box that can take the focus of the following
// items, then the next block (header 1, the detail lines line by line, header 2).
bool FieldEngine::enterWalk(qint32 block, qint32 item, qint32 index, qint32 A) {
    const qint32 K = f_.DispDenpyouKind;
    const qint32 perLine = slipmodel::meisaiFieldsPerLine(K);
    const qint32 lines = slipmodel::state().MeisaiGyouMax[K];
    const qint32 startBlock = block;
    qint32 found = -1;
    bool current = true;
    qint32 line = block == slipmodel::Meisai ? index / perLine : 0;

    auto sameItem = [&](qint32 rangeKind, qint32 searchKind) {
        qint32 first = 0;
        qint32 last = -1;
        Fnc_GetBuffNoToTextIndexNo(rangeKind, block, item, first, last, line);
        if (index != last)
            boxSearch(block, index + 1, last, searchKind, found, false);
    };
    auto searchItem = [&](qint32 kind, qint32 p) {
        qint32 first = 0;
        qint32 last = -1;
        Fnc_GetBuffNoToTextIndexNo(kind, block, p, first, last, line);
        boxSearch(block, first, last, kind, found, false);
    };

    if (block == slipmodel::Head1) {
        if (current)
            sameItem(K, K);
        if (found == -1) {
            const vb::Array<qint16>& order = orderOf(block);
            const vb::Array<bool>& flags = flagsOf(block);
            for (qint32 p = order[current ? item : -1]; p != -1; p = order[p]) {
                searchItem(K, p);
                if (found != -1 && (f_.DispTokuiRecNo == 0 || flags[p]))
                    break;
            }
        }
        if (found != -1)
            return Fnc_Text_T_Move_Head1(K, found);
        block = slipmodel::Meisai;
        current = false;
        line = 0;
    }

    if (block == slipmodel::Meisai) {
        if (current)
            sameItem(K, K);
        if (found == -1) {
            const vb::Array<qint16>& order = orderOf(block);
            const vb::Array<bool>& flags = flagsOf(block);
            qint32 p = order[current ? item : -1];
            for (;;) {
                if (p == -1) {
                    // The end of the order: the next line, from its first item.
                    if (line + 1 > lines - 1)
                        break;
                    ++line;
                    p = 0;
                    qint32 first = 0;
                    qint32 last = -1;
                    Fnc_GetBuffNoToTextIndexNo(K, block, p, first, last, line);
                    if (first > f_.MeisaiLastIndex[K])
                        break;
                }
                searchItem(K, p);
                if (found != -1 && (f_.DispSyouhinRecNo[line] == 0 || flags[p]))
                    break;
                p = order[p];
            }
        }
        if (found != -1)
            return Fnc_Text_T_Move_Meisai(K, found);
        if (startBlock == slipmodel::Head1)
            return true;
        block = slipmodel::Head2;
        current = false;
    }

    if (current)
        sameItem(K, A);
    if (found == -1) {
        const vb::Array<qint16>& order = orderOf(block);
        const vb::Array<bool>& flags = flagsOf(block);
        for (qint32 p = order[current ? item : -1]; p != -1; p = order[p]) {
            searchItem(A, p);
            if (found != -1 && flags[p])
                break;
        }
    }
    if (found != -1) {
        qint32 moved = -1;
        return boxSearch(slipmodel::Head2, found, found, A, moved, true);
    }
    return true;
}

// ---- Key down: Up, Down and the help key ----

bool FieldEngine::Fnc_Text_T_KeyDown(ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex, int& IntPara_KeyCode, int&,
                                     qint32 IntPara_TextTypeBuffNo) {
    const qint32 A = IntPara_TextTypeBuffNo;
    if (!kindEnabled(A))
        return true;
    try {
        const qint32 K = f_.DispDenpyouKind;
        const qint32 index = IntPara_TextIndex;
        const int code = IntPara_KeyCode;
        const BoxItem b = itemOfBox(CtrlPara_Ctrl, index, K);
        qint32 found = -1;
        switch (b.block) {
        case slipmodel::Head1:
            if (code == ui::KeyUp) {
                const qint32 firstBox = A == 2 || A == 3 || A == 4 ? 0 : 1;
                if (index == firstBox) {
                    if (f_.Cmb_DenpyouKind.enabled())
                        f_.Cmb_DenpyouKind.setFocus();
                    else
                        f_.Cmb_SetFile.setFocus();
                } else {
                    // Kind 6 shows its first two header boxes in the order 1, 0.
                    qint32 start = index - 1;
                    if (A == 6 && index == 0)
                        start = 1;
                    else if (A == 6 && index == 2)
                        start = 0;
                    boxSearch(slipmodel::Head1, start, 0, A, found, true);
                }
            } else if (code == ui::KeyDown) {
                const qint32 last = f_.Head1LastIndex[A];
                if (index != last) {
                    qint32 start = index + 1;
                    if (A == 6 && index == 0)
                        start = 2;
                    else if (A == 6 && index == 1)
                        start = 0;
                    boxSearch(slipmodel::Head1, start, last, A, found, true);
                }
                if (found == -1) {
                    int enter = ui::KeyReturn;
                    Fnc_Text_T_KeyPress(*f_.Head1LastText[A], last, enter, K);
                }
            } else {
                const common::FKeyRecord& keys = common::state().FKeyInfo;
                if (code == keys.FKeyCode[1] && code != keys.FKeyCode[0] && K == 0 &&
                    index == slipmodel::SubTypeBoxIndex)
                    chooseSubType(CtrlPara_Ctrl, index, A);
            }
            break;
        case slipmodel::Meisai: {
            const qint32 perLine = slipmodel::meisaiFieldsPerLine(K);
            const qint32 lines = slipmodel::state().MeisaiGyouMax[K];
            const qint32 field = index % perLine;
            const qint32 line = index / perLine;
            // Field 0 lies outside the visible line, except in kind 3, where it is the goods code.
            const qint32 firstField = A == 3 ? 0 : 1;
            auto leave = [&] {
                ui::TextBox& last = *f_.MeisaiLastText[K];
                int enter = ui::KeyReturn;
                Fnc_Text_T_KeyPress(last, last.index(), enter, K);
            };
            if (code == ui::KeyUp) {
                if (index == firstField)
                    boxSearch(slipmodel::Head1, f_.Head1LastIndex[K], 0, K, found, true);
                else if (field == firstField)
                    Fnc_Text_T_Move_Meisai(K, index - perLine);
                else
                    boxSearch(slipmodel::Meisai, index - 1, 0, K, found, true);
            } else if (code == ui::KeyDown) {
                if (field == 0) {
                    if (line + 1 < lines)
                        Fnc_Text_T_Move_Meisai(K, perLine * (line + 1));
                    else
                        leave();
                } else {
                    if (index != f_.MeisaiLastIndex[A])
                        boxSearch(slipmodel::Meisai, index + 1, f_.MeisaiLastIndex[A], A, found, true);
                    if (found == -1)
                        leave();
                }
            }
            break;
        }
        case slipmodel::Head2:
            if (code == ui::KeyUp) {
                if (index != 0)
                    boxSearch(slipmodel::Head2, index - 1, 0, K, found, true);
                if (found == -1) {
                    const qint32 perLine = slipmodel::meisaiFieldsPerLine(K);
                    Fnc_Text_T_Move_Meisai(K, (slipmodel::state().MeisaiGyouMax[K] - 1) * perLine + 1);
                }
            } else if (code == ui::KeyDown) {
                if (index + 1 <= f_.Head2LastIndex[A])
                    boxSearch(slipmodel::Head2, index + 1, f_.Head2LastIndex[A], A, found, true);
            }
            break;
        default:
            break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::chooseSubType(ui::TextBox& box, qint32 index, qint32 A) {
    f_.Fnc_ResetAllFrameHeight();
    State& s = state();
    s.HelpResultOk = false;
    const QString text = box.text();
    s.HelpResultNo = slipmodel::subTypeOfText(text).value_or(0);
    ui::Application::form<SFrm_DenpyoKindHelp>().show(ui::Modal);
    if (s.HelpResultOk) {
        box.setText(QString::number(s.HelpResultNo));
        int enter = ui::KeyReturn;
        Fnc_Text_T_KeyPress(box, index, enter, A);
    }
    return true;
}

} // namespace fieldengine
