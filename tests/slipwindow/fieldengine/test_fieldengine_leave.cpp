// Leaving an entry box: the formatting of every input kind, the check digit, the copied quantity, the
// conditions of the data layout, follow-up and billing dates, the nesting guard, and the line calculated once
// more when the formatting changed what a box shows.
#include "common/state.h"
#include "platform/datetime/clock.h"
#include "platform/text/cp932.h"
#include "platform/ui/keys.h"
#include "slip_window.h"
#include "slipwindow/fieldengine/condition_boxes.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/slipwindow_state.h"

#include <QSet>
#include <QtTest>

using fieldengine::FieldEngine;
using fieldengine::LeaveWrite;
using fieldtest::SlipWindow;
using platform::vb::Currency;
using slipwindow::Form1;
namespace ui = platform::ui;

namespace {

constexpr int kPerLine = 14;

slipmodel::ItemDefinition itemOf(int inputKind, int thousands, int decimals) {
    slipmodel::ItemDefinition d;
    d.InputKind = qint16(inputKind);
    d.InputParam[0] = qint16(thousands);
    d.InputParam[1] = qint16(decimals);
    return d;
}

// Leaves a box as the user does: the focus goes elsewhere.
void leave(Form1& f, ui::TextBox& box) {
    box.setFocus();
    f.Text3.setVisible(true);
    f.Text3.setFocus();
}

// One condition of the kind-6 layout (style 0): when the box of `source` holds one of `values`, the two target
// items get their values.
slipmodel::DataLayOutJyouken condition(int sourceLayOutItem, const QString& values, int target0, const QString& value0,
                                       int target1 = -1, const QString& value1 = QString()) {
    slipmodel::DataLayOutJyouken c;
    c.ItemNo = slipmodel::state().DataLayOutItemLists(6, 0).Items[sourceLayOutItem].ColumnNo;
    c.Values = values;
    c.Target = {qint16(target0), qint16(target1)};
    c.Value[0] = value0;
    c.Value[1] = value1;
    return c;
}

void setConditions(const QList<slipmodel::DataLayOutJyouken>& conds) {
    slipmodel::DataLayOutJyoukenList& list = slipmodel::state().DataLayOutJyoukenLists(6, 0);
    list.Count = qint32(conds.size());
    list.Conds.redim(0, std::max<int>(0, int(conds.size()) - 1));
    for (int i = 0; i < conds.size(); ++i)
        list.Conds[i] = conds[i];
}

} // namespace

class TestFieldEngineLeave : public QObject {
    Q_OBJECT

    std::unique_ptr<SlipWindow> w_;

private slots:
    void init() { w_ = std::make_unique<SlipWindow>(); }
    void cleanup() { w_.reset(); }

    void formatting_data() {
        QTest::addColumn<int>("inputKind");
        QTest::addColumn<int>("thousands");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("write");
        const int silent = int(LeaveWrite::Silent);
        const int change = int(LeaveWrite::WithChange);
        QTest::newRow("1: separators") << 1 << 1 << 0 << 9 << "1234567"
                                       << "1,234,567" << silent;
        QTest::newRow("1: too wide") << 1 << 1 << 0 << 9 << "1234567890"
                                     << "" << silent;
        QTest::newRow("1: letters") << 1 << 1 << 0 << 9 << "abc"
                                    << "" << silent;
        QTest::newRow("1: half up") << 1 << 1 << 0 << 9 << "1234.5"
                                    << "1,235" << silent;
        QTest::newRow("1: negative") << 1 << 1 << 0 << 9 << "-5"
                                     << "-5" << silent;
        QTest::newRow("1: decimals") << 1 << 1 << 2 << 12 << "1.005"
                                     << "1.01" << silent;
        QTest::newRow("1: padded decimals") << 1 << 1 << 2 << 12 << "1,500"
                                            << "1,500.00" << silent;
        QTest::newRow("1: empty") << 1 << 1 << 0 << 9 << ""
                                  << "" << silent;
        QTest::newRow("2: letters") << 2 << 0 << 0 << 9 << "abc"
                                    << "0" << silent;
        QTest::newRow("2: as typed") << 2 << 0 << 0 << 9 << " 12 "
                                     << "12" << silent;
        QTest::newRow("2: decimals kept") << 2 << 0 << 0 << 9 << "1.5"
                                          << "1.5" << silent;
        QTest::newRow("2: with decimals") << 2 << 0 << 1 << 5 << "2.25"
                                          << "2.3" << silent;
        QTest::newRow("3: day of month") << 3 << 0 << 0 << 10 << "0405"
                                         << "2024/04/05" << change;
        QTest::newRow("4: full date") << 4 << 0 << 0 << 10 << " 20241231 "
                                      << "2024/12/31" << change;
        QTest::newRow("3: no date") << 3 << 0 << 0 << 10 << "abc"
                                    << "" << change;
        // A time of day alone is no date (it stood for 1899/12/30).
        QTest::newRow("3: a time alone") << 3 << 0 << 0 << 10 << "12:30"
                                         << "" << change;
        QTest::newRow("8: number") << 8 << 1 << 0 << 11 << "1234"
                                   << "1,234" << silent;
        QTest::newRow("8: text") << 8 << 1 << 0 << 11 << " abc "
                                 << "abc" << silent;
        QTest::newRow("13: letters") << 13 << 0 << 2 << 10 << "abc"
                                     << "0" << silent;
        QTest::newRow("15: number") << 15 << 0 << 2 << 10 << " 7 "
                                    << "7" << silent;
        QTest::newRow("0: untouched") << 0 << 0 << 0 << 10 << " a "
                                      << " a " << int(LeaveWrite::None);
        QTest::newRow("26: untouched") << 26 << 0 << 0 << 10 << "12"
                                       << "12" << int(LeaveWrite::None);
    }
    void formatting() {
        QFETCH(int, inputKind);
        QFETCH(int, thousands);
        QFETCH(int, decimals);
        QFETCH(int, width);
        QFETCH(QString, text);
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        QString shown;
        const LeaveWrite write =
            fieldengine::leaveFieldText(itemOf(inputKind, thousands, decimals), width, text, shown);
        QTEST(shown, "shown");
        QTEST(int(write), "write");
    }

    // A value read from a data file, made ready by its value kind, written into a box of the width (which cuts it as
    // a box does), the box left: the fault named, and whether free text was cut. Numbers are read by the strict rule
    // of the data read and dates whole before the width applies; codes become half-width and are refused when still
    // too wide; free text is cut.
    void readValues_data() {
        QTest::addColumn<int>("inputKind");
        QTest::addColumn<int>("valueKind");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("cut");
        using F = fieldengine::ReadValueFault;
        constexpr int Number = int(slipmodel::ValueKind::Number);
        constexpr int Date = int(slipmodel::ValueKind::Date);
        constexpr int Code = int(slipmodel::ValueKind::Code);
        constexpr int Text = int(slipmodel::ValueKind::FreeText);
        QTest::newRow("number") << 1 << Number << 0 << 12 << "1200" << int(F::None) << false;
        QTest::newRow("number with comma and blanks") << 1 << Number << 2 << 12 << " 1,200.5 " << int(F::None) << false;
        QTest::newRow("full-width number") << 1 << Number << 0 << 12 << "－１，２００" << int(F::None) << false;
        QTest::newRow("empty") << 1 << Number << 0 << 12 << "  " << int(F::None) << false;
        QTest::newRow("letters") << 1 << Number << 0 << 12 << "abc" << int(F::NotNumber) << false;
        QTest::newRow("digits and a letter") << 1 << Number << 0 << 12 << "3X" << int(F::NotNumber) << false;
        QTest::newRow("too wide") << 1 << Number << 2 << 12 << "10000000" << int(F::TooWide) << false;
        QTest::newRow("as wide as the box") << 1 << Number << 2 << 12 << "9999999" << int(F::None) << false;
        QTest::newRow("more decimals") << 1 << Number << 0 << 12 << "1.5" << int(F::Rounded) << false;
        QTest::newRow("zero decimals more") << 1 << Number << 0 << 12 << "2.00" << int(F::None) << false;
        QTest::newRow("comma out of its groups") << 1 << Number << 0 << 12 << "1,5" << int(F::NotNumber) << false;
        QTest::newRow("commas between single digits")
            << 1 << Number << 0 << 12 << "1,0,0" << int(F::NotNumber) << false;
        QTest::newRow("hex") << 1 << Number << 0 << 12 << "&H10" << int(F::NotNumber) << false;
        QTest::newRow("octal") << 1 << Number << 0 << 12 << "&O10" << int(F::NotNumber) << false;
        QTest::newRow("exponent") << 1 << Number << 0 << 12 << "1d3" << int(F::NotNumber) << false;
        QTest::newRow("blanks wider than the box")
            << 1 << Number << 0 << 12 << "            10" << int(F::None) << false;
        QTest::newRow("leading zeros wider than the box")
            << 1 << Number << 0 << 12 << "000000000000010" << int(F::None) << false;
        QTest::newRow("count, no number") << 2 << Number << 0 << 12 << "x" << int(F::NotNumber) << false;
        QTest::newRow("count, empty") << 2 << Number << 0 << 12 << "" << int(F::None) << false;
        QTest::newRow("count cut by its box") << 2 << Number << 0 << 1 << "12" << int(F::TooWide) << false;
        QTest::newRow("date") << 3 << Date << 0 << 10 << "2026/2/3" << int(F::None) << false;
        QTest::newRow("no such day") << 3 << Date << 0 << 10 << "2026/02/29" << int(F::NotDate) << false;
        QTest::newRow("no such month") << 4 << Date << 0 << 10 << "2026/13/45" << int(F::NotDate) << false;
        QTest::newRow("no date") << 3 << Date << 0 << 10 << "" << int(F::None) << false;
        QTest::newRow("date in words, wider than the box")
            << 3 << Date << 0 << 10 << "2026年12月15日" << int(F::None) << false;
        QTest::newRow("date between blanks") << 3 << Date << 0 << 10 << "  2026/12/01  " << int(F::None) << false;
        QTest::newRow("text after a date") << 3 << Date << 0 << 10 << "2026/12/01x" << int(F::NotDate) << false;
        QTest::newRow("a time alone") << 3 << Date << 0 << 10 << "12:30" << int(F::NotDate) << false;
        QTest::newRow("number or text: text") << 8 << Number << 0 << 12 << "A-12" << int(F::None) << false;
        QTest::newRow("number or text: too wide") << 8 << Number << 0 << 4 << "12345" << int(F::TooWide) << false;
        QTest::newRow("code") << 0 << Code << 0 << 13 << "4901234567894" << int(F::None) << false;
        QTest::newRow("full-width code") << 0 << Code << 0 << 13 << "４９０１２３４５６７８９４" << int(F::None)
                                         << false;
        QTest::newRow("code one past its box") << 0 << Code << 0 << 13 << "49012345678941" << int(F::TooWide) << false;
        QTest::newRow("text") << 0 << Text << 0 << 4 << "abc" << int(F::None) << false;
        QTest::newRow("text cut") << 0 << Text << 0 << 4 << "あいう" << int(F::None) << true;
        QTest::newRow("text with blanks after it") << 0 << Text << 0 << 4 << "あい   " << int(F::None) << false;
    }
    void readValues() {
        QFETCH(int, inputKind);
        QFETCH(int, valueKind);
        QFETCH(int, decimals);
        QFETCH(int, width);
        QFETCH(QString, read);
        QFETCH(bool, cut);
        const slipmodel::ItemDefinition item = itemOf(inputKind, 1, decimals);
        const fieldengine::ReadValue prepared =
            fieldengine::prepareReadValue(item, slipmodel::ValueKind(valueKind), read, width);
        QCOMPARE(prepared.cut, cut);
        // The box takes what fits its width, at a whole character.
        QString left;
        fieldengine::leaveFieldText(item, width, platform::text::leftB(prepared.boxText, width), left);
        QTEST(int(fieldengine::readValueFault(item, prepared, left)), "fault");
    }

    void checkDigits_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("digit");
        QTest::newRow("12345678") << "12345678" << 4;
        QTest::newRow("1234567") << "1234567" << 8;
        QTest::newRow("hyphen keeps its place") << "12-34" << 0;
        QTest::newRow("total ending in 0") << "55" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters only") << "AB" << 0;
    }
    void checkDigits() {
        QFETCH(QString, number);
        QTEST(fieldengine::slipNumberCheckDigit(number), "digit");
    }

    // The typed-in pairing of header boxes and layout items: rows per kind and a sample of each direction.
    void conditionTable() {
        const int rows[9] = {6, 5, 12, 6, 11, 4, 7, 4, 4};
        for (int k = 0; k <= 8; ++k)
            QCOMPARE(fieldengine::conditionBoxTable(k).count, rows[k]);
        QCOMPARE(fieldengine::conditionBoxTable(9).count, 0);
        struct Source {
            int kind, block, box, item;
        };
        for (const Source& s : {Source{6, 0, 0, 2}, Source{6, 0, 1, 1}, Source{6, 0, 6, 7}, Source{6, 0, 18, 19},
                                Source{6, 2, 8, 41}, Source{0, 0, 25, 24}, Source{2, 0, 12, 10}, Source{4, 0, 17, 14},
                                Source{8, 2, 9, 45}, Source{1, 2, 19, 61}}) {
            qint32 item = -1;
            QVERIFY(fieldengine::conditionItemOfBox(s.kind, s.block, s.box, item));
            QCOMPARE(item, s.item);
            qint32 block = -1, box = -1;
            QVERIFY(fieldengine::conditionBoxOfItem(s.kind, s.item, block, box));
            QCOMPARE(block, s.block);
            QCOMPARE(box, s.box);
        }
        qint32 item = -1, block = -1, box = -1;
        QVERIFY(!fieldengine::conditionItemOfBox(6, 0, 7, item)); // target only
        QVERIFY(fieldengine::conditionBoxOfItem(6, 8, block, box));
        QCOMPARE(box, 7);
        QVERIFY(fieldengine::conditionBoxOfItem(2, 43, block, box));
        QCOMPARE(block, 2);
        QCOMPARE(box, 10);
        QVERIFY(!fieldengine::conditionItemOfBox(6, 2, 5, item));
        QVERIFY(!fieldengine::conditionItemOfBox(6, 1, 0, item));
        QVERIFY(!fieldengine::conditionBoxOfItem(6, 20, block, box));
        QVERIFY(!fieldengine::conditionBoxOfItem(6, -1, block, box));
    }

    // The pairing of header boxes and layout items, every pair of every kind in both directions, written out
    // as the layout files' users know it: "h1 1-23:1" pairs header-1 boxes 1..23 with items 1..23, "t1"/"t2"
    // rows serve as targets only. Any other box is no source and any other item reaches no box.
    void conditionTablesOfEveryKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<int>("head1Boxes");
        QTest::addColumn<int>("head2Boxes");
        QTest::newRow("0") << 0 << "h1 1-23:1, h1 25:24, h2 0-7:45, h2 8-11:59, t1 26:25, t1 27:26" << 28 << 19;
        QTest::newRow("1") << 1 << "h1 1-31:1, h2 0-7:50, h2 16-19:58, t1 32:32, t1 33:33" << 34 << 21;
        QTest::newRow("2") << 2
                           << "h1 0-8:1, h1 9:13, h1 10:14, h1 11:16, h1 12:10, h1 13:11, h1 14:12, h1 15:15, "
                              "h1 17:18, h2 0-3:33, t1 16:17, t2 10:43"
                           << 18 << 12;
        QTest::newRow("3") << 3 << "h1 0-13:1, h1 15:16, h1 17:18, h2 0-6:39, t1 14:15, t1 16:17" << 18 << 13;
        QTest::newRow("4") << 4
                           << "h1 0-11:1, h1 12:15, h1 14:13, h1 15:16, h1 16:19, h1 17:14, h1 20:21, h2 0-2:33, "
                              "t1 13:18, t1 18:17, t1 19:20"
                           << 21 << 8;
        QTest::newRow("5") << 5 << "h1 1-13:1, h1 15:15, h2 0-3:27, t1 14:14" << 16 << 8;
        QTest::newRow("6") << 6 << "h1 0:2, h1 1:1, h1 2-6:3, h1 8-18:9, h2 0-4:33, h2 7-8:40, t1 7:8" << 19 << 10;
        QTest::newRow("7") << 7 << "h1 1-15:1, h1 17:17, h2 0-9:30, t1 16:16" << 18 << 14;
        QTest::newRow("8") << 8 << "h1 1-15:1, h1 17:17, h2 0-9:36, t1 16:16" << 18 << 14;
    }
    void conditionTablesOfEveryKind() {
        QFETCH(int, kind);
        QFETCH(QString, pairs);
        QFETCH(int, head1Boxes);
        QFETCH(int, head2Boxes);
        QSet<QString> sources; // "block:box"
        QSet<int> items;
        for (const QString& pair : pairs.split(QStringLiteral(", "))) {
            const QString side = pair.section(u' ', 0, 0);
            const QString boxes = pair.section(u' ', 1).section(u':', 0, 0);
            const int firstItem = pair.section(u':', 1).toInt();
            const int firstBox = boxes.section(u'-', 0, 0).toInt();
            const int lastBox = boxes.contains(u'-') ? boxes.section(u'-', 1).toInt() : firstBox;
            const int block = side.endsWith(u'1') ? 0 : 2;
            const bool targetOnly = side.startsWith(u't');
            for (int box = firstBox; box <= lastBox; ++box) {
                const int item = firstItem + box - firstBox;
                const QString where =
                    QStringLiteral("kind %1 block %2 box %3 item %4").arg(kind).arg(block).arg(box).arg(item);
                qint32 gotItem = -1;
                QVERIFY2(fieldengine::conditionItemOfBox(kind, block, box, gotItem) != targetOnly, qPrintable(where));
                if (!targetOnly) {
                    QVERIFY2(gotItem == item, qPrintable(where));
                    sources.insert(QStringLiteral("%1:%2").arg(block).arg(box));
                }
                qint32 gotBlock = -1, gotBox = -1;
                QVERIFY2(fieldengine::conditionBoxOfItem(kind, item, gotBlock, gotBox), qPrintable(where));
                QVERIFY2(gotBlock == block && gotBox == box, qPrintable(where));
                items.insert(item);
            }
        }
        for (const int block : {0, 1, 2}) {
            const int count = block == 0 ? head1Boxes : block == 2 ? head2Boxes : 20;
            for (int box = -1; box <= count; ++box) {
                if (sources.contains(QStringLiteral("%1:%2").arg(block).arg(box)))
                    continue;
                qint32 item = -1;
                QVERIFY2(!fieldengine::conditionItemOfBox(kind, block, box, item),
                         qPrintable(QStringLiteral("block %1 box %2").arg(block).arg(box)));
            }
        }
        for (int item = -1; item <= 80; ++item) {
            qint32 block = -1, box = -1;
            if (!items.contains(item))
                QVERIFY2(!fieldengine::conditionBoxOfItem(kind, item, block, box), qPrintable(QString::number(item)));
        }
    }

    // The rules of the kinds besides the E format on the window: kind 2 reaches a footer date that serves as a
    // target only, kind 8 writes the header boxes it shares with kind 7 by its own table.
    void conditionsOfOtherKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sourceBox");
        QTest::addColumn<int>("sourceItem");
        QTest::addColumn<int>("head1Target");
        QTest::addColumn<int>("head1Box");
        QTest::addColumn<int>("head2Target");
        QTest::addColumn<int>("head2Box");
        QTest::addColumn<QString>("head2Value");
        QTest::addColumn<QString>("head2Shown");
        // Kind 2: "取引先名" sets "発行年月日" and the footer's "受領年月日".
        QTest::newRow("2") << 2 << 12 << 10 << 17 << 16 << 43 << 10 << "20240305"
                           << "2024/03/05";
        // Kinds 7 and 8: "a欄の内容" sets "年月日" and the third line of "送り先・備考".
        QTest::newRow("7") << 7 << 8 << 8 << 16 << 16 << 32 << 2 << " B2 "
                           << "B2";
        QTest::newRow("8") << 8 << 8 << 8 << 16 << 16 << 38 << 2 << " B2 "
                           << "B2";
    }
    void conditionsOfOtherKinds() {
        QFETCH(int, kind);
        QFETCH(int, sourceBox);
        QFETCH(int, sourceItem);
        QFETCH(int, head1Target);
        QFETCH(int, head1Box);
        QFETCH(int, head2Target);
        QFETCH(int, head2Box);
        QFETCH(QString, head2Value);
        // The sports slip II works with kind 7's header item definitions: both kinds are enabled.
        Form1& f = kind == 8 ? w_->start({7, 8}, 8) : w_->start({kind}, kind);
        slipmodel::SlipModelState& s = slipmodel::state();
        const qint16 style = s.LayOutHeader.LayOutStyle;
        slipmodel::DataLayOutJyouken c;
        c.ItemNo = s.DataLayOutItemLists(kind, style).Items[sourceItem].ColumnNo;
        c.Values = QStringLiteral("K1,K2");
        c.Target = {qint16(head1Target), qint16(head2Target)};
        c.Value[0] = QStringLiteral("20240102");
        c.Value[1] = head2Value;
        slipmodel::DataLayOutJyoukenList& list = s.DataLayOutJyoukenLists(kind, style);
        list.Count = 1;
        list.Conds.redim(0, 0);
        list.Conds[0] = c;
        ui::TextBox& source = (*f.head1Boxes(kind))(sourceBox);
        ui::TextBox& date = (*f.head1Boxes(kind))(head1Box);
        ui::TextBox& footer = (*f.head2Boxes(kind))(head2Box);
        source.setText(QStringLiteral("K2"));
        leave(f, source);
        // Each target gets its own leave-field processing: the header date is formatted.
        QCOMPARE(date.text(), QStringLiteral("2024/01/02"));
        QTEST(footer.text(), "head2Shown");
        source.setText(QStringLiteral("K3"));
        leave(f, source);
        QCOMPARE(date.text(), QString());
        QCOMPARE(footer.text(), QString());
    }

    // The slip number's check digit goes into box 18 when the calculation settings ask for it.
    void checkDigitOnTheWindow_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("digit");
        QTest::newRow("on") << 1 << "4";
        QTest::newRow("off") << 0 << "";
    }
    void checkDigitOnTheWindow() {
        QFETCH(int, option);
        Form1& f = w_->start();
        common::state().Setting.DenpyouOption(6, 6) = qint16(option);
        f.Txt_Head1_6(17).setFocus();
        f.typeText(QStringLiteral("12345678\r"));
        QTEST(f.Txt_Head1_6(18).text(), "digit");
    }

    // A quantity or price that the program writes and leaving rounds, or drops as too wide, is calculated once more.
    // (Keyed, such a value is refused with the box's message and kept: test_keyed_values.)
    void formattingChangesTheLine() {
        Form1& f = w_->start();
        ui::TextBox& qty = f.Txt_MeisaiData6(7);
        ui::TextBox& price = f.Txt_MeisaiData6(8);
        ui::TextBox& amount = f.Txt_MeisaiData6(9);
        qty.setText(QStringLiteral("1.5"));
        f.fields().Fnc_Text_T_LostFocus(qty, 7, 6);
        QCOMPARE(qty.text(), QStringLiteral("2"));
        price.setFocus();
        f.typeText(QStringLiteral("100"));
        QCOMPARE(amount.text(), QStringLiteral("200"));
        qty.setFocus();
        f.typeText(QStringLiteral("1000"));
        price.setFocus();
        price.setText(QStringLiteral("1.005"));
        QCOMPARE(amount.text(), QStringLiteral("1,005"));
        f.fields().Fnc_Text_T_LostFocus(price, 8, 6);
        qty.setFocus();
        QCOMPARE(price.text(), QStringLiteral("1.01"));
        QCOMPARE(amount.text(), QStringLiteral("1,010"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("1,010"));
        // A keyed quantity too wide for its box is no longer dropped on leaving: it is said, and kept with the focus
        // (test_keyed_values); put right, the line is calculated with it.
        f.typeText(QStringLiteral("123456789012"));
        price.setFocus();
        QCOMPARE(qty.text(), QStringLiteral("123456789012"));
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&qty));
        qty.setText(QString());
        f.typeText(QStringLiteral("1"));
        price.setFocus();
        QCOMPARE(qty.text(), QStringLiteral("1"));
        QCOMPARE(amount.text(), QStringLiteral("1"));
        // A value that leaving shows unchanged calculates nothing more.
        const Currency tax = f.LineTax[0];
        f.LineTax[0] = Currency::fromInt(99);
        qty.setFocus();
        QCOMPARE(f.LineTax[0], Currency::fromInt(99));
        f.LineTax[0] = tax;
    }

    // Values written as the import writes them (change processing, then the leave-field processing): a value
    // that the formatting rounds is calculated once more, so amount and footer match what the boxes show.
    void writtenValuesAreCalculatedAsShown() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        const int line = 4 * kPerLine;
        QVERIFY(e.Fnc_SetMeisaiText(line + 8, QStringLiteral(" 1.005 "), -1, true, true));
        QVERIFY(e.Fnc_SetMeisaiText(line + 7, QStringLiteral("1000"), -1, true, true));
        QCOMPARE(f.Txt_MeisaiData6(line + 8).text(), QStringLiteral("1.01"));
        QCOMPARE(f.Txt_MeisaiData6(line + 9).text(), QStringLiteral("1,010"));
        QVERIFY(e.Fnc_SetMeisaiText(line + 7, QStringLiteral("2.5"), -1, true, true));
        QCOMPARE(f.Txt_MeisaiData6(line + 7).text(), QStringLiteral("3"));
        QCOMPARE(f.Txt_MeisaiData6(line + 9).text(), QStringLiteral("3"));
        QCOMPARE(f.Txt_Head2_6(5).text(), QStringLiteral("3"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("3"));
        // The line's tax is that of 3 x 1.01, the amount before the amount box's own formatting.
        QCOMPARE(f.LineTax[4], Currency::parse(QStringLiteral("0.1443")));
        QVERIFY(!f.ProgramUpdateFlag[6]);
        // Without change processing nothing is calculated, even when the formatting rounds.
        QVERIFY(e.Fnc_SetMeisaiText(line + 7, QStringLiteral("4"), -1, false, false));
        QCOMPARE(f.Txt_MeisaiData6(line + 9).text(), QStringLiteral("3"));
    }

    // The department-store slip copies the ordered quantity into an empty delivered quantity.
    void orderedQuantityCopy_data() {
        QTest::addColumn<QString>("delivered");
        QTest::addColumn<QString>("after");
        QTest::newRow("zero") << "0"
                              << "10";
        QTest::newRow("empty") << ""
                               << "10";
        QTest::newRow("five") << "5"
                              << "5";
    }
    void orderedQuantityCopy() {
        QFETCH(QString, delivered);
        Form1& f = w_->start({0}, 0);
        const int perLine = 19;
        qint32 ordered = 0, deliveredBox = 0, last = 0;
        QVERIFY(f.fields().Fnc_GetBuffNoToTextIndexNo(0, 1, 3, ordered, last, 1));
        QVERIFY(f.fields().Fnc_GetBuffNoToTextIndexNo(0, 1, 5, deliveredBox, last, 1));
        QCOMPARE(ordered / perLine, 1);
        f.Txt_MeisaiData0(deliveredBox).setText(delivered);
        f.Txt_MeisaiData0(ordered).setText(QStringLiteral("10"));
        leave(f, f.Txt_MeisaiData0(ordered));
        QTEST(f.Txt_MeisaiData0(deliveredBox).text(), "after");
    }

    // At most three runs per box at a time; conditions only in the outermost one.
    void nesting() {
        Form1& f = w_->start();
        FieldEngine& e = f.fields();
        ui::TextBox& date = f.Txt_Head1_6(7);
        qint16& count = fieldengine::state().LostFocusNestCount(6, 0, 7);
        date.setText(QStringLiteral("20240102"));
        count = 3;
        QVERIFY(e.Fnc_Text_T_LostFocus(date, 7, 6));
        QCOMPARE(date.text(), QStringLiteral("20240102"));
        QCOMPARE(count, qint16(3));
        count = 1;
        QVERIFY(e.Fnc_Text_T_LostFocus(date, 7, 6));
        QCOMPARE(date.text(), QStringLiteral("2024/01/02"));
        QCOMPARE(count, qint16(1));
        // Box 8 ("取引先", layout item 9): its conditions run only when its run is the outermost one.
        ui::TextBox& partner = f.Txt_Head1_6(8);
        setConditions({condition(9, QStringLiteral("1"), 16, QStringLiteral("X"))});
        partner.setText(QStringLiteral("1"));
        fieldengine::state().LostFocusNestCount(6, 0, 8) = 1;
        QVERIFY(e.Fnc_Text_T_LostFocus(partner, 8, 6));
        QCOMPARE(f.Txt_Head1_6(15).text(), QString());
        fieldengine::state().LostFocusNestCount(6, 0, 8) = 0;
        QVERIFY(e.Fnc_Text_T_LostFocus(partner, 8, 6));
        QCOMPARE(f.Txt_Head1_6(15).text(), QStringLiteral("X"));
        QCOMPARE(fieldengine::state().LostFocusNestCount(6, 0, 8), qint16(0));
    }

    void conditions_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        QTest::newRow("listed") << "A,B,C"
                                << "B"
                                << "X";
        QTest::newRow("whole values only") << "A,B,C"
                                           << "AB"
                                           << "";
        QTest::newRow("blank after comma") << "A, B"
                                           << "B"
                                           << "";
        QTest::newRow("case-sensitive") << "A,B,C"
                                        << "b"
                                        << "";
        QTest::newRow("empty text never clears") << "A,B"
                                                 << ""
                                                 << "old";
        QTest::newRow("empty text matches an empty value") << "A,,B"
                                                           << ""
                                                           << "X";
        QTest::newRow("empty values neither set nor clear") << "   "
                                                            << "B"
                                                            << "old";
    }
    void conditions() {
        QFETCH(QString, values);
        QFETCH(QString, text);
        Form1& f = w_->start();
        setConditions({condition(15, values, 16, QStringLiteral(" X "), 33, QStringLiteral("摘要X"))});
        f.Txt_Head1_6(15).setText(QStringLiteral("old"));
        f.Txt_Head2_6(0).setText(QStringLiteral("old"));
        ui::TextBox& source = f.Txt_Head1_6(14); // "納品区分", layout item 15
        source.setText(text);
        leave(f, source);
        QTEST(f.Txt_Head1_6(15).text(), "target");
        QFETCH(QString, target);
        QCOMPARE(f.Txt_Head2_6(0).text(), target == u"X" ? QStringLiteral("摘要X") : target);
    }

    // The item of a box is kept from one event to the next; a box whose Tag is laid out anew is read again:
    // the text it holds on getting the focus goes to the serial number its new Tag gives.
    void changedTagIsReadAgain() {
        Form1& f = w_->start();
        ui::TextBox& box = f.Txt_Head1_6(3);
        QStringList parts = box.tag().split(u'|');
        QVERIFY(parts.size() >= 3);
        const int serial = parts[0].toInt();
        const int moved = serial + 1;
        const platform::vb::Array<QString>& gotFocus = slipwindow::state().GotFocusTextValue;
        QVERIFY(moved <= gotFocus.ubound());
        box.setText(QStringLiteral("A"));
        leave(f, box);
        QCOMPARE(gotFocus[serial], QStringLiteral("A"));
        parts[0] = QString::number(moved);
        box.setTag(parts.join(u'|'));
        box.setText(QStringLiteral("B"));
        leave(f, box);
        QCOMPARE(gotFocus[moved], QStringLiteral("B"));
        QCOMPARE(gotFocus[serial], QStringLiteral("A"));
    }

    // Two conditions on one item: a non-matching one clears its own targets, a matching one ends the list.
    void conditionOrder() {
        Form1& f = w_->start();
        setConditions({condition(15, QStringLiteral("A"), 16, QStringLiteral("1")),
                       condition(15, QStringLiteral("B"), 17, QStringLiteral("2")),
                       condition(15, QStringLiteral("B"), 13, QStringLiteral("3"))});
        f.Txt_Head1_6(15).setText(QStringLiteral("old"));
        f.Txt_Head1_6(16).setText(QStringLiteral("old"));
        f.Txt_Head1_6(12).setText(QStringLiteral("old"));
        f.Txt_Head1_6(14).setText(QStringLiteral("B"));
        leave(f, f.Txt_Head1_6(14));
        QCOMPARE(f.Txt_Head1_6(15).text(), QString());
        QCOMPARE(f.Txt_Head1_6(16).text(), QStringLiteral("2"));
        QCOMPARE(f.Txt_Head1_6(12).text(), QStringLiteral("old"));
    }

    // Targets get their own leave-field processing (even an unchanged header-1 target), and their own
    // conditions: rules chain. A target of the date item formats the date.
    void conditionChains() {
        Form1& f = w_->start();
        setConditions({condition(2, QStringLiteral("K1"), 8, QStringLiteral("20240102"), 16, QStringLiteral("S")),
                       condition(16, QStringLiteral("S"), 17, QStringLiteral("名古屋"))});
        f.Txt_Head1_6(15).setText(QStringLiteral("S"));
        f.Txt_Head1_6(15).setBackColor(0x123456);
        f.Txt_Head1_6(0).setText(QStringLiteral("K1"));
        leave(f, f.Txt_Head1_6(0));
        QCOMPARE(f.Txt_Head1_6(7).text(), QStringLiteral("2024/01/02"));
        QCOMPARE(f.Txt_Head1_6(15).backColor(), ui::ColorNumber(common::state().Setting.LostFocusColor));
        QCOMPARE(f.Txt_Head1_6(16).text(), QStringLiteral("名古屋"));
    }

    // Follow-up date of the department-store slip type II: the order date plus the option's days into an
    // empty delivery date; a date past the calendar leaves the target as it is.
    void followUpDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("three days on") << "20240228"
                                       << ""
                                       << "2024/03/02";
        QTest::newRow("target not empty") << "20240228"
                                          << "2024/01/01"
                                          << "2024/01/01";
        QTest::newRow("past the calendar") << "99991230"
                                           << ""
                                           << "";
        QTest::newRow("no date") << "abc"
                                 << ""
                                 << "";
    }
    void followUpDate() {
        QFETCH(QString, typed);
        QFETCH(QString, before);
        Form1& f = w_->start({1}, 1, [] {
            common::state().Setting.DenpyouOption(1, 4) = 1;
            common::state().Setting.DenpyouOption(1, 5) = 3;
        });
        qint32 trigger = 0, target = 0, last = 0;
        QVERIFY(f.fields().Fnc_GetBuffNoToTextIndexNo(1, 0, 20, trigger, last, 0));
        QVERIFY(f.fields().Fnc_GetBuffNoToTextIndexNo(1, 0, 21, target, last, 0));
        f.Txt_Head1_1(target).setText(before);
        f.Txt_Head1_1(trigger).setText(typed);
        leave(f, f.Txt_Head1_1(trigger));
        QTEST(f.Txt_Head1_1(target).text(), "after");
    }

    // The billing date of the customer's closing rule from the shipping date, and the billing month.
    void billingDate_data() {
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<int>("monthAdd");
        QTest::addColumn<int>("billDay");
        QTest::addColumn<QString>("billing");
        QTest::addColumn<QString>("month");
        QTest::newRow("past the close day") << "20140125" << 1 << 0 << "2014/3/31"
                                            << "3";
        QTest::newRow("month end steps down") << "20140110" << 1 << 0 << "2014/2/28"
                                              << "2";
        QTest::newRow("into the next year") << "20141210" << 1 << 10 << "2015/1/10"
                                            << "1";
        QTest::newRow("months back") << "20140110" << -2 << 0 << "2013/11/30"
                                     << "11";
        QTest::newRow("more than a year") << "20140110" << 13 << 0 << "2015/2/28"
                                          << "2";
        QTest::newRow("day past any month") << "20140110" << 1 << 40 << "2014/2/28"
                                            << "2";
        QTest::newRow("day below 1") << "20140110" << 1 << -5 << "2014/2/1"
                                     << "2";
    }
    void billingDate() {
        QFETCH(QString, shipped);
        QFETCH(int, monthAdd);
        QFETCH(int, billDay);
        Form1& f = w_->start();
        f.DispTokuiRecNo = 7;
        fieldengine::CustomerClosingRules& r = f.fields().DispTokuiClosingRules;
        r.RuleOn[0] = 1;
        r.CloseDay[0] = 20;
        r.MonthAdd[0] = qint16(monthAdd);
        r.BillDay[0] = qint16(billDay);
        ui::TextBox& ship = f.Txt_Head1_6(7);
        ship.setFocus();
        f.typeText(shipped);
        leave(f, ship);
        QTEST(f.Txt_Head2_6(9).text(), "billing");
        QTEST(f.Txt_Head1_6(11).text(), "month");
    }

    // Without a customer, or when the shipping date was not changed and a billing date is there, nothing.
    void billingDateKeptOrDormant() {
        Form1& f = w_->start();
        ui::TextBox& ship = f.Txt_Head1_6(7);
        ship.setFocus();
        f.typeText(QStringLiteral("20140125"));
        leave(f, ship);
        QCOMPARE(f.Txt_Head2_6(9).text(), QString());
        f.DispTokuiRecNo = 7;
        fieldengine::CustomerClosingRules& r = f.fields().DispTokuiClosingRules;
        r.RuleOn[2] = 1;
        r.CloseDay[2] = 0; // no slot's day reaches the 25th: the smallest one, a month on
        r.MonthAdd[2] = 0;
        leave(f, ship);
        QCOMPARE(f.Txt_Head2_6(9).text(), QStringLiteral("2014/2/28"));
        f.Txt_Head2_6(9).setText(QStringLiteral("2014/9/9"));
        leave(f, ship); // unchanged since it got the focus
        QCOMPARE(f.Txt_Head2_6(9).text(), QStringLiteral("2014/9/9"));
    }
};

QTEST_MAIN(TestFieldEngineLeave)
#include "test_fieldengine_leave.moc"
