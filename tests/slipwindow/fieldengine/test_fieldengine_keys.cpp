// Enter through the input order, the arrow keys, the sub-type help key, and the focus look of the boxes, on
// the real slip window.
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/ui/keys.h"
#include "slip_window.h"
#include "slipmodel/entry_tags.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/sfrm_denpyokindhelp.h"

#include <QApplication>
#include <QtTest>

using fieldengine::FieldEngine;
using fieldtest::SlipWindow;
using slipwindow::Form1;
namespace ui = platform::ui;

namespace {

constexpr int kPerLine = 14;

// Where the focus is, as "h1:n", "m:n", "h2:n" or the control's name.
QString focusOf(Form1& f) {
    ui::Control* c = f.activeControl();
    if (!c)
        return QStringLiteral("none");
    const QString name = c->name();
    if (name.startsWith(u"Txt_Head1"))
        return QStringLiteral("h1:%1").arg(c->index());
    if (name.startsWith(u"Txt_MeisaiData"))
        return QStringLiteral("m:%1").arg(c->index());
    if (name.startsWith(u"Txt_Head2"))
        return QStringLiteral("h2:%1").arg(c->index());
    return name;
}

QStringList range(const QString& prefix, int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << prefix + QString::number(i);
    return out;
}

} // namespace

class TestFieldEngineKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<SlipWindow> w_;

private slots:
    void init() { w_ = std::make_unique<SlipWindow>(); }
    void cleanup() { w_.reset(); }

    // Enter walks the whole E-format slip: header 1 in its input order (item 1, item 0, then from item 2 on),
    // the six lines box by box, the footer; Enter in the last footer box moves nothing and is swallowed.
    void enterWalksTheSlip() {
        Form1& f = w_->start();
        f.Txt_Head1_6(1).setFocus();
        QStringList walk{focusOf(f)};
        for (int i = 0; i < 19 + 84 + 10 + 2; ++i) {
            f.pressKey(ui::KeyReturn);
            walk << focusOf(f);
        }
        QStringList expected{QStringLiteral("h1:1"), QStringLiteral("h1:0")};
        expected << range(QStringLiteral("h1:"), 2, 18) << range(QStringLiteral("m:"), 0, 83)
                 << range(QStringLiteral("h2:"), 0, 9) << QStringLiteral("h2:9") << QStringLiteral("h2:9")
                 << QStringLiteral("h2:9");
        QCOMPARE(walk, expected);
        QCOMPARE(f.Txt_Head2_6(9).text(), QString()); // the swallowed Enter typed nothing
    }

    // Boxes that cannot take the focus are passed over, also the second box of a two-box item.
    void enterSkipsBoxesThatCannotTakeTheFocus() {
        Form1& f = w_->start();
        f.Txt_MeisaiData6(2).setEnabled(false); // second box of item 1 on line 0
        f.Txt_MeisaiData6(3).setVisible(false); // first box of item 2
        f.Txt_MeisaiData6(1).setFocus();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(focusOf(f), QStringLiteral("m:4"));
        // The last box of a line leads to the next line, item 0 first.
        f.Txt_MeisaiData6(13).setFocus();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(focusOf(f), QStringLiteral("m:14"));
        f.Txt_MeisaiData6(14).setEnabled(false);
        f.Txt_MeisaiData6(13).setFocus();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(focusOf(f), QStringLiteral("m:15"));
        // A disabled last footer box: the one before it is the end.
        f.Txt_Head2_6(9).setEnabled(false);
        f.Txt_Head2_6(8).setFocus();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(focusOf(f), QStringLiteral("h2:8"));
    }

    // With a customer on the slip, Enter passes over items whose stop flag is off.
    void stopFlags() {
        Form1& f = w_->start();
        slipwindow::State& s = slipwindow::state();
        for (int item : {3, 4, 5})
            s.NowHead1InputOrderFlag[item] = false;
        f.Txt_Head1_6(5).setFocus(); // last box of item 2
        f.pressKey(ui::KeyReturn);
        QCOMPARE(focusOf(f), QStringLiteral("h1:6")); // no customer: every item stops
        f.DispTokuiRecNo = 12;
        f.Txt_Head1_6(5).setFocus();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(focusOf(f), QStringLiteral("h1:11"));
        // No later item stops: the box found last on the way.
        for (int item = 6; item <= 13; ++item)
            s.NowHead1InputOrderFlag[item] = false;
        f.Txt_Head1_6(5).setFocus();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(focusOf(f), QStringLiteral("h1:18"));
        // Detail lines stop by the goods record of the line.
        s.NowMeisaiInputOrderFlag[2] = false;
        f.DispSyouhinRecNo[0] = 5;
        f.Txt_MeisaiData6(2).setFocus();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(focusOf(f), QStringLiteral("m:5"));
    }

    // Enter fills a goods code with zeros to its configured length before moving on.
    void zeroFillOnEnter() {
        Form1& f = w_->start();
        common::state().Setting.SetGoodsLen = true;
        common::state().Setting.GoodsLen = 6;
        ui::TextBox& goods = f.Txt_MeisaiData6(kPerLine);
        goods.setFocus();
        f.typeText(QStringLiteral("12\r"));
        QCOMPARE(goods.text(), QStringLiteral("000012"));
        QCOMPARE(focusOf(f), QStringLiteral("m:15"));
        // Footer boxes are never filled.
        f.Txt_Head2_6(7).setFocus();
        f.typeText(QStringLiteral("12\r"));
        QCOMPARE(f.Txt_Head2_6(7).text(), QStringLiteral("12"));
    }

    void customerCodeZeroFill() {
        Form1& f = w_->start({1}, 1);
        common::state().Setting.SetCustomerLen = true;
        common::state().Setting.CustomerLen = 6;
        f.Txt_Head1_1(0).setFocus();
        f.typeText(QStringLiteral("12\r"));
        QCOMPARE(f.Txt_Head1_1(0).text(), QStringLiteral("000012"));
        QCOMPARE(focusOf(f), QStringLiteral("h1:1"));
        common::state().Setting.SetCustomerLen = false;
        f.Txt_Head1_1(0).setFocus();
        f.typeText(QStringLiteral("34\r"));
        QCOMPARE(f.Txt_Head1_1(0).text(), QStringLiteral("34"));
    }

    void arrows_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("h1 down 1") << "h1:1" << int(ui::KeyDown) << "h1:0";
        QTest::newRow("h1 down 0") << "h1:0" << int(ui::KeyDown) << "h1:2";
        QTest::newRow("h1 up 2") << "h1:2" << int(ui::KeyUp) << "h1:0";
        QTest::newRow("h1 up 0") << "h1:0" << int(ui::KeyUp) << "h1:1";
        QTest::newRow("h1 up first") << "h1:1" << int(ui::KeyUp) << "Cmb_DenpyouKind";
        QTest::newRow("h1 down last") << "h1:18" << int(ui::KeyDown) << "m:0";
        QTest::newRow("m up first of line 0") << "m:1" << int(ui::KeyUp) << "h1:18";
        QTest::newRow("m up field 1") << "m:29" << int(ui::KeyUp) << "m:15";
        QTest::newRow("m up other field") << "m:33" << int(ui::KeyUp) << "m:32";
        QTest::newRow("m down field 0") << "m:14" << int(ui::KeyDown) << "m:28";
        QTest::newRow("m down other field") << "m:20" << int(ui::KeyDown) << "m:21";
        QTest::newRow("m down field 0 of the last line") << "m:70" << int(ui::KeyDown) << "h2:0";
        QTest::newRow("m down last box") << "m:83" << int(ui::KeyDown) << "h2:0";
        QTest::newRow("h2 up 0") << "h2:0" << int(ui::KeyUp) << "m:71";
        QTest::newRow("h2 up 5") << "h2:5" << int(ui::KeyUp) << "h2:4";
        QTest::newRow("h2 down 5") << "h2:5" << int(ui::KeyDown) << "h2:6";
        QTest::newRow("h2 down last") << "h2:9" << int(ui::KeyDown) << "h2:9";
    }
    void arrows() {
        QFETCH(QString, from);
        QFETCH(int, key);
        Form1& f = w_->start();
        const int index = from.section(u':', 1).toInt();
        ui::TextBox& box = from.startsWith(u"h1")  ? f.Txt_Head1_6(index)
                           : from.startsWith(u"m") ? f.Txt_MeisaiData6(index)
                                                   : f.Txt_Head2_6(index);
        box.setFocus();
        f.pressKey(key);
        QTEST(focusOf(f), "to");
    }

    // The arrays whose first header box is box 0, the confectionery slip whose goods code (field 0) is the
    // first visible box of a line, and the sports slip II, whose header arrays are those of kind 7.
    void arrowsOfOtherKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        const int up = ui::KeyUp;
        const int down = ui::KeyDown;
        QTest::newRow("2 h1 up 0") << 2 << "h1:0" << up << "Cmb_DenpyouKind";
        QTest::newRow("4 h1 up 0") << 4 << "h1:0" << up << "Cmb_DenpyouKind";
        QTest::newRow("3 h1 up 1") << 3 << "h1:1" << up << "h1:0";
        QTest::newRow("7 h1 up 1") << 7 << "h1:1" << up << "Cmb_DenpyouKind";
        QTest::newRow("7 h1 up 0") << 7 << "h1:0" << up << "none";
        QTest::newRow("3 m up 0") << 3 << "m:0" << up << "h1:17";
        QTest::newRow("3 m up field 0 of line 1") << 3 << "m:20" << up << "m:0";
        QTest::newRow("3 m up field 1") << 3 << "m:21" << up << "m:20";
        QTest::newRow("3 m down field 0") << 3 << "m:20" << down << "m:40";
        QTest::newRow("3 h2 up 0") << 3 << "h2:0" << up << "m:101";
        QTest::newRow("8 h1 down last") << 8 << "h1:17" << down << "m:0";
        QTest::newRow("8 h1 down 16") << 8 << "h1:16" << down << "h1:17";
        QTest::newRow("8 m up first of line 0") << 8 << "m:1" << up << "h1:17";
        QTest::newRow("8 m up field 1 of line 7") << 8 << "m:134" << up << "m:115";
        QTest::newRow("8 m down last box") << 8 << "m:151" << down << "h2:0";
        QTest::newRow("8 h2 up 0") << 8 << "h2:0" << up << "m:134";
        QTest::newRow("8 h2 down 12") << 8 << "h2:12" << down << "h2:13";
        QTest::newRow("8 h2 down last") << 8 << "h2:13" << down << "h2:13";
    }
    void arrowsOfOtherKinds() {
        QFETCH(int, kind);
        QFETCH(QString, from);
        QFETCH(int, key);
        // The sports slip II shares kind 7's header arrays and item definitions: both kinds are enabled.
        Form1& f = kind == 8 ? w_->start({7, 8}, 8) : w_->start({kind}, kind);
        const int index = from.section(u':', 1).toInt();
        ui::TextBox& box = from.startsWith(u"h1")  ? (*f.head1Boxes(kind))(index)
                           : from.startsWith(u"m") ? (*f.meisaiBoxes(kind))(index)
                                                   : (*f.head2Boxes(kind))(index);
        box.setFocus();
        QCOMPARE(f.activeControl(), &box);
        f.pressKey(key);
        QFETCH(QString, to);
        // "none": the key moved nothing.
        QCOMPARE(focusOf(f), to == u"none" ? from : to);
    }

    // Enter walks the sports slip II through kind 7's header boxes, its own eight lines and kind 7's footer.
    void enterWalksTheSportsSlip() {
        Form1& f = w_->start({7, 8}, 8);
        f.Txt_Head1_7(0).setFocus();
        QStringList walk{focusOf(f)};
        for (int i = 0; i < 18 + 152 + 14; ++i) {
            f.pressKey(ui::KeyReturn);
            walk << focusOf(f);
        }
        QStringList expected;
        expected << range(QStringLiteral("h1:"), 0, 17) << range(QStringLiteral("m:"), 0, 151)
                 << range(QStringLiteral("h2:"), 0, 13) << QStringLiteral("h2:13");
        QCOMPARE(walk, expected);
    }

    // The key filter takes the item of the array the box belongs to; Enter, Backspace, Tab and Esc are never
    // refused, and a refused key changes nothing.
    void keyFilter_data() {
        QTest::addColumn<int>("keyAscii");
        QTest::addColumn<bool>("passes");
        QTest::newRow("letter") << int('a') << false;
        QTest::newRow("digit") << int('5') << true;
        QTest::newRow("Backspace") << 8 << true;
        QTest::newRow("Tab") << 9 << true;
        QTest::newRow("Esc") << 27 << true;
    }
    void keyFilter() {
        QFETCH(int, keyAscii);
        QFETCH(bool, passes);
        Form1& f = w_->start({7, 8}, 8);
        // Kind 8's header boxes carry kind 7's items: the filter of kind 7's item applies.
        slipmodel::state().Head1ItemLists[7].Items[4].KeyFilterMode = 3;
        slipmodel::state().Head1ItemLists[8].Items[4].KeyFilterMode = 0;
        ui::TextBox& code = f.Txt_Head1_7(9); // "取引先コード"
        int key = keyAscii;
        QVERIFY(f.fields().Fnc_Text_T_KeyPress(code, 9, key, 7));
        QCOMPARE(key, passes ? keyAscii : 0);
        // In a detail box of kind 8 its own items apply.
        slipmodel::state().MeisaiItemLists[8].Items[1].KeyFilterMode = 3;
        key = keyAscii;
        QVERIFY(f.fields().Fnc_Text_T_KeyPress(f.Txt_MeisaiData8(1), 1, key, 8));
        QCOMPARE(key, passes ? keyAscii : 0);
        // Typed, the keys reach the filter through the handlers with the arrays' numbers 7 and 8.
        if (QChar(keyAscii).isLetterOrNumber()) {
            for (ui::TextBox* box : {&code, &f.Txt_MeisaiData8(1)}) {
                box->setFocus();
                box->setText(QString());
                f.typeText(QString(QChar(keyAscii)));
                QCOMPARE(box->text(), passes ? QString(QChar(keyAscii)) : QString());
            }
        }
    }

    void arrowEdges() {
        Form1& f = w_->start();
        // Up from the first header box with the kind list disabled: the read-setting list.
        f.Cmb_DenpyouKind.setEnabled(false);
        f.Txt_Head1_6(1).setFocus();
        f.pressKey(ui::KeyUp);
        QCOMPARE(focusOf(f), QStringLiteral("Cmb_SetFile"));
        // A straight move to a box that cannot take the focus leaves the focus where it is.
        f.Txt_MeisaiData6(15).setEnabled(false);
        f.Txt_MeisaiData6(29).setFocus();
        f.pressKey(ui::KeyUp);
        QCOMPARE(focusOf(f), QStringLiteral("m:29"));
        QVERIFY(f.Text1.enabled());
        // Up searches that find nothing move nothing.
        for (int i = 0; i <= 4; ++i)
            f.Txt_Head2_6(i).setEnabled(false);
        f.Txt_MeisaiData6(71).setEnabled(false);
        f.Txt_Head2_6(5).setFocus();
        f.pressKey(ui::KeyUp);
        QCOMPARE(focusOf(f), QStringLiteral("h2:5"));
    }

    // The focus look: size, remembered text, selection, colours, input-method mode, prompt and captions.
    void focusLook() {
        Form1& f = w_->start();
        ui::TextBox& qty = f.Txt_MeisaiData6(3 * kPerLine + 7); // line 3, quantity
        qty.setText(QStringLiteral("12"));
        qty.setFocus();
        const common::CommonSetting& s = common::state().Setting;
        QCOMPARE(qty.backColor(), ui::ColorNumber(s.BackColor));
        QCOMPARE(qty.foreColor(), ui::ColorNumber(s.ForeColor));
        QCOMPARE(qty.selStart(), 0);
        QCOMPARE(qty.selLength(), 2);
        QCOMPARE(slipwindow::state().GotFocusTextValue[19 + 3 * kPerLine + 7], QStringLiteral("12"));
        QCOMPARE(qty.toolTipText(), QStringLiteral("数量を入力します。"));
        QCOMPARE(f.StatusBar1.simpleText(), QStringLiteral("数量を入力します。"));
        slipmodel::EntryBoxItem e;
        QVERIFY(slipmodel::entryBoxItem(6, 1, 7, e));
        const ui::ColorNumber input = ui::ColorNumber(s.InputColor);
        const ui::ColorNumber normal = ui::ColorNumber(s.LabelNotInputColor);
        for (int i = 0; i < f.Lbl_M_Title6.count(); ++i)
            QCOMPARE(f.Lbl_M_Title6(i).foreColor(), i == e.label ? input : normal);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.Lbl_No_6(i).foreColor(), i == 3 ? input : normal);
        for (int i = 0; i <= f.Head1LabelLastIndex[6]; ++i)
            QCOMPARE(f.Lbl_Head1_6(i).foreColor(), normal);
        // Leaving restores the look.
        f.Txt_Head2_6(5).setFocus();
        QCOMPARE(qty.backColor(), ui::ColorNumber(s.LostFocusColor));
        QCOMPARE(qty.foreColor(), ui::ColorNumber(0));
        // A footer total under a detail column lights its caption and the column title.
        QVERIFY(slipmodel::entryBoxItem(6, 2, 5, e));
        QVERIFY(e.column != -1);
        QCOMPARE(f.Lbl_M_Title6(e.column).foreColor(), input);
        QCOMPARE(f.Lbl_Head2_6(e.label).foreColor(), input);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.Lbl_No_6(i).foreColor(), normal);
    }

    // The read-file name label keeps its colour; a box that cannot be entered changes nothing.
    void focusEdges() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        f.Lbl_Head2_6(7).setForeColor(0x00FF00);
        f.Txt_Head1_6(3).setFocus();
        QCOMPARE(f.Lbl_Head2_6(7).foreColor(), ui::ColorNumber(0x00FF00));
        ui::TextBox& box = f.Txt_Head1_6(6);
        box.setText(QStringLiteral("abc"));
        box.setEnabled(false);
        QVERIFY(e.Fnc_Text_T_Gotfocus(box, 6, 6));
        QCOMPARE(slipwindow::state().GotFocusTextValue[6], QString());
        QVERIFY(e.Fnc_Text_T_Gotfocus(f.Txt_Head1_0(3), 3, 0)); // a kind this edition does not enable
        // While the alignment set-up runs, the caret stays.
        box.setEnabled(true);
        box.setSelStart(1);
        f.AlignmentChangeFlag[6] = true;
        QVERIFY(e.Fnc_Text_T_Gotfocus(box, 6, 6));
        f.AlignmentChangeFlag[6] = false;
        QCOMPARE(box.selStart(), 1);
        QCOMPARE(box.selLength(), 0);
        QCOMPARE(slipwindow::state().GotFocusTextValue[6], QStringLiteral("abc"));
        // Blanks and what follows a NUL stay out of the prompt.
        slipmodel::ItemDefinition& def = slipmodel::state().Head1ItemLists[6].Items[3];
        def.HintText = slipmodel::fixedString(QStringLiteral(" 半角で "), 50);
        def.ItemTitle = slipmodel::fixedString(QStringLiteral("取引先コード") + QChar(0) + QStringLiteral("x"), 30);
        def.ImeMode = 2;
        f.Txt_Head1_6(6).setFocus();
        QCOMPARE(f.Txt_Head1_6(6).toolTipText(), QStringLiteral("取引先コードを入力します。半角で"));
        QCOMPARE(f.Txt_Head1_6(6).imeMode(), 2);
    }

    // The department-store slip: prompts of sub-type 7 and the sub-type chooser on the help key.
    void subTypePrompts_data() {
        QTest::addColumn<QString>("subType");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("tip");
        QTest::newRow("7, box 10") << "7" << 10 << "種別(右)を入力します。";
        QTest::newRow("07, box 9") << "07" << 9 << "種別(左)を入力します。";
        QTest::newRow("7, box 18") << "7" << 18 << "仕入伝票種類を入力します。";
        QTest::newRow("A, box 10") << "A" << 10 << "";
    }
    void subTypePrompts() {
        QFETCH(QString, subType);
        QFETCH(int, box);
        QFETCH(QString, tip);
        Form1& f = w_->start({0}, 0);
        f.Txt_Head1_0(24).setMaxLength(0); // room for a written "07"
        f.fields().Fnc_SetHead1Text(24, subType, -1, false, false);
        f.Txt_Head1_0(box).setFocus();
        if (tip.isEmpty()) {
            slipmodel::EntryBoxItem e;
            QVERIFY(slipmodel::entryBoxItem(0, 0, box, e));
            const slipmodel::ItemDefinition& def = slipmodel::state().Head1ItemLists[0].Items[e.item];
            tip = common::Fnc_StrNullCut(def.ItemTitle, 1) + QStringLiteral("を入力します。") +
                  common::Fnc_StrNullCut(def.HintText, 1);
        }
        QCOMPARE(f.Txt_Head1_0(box).toolTipText(), tip);
        QCOMPARE(f.StatusBar1.simpleText(), tip);
    }

    // Sub-type 7 lights other captions for four header boxes; detail boxes with those indexes are ordinary.
    void subTypeLabels_data() {
        QTest::addColumn<QString>("subType");
        QTest::addColumn<int>("box");
        QTest::addColumn<QList<int>>("lit");
        QTest::newRow("box 9") << "7" << 9 << QList<int>{5, 20};
        QTest::newRow("box 10") << "7" << 10 << QList<int>{5, 22};
        QTest::newRow("box 17") << "7" << 17 << QList<int>{9};
        QTest::newRow("box 18") << "7" << 18 << QList<int>{18};
        QTest::newRow("box 18, sub-type 3") << "3" << 18 << QList<int>{9};
    }
    void subTypeLabels() {
        QFETCH(QString, subType);
        QFETCH(int, box);
        QFETCH(QList<int>, lit);
        Form1& f = w_->start({0}, 0);
        f.fields().Fnc_SetHead1Text(24, subType, -1, false, false);
        f.Txt_Head1_0(box).setFocus();
        const common::CommonSetting& s = common::state().Setting;
        for (int i = 0; i <= f.Head1LabelLastIndex[0]; ++i)
            QCOMPARE(f.Lbl_Head1_0(i).foreColor(),
                     ui::ColorNumber(lit.contains(i) ? s.InputColor : s.LabelNotInputColor));
        // The detail box with the same index gets the ordinary prompt of its item.
        ui::TextBox& detail = f.Txt_MeisaiData0(box);
        detail.setFocus();
        slipmodel::EntryBoxItem e;
        QVERIFY(slipmodel::entryBoxItem(0, 1, box, e));
        const slipmodel::ItemDefinition& def = slipmodel::state().MeisaiItemLists[0].Items[e.item];
        QCOMPARE(detail.toolTipText(), common::Fnc_StrNullCut(def.ItemTitle, 1) + QStringLiteral("を入力します。") +
                                           common::Fnc_StrNullCut(def.HintText, 1));
        for (int i = 0; i <= f.Head1LabelLastIndex[0]; ++i)
            QCOMPARE(f.Lbl_Head1_0(i).foreColor(), ui::ColorNumber(s.LabelNotInputColor));
    }

    void subTypeChooser_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void subTypeChooser() {
        QFETCH(bool, confirm);
        Form1& f = w_->start({0}, 0);
        ui::TextBox& box = f.Txt_Head1_0(24);
        box.setFocus();
        f.typeText(QStringLiteral("3"));
        int preselected = -1;
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& chooser = static_cast<fieldengine::SFrm_DenpyoKindHelp&>(shown);
            preselected = chooser.Lst1.listIndex();
            chooser.Lst1.setListIndex(7);
            chooser.Command1(confirm ? 0 : 1).userClick();
        });
        f.pressKey(114); // F3, the help key of the standard function keys
        QCOMPARE(preselected, 3);
        QCOMPARE(box.text(), confirm ? QStringLiteral("7") : QStringLiteral("3"));
        QCOMPARE(focusOf(f), confirm ? QStringLiteral("h1:25") : QStringLiteral("h1:24"));
        // The help key elsewhere, or equal to the first function key, opens nothing.
        preselected = -1;
        f.Txt_Head1_0(23).setFocus();
        f.pressKey(114);
        common::state().FKeyInfo.FKeyCode[1] = common::state().FKeyInfo.FKeyCode[0];
        box.setFocus();
        f.pressKey(common::state().FKeyInfo.FKeyCode[0]);
        QCOMPARE(preselected, -1);
    }
};

QTEST_MAIN(TestFieldEngineKeys)
#include "test_fieldengine_keys.moc"
