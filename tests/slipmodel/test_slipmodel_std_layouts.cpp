/*
 * Tests the standard data layouts that Fnc_SetStdDataLayOut builds for slip kinds 0 to 8 in styles
 * 0 and 1. The checks cover the 148-byte item encoding, the column numbering, where style 1 adds a
 * check item before the detail and footer columns, the auto-calculation flags, and the emptying of
 * the condition list. Further tests check the column-to-item map, the lookup of an item's block
 * and use flag, and the loading of every layout into state at start-up. init resets state before
 * each test so that no layout carries over.
 */
#include "platform/io/record_io.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts_state.h"
#include "slipmodel/tables/layout_item_names.h"
#include "slipmodel/tables/std_layouts.h"

#include <QtTest>

using namespace slipmodel;

namespace {

// The item array is sized to the kind's highest item index before the build, because a list that
// is too short makes the build fail. Any failure stops the test run.
DataLayOutItemList stdList(int kind, int style) {
    DataLayOutItemList list;
    list.Items.redim(0, layOutItemHighest(kind));
    DataLayOutJyoukenList conds;
    if (!Fnc_SetStdDataLayOut(qint16(kind), list, conds, qint16(style)))
        qFatal("standard layout failed");
    return list;
}

} // namespace

class TestStdLayouts : public QObject {
    Q_OBJECT

private slots:
    void init() { resetState(); }

    // The first item of kind 6 in style 1 is the header check item: column 0, a use flag of True
    // stored as 0xFF, and the 30-byte fixed value "HD" padded with 28 spaces from offset 70.
    void itemRecordIs148Bytes() {
        const DataLayOutItemList list = stdList(6, 1);
        platform::io::RecordWriter w;
        list.Items[0].encode(w);
        QCOMPARE(w.size(), qsizetype(DataLayOutItem::EncodedSize));
        const QByteArray b = w.data();
        QCOMPARE(quint8(b[0]), quint8(0));    // column
        QCOMPARE(quint8(b[2]), quint8(0xFF)); // use flag True
        QCOMPARE(b.mid(68, 2), QByteArray("HD"));
        QCOMPARE(b.mid(70, 28), QByteArray(28, ' '));
        platform::io::RecordReader r(b);
        QCOMPARE(DataLayOutItem::decode(r), list.Items[0]);
    }

    // Style 1 puts item 42 on column 20 and item 43 on column 34. Items 0 to 19 keep their index,
    // items 20 to 32 move up by one, and items 33 to 41 move up by two.
    void kind6Style1Columns() {
        const DataLayOutItemList list = stdList(6, 1);
        for (int i = 0; i <= 19; ++i)
            QCOMPARE(int(list.Items[i].ColumnNo), i);
        QCOMPARE(int(list.Items[42].ColumnNo), 20);
        QCOMPARE(list.Items[42].ItemName.text().trimmed(), QStringLiteral("明細確認"));
        QCOMPARE(list.Items[42].FixValue.text().trimmed(), QStringLiteral("MD"));
        for (int i = 20; i <= 32; ++i)
            QCOMPARE(int(list.Items[i].ColumnNo), i + 1);
        QCOMPARE(int(list.Items[43].ColumnNo), 34);
        QCOMPARE(list.Items[43].ItemName.text().trimmed(), QStringLiteral("フッター確認"));
        QCOMPARE(list.Items[43].FixValue.text().trimmed(), QStringLiteral("FD"));
        for (int i = 33; i <= 41; ++i)
            QCOMPARE(int(list.Items[i].ColumnNo), i + 2);
        QCOMPARE(list.Items[0].ItemName.text().trimmed(), QStringLiteral("ヘッダー確認"));
        QCOMPARE(list.Items[0].FixValue.text().trimmed(), QStringLiteral("HD"));
        // ItemName is 64 bytes: 12 bytes of encoded name followed by 52 spaces.
        QCOMPARE(list.Items[0].ItemName.bytes(),
                 QByteArray("\x83\x77\x83\x62\x83\x5f\x81\x5b\x8a\x6d\x94\x46") + QByteArray(52, ' '));
        QCOMPARE(list.Items[1].FixValue.bytes(), QByteArray(30, ' '));
    }

    // In style 0, every item except the last two takes its own index as its column and is in use
    // (-1).
    void style0ColumnsEqualItems() {
        for (int k = 0; k <= 8; ++k) {
            const DataLayOutItemList list = stdList(k, 0);
            const int highest = layOutItemHighest(k);
            for (int i = 0; i <= highest - 2; ++i) {
                QCOMPARE(int(list.Items[i].ColumnNo), i);
                QCOMPARE(list.Items[i].UseFlag, qint16(-1));
            }
            // The check items are not touched in style 0.
            QCOMPARE(list.Items[highest - 1], DataLayOutItem{});
            QCOMPARE(list.Items[highest], DataLayOutItem{});
            // Style 0 gives item 0 a different name from style 1 and no fixed value.
            QCOMPARE(list.Items[0].ItemName.text().trimmed(), QStringLiteral("データ確認"));
            QCOMPARE(list.Items[0].FixValue.text().trimmed(), QString());
        }
    }

    // For each kind, the detail check sits right after the last header column and the footer check
    // one column after the last detail column. This moves detail items up by one and footer items
    // up by two.
    void style1EveryKind() {
        for (int k = 0; k <= 8; ++k) {
            LayOutNumbering n{};
            QVERIFY(layOutNumbering(k, n));
            const DataLayOutItemList list = stdList(k, 1);
            QCOMPARE(int(list.Items[n.meisaiCheck].ColumnNo), n.headLast + 1);
            QCOMPARE(int(list.Items[n.meisaiFirst].ColumnNo), n.meisaiFirst + 1);
            QCOMPARE(int(list.Items[n.footerCheck].ColumnNo), n.meisaiLast + 2);
            QCOMPARE(int(list.Items[n.footerLast].ColumnNo), n.footerLast + 2);
        }
    }

    // counts gives the number of auto-calculated items for kinds 0 to 8. Every item must have
    // AutoCalcAllowed equal to AutoCalcOn, and exactly that many must be On (-1).
    void autoCalcFlags() {
        const int counts[] = {10, 12, 10, 7, 6, 5, 3, 4, 5};
        for (int k = 0; k <= 8; ++k) {
            QCOMPARE(stdAutoCalcItems(k).count, counts[k]);
            const DataLayOutItemList list = stdList(k, 1);
            int marked = 0;
            for (int i = 0; i <= layOutItemHighest(k); ++i) {
                const DataLayOutItem& it = list.Items[i];
                QCOMPARE(it.AutoCalcAllowed, it.AutoCalcOn);
                marked += it.AutoCalcOn == -1 ? 1 : 0;
            }
            QCOMPARE(marked, counts[k]);
        }
        // Style 0 carries the same marks: in kind 6, items 28 and 39 are on, 38 is allowed and 26
        // is off.
        const DataLayOutItemList e = stdList(6, 0);
        QCOMPARE(e.Items[28].AutoCalcOn, qint16(-1));
        QCOMPARE(e.Items[38].AutoCalcAllowed, qint16(-1));
        QCOMPARE(e.Items[39].AutoCalcOn, qint16(-1));
        QCOMPARE(e.Items[26].AutoCalcOn, qint16(0));
        QCOMPARE(stdList(4, 0).Items[27].AutoCalcOn, qint16(0));
    }

    // A build resets the condition list to Count 0 and a one-slot array 0 to 0, whatever it held
    // before.
    void conditionsEmptied() {
        DataLayOutItemList list;
        list.Items.redim(0, 43);
        DataLayOutJyoukenList conds;
        conds.Count = 3;
        conds.Conds.redim(0, 2);
        QVERIFY(Fnc_SetStdDataLayOut(6, list, conds, 0));
        QCOMPARE(conds.Count, 0);
        QCOMPARE(conds.Conds.lbound(), 0);
        QCOMPARE(conds.Conds.ubound(), 0);
    }

    void badKindOrShortList() {
        DataLayOutItemList list;
        list.Items.redim(0, 10);
        DataLayOutJyoukenList conds;
        // Kind 9 is outside 0 to 8, so the build fails before any item is touched.
        QVERIFY(!Fnc_SetStdDataLayOut(9, list, conds, 0));
        QCOMPARE(list.Items[0], DataLayOutItem{});
        // A list too short for the kind fails at the first missing item; the items set stay.
        QVERIFY(!Fnc_SetStdDataLayOut(6, list, conds, 0));
        // Items 0 to 10 were already set when the missing item 11 stopped the build.
        QCOMPARE(int(list.Items[10].ColumnNo), 10);
    }

    void columnMap() {
        const DataLayOutItemList s1 = stdList(6, 1);
        platform::vb::Array<qint16> map;
        QVERIFY(Fnc_MakeLayOutItemIndex(6, s1, map, 1));
        // The map is indexed by column, so style 1 has 44 entries (0 to 43) because of its two
        // check items, and style 0 has 42 (0 to 41).
        QCOMPARE(map.ubound(), 43);
        QCOMPARE(int(map[20]), 42);
        QCOMPARE(int(map[34]), 43);
        QCOMPARE(int(map[21]), 20);
        QCOMPARE(int(map[43]), 41);

        const DataLayOutItemList s0 = stdList(6, 0);
        QVERIFY(Fnc_MakeLayOutItemIndex(6, s0, map, 0));
        QCOMPARE(map.ubound(), 41);
        for (int i = 0; i <= 41; ++i)
            QCOMPARE(int(map[i]), i);

        // Two items on one column: the later wins, an unclaimed column stays item 0.
        DataLayOutItemList twice = s0;
        twice.Items[5].ColumnNo = 4;
        QVERIFY(Fnc_MakeLayOutItemIndex(6, twice, map, 0));
        QCOMPARE(int(map[4]), 5);
        QCOMPARE(int(map[5]), 0);

        DataLayOutItemList bad = s0;
        // Column 42 is past the highest style-0 column, 41, so it fails the build, and so does a
        // negative column.
        bad.Items[3].ColumnNo = 42;
        QVERIFY(!Fnc_MakeLayOutItemIndex(6, bad, map, 0));
        bad.Items[3].ColumnNo = -1;
        QVERIFY(!Fnc_MakeLayOutItemIndex(6, bad, map, 0));
    }

    // Blocks are 0 for header, 1 for detail and 2 for footer. In style 1, an index outside the
    // known ranges falls to 2, while style 0 and an unknown kind give 0.
    void blocks_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("block");
        QTest::newRow("header") << 6 << 19 << 1 << 0;
        QTest::newRow("detail") << 6 << 20 << 1 << 1;
        QTest::newRow("detail check") << 6 << 42 << 1 << 1;
        QTest::newRow("footer") << 6 << 33 << 1 << 2;
        QTest::newRow("footer check") << 6 << 43 << 1 << 2;
        QTest::newRow("none") << 6 << -1 << 1 << 2;
        QTest::newRow("beyond") << 6 << 99 << 1 << 2;
        QTest::newRow("style 0") << 6 << 33 << 0 << 0;
        QTest::newRow("bad kind") << 9 << 33 << 1 << 0;
    }
    void blocks() {
        QFETCH(int, kind);
        QFETCH(int, item);
        QFETCH(int, style);
        QFETCH(int, block);
        QCOMPARE(int(Fnc_GetLayOutItemBlock(kind, item, qint16(style))), block);
    }

    // Fnc_GetLayOutItemUse returns the item's UseFlag, or 0 for an index outside the list, such as
    // 44 or -1 here.
    void useFlag() {
        DataLayOutItemList list = stdList(6, 0);
        list.Items[3].UseFlag = 0;
        QCOMPARE(Fnc_GetLayOutItemUse(list, 2), qint16(-1));
        QCOMPARE(Fnc_GetLayOutItemUse(list, 3), qint16(0));
        QCOMPARE(Fnc_GetLayOutItemUse(list, 44), qint16(0));
        QCOMPARE(Fnc_GetLayOutItemUse(list, -1), qint16(0));
    }

    void allLayoutsAtStartUp() {
        // setAllStdDataLayOuts stores both styles of every kind in state, each sized to its kind's
        // highest item.
        QVERIFY(setAllStdDataLayOuts());
        for (int k = 0; k <= 8; ++k) {
            for (int s = 0; s <= 1; ++s) {
                const DataLayOutItemList& l = state().DataLayOutItemLists(k, s);
                QCOMPARE(l.Items.ubound(), int(layOutItemHighest(k)));
                QCOMPARE(l.Items[1].UseFlag, qint16(-1));
            }
        }
        QCOMPARE(int(state().DataLayOutItemLists(6, 1).Items[43].ColumnNo), 34);
    }
};

QTEST_GUILESS_MAIN(TestStdLayouts)
#include "test_slipmodel_std_layouts.moc"
