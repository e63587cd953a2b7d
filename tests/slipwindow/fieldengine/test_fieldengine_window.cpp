// The field engine on the real slip window (kind 6): addressing and setters, a new slip, keying through the
// control model with the line and footer calculation, the cut, and the box searches.
#include "common/state.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/message_box.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt/views.h"
#include "slip_window.h"
#include "slipmodel/item_definition.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

using fieldengine::FieldEngine;
using fieldtest::SlipWindow;
using platform::vb::Currency;
using slipwindow::Form1;
namespace ui = platform::ui;

namespace {

constexpr int kPerLine = 14;
// Detail items of kind 6 on a line: first box of quantity, unit price and amount.
constexpr int kQty = 7;
constexpr int kPrice = 8;
constexpr int kAmount = 9;

ui::TextBox& detail(Form1& f, int line, int box) {
    return f.Txt_MeisaiData6(line * kPerLine + box);
}

// Keys a text into a box as the user would: the focus first, then one keystroke per character.
void key(Form1& f, ui::TextBox& box, const QString& text) {
    box.setFocus();
    f.typeText(text);
}

} // namespace

class TestFieldEngineWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<SlipWindow> w_;

private slots:
    void init() { w_ = std::make_unique<SlipWindow>(); }
    void cleanup() { w_.reset(); }

    // Line 3: quantity 12 at 1,500 gives 18,000, the footer totals and the line tax of the default settings.
    void keyedLine() {
        Form1& f = w_->start();
        key(f, detail(f, 0, kQty), QStringLiteral("3"));
        key(f, detail(f, 0, kPrice), QStringLiteral("100"));
        key(f, detail(f, 2, kQty), QStringLiteral("12"));
        key(f, detail(f, 2, kPrice), QStringLiteral("1,500"));
        QCOMPARE(detail(f, 2, kAmount).text(), QStringLiteral("18,000"));
        QCOMPARE(f.Txt_Head2_6(5).text(), QStringLiteral("15"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("18,300"));
        QCOMPARE(f.LineTax[2], Currency::parse(QStringLiteral("857.1429")));
        QCOMPARE(f.LineNetAmount[2], Currency::parse(QStringLiteral("17142.8571")));
        QVERIFY(!f.ProgramUpdateFlag[6]);
    }
    // A calculation finds each item's boxes anew: when the item definitions are laid out again between two
    // calculations (an operand, a result or a total in other boxes), the next one reads and writes the new boxes.
    // The boxes move by a write of their ranges, or by a whole range table assigned over the old one.
    void calculationFollowsMovedBoxes_data() {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<int>("newBox");
        QTest::addColumn<QString>("how");
        QTest::newRow("quantity") << "quantity" << 6 << "element";
        QTest::newRow("amount") << "amount" << 12 << "element";
        QTest::newRow("sell total") << "sell total" << 7 << "element";
        QTest::newRow("quantity, table assigned") << "quantity" << 6 << "copy";
        QTest::newRow("amount, table moved in") << "amount" << 12 << "move";
        QTest::newRow("sell total, table assigned") << "sell total" << 7 << "copy";
    }
    void calculationFollowsMovedBoxes() {
        QFETCH(QString, moved);
        QFETCH(int, newBox);
        QFETCH(QString, how);
        Form1& f = w_->start();
        slipmodel::SlipModelState& s = slipmodel::state();
        const slipmodel::CalcItemMap& m = s.CalcItemMaps[6];
        const auto move = [&](platform::vb::RevisedArray3<qint32>& ranges, int item) {
            platform::vb::RevisedArray3<qint32> table = ranges;
            platform::vb::RevisedArray3<qint32>& target = how == QStringLiteral("element") ? ranges : table;
            target(6, item, 0) = newBox;
            target(6, item, 1) = newBox;
            if (how == QStringLiteral("copy"))
                ranges = table;
            else if (how == QStringLiteral("move"))
                ranges = std::move(table);
        };
        key(f, detail(f, 0, kQty), QStringLiteral("3"));
        key(f, detail(f, 0, kPrice), QStringLiteral("100"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("300"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("300"));
        if (moved == QStringLiteral("sell total")) {
            move(s.Head2TextIndexRange, m.SellTotalItem);
            detail(f, 0, kPrice).setText(QStringLiteral("200"));
            QCOMPARE(f.Txt_Head2_6(newBox).text(), QStringLiteral("600"));
            QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("300"));
        } else if (moved == QStringLiteral("quantity")) {
            move(s.MeisaiTextIndexRange, m.QtyItem[0]);
            key(f, detail(f, 0, newBox), QStringLiteral("5"));
            QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("500"));
            QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("500"));
        } else {
            move(s.MeisaiTextIndexRange, m.SellAmountItem[0]);
            detail(f, 0, kPrice).setText(QStringLiteral("200"));
            QCOMPARE(detail(f, 0, newBox).text(), QStringLiteral("600"));
            QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("300"));
            QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("600"));
        }
    }

    // The totals follow every new text of a box, also one it held before or one that is no number.
    void totalsFollowChangedTexts() {
        Form1& f = w_->start();
        detail(f, 0, kPrice).setText(QStringLiteral("100"));
        detail(f, 1, kPrice).setText(QStringLiteral("10"));
        const struct {
            int line;
            const char* qty;
            const char* totalQty;
            const char* totalAmount;
        } steps[] = {
            {0, "3", "3", "300"},
            {0, "4", "4", "400"},
            {0, "3", "3", "300"},
            {1, "3", "6", "330"},
            {0, "abc", "3", "130"},
            {0, "3", "6", "330"},
            {1, "", "3", "310"},
            {1, "3", "6", "330"},
            {0, "1,000", "1,003", "100,030"},
            {0, "1000", "1,003", "100,030"},
            {0, "3", "6", "330"},
        };
        for (const auto& step : steps) {
            detail(f, step.line, kQty).setText(QString::fromUtf8(step.qty));
            QCOMPARE(f.Txt_Head2_6(5).text(), QString::fromUtf8(step.totalQty));
            QCOMPARE(f.Txt_Head2_6(6).text(), QString::fromUtf8(step.totalAmount));
        }
    }

    // A total reads every line of its column after each change: also the lines whose boxes were written since
    // without a calculation of their own, as many lines as the kind has now; a number or a sum beyond the amount
    // range fails the calculation at that total, and the next calculation reads the lines again. Line 0 holds 3 at
    // 100, line 1 4 at 10; then something happens, line 0 becomes 2; then line 1's quantity is written as 9 and
    // line 0 becomes 1.
    void totalsReadEveryLine_data() {
        QTest::addColumn<QString>("between");
        QTest::addColumn<QString>("totalQty");
        QTest::addColumn<QString>("totalAmount");
        QTest::addColumn<QString>("nextQty");
        QTest::addColumn<QString>("nextAmount");
        QTest::newRow("nothing") << "nothing" << "6" << "240" << "10" << "140";
        QTest::newRow("other line's quantity written") << "quantity" << "11" << "240" << "10" << "140";
        QTest::newRow("other line's amount written") << "amount" << "6" << "1,200" << "10" << "1,100";
        QTest::newRow("other line cleared") << "clear" << "2" << "200" << "10" << "100";
        QTest::newRow("one line on the slip") << "lines" << "2" << "200" << "1" << "100";
        QTest::newRow("quantity beyond the amount range") << "range" << "7" << "340" << "10" << "140";
        QTest::newRow("quantities summed beyond the amount range") << "sum" << "7" << "340" << "10" << "140";
    }
    void totalsReadEveryLine() {
        QFETCH(QString, between);
        QFETCH(QString, totalQty);
        QFETCH(QString, totalAmount);
        QFETCH(QString, nextQty);
        QFETCH(QString, nextAmount);
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        slipmodel::SlipModelState& s = slipmodel::state();
        const qint32 lines = s.MeisaiGyouMax[6];
        // Writes a box of line 1 as a program write does, without its change processing.
        const auto writeLine1 = [&](int box, const QString& text) {
            QVERIFY(e.Fnc_SetMeisaiText(kPerLine + box, text, -1, false, false));
        };
        detail(f, 0, kPrice).setText(QStringLiteral("100"));
        detail(f, 0, kQty).setText(QStringLiteral("3"));
        detail(f, 1, kPrice).setText(QStringLiteral("10"));
        detail(f, 1, kQty).setText(QStringLiteral("4"));
        QCOMPARE(f.Txt_Head2_6(5).text(), QStringLiteral("7"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("340"));
        if (between == QStringLiteral("quantity"))
            writeLine1(kQty, QStringLiteral("9"));
        else if (between == QStringLiteral("amount"))
            writeLine1(kAmount, QStringLiteral("1,000"));
        else if (between == QStringLiteral("clear"))
            QVERIFY(e.Fnc_SetMeisai_InitData(1, false));
        else if (between == QStringLiteral("lines"))
            s.MeisaiGyouMax[6] = 1;
        // Numbers that wide need a box without a length limit.
        else if (between == QStringLiteral("range") || between == QStringLiteral("sum"))
            detail(f, 1, kQty).setMaxLength(0);
        if (between == QStringLiteral("range"))
            writeLine1(kQty, QStringLiteral("999,999,999,999,999,999"));
        else if (between == QStringLiteral("sum"))
            writeLine1(kQty, QStringLiteral("922,337,203,685,477"));
        detail(f, 0, kQty).setText(QStringLiteral("2"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("200"));
        QCOMPARE(f.Txt_Head2_6(5).text(), totalQty);
        QCOMPARE(f.Txt_Head2_6(6).text(), totalAmount);
        writeLine1(kQty, QStringLiteral("9"));
        detail(f, 0, kQty).setText(QStringLiteral("1"));
        QCOMPARE(f.Txt_Head2_6(5).text(), nextQty);
        QCOMPARE(f.Txt_Head2_6(6).text(), nextAmount);
        s.MeisaiGyouMax[6] = lines;
    }

    // The totals of the kind on the window: switched to kind 5 and back, each kind's calculation reads and writes
    // its own boxes.
    void totalsOfTheKindShown() {
        Form1& f = w_->start({5, 6}, 6);
        FieldEngine& e = f.fields();
        const auto show = [&](int kind) {
            // The slip keyed on the kind shown goes with the switch: the clerk says so.
            if (f.holdsUserWork())
                platform::dialogs::queueMessageAnswer(platform::dialogs::vbYes);
            for (int i = 0; i < f.Cmb_DenpyouKind.listCount(); ++i) {
                if (f.Cmb_DenpyouKind.itemData(i) == kind)
                    f.Cmb_DenpyouKind.setListIndex(i);
            }
            QCOMPARE(slipmodel::state().NowDenpyouKind, kind);
        };
        const auto box = [&](int kind, int block, int item, int line) -> ui::TextBox& {
            qint32 first = -1, last = -1;
            const bool found = e.Fnc_GetBuffNoToTextIndexNo(kind, block, item, first, last, line);
            ui::ControlArray<ui::TextBox>* boxes =
                block == slipmodel::Meisai ? f.meisaiBoxes(kind) : f.head2Boxes(kind);
            if (!found || !boxes || first < 0 || first >= boxes->count())
                qFatal("kind %d has no box of item %d", kind, item);
            return (*boxes)(first);
        };
        detail(f, 0, kPrice).setText(QStringLiteral("100"));
        detail(f, 0, kQty).setText(QStringLiteral("3"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("300"));
        for (int round = 0; round < 2; ++round) {
            show(5);
            const slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[5];
            box(5, slipmodel::Meisai, m.SellPriceItem[0], 1).setText(QStringLiteral("20"));
            box(5, slipmodel::Meisai, m.QtyItem[0], 1).setText(QStringLiteral("5"));
            QCOMPARE(box(5, slipmodel::Meisai, m.SellAmountItem[0], 1).text(), QStringLiteral("100"));
            QCOMPARE(box(5, slipmodel::Head2, m.TotalQtyItem[0], 0).text(), QStringLiteral("5"));
            QCOMPARE(box(5, slipmodel::Head2, m.SellTotalItem, 0).text(), QStringLiteral("100"));
            show(6);
            detail(f, 1, kPrice).setText(QStringLiteral("10"));
            detail(f, 1, kQty).setText(QStringLiteral("4"));
            QCOMPARE(f.Txt_Head2_6(5).text(), QStringLiteral("4"));
            QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("40"));
        }
    }

    void boxRanges_data() {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("detail item 3 on line 2") << 1 << 3 << 2 << 33 << 33;
        QTest::newRow("two boxes on line 5") << 1 << 1 << 5 << 71 << 72;
        QTest::newRow("header item of four boxes") << 0 << 2 << 0 << 2 << 5;
        QTest::newRow("footer total") << 2 << 2 << 3 << 6 << 6;
    }
    void boxRanges() {
        QFETCH(int, block);
        QFETCH(int, item);
        QFETCH(int, line);
        Form1& f = w_->start();
        qint32 first = -7;
        qint32 last = -7;
        QVERIFY(f.fields().Fnc_GetBuffNoToTextIndexNo(6, block, item, first, last, line));
        QTEST(first, "first");
        QTEST(last, "last");
    }

    void boxRangeFaults() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        qint32 first = -7;
        qint32 last = -7;
        QVERIFY(e.Fnc_GetBuffNoToTextIndexNo(6, 3, 0, first, last, 0)); // no such block: nothing written
        QCOMPARE(first, -7);
        QVERIFY(!e.Fnc_GetBuffNoToTextIndexNo(11, 1, 0, first, last, 0));
        QVERIFY(!e.Fnc_GetBuffNoToTextIndexNo(6, 1, 26, first, last, 0));
        QVERIFY(!e.Fnc_GetBuffNoToTextIndexNo(6, 1, 0, first, last, 200000000));
    }

    // Written texts lose their surrounding blanks; the unchanged check and the leave-field processing.
    void headerSetters() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        QVERIFY(e.Fnc_SetHead1Text(1, QStringLiteral("  東京商事  "), -1, false, false));
        QCOMPARE(f.Txt_Head1_6(1).text(), QStringLiteral("東京商事"));
        f.Txt_Head1_6(1).setBackColor(0x123456);
        QVERIFY(e.Fnc_SetHead1Text(1, QStringLiteral(" 東京商事 "), -1, true, true));
        QCOMPARE(f.Txt_Head1_6(1).backColor(), ui::ColorNumber(0x123456)); // no leave-field processing
        QVERIFY(e.Fnc_SetHead1Text(1, QStringLiteral(" 東京商事 "), -1, true, false));
        QCOMPARE(f.Txt_Head1_6(1).backColor(), ui::ColorNumber(common::state().Setting.LostFocusColor));
        // A date box is formatted when the write asks for the leave-field processing.
        QVERIFY(e.Fnc_SetHead1Text(7, QStringLiteral("20240405"), -1, true, false));
        QCOMPARE(f.Txt_Head1_6(7).text(), QStringLiteral("2024/04/05"));
        QVERIFY(e.Fnc_SetHead2Text(0, QStringLiteral(" 摘要 "), -1, false, false));
        QCOMPARE(f.Txt_Head2_6(0).text(), QStringLiteral("摘要"));
        QString text = QStringLiteral("keep");
        QVERIFY(!e.Fnc_GetHead2TextValue(10, text, -1));
        QCOMPARE(text, QStringLiteral("keep"));
        QVERIFY(!f.ProgramUpdateFlag[6]);
    }

    // A detail write with the change check calculates the line like typed text; without it, it does not.
    void detailSetter() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        QVERIFY(e.Fnc_SetMeisaiText(kQty, QStringLiteral("4"), -1, false, false));
        QVERIFY(e.Fnc_SetMeisaiText(kPrice, QStringLiteral("25"), -1, false, false));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("0"));
        QVERIFY(e.Fnc_SetMeisaiText(kPrice, QStringLiteral(" 20 "), -1, false, true));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("80"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("80"));
        QVERIFY(e.Fnc_SetMeisaiText(-1, QStringLiteral("x"), -1, true, true));
        QVERIFY(e.Fnc_SetMeisaiText(kPrice, QStringLiteral("9"), 11, true, true)); // no such kind
        QVERIFY(!e.Fnc_SetMeisaiText(84, QStringLiteral("9"), -1, false, false));
    }

    // Every setter cuts its text at the first NUL and trims the blanks around it; other characters stay.
    void setterTexts_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "abc"
                               << "abc";
        QTest::newRow("blanks around") << "  abc "
                                       << "abc";
        QTest::newRow("blank inside") << "a b"
                                      << "a b";
        QTest::newRow("leading blank only") << " abc"
                                            << "abc";
        QTest::newRow("trailing blank only") << "abc "
                                             << "abc";
        QTest::newRow("NUL inside") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") << "ab";
        QTest::newRow("NUL then blank") << QStringLiteral("ab ") + QChar(0) + QStringLiteral("cd") << "ab";
        QTest::newRow("NUL first") << QChar(0) + QStringLiteral("cd") << "";
        QTest::newRow("full-width blank kept") << "　東京　"
                                               << "　東京　";
        QTest::newRow("tab kept") << "\tab\t"
                                  << "\tab\t";
        QTest::newRow("empty") << ""
                               << "";
    }
    void setterTexts() {
        QFETCH(QString, data);
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        f.Txt_Head1_6(1).setText(QStringLiteral("old"));
        f.Txt_Head2_6(0).setText(QStringLiteral("old"));
        detail(f, 1, 12).setText(QStringLiteral("old"));
        QVERIFY(e.Fnc_SetHead1Text(1, data, -1, false, false));
        QVERIFY(e.Fnc_SetHead2Text(0, data, -1, false, false));
        QVERIFY(e.Fnc_SetMeisaiText(kPerLine + 12, data, -1, false, false));
        QTEST(f.Txt_Head1_6(1).text(), "shown");
        QTEST(f.Txt_Head2_6(0).text(), "shown");
        QTEST(detail(f, 1, 12).text(), "shown");
    }

    // The change processing cuts a box's text to its item's byte width, a full-width character counting two.
    void cutToTheWidth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QString fits = QStringLiteral("ABCDEFGHIJKLMNOPQRS");
        QTest::newRow("ASCII at the width") << fits << fits;
        QTest::newRow("ASCII one over") << fits + QStringLiteral("T") << fits;
        QTest::newRow("short ASCII") << "AB"
                                     << "AB";
        QTest::newRow("wide last fits") << QStringLiteral("ABCDEFGHIJKLMNOPQ商")
                                        << QStringLiteral("ABCDEFGHIJKLMNOPQ商");
        QTest::newRow("wide last over") << QStringLiteral("ABCDEFGHIJKLMNOPQR商")
                                        << QStringLiteral("ABCDEFGHIJKLMNOPQR");
        QTest::newRow("half-width kana") << QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ")
                                         << QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃ");
        QTest::newRow("no Shift-JIS form") << QStringLiteral("AB\u00E9") << QStringLiteral("AB?");
    }
    void cutToTheWidth() {
        QFETCH(QString, typed);
        Form1& f = w_->start();
        ui::TextBox& name = f.Txt_Head1_6(16); // 19 bytes
        name.setMaxLength(0);
        name.setText(typed);
        QTEST(name.text(), "shown");
    }

    // A box's text cut after another one was: each text gets its own cut, whatever was cut before it.
    void cutAfterAnotherText_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("another short text")
            << QStringLiteral("大阪") << QStringLiteral("京都") << QStringLiteral("京都");
        QTest::newRow("the text before, again")
            << QStringLiteral("京都") << QStringLiteral("大阪") << QStringLiteral("大阪");
        QTest::newRow("longer, beginning alike")
            << QStringLiteral("東京都") << QStringLiteral("東京都千代田区丸の内一丁目")
            << QStringLiteral("東京都千代田区丸の");
        QTest::newRow("shorter, beginning alike")
            << QStringLiteral("東京都千代田区丸の内一丁目") << QStringLiteral("東京都") << QStringLiteral("東京都");
        QTest::newRow("the same text, last cut narrower")
            << QStringLiteral("大阪府大阪市北区梅田一丁目") << QStringLiteral("大阪府大阪市北区梅田一丁目")
            << QStringLiteral("大阪府大阪市北区梅");
        QTest::newRow("no Shift-JIS form")
            << QStringLiteral("AB商") << QStringLiteral("AB\u00E9商") << QStringLiteral("AB?商");
        QTest::newRow("ASCII after a wide text") << QStringLiteral("商品") << QStringLiteral("ABCDEFGHIJKLMNOPQRST")
                                                 << QStringLiteral("ABCDEFGHIJKLMNOPQRS");
    }
    void cutAfterAnotherText() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        Form1& f = w_->start();
        ui::TextBox& name = f.Txt_Head1_6(16); // 19 bytes
        name.setMaxLength(0);
        // Cut once in a narrower box and once in this one, so that both cuts of `before` were made.
        ui::TextBox& narrower = f.Txt_Head1_6(0); // 8 bytes
        narrower.setMaxLength(0);
        narrower.setText(before);
        name.setText(before);
        name.setText(typed);
        QTEST(name.text(), "shown");
        name.setText(QString());
        name.setText(typed);
        QTEST(name.text(), "shown");
    }

    // The same text typed into boxes of other widths is cut to each box's own width, again and again.
    void sameTextInBoxesOfOtherWidths() {
        Form1& f = w_->start();
        const QString text = QStringLiteral("東京都千代田区丸の内一丁目");
        const struct {
            int box;
            const char16_t* shown;
        } boxes[] = {
            {1, u"東京都千代田区丸の内一丁目"}, {16, u"東京都千代田区丸の"}, {0, u"東京都千"}, {15, u"東京都"}};
        for (int round = 0; round < 2; ++round) {
            for (const auto& b : boxes) {
                ui::TextBox& box = f.Txt_Head1_6(b.box);
                box.setMaxLength(0);
                box.setText(round == 0 ? text : QStringLiteral("大阪"));
                box.setText(text);
                QCOMPARE(box.text(), QString::fromUtf16(b.shown));
            }
        }
    }

    // Kind 8 shows its own detail lines under kind 7's header boxes.
    void kind8SharesKind7Headers() {
        Form1& f = w_->start({7, 8}, 8);
        FieldEngine& e = f.fields();
        QCOMPARE(e.Fnc_GetDenpyouBuffKind(1), 8);
        QCOMPARE(e.Fnc_GetDenpyouBuffKind(0), 7);
        QCOMPARE(e.Fnc_GetDenpyouBuffKind(2), 7);
        // The footer's billing date of kind 7's boxes, formatted by the leave-field processing.
        QVERIFY(e.Fnc_SetHead2Text(13, QStringLiteral("20240405"), -1, true, false));
        QCOMPARE(f.Txt_Head2_7(13).text(), QStringLiteral("2024/04/05"));
        QVERIFY(!f.ProgramUpdateFlag[8]);
        QVERIFY(!f.ProgramUpdateFlag[7]);
        // Quantities of the four sizes add up; the footer is kind 7's.
        ui::TextBox& size1 = f.Txt_MeisaiData8(4);
        key(f, size1, QStringLiteral("2"));
        key(f, f.Txt_MeisaiData8(10), QStringLiteral("3"));
        key(f, f.Txt_MeisaiData8(15), QStringLiteral("100"));
        QCOMPARE(f.Txt_MeisaiData8(11).text(), QStringLiteral("5"));
        QCOMPARE(f.Txt_MeisaiData8(16).text(), QStringLiteral("500"));
        QCOMPARE(f.Txt_Head2_7(12).text(), QStringLiteral("500"));
    }

    // Kind 0's header 1 lists more items than its window has boxes: reads and writes past the last box do
    // nothing.
    void kind0HeaderGuard() {
        Form1& f = w_->start({0}, 0);
        FieldEngine& e = f.fields();
        QString text = QStringLiteral("keep");
        QVERIFY(e.Fnc_GetHead1TextValue(28, text, -1));
        QCOMPARE(text, QStringLiteral("keep"));
        QVERIFY(e.Fnc_SetHead1Text(29, QStringLiteral("x"), -1, true, false));
        QVERIFY(e.Fnc_GetHead1TextValue(27, text, -1));
    }

    // A new slip: today's date in the shipping date when the option asks for it, the initial texts elsewhere.
    void newSlip_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("date");
        QTest::newRow("today") << 1 << "2024/03/09";
        QTest::newRow("option off") << 0 << "";
    }
    void newSlip() {
        QFETCH(int, option);
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        Form1& f = w_->start({6}, 6, [&] { common::state().Setting.DenpyouOption(6, 3) = qint16(option); });
        QTEST(f.Txt_Head1_6(7).text(), "date");
        QCOMPARE(f.Txt_Head1_6(0).text(), QString());
        for (int line = 0; line < 6; ++line) {
            QCOMPARE(detail(f, line, kQty).text(), QStringLiteral("0"));
            QCOMPARE(detail(f, line, kPrice).text(), QStringLiteral("0.00"));
            QCOMPARE(detail(f, line, kAmount).text(), QStringLiteral("0"));
            QCOMPARE(detail(f, line, 3).text(), QString());
        }
        QCOMPARE(f.Txt_Head2_6(5).text(), QStringLiteral("0"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("0"));
        QCOMPARE(f.Txt_Head2_6(9).text(), QString());
    }

    // A detail item whose boxes on the last lines lie outside the window (a damaged range) leaves those
    // boxes out; every other box of every item still gets its initial text.
    void newSlipPastTheLastBox() {
        Form1& f = w_->start();
        slipmodel::SlipModelState& s = slipmodel::state();
        s.MeisaiTextIndexRange(6, 0, 0) = 20;
        s.MeisaiTextIndexRange(6, 0, 1) = 20;
        for (int line = 0; line < 6; ++line) {
            for (int box : {kQty, kPrice, kAmount})
                detail(f, line, box).setText(QStringLiteral("7"));
        }
        detail(f, 4, 6).setText(QStringLiteral("x"));
        QVERIFY(f.fields().Fnc_SetMeisai_InitData(-1, false));
        QCOMPARE(detail(f, 4, 6).text(), QString()); // box 20 of line 4, written as item 0
        for (int line = 0; line < 6; ++line) {
            QCOMPARE(detail(f, line, kQty).text(), QStringLiteral("0"));
            QCOMPARE(detail(f, line, kPrice).text(), QStringLiteral("0.00"));
            QCOMPARE(detail(f, line, kAmount).text(), QStringLiteral("0"));
        }
    }

    // The date item of header 1 of every kind: today's date when the kind's options ask for it, else empty
    // even where the item's own input kind would give a date; the other date item of kinds 3 and 4 keeps the
    // initial text of its input kind.
    void newSlipDates_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("options"); // "option=value ..." set before the new slip
        QTest::addColumn<int>("dated");       // the item that shows today's date, -1 for none
        QTest::addColumn<int>("emptied");     // the item that is set empty, -1 for none
        QTest::addColumn<int>("other");       // a date item that keeps its input kind's text, -1 for none
        QTest::newRow("0") << 0 << "" << 16 << -1 << -1;
        QTest::newRow("0 off") << 0 << "3=0" << -1 << 16 << -1;
        QTest::newRow("1") << 1 << "" << 20 << -1 << -1;
        QTest::newRow("2") << 2 << "" << 10 << -1 << -1;
        QTest::newRow("3 purchase slip") << 3 << "" << 9 << -1 << 11;
        QTest::newRow("3 wholesale slip") << 3 << "0=1" << 11 << -1 << 9;
        QTest::newRow("3 off") << 3 << "4=0" << -1 << 9 << 11;
        QTest::newRow("4") << 4 << "" << 9 << 14 << -1;
        QTest::newRow("4 second date") << 4 << "5=0" << 14 << -1 << -1;
        QTest::newRow("4 order date off") << 4 << "3=0 5=0" << 14 << 9 << -1;
        QTest::newRow("5") << 5 << "" << 5 << -1 << -1;
        QTest::newRow("7") << 7 << "" << 6 << -1 << -1;
        QTest::newRow("8") << 8 << "" << 6 << -1 << -1;
        QTest::newRow("8 off") << 8 << "3=0" << -1 << 6 << -1;
    }
    void newSlipDates() {
        QFETCH(int, kind);
        QFETCH(QString, options);
        QFETCH(int, dated);
        QFETCH(int, emptied);
        QFETCH(int, other);
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        const auto prepare = [&] {
            for (const QString& o : options.split(u' ', Qt::SkipEmptyParts))
                common::state().Setting.DenpyouOption(kind, o.section(u'=', 0, 0).toInt()) =
                    qint16(o.section(u'=', 1).toInt());
        };
        // The sports slip II works with kind 7's header item definitions: both kinds are enabled.
        Form1& f = kind == 8 ? w_->start({7, 8}, 8, prepare) : w_->start({kind}, kind, prepare);
        FieldEngine& e = f.fields();
        auto firstBox = [&](int item) -> ui::TextBox& {
            qint32 first = 0, last = 0;
            e.Fnc_GetBuffNoToTextIndexNo(kind, 0, item, first, last, 0);
            return (*f.head1Boxes(kind))(first);
        };
        if (dated != -1)
            QCOMPARE(firstBox(dated).text(), QStringLiteral("2024/03/09"));
        if (emptied != -1) {
            // The item would give today's date by its own definition; the kind's rule overrides it.
            slipmodel::ItemDefinition& def = slipmodel::state().Head1ItemLists[kind].Items[emptied];
            def.InputParam[0] = 1;
            QVERIFY(e.Fnc_SetHead1_InitData());
            QCOMPARE(firstBox(emptied).text(), QString());
        }
        if (other != -1) {
            const slipmodel::ItemDefinition& def = slipmodel::state().Head1ItemLists[kind].Items[other];
            QCOMPARE(firstBox(other).text(), slipmodel::Fnc_GetInputKindInitText(def).trimmed());
        }
        // New slips on other days show their day, also a day seen before.
        for (const QDate day : {QDate(2024, 3, 10), QDate(2025, 1, 1), QDate(2024, 3, 10)}) {
            platform::datetime::ScopedFixedClock next(QDateTime(day, QTime(0, 0)));
            QVERIFY(e.Fnc_SetHead1_InitData());
            const QString text = day.toString(QStringLiteral("yyyy/MM/dd"));
            if (dated != -1)
                QCOMPARE(firstBox(dated).text(), text);
            if (emptied != -1)
                QCOMPARE(firstBox(emptied).text(), QString());
            QCOMPARE(slipmodel::todayText(), text);
        }
    }

    // Every box of an item with several boxes gets the item's initial text; header 2 too.
    void newSlipSeveralBoxes() {
        Form1& f = w_->start({6}, 6, [] {
            slipmodel::ItemDefinition& place = slipmodel::state().Head1ItemLists[6].Items[2]; // boxes 2..5
            place.InputKind = 2;
            place.InputParam[0] = 7;
            slipmodel::ItemDefinition& note = slipmodel::state().Head2ItemLists[6].Items[0]; // boxes 0..4
            note.InputKind = 9;
            note.InputParam[0] = 3;
        });
        for (int b = 2; b <= 5; ++b)
            QCOMPARE(f.Txt_Head1_6(b).text(), QStringLiteral("7"));
        QCOMPARE(f.Txt_Head1_6(6).text(), QString());
        for (int b = 0; b <= 4; ++b)
            QCOMPARE(f.Txt_Head2_6(b).text(), QStringLiteral("3"));
    }

    // The calculations of their own on the window: the sports slip II totals its sizes and writes its tax
    // totals into the footer boxes it shares with kind 7; the confectionery slip prices a line by the case.
    void sportsSlipOnTheWindow() {
        Form1& f = w_->start({7, 8}, 8);
        FieldEngine& e = f.fields();
        auto box = [&](int block, int item, int line) -> ui::TextBox& {
            qint32 first = 0, last = 0;
            e.Fnc_GetBuffNoToTextIndexNo(block == 1 ? 8 : 7, block, item, first, last, line);
            return block == 1 ? f.Txt_MeisaiData8(first) : f.Txt_Head2_7(first);
        };
        key(f, box(1, 4, 1), QStringLiteral("1"));
        key(f, box(1, 6, 1), QStringLiteral("2"));
        key(f, box(1, 10, 1), QStringLiteral("4"));
        key(f, box(1, 14, 1), QStringLiteral("100"));
        QCOMPARE(box(1, 11, 1).text(), QStringLiteral("7"));
        QCOMPARE(box(1, 15, 1).text(), QStringLiteral("700"));
        QCOMPARE(f.LineTax[1], Currency::parse(QStringLiteral("33.3333")));
        QCOMPARE(box(2, 7, 0).text(), QStringLiteral("667"));
        QCOMPARE(box(2, 8, 0).text(), QStringLiteral("33"));
        QCOMPARE(box(2, 9, 0).text(), QStringLiteral("700"));
        QVERIFY(!f.ProgramUpdateFlag[8]);
    }

    void confectioneryOnTheWindow() {
        Form1& g = w_->start({3}, 3);
        g.QuantityCand1[2] = Currency::fromInt(1200);
        g.QuantityCand3[2] = Currency::fromInt(50);
        g.QuantityFactor1[2] = Currency::fromInt(24);
        auto detail3 = [&](int item) -> ui::TextBox& {
            qint32 first = 0, last = 0;
            g.fields().Fnc_GetBuffNoToTextIndexNo(3, 1, item, first, last, 2);
            return g.Txt_MeisaiData3(first);
        };
        key(g, detail3(5), QStringLiteral("2"));
        QCOMPARE(detail3(7).text(), QStringLiteral("0"));
        QCOMPARE(detail3(9).text(), QStringLiteral("0"));
        QCOMPARE(detail3(11).text(), QStringLiteral("1,200.00"));
        QCOMPARE(detail3(13).text(), QStringLiteral("2,400"));
        QCOMPARE(g.Quantity[2], Currency::fromInt(1200));
    }

    // One line is reset without a calculation; the other lines and the totals stay.
    void resetOneLine() {
        Form1& f = w_->start();
        key(f, detail(f, 1, kQty), QStringLiteral("2"));
        key(f, detail(f, 2, kQty), QStringLiteral("5"));
        key(f, detail(f, 2, kPrice), QStringLiteral("10"));
        QVERIFY(f.fields().Fnc_SetMeisai_InitData(2, false));
        QCOMPARE(detail(f, 2, kQty).text(), QStringLiteral("0"));
        QCOMPARE(detail(f, 2, kPrice).text(), QStringLiteral("0.00"));
        QCOMPARE(detail(f, 2, kAmount).text(), QStringLiteral("0"));
        QCOMPARE(detail(f, 1, kQty).text(), QStringLiteral("2"));
        QCOMPARE(f.Txt_Head2_6(5).text(), QStringLiteral("7"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("50"));
    }

    // Resetting a line writes each box's initial text as a program write, also into boxes that show it already:
    // the program-update flag is lowered after, whatever the line held, and a box whose limit is now below the
    // text gets the text cut to it.
    void resetLineAgain_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("alignment");
        QTest::addColumn<QString>("price");
        QTest::newRow("line as new") << "new" << false << "0.00";
        QTest::newRow("line as new, alignment set-up") << "new" << true << "0.00";
        QTest::newRow("equal text of its own") << "copy" << false << "0.00";
        QTest::newRow("price keyed") << "keyed" << false << "0.00";
        QTest::newRow("price box limited below its text") << "limit" << false << "0.";
    }
    void resetLineAgain() {
        QFETCH(QString, before);
        QFETCH(bool, alignment);
        QFETCH(QString, price);
        Form1& f = w_->start();
        ui::TextBox& priceBox = detail(f, 2, kPrice);
        if (before == QStringLiteral("copy")) {
            priceBox.setText(QStringLiteral("x"));
            priceBox.setText(QString::fromLatin1("0.00"));
        } else if (before == QStringLiteral("keyed")) {
            key(f, priceBox, QStringLiteral("10"));
        } else if (before == QStringLiteral("limit")) {
            priceBox.setMaxLength(2);
        }
        f.ProgramUpdateFlag[6] = true;
        f.AlignmentChangeFlag[6] = alignment;
        QVERIFY(f.fields().Fnc_SetMeisai_InitData(2, false));
        f.AlignmentChangeFlag[6] = false;
        QVERIFY(!f.ProgramUpdateFlag[6]);
        QCOMPARE(priceBox.text(), price);
        QCOMPARE(detail(f, 2, kQty).text(), QStringLiteral("0"));
        QCOMPARE(detail(f, 2, kAmount).text(), QStringLiteral("0"));
        QCOMPARE(detail(f, 2, 3).text(), QString());
    }

    // The cut to the item's byte width, and where it leaves the caret.
    void cut() {
        Form1& f = w_->start();
        ui::TextBox& name = f.Txt_Head1_6(16); // 19 bytes
        name.setMaxLength(0);
        name.setFocus();
        name.userReplaceSelection(QString(30, QChar(u'商')));
        QCOMPARE(name.text(), QString(9, QChar(u'商')));
        QCOMPARE(name.selStart(), 9);
        name.userReplaceSelection(QString());
        name.setSelStart(0);
        name.userReplaceSelection(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        QCOMPARE(name.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
        QCOMPARE(name.selStart(), 19);
        // A text that fits keeps the caret where typing left it.
        ui::TextBox& code = f.Txt_Head1_6(0);
        key(f, code, QStringLiteral("1234"));
        code.setSelStart(2);
        f.typeText(QStringLiteral("9"));
        QCOMPARE(code.text(), QStringLiteral("12934"));
        QCOMPARE(code.selStart(), 3);
    }

    // Header and footer boxes are cut only; nothing is calculated.
    void headerChangeCalculatesNothing() {
        Form1& f = w_->start();
        f.Txt_Head2_6(6).setText(QStringLiteral("x"));
        key(f, f.Txt_Head1_6(12), QStringLiteral("9"));
        key(f, f.Txt_Head2_6(7), QStringLiteral("9"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("x"));
    }

    // A raised program-update flag silences one Change; the alignment set-up keeps it raised.
    void programUpdateFlag() {
        Form1& f = w_->start();
        ui::TextBox& qty = detail(f, 0, kQty);
        f.ProgramUpdateFlag[6] = true;
        qty.setText(QStringLiteral("5"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("0"));
        QVERIFY(!f.ProgramUpdateFlag[6]);
        f.ProgramUpdateFlag[6] = true;
        f.AlignmentChangeFlag[6] = true;
        qty.setText(QStringLiteral("6"));
        QVERIFY(f.ProgramUpdateFlag[6]);
        f.AlignmentChangeFlag[6] = false;
        f.ProgramUpdateFlag[6] = false;
        detail(f, 0, kPrice).setText(QStringLiteral("2"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("12"));
    }

    // While the current kind is one the catalogue does not enable, no box is processed.
    void disabledKind() {
        Form1& f = w_->start();
        slipmodel::state().NowDenpyouKind = 0;
        detail(f, 0, kQty).setText(QStringLiteral("5"));
        detail(f, 0, kPrice).setText(QStringLiteral("5"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("0"));
    }

    // The searches walk either way, stop at the first box that can take the focus and leave the page box
    // enabled.
    void searches() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        f.Txt_Head1_6(5).setEnabled(false);
        f.Txt_Head1_6(4).setVisible(false);
        f.Text1.setEnabled(false);
        qint32 found = -1;
        QVERIFY(e.Fnc_Text_T_KeyPress_IsMoveHead1TextOk(5, 0, 6, found, false));
        QCOMPARE(found, 3);
        QVERIFY(f.Text1.enabled());
        QVERIFY(f.activeControl() != &f.Txt_Head1_6(3));
        QVERIFY(e.Fnc_Text_T_KeyPress_IsMoveHead1TextOk(5, 0, 6, found, true));
        QCOMPARE(f.activeControl(), &f.Txt_Head1_6(3));
        found = -1;
        QVERIFY(e.Fnc_Text_T_KeyPress_IsMoveHead1TextOk(5, 4, 6, found, true));
        QCOMPARE(found, -1);
        // From line 0 into line 1.
        for (int i = 13; i <= 14; ++i)
            f.Txt_MeisaiData6(i).setEnabled(false);
        QVERIFY(e.Fnc_Text_T_KeyPress_IsMoveMeisaiTextOk(13, 20, 6, found, false));
        QCOMPARE(found, 15);
        // Kind 0's header 1 skips indexes past its last box; other arrays fail on them.
        found = -1;
        QVERIFY(e.Fnc_Text_T_KeyPress_IsMoveHead1TextOk(28, 30, 0, found, false));
        QCOMPARE(found, -1);
        QVERIFY(!e.Fnc_Text_T_KeyPress_IsMoveHead2TextOk(10, 12, 6, found, false));
        QVERIFY(f.Text1.enabled());
        // A move without a test fails on a box that cannot take the focus.
        f.Text1.setEnabled(false);
        QVERIFY(!e.Fnc_Text_T_Move_Head1(6, 5));
        QVERIFY(f.Text1.enabled());
        QVERIFY(e.Fnc_Text_T_Move_Head2(6, 9));
        QCOMPARE(f.activeControl(), &f.Txt_Head2_6(9));
        QVERIFY(!e.Fnc_IsMoveOkCtrl(f.Txt_Head1_6(4)));
        QVERIFY(e.Fnc_IsMoveOkCtrl(f.Txt_Head1_6(6)));
    }

    // Characters without a Shift-JIS form are refused with a beep, typed, committed or pasted; a typed "?"
    // and full-width text go in (the input method's wave dash as its Shift-JIS twin).
    void charactersWithoutShiftJis() {
        Form1& f = w_->start();
        ui::TextBox& name = f.Txt_Head1_6(16);
        key(f, name, QStringLiteral("AB"));
        const int beeps = ui::app().beepCount();
        f.commitText(QStringLiteral("😀"));
        f.typeText(QStringLiteral("𠀋"));
        f.commitText(QStringLiteral("\u2603"));
        QCOMPARE(name.text(), QStringLiteral("AB"));
        QCOMPARE(ui::app().beepCount(), beeps + 3);
        f.typeText(QStringLiteral("?"));
        f.commitText(QStringLiteral("商〜"));
        QCOMPARE(name.text(), QStringLiteral("AB?商～"));
        QCOMPARE(ui::app().beepCount(), beeps + 3);
        QApplication::clipboard()->setText(QStringLiteral("x😀y"));
        f.pressKey('V', ui::CtrlKey);
        QCOMPARE(name.text(), QStringLiteral("AB?商～"));
        QCOMPARE(ui::app().beepCount(), beeps + 4);
        // A paste is taken whole, its lines after the first too: one without a Shift-JIS form refuses all of it.
        QApplication::clipboard()->setText(QStringLiteral("xy\r\n😀"));
        f.pressKey('V', ui::CtrlKey);
        QCOMPARE(name.text(), QStringLiteral("AB?商～"));
        QCOMPARE(ui::app().beepCount(), beeps + 5);
    }

    // The yen and overline keys of the Japanese keyboard give U+00A5 and U+203E: typed or committed they go in as
    // the code page's 0x5C and 0x7E, shown as the backslash and tilde the slip files have always held there.
    void yenAndOverlineKeys() {
        Form1& f = w_->start();
        ui::TextBox& name = f.Txt_Head1_6(16);
        const int beeps = ui::app().beepCount();
        key(f, name, QStringLiteral("\u00A5100"));
        f.commitText(QStringLiteral("\u203E\u00A5"));
        QCOMPARE(name.text(), QStringLiteral("\\100~\\"));
        QCOMPARE(ui::app().beepCount(), beeps);
    }

    // The events reach the engine: a key the filter refuses changes nothing, and a LostFocus handler called
    // from code runs the whole leave-field processing.
    void events() {
        Form1& f = w_->start();
        ui::TextBox& goods = detail(f, 0, 0); // digits only
        key(f, goods, QStringLiteral("1a2"));
        QCOMPARE(goods.text(), QStringLiteral("12"));
        ui::TextBox& date = f.Txt_Head1_6(7);
        date.setText(QStringLiteral("20240102"));
        date.onLostFocus();
        QCOMPARE(date.text(), QStringLiteral("2024/01/02"));
    }

    // The same road through the Qt view, as the clerk types: the quantity calculates the line, Enter moves on,
    // and a pasted or committed character without a Shift-JIS form is refused with a beep. Runs last: the views
    // stay installed.
    void keyingThroughTheView() {
        Form1& f = w_->start();
        ui::qt::Views::install();
        f.hide();
        f.show();
        QApplication::processEvents();
        ui::TextBox& price = detail(f, 3, kPrice);
        f.fields().Fnc_SetMeisaiText(price.index(), QStringLiteral("1,500.00"), -1, false, true);
        ui::TextBox& qty = detail(f, 3, kQty);
        qty.setFocus();
        QApplication::processEvents();
        QWidget* widget = ui::qt::Views::instance()->viewOf(f)->widgetOf(qty);
        QVERIFY(widget);
        QTest::keyClicks(widget, QStringLiteral("12"));
        QCOMPARE(qty.text(), QStringLiteral("12"));
        QCOMPARE(detail(f, 3, kAmount).text(), QStringLiteral("18,000"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("18,000"));
        QTest::keyClick(widget, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(f.activeControl(), &price);

        ui::TextBox& name = f.Txt_Head1_6(16);
        name.setFocus();
        QApplication::processEvents();
        QWidget* nameWidget = ui::qt::Views::instance()->viewOf(f)->widgetOf(name);
        QTest::keyClicks(nameWidget, QStringLiteral("AB"));
        const int beeps = ui::app().beepCount();
        QApplication::clipboard()->setText(QStringLiteral("x😀y"));
        QTest::keyClick(nameWidget, Qt::Key_V, Qt::ControlModifier);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("😀"));
        QApplication::sendEvent(nameWidget, &commit);
        QApplication::processEvents();
        QCOMPARE(name.text(), QStringLiteral("AB"));
        QCOMPARE(static_cast<QLineEdit*>(nameWidget)->text(), QStringLiteral("AB"));
        QCOMPARE(ui::app().beepCount(), beeps + 2);
        QApplication::clipboard()->setText(QStringLiteral("商品"));
        QTest::keyClick(nameWidget, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(name.text(), QStringLiteral("AB商品"));

        // Text an input method commits passes a box's key filter character by character, as keys do, a full-width
        // digit of a number or code as its half-width form: １2３ enters 商品№ (digits only) as 123, and ５ enters
        // 数量 as 5, which the line is calculated with.
        const auto commitInto = [&f](ui::TextBox& box, const QString& text) {
            box.setFocus();
            QApplication::processEvents();
            QWidget* widget = ui::qt::Views::instance()->viewOf(f)->widgetOf(box);
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(widget, &event);
            QApplication::processEvents();
            return widget;
        };
        ui::TextBox& goods = detail(f, 4, 0);
        QWidget* goodsWidget = commitInto(goods, QStringLiteral("１2３"));
        QCOMPARE(goods.text(), QStringLiteral("123"));
        QCOMPARE(static_cast<QLineEdit*>(goodsWidget)->text(), QStringLiteral("123"));
        ui::TextBox& fullWidthQty = detail(f, 4, kQty);
        commitInto(fullWidthQty, QStringLiteral("５"));
        QCOMPARE(fullWidthQty.text(), QStringLiteral("5"));
        ui::TextBox& price4 = detail(f, 4, kPrice);
        price4.setFocus();
        QApplication::processEvents();
        QTest::keyClicks(ui::qt::Views::instance()->viewOf(f)->widgetOf(price4), QStringLiteral("120"));
        name.setFocus();
        QApplication::processEvents();
        QCOMPARE(fullWidthQty.text(), QStringLiteral("5"));
        QCOMPARE(detail(f, 4, kAmount).text(), QStringLiteral("600"));
        f.hide();
        ui::app().setModalHost(nullptr);
    }
};

QTEST_MAIN(TestFieldEngineWindow)
#include "test_fieldengine_window.moc"
