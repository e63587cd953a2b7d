// Leaving an entry box: its look is restored, its text formatted by input kind, and the fields that depend on
// it derived (copied quantity, check digit, department-store labels, conditions, follow-up and billing dates).
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/value_kinds.h"
#include "slipwindow/fieldengine/box_address.h"
#include "slipwindow/fieldengine/calculation.h"
#include "slipwindow/fieldengine/condition_boxes.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/field_texts.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <QDate>
#include <algorithm>
#include <exception>
#include <optional>

namespace fieldengine {

namespace ui = platform::ui;
namespace vb = platform::vb;
using slipwindow::TextArray;

namespace {

qint16 option(qint32 kind, int n) {
    return common::state().Setting.DenpyouOption(kind, n);
}

// The number a box shows, if any; a number too large for an amount counts as none.
bool shownNumber(const QString& text, Currency& value) {
    try {
        return amountOfText(text, value);
    } catch (const std::exception&) {
        return false;
    }
}

QDate slipDate(const QString& text) {
    return QDate::fromString(vb::Trim(text), QStringLiteral("yyyy/MM/dd"));
}

struct BlockItem {
    qint32 block = -1;
    qint32 item = -1;
    bool operator==(const BlockItem&) const = default;
};

// The item whose leaving fills an empty follow-up date of slip kind K, and that date's item.
void followUpDateItems(qint32 K, BlockItem& trigger, BlockItem& target) {
    switch (K) {
    case 0:
        trigger = {slipmodel::Head1, 16};
        target = {slipmodel::Head1, 17};
        break;
    case 1:
        trigger = {slipmodel::Head1, 20};
        target = {slipmodel::Head1, 21};
        break;
    case 2:
        trigger = {slipmodel::Head1, 10};
        target = {slipmodel::Head2, 8};
        break;
    default:
        trigger = {};
        target = {};
        break;
    }
}

// The item whose leaving works out the billing date of slip kind K (block -1: none).
BlockItem billingDateBase(qint32 K) {
    switch (K) {
    case 0:
        if (option(0, 6) == 0)
            return {slipmodel::Head1, 16};
        if (option(0, 6) == 1)
            return {slipmodel::Head1, 17};
        return {};
    case 1:
        if (option(1, 7) == 0)
            return {slipmodel::Head1, 20};
        if (option(1, 7) == 1)
            return {slipmodel::Head1, 21};
        return {};
    case 2:
        if (option(2, 7) == 0)
            return {slipmodel::Head1, 10};
        if (option(2, 7) == 1)
            return {slipmodel::Head2, 8};
        return {};
    case 5:
        return {slipmodel::Head1, 5};
    case 6:
        return {slipmodel::Head1, 4};
    case 7:
    case 8:
        return {slipmodel::Head1, 6};
    default:
        return {};
    }
}

// The first condition rule of the current layout that names layout item `layoutItem` of slip kind K (a header
// box's condition item), with the rule list; -1 when none does.
qint32 firstRuleOfItem(qint32 K, qint32 layoutItem, const slipmodel::DataLayOutJyoukenList*& rules, qint16& column) {
    const slipmodel::SlipModelState& s = slipmodel::state();
    const qint32 style = s.LayOutHeader.LayOutStyle;
    column = s.DataLayOutItemLists(K, style).Items[layoutItem].ColumnNo;
    rules = &s.DataLayOutJyoukenLists(K, style);
    for (qint32 i = 0; i < rules->Count; ++i) {
        if (rules->Conds[i].ItemNo == column)
            return i;
    }
    return -1;
}

// The same for a box: -1 also for a box that is no condition source (detail boxes never are).
qint32 firstRuleOfBox(qint32 K, qint32 block, qint32 box, const slipmodel::DataLayOutJyoukenList*& rules,
                      qint16& column) {
    qint32 layoutItem = 0;
    if (block == slipmodel::Meisai || !conditionItemOfBox(K, block, box, layoutItem))
        return -1;
    return firstRuleOfItem(K, layoutItem, rules, column);
}

} // namespace

bool FieldEngine::leaveReachesBeyond(KnownItem& known, qint32 K, qint32 D, qint16 inputKind, qint32 index) const {
    try {
        const BoxItem& b = known.item;
        // The derived fields of Fnc_Text_T_LostFocus; no condition, date or billing item is a detail item.
        if (b.block == slipmodel::Meisai)
            return D == 0 && inputKind == 12;
        if (b.block == slipmodel::Head1 &&
            ((D == 6 && inputKind == 26) || (D == 0 && index == slipmodel::SubTypeBoxIndex)))
            return true;
        // Which header boxes are condition sources is fixed per kind; the rules are the current layout's.
        if (known.conditionItem == -2) {
            qint32 item = 0;
            known.conditionItem = conditionItemOfBox(K, b.block, index, item) ? item : -1;
        }
        const slipmodel::DataLayOutJyoukenList* rules = nullptr;
        qint16 column = 0;
        if (known.conditionItem >= 0 && firstRuleOfItem(K, known.conditionItem, rules, column) >= 0)
            return true;
        BlockItem trigger, target;
        followUpDateItems(K, trigger, target);
        const BlockItem self{b.block, b.item};
        return self == trigger || self == billingDateBase(K);
    } catch (const std::exception&) {
        return true;
    }
}

bool FieldEngine::Fnc_Easy_Text_T_LostFocus(qint32 LngPara_Index, qint32 LngPara_HeadKind, qint32 LngPara_NowFrameNo) {
    try {
        const qint32 kind = LngPara_NowFrameNo == -1 ? currentKind() : LngPara_NowFrameNo;
        if (kind < 0 || kind > 8)
            return true;
        TextArray* boxes = f_.blockBoxes(LngPara_HeadKind, kind);
        if (!boxes)
            return true;
        return Fnc_Text_T_LostFocus((*boxes)(LngPara_Index), LngPara_Index, kind);
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_Text_T_LostFocus(ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex,
                                       qint32 IntPara_TextTypeBuffNo) {
    if (!kindEnabled(IntPara_TextTypeBuffNo))
        return true;
    const qint32 K = currentKind();
    KnownItem* known = nullptr;
    BoxItem b;
    try {
        known = &knownOf(CtrlPara_Ctrl, IntPara_TextIndex, K);
        b = known->item;
        qint16& count = state().LostFocusNestCount(K, b.block, IntPara_TextIndex);
        // A box reached again through the chains of writes runs at most three levels deep.
        if (count > 2)
            return true;
        ++count;
    } catch (const std::exception&) {
        return false;
    }
    struct Lower {
        qint32 k, block, index;
        ~Lower() {
            try {
                --state().LostFocusNestCount(k, block, index);
            } catch (const std::exception&) {
            }
        }
    } lower{K, b.block, IntPara_TextIndex};
    ++known->leaveRuns;

    try {
        const qint32 D = f_.DispDenpyouKind;
        const qint32 defKind = b.block == slipmodel::Head2 && D == 8 ? 7 : D;
        const slipmodel::ItemDefinition& def = definitionOf(b.block, defKind, b.item);
        const qint16 IK = def.InputKind;
        const LeaveDefinition definition = leaveDefinitionOf(def, CtrlPara_Ctrl);

        // Leaving a box again in a text its leaving kept before, in the look leaving gives, with nothing to reach
        // beyond the box, changes nothing.
        if (const KeptText* kept = keptTextShown(*known, CtrlPara_Ctrl, definition)) {
            if (hasLostFocusLook(CtrlPara_Ctrl, *known) && !leaveReachesBeyond(*known, K, D, IK, IntPara_TextIndex)) {
                if (kept->silent)
                    f_.ProgramUpdateFlag[K] = false; // as the write of the unchanged text leaves it
                if (kept->wrote)
                    CtrlPara_Ctrl.endUndoHistory();
                known->lastLeave = {true, kept->text, kept->text, kept->silent, definition};
                return true;
            }
        }
        known->lastLeave.valid = false;
        const bool beyond = leaveReachesBeyond(*known, K, D, IK, IntPara_TextIndex);

        if (b.block == slipmodel::Meisai && D == 0 && IK == 12) {
            // The ordered quantity fills an empty delivered quantity of its line.
            const qint32 line = IntPara_TextIndex / slipmodel::meisaiFieldsPerLine(K);
            qint32 first = 0;
            qint32 last = -1;
            if (Fnc_GetBuffNoToTextIndexNo(D, slipmodel::Meisai, def.param(4), first, last, line)) {
                ui::TextBox& target = (*f_.meisaiBoxes(K))(first);
                const QString t = vb::Trim(target.text());
                if (t.isEmpty() || (vb::IsNumeric(t) && vb::CDbl(t) == 0))
                    target.setText(CtrlPara_Ctrl.text());
            }
        } else if (b.block == slipmodel::Head1 && D == 6 && IK == 26 && option(6, 6) == 1) {
            const int digit = slipNumberCheckDigit(vb::Trim(CtrlPara_Ctrl.text()));
            f_.Txt_Head1_6(18).setText(QString::number(digit));
        } else if (b.block == slipmodel::Head1 && D == 0 && IntPara_TextIndex == slipmodel::SubTypeBoxIndex) {
            if (const std::optional<qint16> subType = slipmodel::subTypeOfText(CtrlPara_Ctrl.text())) {
                slipmodel::ItemDefinitionList& list = slipmodel::state().Head1ItemLists[0];
                const bool seven = *subType == 7;
                list.Items[5].ItemTitle =
                    slipmodel::fixedString(seven ? QStringLiteral("種別(右/左)") : QStringLiteral("税種"),
                                           slipmodel::ItemDefinition::TitleWidth);
                list.Items[9].ItemTitle =
                    slipmodel::fixedString(seven ? QStringLiteral("納品場所/仕入伝票種類") : QStringLiteral("納品場所"),
                                           slipmodel::ItemDefinition::TitleWidth);
                f_.Fnc_ChangeLabel_Hyakaten_SiireDenpyou(*subType);
            }
        }

        const common::CommonSetting& s = common::state().Setting;
        f_.Fnc_SetLostFocusTextSize(CtrlPara_Ctrl, s.TextPoint);
        CtrlPara_Ctrl.setBackColor(ui::ColorNumber(s.LostFocusColor));
        CtrlPara_Ctrl.setForeColor(0);

        const QString before = CtrlPara_Ctrl.text();
        QString after;
        const LeaveWrite write = leaveFieldText(def, CtrlPara_Ctrl.maxLength(), before, after);
        switch (write) {
        case LeaveWrite::Silent: {
            writeSilently(CtrlPara_Ctrl, after);
            // A typed operand whose shown value changed (rounded, or dropped as too wide) is calculated once
            // more, so that the line's amount always matches what the boxes show.
            if (b.block == slipmodel::Meisai && calculating_ == 0 && before != after) {
                Currency was, now;
                const bool hadNumber = shownNumber(before, was);
                const bool hasNumber = shownNumber(after, now);
                if (hadNumber != hasNumber || was != now)
                    Fnc_Text_T_Change(CtrlPara_Ctrl, IntPara_TextIndex, IntPara_TextTypeBuffNo);
            }
            break;
        }
        case LeaveWrite::WithChange:
            CtrlPara_Ctrl.setText(after);
            break;
        case LeaveWrite::None:
            break;
        }

        // A box that reaches nothing beyond itself is no condition source, follow-up date trigger or billing date
        // base: those steps would find nothing to do.
        if (beyond) {
            if (state().LostFocusNestCount(K, b.block, IntPara_TextIndex) == 1)
                Fnc_Text_T_LostFocus_JyoukenCheckAndSet(CtrlPara_Ctrl, b.block, IntPara_TextIndex);
            Fnc_Text_T_LostFocus_AutoSetDay(CtrlPara_Ctrl, b.block, b.item);
            Fnc_Text_T_LostFocus_SeikyuDayRun(CtrlPara_Ctrl, b.block, b.item, b.serial);
        } else {
            const bool silent = write == LeaveWrite::Silent;
            known->lastLeave = {true, before, CtrlPara_Ctrl.shownText(), silent, definition};
            if (before == CtrlPara_Ctrl.shownText()) {
                // Kept in the slot that has the text already, else in the older one.
                KeptText* slot = nullptr;
                for (KeptText& kept : known->keptTexts) {
                    if (kept.valid && kept.text == before)
                        slot = &kept;
                }
                if (!slot) {
                    slot = &known->keptTexts[std::size_t(known->nextKept)];
                    known->nextKept = (known->nextKept + 1) % int(known->keptTexts.size());
                }
                *slot = {true, before, write != LeaveWrite::None, silent, definition};
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const slipmodel::ItemDefinition& FieldEngine::leaveDefinitionOfBox(const ui::TextBox& box, qint32 index) const {
    const BoxItem b = itemOfBox(box, index, currentKind());
    const qint32 D = f_.DispDenpyouKind;
    return definitionOf(b.block, b.block == slipmodel::Head2 && D == 8 ? 7 : D, b.item);
}

ReadValue FieldEngine::prepareReadValue(const ui::TextBox& box, qint32 index, const QString& read) const {
    const BoxItem b = itemOfBox(box, index, currentKind());
    const qint32 D = f_.DispDenpyouKind;
    const qint32 defKind = b.block == slipmodel::Head2 && D == 8 ? 7 : D;
    const slipmodel::ItemDefinition& def = definitionOf(b.block, defKind, b.item);
    return fieldengine::prepareReadValue(def, slipmodel::valueKindOf(defKind, b.block, b.item, def), read,
                                         box.maxLength());
}

ReadValueFault FieldEngine::readValueFault(const ui::TextBox& box, qint32 index, const ReadValue& prepared) const {
    return fieldengine::readValueFault(leaveDefinitionOfBox(box, index), prepared, box.text());
}

bool FieldEngine::keyedValueRefused(ui::TextBox& box, qint32 index, qint32 kind, bool say) {
    // The run without a window (the batch run) keys nothing: what its boxes hold, its read wrote.
    if (!kindEnabled(kind) || slipwindow::loopRunning() || ui::app().isWindowless())
        return false;
    const qint32 K = currentKind();
    const BoxItem b = itemOfBox(box, index, K);
    QString& arrival = slipwindow::state().GotFocusTextValue[b.serial];
    const QString keyed = box.text();
    // Values the program wrote (a read, a calculation) are judged where it wrote them.
    if (keyed == arrival)
        return false;
    const qint32 D = f_.DispDenpyouKind;
    const qint32 defKind = b.block == slipmodel::Head2 && D == 8 ? 7 : D;
    const slipmodel::ItemDefinition& def = definitionOf(b.block, defKind, b.item);
    QString left;
    const ReadValueFault fault =
        keyedValueFault(def, slipmodel::valueKindOf(defKind, b.block, b.item, def), keyed, box.maxLength(), &left);
    // A control character (a tab or a line break of a paste), and a number the box keeps that the slip's form would
    // print blank (a box may hold more digits than its field on the form), are refused as the data read refuses them,
    // before the slip is stored.
    QString words = controlCharacterWords(keyed);
    if (words.isEmpty())
        words = valueRefusalWords(fault, slipmodel::state().DispPrintDenpyou, static_cast<slipmodel::HeadKind>(b.block),
                                  b.item, left, FormFields::Printed);
    if (words.isEmpty() || !say)
        return !words.isEmpty();
    const QString title = itemTitleOf(box, index);
    const QString shown = platform::text::escapeControls(keyed);
    platform::dialogs::MsgBox(
        b.block == slipmodel::Meisai
            ? texts::keyedLineValueRefused(index / slipmodel::meisaiFieldsPerLine(K) + 1, title, shown, words)
            : texts::keyedValueRefused(title, shown, words),
        platform::dialogs::vbOKOnly + platform::dialogs::vbExclamation);
    // Back in the box, which keeps the text it had on arrival: the keyed value is judged again when it is left.
    const QString arrived = arrival;
    if (box.canTakeFocus())
        box.setFocus();
    slipwindow::state().GotFocusTextValue[b.serial] = arrived;
    return true;
}

bool FieldEngine::keyedValueHeld(bool said) {
    const qint32 K = currentKind();
    if (!kindEnabled(K))
        return false;
    const ui::Control* active = f_.activeControl();
    if (!active || active->type() != ui::ControlType::TextBox)
        return false;
    for (const qint32 block : {slipmodel::Head1, slipmodel::Meisai, slipmodel::Head2}) {
        const qint32 k = Fnc_GetDenpyouBuffKind(block);
        TextArray* boxes = f_.blockBoxes(block, k);
        for (int i = 0; boxes && i < boxes->count(); ++i) {
            if (&(*boxes)(i) == active)
                return keyedValueRefused((*boxes)(i), i, k, !said);
        }
    }
    return false;
}

QString FieldEngine::itemTitleOf(const ui::TextBox& box, qint32 index) const {
    return common::Fnc_StrNullCut(leaveDefinitionOfBox(box, index).ItemTitle, common::TrimBoth);
}

bool FieldEngine::Fnc_Text_T_LostFocus_AutoSetDay(ui::TextBox& CtrlPara_Ctrl, qint32 LngPara_HeadKind,
                                                  qint32 LngPara_BuffIndex) {
    try {
        const qint32 K = currentKind();
        BlockItem trigger, target;
        followUpDateItems(K, trigger, target);
        if (trigger.block < 0)
            return true;
        if (LngPara_HeadKind != trigger.block || LngPara_BuffIndex != trigger.item || option(K, 4) != 1)
            return true;
        qint32 first = 0;
        qint32 last = -1;
        if (!Fnc_GetBuffNoToTextIndexNo(K, target.block, target.item, first, last, 0))
            return true;
        TextArray* boxes = target.block == slipmodel::Head1 ? f_.head1Boxes(Fnc_GetDenpyouBuffKind(target.block))
                                                            : f_.head2Boxes(Fnc_GetDenpyouBuffKind(target.block));
        ui::TextBox& box = (*boxes)(first);
        if (!box.text().isEmpty())
            return true;
        // A trigger that gives no date, or a date beyond the calendar, leaves the target as it is.
        const QDate from = slipDate(CtrlPara_Ctrl.text());
        if (const std::optional<QString> date = from.isValid() ? dateAfter(from, option(K, 5)) : std::nullopt)
            box.setText(*date);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_Text_T_LostFocus_SeikyuDayRun(ui::TextBox& CtrlPara_Ctrl, qint32 LngPara_HeadKind,
                                                    qint32 LngPara_BuffIndex, qint32 LngPara_TextBuffNo) {
    try {
        const qint32 K = currentKind();
        const BlockItem base = billingDateBase(K);
        if (base.block < 0 || LngPara_HeadKind != base.block || LngPara_BuffIndex != base.item)
            return true;

        const qint32 billIndex = f_.Head2LastIndex[K];
        ui::TextBox& bill = (*f_.head2Boxes(Fnc_GetDenpyouBuffKind(slipmodel::Head2)))(billIndex);
        const QString trigger = CtrlPara_Ctrl.text();
        QString baseText;
        if (bill.text().isEmpty())
            baseText = trigger;
        else if (trigger != vb::Trim(slipwindow::state().GotFocusTextValue[LngPara_TextBuffNo]))
            baseText = trigger;
        else
            return true;
        if (baseText.isEmpty() || f_.DispTokuiRecNo == 0)
            return true;
        const QDate baseDate = slipDate(baseText);
        if (!baseDate.isValid())
            return true;

        // The customer's closing rule that the base date falls under.
        const CustomerClosingRules& r = DispTokuiClosingRules;
        int slot = -1;
        int extraMonth = 0;
        for (int i = 0; i <= 2; ++i) {
            if (r.RuleOn[size_t(i)] != 0 && r.CloseDay[size_t(i)] >= baseDate.day()) {
                slot = i;
                break;
            }
        }
        if (slot < 0) {
            for (int i = 0; i <= 2; ++i) {
                if (r.RuleOn[size_t(i)] != 0 && (slot < 0 || r.CloseDay[size_t(i)] <= r.CloseDay[size_t(slot)]))
                    slot = i;
            }
            if (slot < 0)
                return true;
            extraMonth = 1;
        }
        // Months are brought into 1..12 in either direction; the day steps down to the month's last day.
        qint64 month = qint64(baseDate.month()) + r.MonthAdd[size_t(slot)] + extraMonth;
        qint64 year = baseDate.year() + (month - 1 >= 0 ? (month - 1) / 12 : (month - 12) / 12);
        month = ((month - 1) % 12 + 12) % 12 + 1;
        int day = r.BillDay[size_t(slot)] == 0 ? 31 : std::clamp<int>(r.BillDay[size_t(slot)], 1, 31);
        if (year < 1 || year > 9999)
            return true;
        while (!QDate::isValid(int(year), int(month), day) && day > 1)
            --day;
        if (!QDate::isValid(int(year), int(month), day))
            return true;

        const QString billText = QStringLiteral("%1/%2/%3").arg(year).arg(month).arg(day);
        Fnc_SetHead2Text(billIndex, billText, -1, false, false);
        if (K == 6 && LngPara_HeadKind == slipmodel::Head1)
            Fnc_SetHead1Text(11, QString::number(month), -1, false, false);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_Text_T_LostFocus_JyoukenCheckAndSet(ui::TextBox& CtrlPara_Ctrl, qint32 LngPara_HeadKind,
                                                          qint32 IntPara_TextIndex) {
    try {
        const qint32 K = currentKind();
        const slipmodel::DataLayOutJyoukenList* rules = nullptr;
        qint16 column = 0;
        // Most boxes are named by no rule: those need no copy.
        const qint32 first = firstRuleOfBox(K, LngPara_HeadKind, IntPara_TextIndex, rules, column);
        if (first < 0)
            return true;
        const slipmodel::DataLayOutJyoukenList& live = *rules;
        const QString text = CtrlPara_Ctrl.text();
        const QString search = QStringLiteral(",") + vb::Trim(text) + QStringLiteral(",");
        // The rules may write boxes whose own rules change the list: work on a copy.
        const slipmodel::DataLayOutJyoukenList conds = live;
        for (qint32 i = first; i < conds.Count; ++i) {
            const slipmodel::DataLayOutJyouken& c = conds.Conds[i];
            if (c.ItemNo != column)
                continue;
            const QString values = vb::Trim(c.Values.text());
            if (values.isEmpty())
                continue;
            if ((QStringLiteral(",") + values + QStringLiteral(",")).contains(search, Qt::CaseSensitive)) {
                for (int t = 0; t <= 1; ++t)
                    Fnc_SetJyoukenValue(c.Target[size_t(t)], vb::Trim(c.Value[size_t(t)].text()));
                break;
            }
            for (int t = 0; t <= 1; ++t) {
                if (c.Target[size_t(t)] != -1 && !text.isEmpty())
                    Fnc_SetJyoukenValue(c.Target[size_t(t)], QString());
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_SetJyoukenValue(qint32 LngPara_Index, const QString& StrPara_Value) {
    try {
        const qint32 K = currentKind();
        qint32 block = 0;
        qint32 box = 0;
        if (!conditionBoxOfItem(K, LngPara_Index, block, box))
            return true;
        // The target's own leave-field processing runs through its array's handler, also when unchanged.
        if (block == slipmodel::Head1) {
            Fnc_SetHead1Text(box, StrPara_Value, -1, false, true);
            (*f_.head1Boxes(Fnc_GetDenpyouBuffKind(slipmodel::Head1)))(box).onLostFocus();
        } else {
            Fnc_SetHead2Text(box, StrPara_Value, -1, false, false);
            (*f_.head2Boxes(Fnc_GetDenpyouBuffKind(slipmodel::Head2)))(box).onLostFocus();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fieldengine
