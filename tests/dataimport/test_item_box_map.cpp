// The map of layout items to entry boxes of the nine slip kinds: the typed-in rows against the window's arrays.
#include "datafiles/item_box_map.h"
#include "dataimport/read/slip_builder_boxes.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/tables/std_layouts.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_fixture.h"
#include "support/test_support.h"

#include <QSet>
#include <QtTest>

using datafiles::ItemBlock;
using namespace Qt::StringLiterals;

// Registers ItemBlock with Qt's meta-type system so the enum can be carried in a QVariant
// alongside the int and QString columns the tests use.
Q_DECLARE_METATYPE(datafiles::ItemBlock)

class TestItemBoxMap : public QObject {
    Q_OBJECT

private slots:
    // Every test here reaches kinds 0 to 8, so the program is reset with all nine before the
    // window is asked for any box or array.
    void initTestCase() {
        form1test::resetProgram({0, 1, 2, 3, 4, 5, 6, 7, 8});
        slipwindow::form1().Fnc_SetCtrlObject(true);
    }
    // Resets the shared form1 object so the setup made in initTestCase does not outlive this
    // suite.
    void cleanupTestCase() { slipwindow::resetForm1(); }

    // Each row names a slip kind, a layout item and a detail line, then the array, the box index
    // in that array and the array number that placing the item should give; line is 0 for header
    // and footer items and starts at 1 for detail items.
    void samples_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("arrayNumber");
        QTest::newRow("E: item 2 in box 0") << 6 << 2 << 0 << u"Txt_Head1_6"_s << 0 << 6;
        QTest::newRow("E: item 1 in box 1") << 6 << 1 << 0 << u"Txt_Head1_6"_s << 1 << 6;
        QTest::newRow("E: item 3 in box 2") << 6 << 3 << 0 << u"Txt_Head1_6"_s << 2 << 6;
        QTest::newRow("E: item 19 in box 18") << 6 << 19 << 0 << u"Txt_Head1_6"_s << 18 << 6;
        QTest::newRow("E: item 20, line 3") << 6 << 20 << 3 << u"Txt_MeisaiData6"_s << 29 << 6;
        QTest::newRow("E: item 32, line 6") << 6 << 32 << 6 << u"Txt_MeisaiData6"_s << 83 << 6;
        QTest::newRow("E: item 41") << 6 << 41 << 0 << u"Txt_Head2_6"_s << 8 << 6;
        QTest::newRow("confectionery: item 19, line 2") << 3 << 19 << 2 << u"Txt_MeisaiData3"_s << 20 << 3;
        QTest::newRow("confectionery: item 38, line 6") << 3 << 38 << 6 << u"Txt_MeisaiData3"_s << 119 << 3;
        QTest::newRow("department store: item 24") << 0 << 24 << 0 << u"Txt_Head1_0"_s << 25 << 0;
        QTest::newRow("department store: item 53") << 0 << 53 << 0 << u"Txt_Head2_0"_s << 12 << 0;
        QTest::newRow("department store: item 59") << 0 << 59 << 0 << u"Txt_Head2_0"_s << 8 << 0;
        QTest::newRow("kind 4: item 13") << 4 << 13 << 0 << u"Txt_Head1_4"_s << 14 << 4;
        QTest::newRow("kind 4: item 15") << 4 << 15 << 0 << u"Txt_Head1_4"_s << 12 << 4;
        QTest::newRow("kind 4: item 21") << 4 << 21 << 0 << u"Txt_Head1_4"_s << 20 << 4;
        QTest::newRow("kind 2: item 16") << 2 << 16 << 0 << u"Txt_Head1_2"_s << 11 << 2;
        QTest::newRow("kind 1: item 58") << 1 << 58 << 0 << u"Txt_Head2_1"_s << 16 << 1;
        // Kind 8 shares kind 7's header arrays (Txt_Head1_7, array number 7), while its detail
        // items go to its own Txt_MeisaiData8 with array number 8.
        QTest::newRow("kind 8: item 5") << 8 << 5 << 0 << u"Txt_Head1_7"_s << 5 << 7;
        QTest::newRow("kind 8: item 18, line 1") << 8 << 18 << 1 << u"Txt_MeisaiData8"_s << 1 << 8;
        QTest::newRow("kind 8: item 48") << 8 << 48 << 0 << u"Txt_Head2_7"_s << 12 << 7;
    }
    void samples() {
        QFETCH(int, kind);
        QFETCH(int, item);
        QFETCH(int, line);
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(int, arrayNumber);
        // place() returns the box, its index and the array number; the index is checked both as
        // returned and as the box itself reports it, so the two cannot drift apart.
        const dataimport::PlacedBox placed = dataimport::SlipBoxes(slipwindow::form1()).place(kind, item, line);
        QCOMPARE(placed.box->name(), array);
        QCOMPARE(int(placed.index), index);
        QCOMPARE(placed.box->index(), index);
        QCOMPARE(int(placed.arrayNumber), arrayNumber);
    }

    // Every item of a block reaches one box of the kind's array, no two items share one, and the boxes left
    // outside are exactly the hidden customer number, the hidden goods number, the billing date and the
    // department-store sub-type.
    void wholeMaps_data() {
        // One row per kind, 0 through 8, named by the kind's number.
        QTest::addColumn<int>("kind");
        for (int k = 0; k <= 8; ++k)
            QTest::newRow(qPrintable(QString::number(k))) << k;
    }
    void wholeMaps() {
        QFETCH(int, kind);
        slipwindow::Form1& form = slipwindow::form1();
        slipmodel::LayOutNumbering n;
        QVERIFY(slipmodel::layOutNumbering(kind, n));
        QSet<int> head1, offsets, head2;
        // The loop runs two items past footerCheck, so item 0, the items between blocks and the
        // items after the footer must all come back as ItemBlock::None.
        for (int item = 0; item <= n.footerCheck + 2; ++item) {
            const datafiles::ItemBox b = datafiles::itemBoxOf(kind, item);
            const ItemBlock expected = item >= 1 && item <= n.headLast                 ? ItemBlock::Head1
                                       : item >= n.meisaiFirst && item <= n.meisaiLast ? ItemBlock::Meisai
                                       : item >= n.footerFirst && item <= n.footerLast ? ItemBlock::Head2
                                                                                       : ItemBlock::None;
            QCOMPARE(b.block, expected);
            // Each block gets its own set of boxes because the same box number can be used once in
            // each block; a number seen twice in one block fails with the item that repeated it.
            QSet<int>* seen = b.block == ItemBlock::Head1    ? &head1
                              : b.block == ItemBlock::Meisai ? &offsets
                              : b.block == ItemBlock::Head2  ? &head2
                                                             : nullptr;
            if (seen) {
                QVERIFY2(!seen->contains(b.box), qPrintable(QString::number(item)));
                seen->insert(b.box);
            }
        }
        // Detail items record an offset within one line, not a box of the whole array, so their
        // set is compared against the fields of a single line.
        const int perLine = slipmodel::meisaiFieldsPerLine(kind);
        const int head1Count = form.head1Boxes(kind)->count();
        const int head2Count = form.head2Boxes(kind)->count();
        QSet<int> head1Outside, head2Outside, lineOutside;
        for (int i = 0; i < head1Count; ++i)
            if (!head1.contains(i))
                head1Outside.insert(i);
        for (int i = 0; i < head2Count; ++i)
            if (!head2.contains(i))
                head2Outside.insert(i);
        for (int i = 0; i < perLine; ++i)
            if (!offsets.contains(i))
                lineOutside.insert(i);
        QSet<int> expectedHead1;
        // For example, kind 0 must leave header-1 boxes 0 and 24 unused, kinds 1, 5, 7 and 8 only
        // box 0, and kinds 2, 3, 4 and 6 none at all.
        if (kind == 0 || kind == 1 || kind == 5 || kind == 7 || kind == 8)
            expectedHead1.insert(0);
        if (kind == 0)
            expectedHead1.insert(24);
        QCOMPARE(head1Outside, expectedHead1);
        // For every kind, exactly the last footer box is left unused.
        QCOMPARE(head2Outside, QSet<int>{head2Count - 1});
        // Kind 3 uses every detail offset; every other kind leaves only offset 0 unused.
        QCOMPARE(lineOutside, kind == 3 ? QSet<int>{} : QSet<int>{0});
    }

    void outsideTheKinds() {
        // itemBoxOf reports out-of-range kinds and items as ItemBlock::None instead of failing,
        // while place() raises an error for the same kinds of input.
        QCOMPARE(datafiles::itemBoxOf(9, 1).block, ItemBlock::None);
        QCOMPARE(datafiles::itemBoxOf(-1, 1).block, ItemBlock::None);
        QCOMPARE(datafiles::itemBoxOf(6, 500).block, ItemBlock::None);
        QCOMPARE(testsupport::errorOf([] { dataimport::SlipBoxes(slipwindow::form1()).place(6, 0, 0); }), 9);
        QCOMPARE(testsupport::errorOf([] { dataimport::SlipBoxes(slipwindow::form1()).place(9, 1, 0); }), 9);
        // Detail lines outside the array: an index the array does not hold.
        QCOMPARE(testsupport::errorOf([] { dataimport::SlipBoxes(slipwindow::form1()).place(6, 20, 7); }), 340);
        QCOMPARE(testsupport::errorOf([] { dataimport::SlipBoxes(slipwindow::form1()).place(6, 20, 0); }), 340);
        // A line whose box index leaves 16 bits.
        QCOMPARE(testsupport::errorOf([] { dataimport::SlipBoxes(slipwindow::form1()).place(6, 20, 5000); }), 6);
        QCOMPARE(testsupport::errorOf([] { dataimport::SlipBoxes(slipwindow::form1()).place(6, 20, 0x7FFFFFFF); }), 6);
    }

    void subTypeDigits() {
        QCOMPARE(slipmodel::subTypeDigitOf(0), u"0"_s);
        QCOMPARE(slipmodel::subTypeDigitOf(6), u"6"_s);
        // This is not a plain digit conversion: 15 gives "7", while 7 itself gives an empty
        // string, as does -1.
        QCOMPARE(slipmodel::subTypeDigitOf(15), u"7"_s);
        QCOMPARE(slipmodel::subTypeDigitOf(7), QString());
        QCOMPARE(slipmodel::subTypeDigitOf(-1), QString());
    }
};

// Runs without a GUI application, since these checks only read the window's arrays and show
// nothing on screen.
QTEST_GUILESS_MAIN(TestItemBoxMap)
#include "test_item_box_map.moc"
