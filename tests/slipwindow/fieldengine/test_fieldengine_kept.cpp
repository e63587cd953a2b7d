// What the field engine knows to change nothing, and leaves out: leaving a box again in a text its leaving kept
// before (in the look leaving gives, reaching nothing beyond the box), and writing a calculated result the box
// already shows as the same write left it. Each table changes one thing the shortcut depends on after the box was
// kept, and checks that the processing then does what it does without the shortcut.
#include "common/state.h"
#include "slip_window.h"
#include "slipmodel/entry_tags.h"
#include "slipwindow/fieldengine/condition_boxes.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/slipwindow_state.h"

#include <QtTest>
#include <functional>

using fieldengine::FieldEngine;
using fieldtest::SlipWindow;
using slipwindow::Form1;
namespace ui = platform::ui;

namespace {

constexpr int kPerLine = 14; // kind 6
constexpr int kGoods = 5;
constexpr int kQty = 7;
constexpr int kPrice = 8;
constexpr int kAmount = 9;
constexpr ui::ColorNumber kOtherColor = 0x00123456u;

// The item definition of a box, as leaving it reads it.
slipmodel::ItemDefinition& definitionOf(ui::TextBox& box, int index, int kind) {
    qint32 block = 0, serial = 0, label = 0, column = 0;
    const qint32 item = slipmodel::Fnc_GetItemFromTag(qint16(index), block, kind, box.tag(), serial, label, column);
    slipmodel::SlipModelState& s = slipmodel::state();
    return block == slipmodel::Head1    ? s.Head1ItemLists[kind].Items[item]
           : block == slipmodel::Meisai ? s.MeisaiItemLists[kind].Items[item]
                                        : s.Head2ItemLists[kind].Items[item];
}

int serialOf(const ui::TextBox& box) {
    return box.tag().section(u'|', 0, 0).toInt();
}

// The box's text and look, as leaving it sets them.
struct Shown {
    QString text;
    ui::ColorNumber back, fore;
    float fontSize;
    double left, top, width, height;
    int appearance;
    bool operator==(const Shown&) const = default;
};

Shown shownOf(const ui::TextBox& box) {
    return {box.text(),     box.backColor(),  box.foreColor(),   box.fontSize(),  box.exactLeft(),
            box.exactTop(), box.exactWidth(), box.exactHeight(), box.appearance()};
}

// One condition of layout style 0 of `kind`: when the box of layout item `source` holds one of `values`, target
// item `target` gets `value`.
void setCondition(int kind, int source, const QString& values, int target, const QString& value) {
    slipmodel::SlipModelState& s = slipmodel::state();
    slipmodel::DataLayOutJyouken c;
    c.ItemNo = s.DataLayOutItemLists(kind, 0).Items[source].ColumnNo;
    c.Values = values;
    c.Target = {qint16(target), qint16(-1)};
    c.Value[0] = value;
    slipmodel::DataLayOutJyoukenList& list = s.DataLayOutJyoukenLists(kind, 0);
    list.Count = 1;
    list.Conds.redim(0, 0);
    list.Conds[0] = c;
}

} // namespace

class TestFieldEngineKept : public QObject {
    Q_OBJECT

    std::unique_ptr<SlipWindow> w_;

private slots:
    void init() { w_ = std::make_unique<SlipWindow>(); }
    void cleanup() { w_.reset(); }

    // Leaving the footer's amount box once formats "1234"; leaving it again keeps "1,234" as it is. Whatever changed
    // since, the next leaving does what leaving does: the text formatted anew, the look given anew.
    void keptTextOfLeaving_data() {
        QTest::addColumn<int>("change");
        enum {
            Text,
            BackColor,
            ForeColor,
            FontSize,
            Left,
            Top,
            Width,
            Height,
            FlatLook,
            Decimals,
            Thousands,
            InputKind,
            MaxLength,
            Serial,
            OtherBoxes,
        };
        QTest::newRow("text") << int(Text);
        QTest::newRow("back colour") << int(BackColor);
        QTest::newRow("fore colour") << int(ForeColor);
        QTest::newRow("font size") << int(FontSize);
        QTest::newRow("left") << int(Left);
        QTest::newRow("top") << int(Top);
        QTest::newRow("width") << int(Width);
        QTest::newRow("height") << int(Height);
        QTest::newRow("flat look set") << int(FlatLook);
        QTest::newRow("decimals of the item") << int(Decimals);
        QTest::newRow("thousands separators of the item") << int(Thousands);
        QTest::newRow("input kind of the item") << int(InputKind);
        QTest::newRow("box limit") << int(MaxLength);
        QTest::newRow("serial number of the Tag") << int(Serial);
        QTest::newRow("every detail and footer box left, then the text") << int(OtherBoxes);
    }
    void keptTextOfLeaving() {
        QFETCH(int, change);
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        common::CommonSetting& set = common::state().Setting;
        // With a text point the box's place and size are given anew on every leaving, not only its font.
        if ((change >= 4 && change <= 7) || change == 13)
            set.TextPoint = 12;
        constexpr int kTotal = 6;
        ui::TextBox& box = f.Txt_Head2_6(kTotal);
        slipmodel::ItemDefinition& def = definitionOf(box, kTotal, 6);
        QVERIFY(e.Fnc_SetHead2Text(kTotal, QStringLiteral("1234"), -1, false, false));
        QVERIFY(e.Fnc_Text_T_LostFocus(box, kTotal, 6));
        QCOMPARE(box.text(), QStringLiteral("1,234"));
        QVERIFY(e.Fnc_Text_T_LostFocus(box, kTotal, 6)); // kept as it is
        const Shown left = shownOf(box);

        int s = serialOf(box);
        switch (change) {
        case 0:
            QVERIFY(e.Fnc_SetHead2Text(kTotal, QStringLiteral("5678"), -1, false, false));
            break;
        case 1:
            box.setBackColor(kOtherColor);
            break;
        case 2:
            box.setForeColor(kOtherColor);
            break;
        case 3:
            box.setFontSize(f.TextSourceFontSize[s] + 3);
            break;
        case 4:
            box.setLeft(box.exactLeft() + 30);
            break;
        case 5:
            box.setTop(box.exactTop() + 30);
            break;
        case 6:
            box.setWidth(box.exactWidth() + 30);
            break;
        case 7:
            box.setHeight(box.exactHeight() + 30);
            break;
        case 8:
            set.FlatAppearance = true;
            box.setAppearance(1);
            break;
        case 9:
            def.InputParam[1] = 2;
            break;
        case 10:
            def.InputParam[0] = def.InputParam[0] == 1 ? 0 : 1;
            break;
        case 11:
            def.InputKind = 3; // a date: "1,234" is none
            break;
        case 12:
            box.setMaxLength(3);
            break;
        case 13: {
            // The box now keeps its source size and place under the serial of the box before it.
            QVERIFY(e.Fnc_Text_T_LostFocus(box, kTotal, 6)); // kept under its old serial
            const int other = serialOf(f.Txt_Head2_6(kTotal - 1));
            QVERIFY(other != s);
            QVERIFY(f.TextSourceLeft[other] != f.TextSourceLeft[s]);
            const QString tag = box.tag();
            box.setTag(QString::number(other) + tag.mid(tag.indexOf(u'|')));
            QVERIFY(e.Fnc_Text_T_LostFocus(box, kTotal, 6));
            // Put back where its old serial keeps it: what it is kept by now is the new serial.
            box.setFontSize(f.TextSourceFontSize[s]);
            box.setLeft(f.TextSourceLeft[s]);
            box.setTop(f.TextSourceTop[s]);
            box.setWidth(f.TextSourceWidth[s]);
            box.setHeight(f.TextSourceHeight[s]);
            s = other;
            break;
        }
        case 14: {
            // What is known of each box is found again among the many boxes asked for since.
            for (slipwindow::TextArray* boxes : {f.meisaiBoxes(6), f.head2Boxes(6)}) {
                for (int i = 0; i < boxes->count(); ++i)
                    QVERIFY(e.Fnc_Text_T_LostFocus((*boxes)(i), i, 6));
            }
            QCOMPARE(box.text(), QStringLiteral("1,234"));
            QVERIFY(e.Fnc_SetHead2Text(kTotal, QStringLiteral("98765"), -1, false, false));
            break;
        }
        }
        QString expected;
        fieldengine::leaveFieldText(def, box.maxLength(), box.text(), expected);
        QVERIFY(e.Fnc_Text_T_LostFocus(box, kTotal, 6));
        QCOMPARE(box.text(), expected);
        QCOMPARE(box.backColor(), ui::ColorNumber(set.LostFocusColor));
        QCOMPARE(box.foreColor(), ui::ColorNumber(0));
        QCOMPARE(box.fontSize(), f.TextSourceFontSize[s]);
        if (change == 13) {
            QCOMPARE(box.exactLeft(), double(f.TextSourceLeft[s]));
            QCOMPARE(box.exactTop(), double(f.TextSourceTop[s]));
            QCOMPARE(box.exactWidth(), double(f.TextSourceWidth[s]));
            QCOMPARE(box.exactHeight(), double(f.TextSourceHeight[s]));
        } else {
            QCOMPARE(box.exactLeft(), left.left);
            QCOMPARE(box.exactTop(), left.top);
            QCOMPARE(box.exactWidth(), left.width);
            QCOMPARE(box.exactHeight(), left.height);
        }
        QCOMPARE(box.appearance(), set.FlatAppearance ? 0 : left.appearance);
    }

    // Leaving a kept box leaves the program-update flag as leaving it would: a formatted item's unchanged text is
    // written with the flag, which lowers it; an item without formatting writes nothing.
    void keptTextLeavesTheFlag_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flagAfter");
        QTest::newRow("amount") << kAmount << "1,234" << false;
        QTest::newRow("goods name") << kGoods << "りんご" << true;
    }
    void keptTextLeavesTheFlag() {
        QFETCH(int, offset);
        QFETCH(QString, text);
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        ui::TextBox& box = f.Txt_MeisaiData6(offset);
        QVERIFY(e.Fnc_SetMeisaiText(offset, text, -1, false, false));
        QVERIFY(e.Fnc_Text_T_LostFocus(box, offset, 6));
        QVERIFY(e.Fnc_Text_T_LostFocus(box, offset, 6));
        f.ProgramUpdateFlag[6] = true;
        QVERIFY(e.Fnc_Text_T_LostFocus(box, offset, 6));
        QTEST(bool(f.ProgramUpdateFlag[6]), "flagAfter");
        QCOMPARE(box.text(), text);
    }

    // A kept box whose leaving comes to reach beyond the box (a condition rule naming it, the follow-up date, the
    // billing date, the derived fields) runs it all again.
    void keptTextReachingBeyond_data() {
        QTest::addColumn<int>("what");
        QTest::newRow("a condition rule added") << 0;
        QTest::newRow("billing date of the customer") << 1;
        QTest::newRow("follow-up date target emptied") << 2;
        QTest::newRow("check digit turned on") << 3;
        QTest::newRow("delivered quantity emptied") << 4;
        QTest::newRow("sub-type titles changed") << 5;
    }
    void keptTextReachingBeyond() {
        QFETCH(int, what);
        const int kind = what == 2 ? 1 : what >= 4 ? 0 : 6;
        Form1& f = w_->start({kind}, kind);
        FieldEngine& e = f.fields();
        common::CommonSetting& set = common::state().Setting;
        const auto leaveTwice = [&](ui::TextBox& box, int index, const QString& text) {
            box.setText(text);
            QVERIFY(e.Fnc_Text_T_LostFocus(box, index, kind));
            QVERIFY(e.Fnc_Text_T_LostFocus(box, index, kind));
        };
        qint32 last = 0;
        switch (what) {
        case 0: {
            ui::TextBox& source = f.Txt_Head1_6(14); // "納品区分", layout item 15
            leaveTwice(source, 14, QStringLiteral("B"));
            setCondition(6, 15, QStringLiteral("A,B"), 16, QStringLiteral("X"));
            QVERIFY(e.Fnc_Text_T_LostFocus(source, 14, 6));
            QCOMPARE(f.Txt_Head1_6(15).text(), QStringLiteral("X"));
            break;
        }
        case 1: {
            ui::TextBox& ship = f.Txt_Head1_6(7);
            leaveTwice(ship, 7, QStringLiteral("2014/01/25"));
            QCOMPARE(f.Txt_Head2_6(9).text(), QString());
            f.DispTokuiRecNo = 7;
            fieldengine::CustomerClosingRules& r = e.DispTokuiClosingRules;
            r.RuleOn[0] = 1;
            r.CloseDay[0] = 20;
            r.MonthAdd[0] = 1;
            QVERIFY(e.Fnc_Text_T_LostFocus(ship, 7, 6));
            QCOMPARE(f.Txt_Head2_6(9).text(), QStringLiteral("2014/3/31"));
            break;
        }
        case 2: {
            set.DenpyouOption(1, 4) = 1;
            set.DenpyouOption(1, 5) = 3;
            set.DenpyouOption(1, 7) = 2; // no billing date base: the order date is the trigger alone
            qint32 trigger = 0, target = 0;
            QVERIFY(e.Fnc_GetBuffNoToTextIndexNo(1, 0, 20, trigger, last, 0));
            QVERIFY(e.Fnc_GetBuffNoToTextIndexNo(1, 0, 21, target, last, 0));
            f.Txt_Head1_1(target).setText(QStringLiteral("2024/01/01"));
            leaveTwice(f.Txt_Head1_1(trigger), trigger, QStringLiteral("2024/02/28"));
            f.Txt_Head1_1(target).setText(QString());
            QVERIFY(e.Fnc_Text_T_LostFocus(f.Txt_Head1_1(trigger), trigger, 1));
            QCOMPARE(f.Txt_Head1_1(target).text(), QStringLiteral("2024/03/02"));
            break;
        }
        case 3: {
            set.DenpyouOption(6, 6) = 0;
            leaveTwice(f.Txt_Head1_6(17), 17, QStringLiteral("12345678"));
            QCOMPARE(f.Txt_Head1_6(18).text(), QString());
            set.DenpyouOption(6, 6) = 1;
            QVERIFY(e.Fnc_Text_T_LostFocus(f.Txt_Head1_6(17), 17, 6));
            QCOMPARE(f.Txt_Head1_6(18).text(), QStringLiteral("4"));
            break;
        }
        case 4: {
            qint32 ordered = 0, delivered = 0;
            QVERIFY(e.Fnc_GetBuffNoToTextIndexNo(0, 1, 3, ordered, last, 1));
            QVERIFY(e.Fnc_GetBuffNoToTextIndexNo(0, 1, 5, delivered, last, 1));
            f.Txt_MeisaiData0(delivered).setText(QStringLiteral("5"));
            leaveTwice(f.Txt_MeisaiData0(ordered), ordered, QStringLiteral("10"));
            QCOMPARE(f.Txt_MeisaiData0(delivered).text(), QStringLiteral("5"));
            f.Txt_MeisaiData0(delivered).setText(QString());
            QVERIFY(e.Fnc_Text_T_LostFocus(f.Txt_MeisaiData0(ordered), ordered, 0));
            QCOMPARE(f.Txt_MeisaiData0(delivered).text(), QStringLiteral("10"));
            break;
        }
        case 5: {
            leaveTwice(f.Txt_Head1_0(24), 24, QStringLiteral("7"));
            slipmodel::ItemDefinition& title = slipmodel::state().Head1ItemLists[0].Items[5];
            QCOMPARE(title.ItemTitle.trimmed(), QStringLiteral("種別(右/左)"));
            title.ItemTitle = slipmodel::fixedString(QStringLiteral("税種"), slipmodel::ItemDefinition::TitleWidth);
            QVERIFY(e.Fnc_Text_T_LostFocus(f.Txt_Head1_0(24), 24, 0));
            QCOMPARE(title.ItemTitle.trimmed(), QStringLiteral("種別(右/左)"));
            break;
        }
        }
    }

    // Line 1 of a kind-6 slip calculated (10 x 120): its amount and totals are written and kept. Whatever changed
    // since, the next calculation of the line writes them as it writes results.
    void keptResult_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("amount box written since") << 0;
        QTest::newRow("caret moved in the amount box") << 1;
        QTest::newRow("amount box coloured") << 2;
        QTest::newRow("decimals of the amount") << 3;
        QTest::newRow("amount box left three levels deep") << 4;
        QTest::newRow("nothing (the results stand)") << 5;
        QTest::newRow("price written without its calculation") << 6;
        QTest::newRow("colour of left boxes set anew") << 7;
        QTest::newRow("engine state reset, amount box then three levels deep") << 8;
        QTest::newRow("engine state reset (the results stand)") << 9;
    }
    void keptResult() {
        QFETCH(int, change);
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        ui::TextBox& amount = f.Txt_MeisaiData6(kAmount);
        ui::TextBox& goods = f.Txt_MeisaiData6(kGoods);
        QVERIFY(e.Fnc_SetMeisaiText(kQty, QStringLiteral("10"), -1, true, true));
        QVERIFY(e.Fnc_SetMeisaiText(kPrice, QStringLiteral("120"), -1, true, true));
        QVERIFY(e.Fnc_Text_T_Change(goods, kGoods, 6)); // the same results once more: kept
        QCOMPARE(amount.text(), QStringLiteral("1,200"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("1,200"));
        qint16& nest = fieldengine::state().LostFocusNestCount(6, slipmodel::Meisai, kAmount);
        QString expected = QStringLiteral("1,200");
        switch (change) {
        case 0:
            QVERIFY(e.Fnc_SetMeisaiText(kAmount, QStringLiteral("5"), -1, false, false));
            break;
        case 1:
            amount.setSelStart(3);
            break;
        case 2:
            amount.setBackColor(kOtherColor);
            break;
        case 3:
            definitionOf(amount, kAmount, 6).InputParam[1] = 2;
            expected = QStringLiteral("1,200.00");
            break;
        case 4:
            nest = 3; // leaving does not run: the result stays as written
            expected = QStringLiteral("1200");
            break;
        case 6:
            QVERIFY(e.Fnc_SetMeisaiText(kPrice, QStringLiteral("130"), -1, false, false));
            expected = QStringLiteral("1,300");
            break;
        case 7:
            common::state().Setting.LostFocusColor = qint32(kOtherColor); // leaving colours the box anew
            break;
        case 8:
            fieldengine::resetState();
            fieldengine::state().LostFocusNestCount(6, slipmodel::Meisai, kAmount) = 3;
            expected = QStringLiteral("1200");
            break;
        case 9:
            fieldengine::resetState();
            break;
        default:
            break;
        }
        QVERIFY(e.Fnc_Text_T_Change(goods, kGoods, 6));
        fieldengine::state().LostFocusNestCount(6, slipmodel::Meisai, kAmount) = 0; // a reset moves the counts
        QCOMPARE(amount.text(), expected);
        QCOMPARE(amount.selStart(), 0);
        QCOMPARE(amount.backColor(), ui::ColorNumber(common::state().Setting.LostFocusColor));
        QCOMPARE(f.Txt_Head2_6(6).text(), change == 6 ? QStringLiteral("1,300") : QStringLiteral("1,200"));
    }

    // A calculated total wider than its box is noted as such at every calculation, also when the result is kept
    // as it was written: the total quantity 1,100,000 does not fit the kind-6 box's 7 places. Once it fits, the
    // note is gone, and it stays gone while the result is kept.
    void keptResultThatDoesNotFit() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        constexpr int kTotalQty = 5;
        ui::TextBox& goods = f.Txt_MeisaiData6(kGoods);
        QVERIFY(e.Fnc_SetMeisaiText(kQty, QStringLiteral("600000"), -1, true, true));
        QVERIFY(e.Fnc_SetMeisaiText(kPerLine + kQty, QStringLiteral("500000"), -1, true, true));
        for (int round = 0; round < 3; ++round) {
            if (round > 0)
                QVERIFY(e.Fnc_Text_T_Change(goods, kGoods, 6)); // the same results: kept
            QCOMPARE(f.Txt_Head2_6(kTotalQty).text(), QString());
            const FieldEngine::CalcOverflow* o = e.firstCalcOverflow();
            QVERIFY2(o, qPrintable(QString::number(round)));
            QCOMPARE(o->value, QStringLiteral("1100000"));
            QCOMPARE(o->line, -1);
        }
        QVERIFY(e.Fnc_SetMeisaiText(kPerLine + kQty, QStringLiteral("5"), -1, true, true));
        for (int round = 0; round < 2; ++round) {
            if (round > 0)
                QVERIFY(e.Fnc_Text_T_Change(goods, kGoods, 6));
            QCOMPARE(f.Txt_Head2_6(kTotalQty).text(), QStringLiteral("600,005"));
            QVERIFY(!e.firstCalcOverflow());
        }
    }

    // A kept total whose box a condition rule comes to name is written again, and the rule applied: the kind-6
    // map routes the sell total into footer box 0, the source of layout item 33.
    void keptTotalUnderACondition() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        const slipmodel::ItemDefinitionList& footer = slipmodel::state().Head2ItemLists[6];
        qint32 boxZeroItem = -1;
        for (qint32 item = 0; item < footer.Count && boxZeroItem < 0; ++item) {
            qint32 first = -1, last = -1;
            if (e.Fnc_GetBuffNoToTextIndexNo(6, slipmodel::Head2, item, first, last, 0) && first == 0)
                boxZeroItem = item;
        }
        QVERIFY(boxZeroItem >= 0);
        slipmodel::state().CalcItemMaps[6].SellTotalItem = qint16(boxZeroItem);
        qint32 item = 0;
        QVERIFY(fieldengine::conditionItemOfBox(6, slipmodel::Head2, 0, item));
        ui::TextBox& goods = f.Txt_MeisaiData6(kGoods);
        QVERIFY(e.Fnc_SetMeisaiText(kQty, QStringLiteral("10"), -1, true, true));
        QVERIFY(e.Fnc_SetMeisaiText(kPrice, QStringLiteral("120"), -1, true, true));
        QVERIFY(e.Fnc_Text_T_Change(goods, kGoods, 6));
        const QString total = f.Txt_Head2_6(0).text();
        QVERIFY2(QString(total).remove(u',') == u"1200", qPrintable(total));
        setCondition(6, item, f.Txt_Head2_6(0).text(), 16, QStringLiteral("X"));
        QCOMPARE(f.Txt_Head1_6(15).text(), QString());
        QVERIFY(e.Fnc_Text_T_Change(goods, kGoods, 6));
        QCOMPARE(f.Txt_Head1_6(15).text(), QStringLiteral("X"));
    }

    // Kind 8 writes its totals into kind 7's footer boxes, whose leaving runs only while kind 7 is on: with kind 7
    // turned off a kept total is written again and stays unformatted.
    void keptTotalOfAKindTurnedOff() {
        Form1& f = w_->start({7, 8}, 8);
        FieldEngine& e = f.fields();
        const int perLine = slipmodel::meisaiFieldsPerLine(8);
        qint32 qty = 0, price = 0, total = 0, last = 0;
        QVERIFY(e.Fnc_GetBuffNoToTextIndexNo(8, slipmodel::Meisai, 11, qty, last, 0));
        QVERIFY(e.Fnc_GetBuffNoToTextIndexNo(8, slipmodel::Meisai, 14, price, last, 0));
        QVERIFY(e.Fnc_GetBuffNoToTextIndexNo(7, slipmodel::Head2, slipmodel::state().CalcItemMaps[8].SellTotalItem,
                                             total, last, 0));
        QVERIFY(qty < perLine && price < perLine);
        QVERIFY(e.Fnc_SetMeisaiText(qty, QStringLiteral("10"), -1, true, true));
        QVERIFY(e.Fnc_SetMeisaiText(price, QStringLiteral("1200"), -1, true, true));
        QVERIFY(e.Fnc_Text_T_Change(f.Txt_MeisaiData8(qty), qty, 8));
        const QString shown = f.Txt_Head2_7(total).text();
        QVERIFY2(shown.contains(u','), qPrintable(shown));
        slipmodel::state().UseDenpyouKind[7] = false;
        QVERIFY(e.Fnc_Text_T_Change(f.Txt_MeisaiData8(qty), qty, 8));
        QCOMPARE(f.Txt_Head2_7(total).text(), QString(shown).remove(u','));
    }

    // The window knows when giving a box the size of a left box would change nothing: for each property that
    // differs, and for the flat look, it tells so exactly when Fnc_SetLostFocusTextSize then changes the box.
    void lostFocusTextSize_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("size");
        QTest::newRow("as left") << -1 << 0;
        QTest::newRow("as left, with a text point") << -1 << 12;
        QTest::newRow("font size") << 0 << 0;
        QTest::newRow("width, font as left") << 1 << 0;
        QTest::newRow("width, with a text point") << 1 << 12;
        QTest::newRow("height, with a text point") << 2 << 12;
        QTest::newRow("top, with a text point") << 3 << 12;
        QTest::newRow("left, with a text point") << 4 << 12;
        QTest::newRow("3-D look with the flat look set") << 5 << 0;
    }
    void lostFocusTextSize() {
        QFETCH(int, change);
        QFETCH(int, size);
        Form1& f = w_->start();
        ui::TextBox& box = f.Txt_Head1_6(3);
        QVERIFY(f.Fnc_SetLostFocusTextSize(box, 0));
        common::CommonSetting& set = common::state().Setting;
        switch (change) {
        case 0:
            box.setFontSize(box.fontSize() + 2);
            break;
        case 1:
            box.setWidth(box.exactWidth() + 15);
            break;
        case 2:
            box.setHeight(box.exactHeight() + 15);
            break;
        case 3:
            box.setTop(box.exactTop() + 15);
            break;
        case 4:
            box.setLeft(box.exactLeft() + 15);
            break;
        case 5:
            set.FlatAppearance = true;
            box.setAppearance(1);
            break;
        default:
            break;
        }
        const Shown before = shownOf(box);
        const bool has = f.hasLostFocusTextSize(box, size);
        QVERIFY(f.Fnc_SetLostFocusTextSize(box, size));
        QCOMPARE(has, shownOf(box) == before);
    }

    // A shortcut leaves out a write of the program, and does to the box's undo what that write does: the clerk's edits
    // before it can no longer be undone, where the write would have ended them. Each row gives the box a text by the
    // clerk's edits that equals what the write would put there, the undo holding another text, then runs the shortcut.
    void shortcutsEndTheUndoAsTheWrites_data() {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("ends");
        QTest::newRow("a number box left again in its kept text") << 0 << true;
        QTest::newRow("a line's text left again in its kept text, which leaving does not write") << 1 << false;
        QTest::newRow("a condition's value the box holds") << 2 << true;
        QTest::newRow("a new slip's value that a line's box holds") << 3 << true;
    }
    void shortcutsEndTheUndoAsTheWrites() {
        QFETCH(int, road);
        QFETCH(bool, ends);
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        // The clerk's edits: the whole text replaced by `other`, then by `text`.
        const auto edited = [](ui::TextBox& box, const QString& other, const QString& text) {
            for (const QString& t : {other, text}) {
                box.setSelStart(0);
                box.setSelLength(int(box.text().size()));
                box.userReplaceSelection(t);
            }
            box.setSelStart(0);
            QCOMPARE(box.text(), text);
        };
        ui::TextBox* box = nullptr;
        QString other;
        switch (road) {
        case 0:
        case 1: {
            const int index = road == 0 ? kQty : kGoods;
            const QString text = road == 0 ? QStringLiteral("10") : QStringLiteral("りんご");
            box = &f.Txt_MeisaiData6(index);
            QVERIFY(e.Fnc_SetMeisaiText(index, text, -1, false, false));
            QVERIFY(e.Fnc_Text_T_LostFocus(*box, index, 6));
            other = QStringLiteral("5");
            edited(*box, other, text);
            QVERIFY(e.Fnc_Text_T_LostFocus(*box, index, 6)); // kept
            break;
        }
        case 2: {
            setCondition(6, 15, QStringLiteral("B"), 16, QStringLiteral("X"));
            box = &f.Txt_Head1_6(15);
            box->setText(QStringLiteral("old"));
            other = QStringLiteral("Y");
            edited(*box, other, QStringLiteral("X"));
            ui::TextBox& source = f.Txt_Head1_6(14);
            source.setText(QStringLiteral("B"));
            QVERIFY(e.Fnc_Text_T_LostFocus(source, 14, 6));
            break;
        }
        case 3:
            box = &f.Txt_MeisaiData6(kGoods);
            other = QStringLiteral("りんご");
            edited(*box, other, QString());
            QVERIFY(e.Fnc_SetMeisai_InitData(-1, false));
            break;
        default:
            QFAIL("no such road");
        }
        const QString text = box->text();
        box->undo();
        QCOMPARE(box->text(), ends ? text : other);
    }
};

QTEST_MAIN(TestFieldEngineKept)
#include "test_fieldengine_kept.moc"
