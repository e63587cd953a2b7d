/*
 * Checks how Fnc_GetItemFromTag turns a box index, a slip kind and a tag of the form
 * "serial|n|block|" into an item number, and how it reports the block, serial, label and column
 * through out-parameters. It also checks that entryBoxItem's fixed box tables line up with the
 * standard item lists. Data rows give each expected result. Every out-parameter starts at -9, so a
 * row can tell a value the function wrote from one it never reached. tablesMatchStandardLayout
 * rebuilds the state with resetState and Fnc_SetStdItemInfo before it reads the lists, so it does
 * not depend on the tests before it.
 */
#include "slipmodel/default_items.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slipmodel_state.h"

#include <QtTest>

using namespace slipmodel;

class TestEntryTags : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the kind, tag and box index passed in, then the expected return and the
    // block, serial, label and column written out. In every row block and serial match the tag's
    // third and first fields. Column is set only on header-2 rows, and not on all of them: kind 1
    // box 18 gives -1.
    void tagCases_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("column");
        QTest::newRow("kind 6 header-1 box 5") << 6 << "0005|3|0|" << 5 << 2 << 0 << 5 << 2 << -1;
        QTest::newRow("kind 6 detail box 30") << 6 << "0123|7|1|" << 30 << 1 << 1 << 123 << 1 << -1;
        QTest::newRow("kind 6 header-2 box 6") << 6 << "0200|9|2|" << 6 << 2 << 2 << 200 << 2 << 7;
        QTest::newRow("kind 6 header-2 box 5") << 6 << "0199|9|2|" << 5 << 1 << 2 << 199 << 1 << 5;
        QTest::newRow("kind 6 check digit") << 6 << "0018|1|0|" << 18 << 13 << 0 << 18 << 13 << -1;
        // Box 19 is one past the check digit at box 18, so the lookup returns 0 and label -1 while
        // block and serial are still written.
        QTest::newRow("kind 6 header-1 beyond") << 6 << "0019|1|0|" << 19 << 0 << 0 << 19 << -1 << -1;
        QTest::newRow("kind 6 detail last of line 5") << 6 << "0300|7|1|" << 83 << 9 << 1 << 300 << 9 << -1;
        // Label (6) differs from the returned item (7) here, which is why label is compared on its
        // own rather than assumed equal to the item.
        QTest::newRow("kind 1 header-2 box 13") << 1 << "0400|4|2|" << 13 << 7 << 2 << 400 << 6 << 12;
        QTest::newRow("kind 1 header-2 box 18") << 1 << "0400|4|2|" << 18 << 10 << 2 << 400 << 9 << -1;
        QTest::newRow("kind 1 header-1 box 33") << 1 << "0033|1|0|" << 33 << 21 << 0 << 33 << 21 << -1;
        QTest::newRow("kind 1 detail box 16") << 1 << "0100|2|1|" << 16 << 13 << 1 << 100 << 13 << -1;
        // Kind 0's header 1 stops at box 27 (item 17); box 28 falls outside, as in the skip in
        // tablesMatchStandardLayout.
        QTest::newRow("kind 0 header-1 box 28") << 0 << "0028|1|0|" << 28 << 0 << 0 << 28 << -1 << -1;
        QTest::newRow("kind 0 header-1 box 27") << 0 << "0027|1|0|" << 27 << 17 << 0 << 27 << 17 << -1;
        QTest::newRow("kind 0 header-2 box 16") << 0 << "0500|5|2|" << 16 << 7 << 2 << 500 << 7 << 13;
        // The index 19 + 12 = 31 lies on the second detail line, as the row name says.
        QTest::newRow("kind 0 detail second line") << 0 << "0100|2|1|" << 19 + 12 << 10 << 1 << 100 << 10 << -1;
        QTest::newRow("kind 7 detail no label") << 7 << "0100|2|1|" << 8 << 7 << 1 << 100 << -1 << -1;
        QTest::newRow("kind 8 detail label 15") << 8 << "0100|2|1|" << 18 << 16 << 1 << 100 << 15 << -1;
        QTest::newRow("kind 8 header 2 as kind 7") << 8 << "0100|2|2|" << 12 << 9 << 2 << 100 << 9 << 8;
        QTest::newRow("kind 3 header 2 box 9") << 3 << "0100|2|2|" << 9 << 9 << 2 << 100 << 7 << 9;
        QTest::newRow("kind 4 header 2 box 5") << 4 << "0100|2|2|" << 5 << 3 << 2 << 100 << 1 << 5;
    }
    void tagCases() {
        QFETCH(int, kind);
        QFETCH(QString, tag);
        QFETCH(int, index);
        QFETCH(int, item);
        QFETCH(int, block);
        QFETCH(int, serial);
        QFETCH(int, label);
        QFETCH(int, column);
        qint32 outBlock = -9;
        qint32 outSerial = -9;
        qint32 outLabel = -9;
        qint32 outColumn = -9;
        QCOMPARE(Fnc_GetItemFromTag(static_cast<qint16>(index), outBlock, kind, tag, outSerial, outLabel, outColumn),
                 item);
        QCOMPARE(outBlock, block);
        QCOMPARE(outSerial, serial);
        QCOMPARE(outLabel, label);
        QCOMPARE(outColumn, column);
    }

    // Out-parameters are filled in the order serial, block, label. An empty or non-numeric tag
    // leaves all three at -9, and a tag without a block field writes only the serial. A block or
    // kind out of range writes serial and block, sets label to -1 and returns 0.
    void badTags_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("label");
        QTest::newRow("empty tag") << QString() << 6 << -9 << -9 << -9;
        QTest::newRow("letters") << QStringLiteral("abc|1|0|") << 6 << -9 << -9 << -9;
        QTest::newRow("block missing") << QStringLiteral("0005|1") << 6 << 5 << -9 << -9;
        QTest::newRow("block 3") << QStringLiteral("0005|1|3|") << 6 << 5 << 3 << -1;
        QTest::newRow("kind 9") << QStringLiteral("0005|1|0|") << 9 << 5 << 0 << -1;
        QTest::newRow("kind -1") << QStringLiteral("0005|1|1|") << -1 << 5 << 1 << -1;
    }
    void badTags() {
        QFETCH(QString, tag);
        QFETCH(int, kind);
        QFETCH(int, serial);
        QFETCH(int, block);
        QFETCH(int, label);
        qint32 outBlock = -9;
        qint32 outSerial = -9;
        qint32 outLabel = -9;
        qint32 outColumn = -9;
        QCOMPARE(Fnc_GetItemFromTag(1, outBlock, kind, tag, outSerial, outLabel, outColumn), 0);
        QCOMPARE(outSerial, serial);
        QCOMPARE(outBlock, block);
        QCOMPARE(outLabel, label);
    }

    // A negative box index returns 0 and still sets label to -1.
    void negativeIndexFindsNothing() {
        qint32 b = 0, s = 0, l = 0, c = 0;
        QCOMPARE(Fnc_GetItemFromTag(-1, b, 6, QStringLiteral("0001|1|1|"), s, l, c), 0);
        QCOMPARE(l, -1);
    }

    // The fixed tables follow the standard item definitions box by box (kind 0 header 1 ends at item 17).
    void tablesMatchStandardLayout() {
        resetState();
        QVERIFY(Fnc_SetStdItemInfo());
        const SlipModelState& st = state();
        // The three lists are taken in block order head 1, detail, head 2, so the array index is
        // the block number passed to entryBoxItem.
        for (int kind = 0; kind <= 8; ++kind) {
            const ItemDefinitionList* lists[] = {&st.Head1ItemLists[kind], &st.MeisaiItemLists[kind],
                                                 &st.Head2ItemLists[kind]};
            for (int block = 0; block < 3; ++block) {
                const ItemDefinitionList& l = *lists[block];
                int box = 0;
                for (int item = 0; item < l.Count; ++item) {
                    // Each item covers BoxCount consecutive boxes, so box keeps counting across
                    // items; an item with BoxCount 0 takes no box.
                    for (int n = 0; n < l.Items[item].BoxCount; ++n, ++box) {
                        EntryBoxItem e;
                        const bool found = entryBoxItem(kind, block, box, e);
                        if (kind == 0 && block == 0 && item >= 18) {
                            QVERIFY(!found);
                            continue;
                        }
                        QVERIFY2(found,
                                 qPrintable(QStringLiteral("kind %1 block %2 box %3").arg(kind).arg(block).arg(box)));
                        QCOMPARE(e.item, item);
                    }
                }
                // Box is now one past the last box of the block and must not resolve; for the
                // detail block that total is also the number of fields per detail line.
                EntryBoxItem e;
                QVERIFY(!entryBoxItem(kind, block, box, e));
                if (block == 1)
                    QCOMPARE(meisaiFieldsPerLine(kind), box);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestEntryTags)
#include "test_slipmodel_entry_tags.moc"
