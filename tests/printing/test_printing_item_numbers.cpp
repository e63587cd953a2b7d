/*
 * Checks Fnc_GetPrintItemNo and printItemBases against fixed expectations using Qt's data-driven
 * tests. numbers_data supplies rows of type, block and item, and numbers compares each result.
 * baseTable checks the pair of bases for types 0 to 15.
 */
#include "printing/print_item_numbers.h"

#include <QtTest>

using namespace printing;

class TestPrintItemNumbers : public QObject {
    Q_OBJECT

private slots:
    void numbers_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("expected");
        // Detail and footer rows expect the table base plus the item: type 12 detail gives 15 + 5
        // = 20, and type 12 footer gives 25 + 0 = 25.
        QTest::newRow("12 detail") << 12 << 1 << 5 << 20;
        QTest::newRow("12 footer") << 12 << 2 << 0 << 25;
        // The header, other-block, negative-type and type-16 rows expect the item plus one, e.g. 7
        // gives 8.
        QTest::newRow("3 header") << 3 << 0 << 7 << 8;
        QTest::newRow("16 footer") << 16 << 2 << 3 << 4;
        QTest::newRow("own number") << 12 << -1 << 9 << 0;
        QTest::newRow("other block") << 7 << 5 << 2 << 3;
        QTest::newRow("negative type") << -1 << 1 << 2 << 3;
        QTest::newRow("15 detail") << 15 << 1 << 1 << 22;
        QTest::newRow("7 footer") << 7 << 2 << 10 << 47;
        QTest::newRow("14 footer") << 14 << 2 << 9 << 35;
        // A footer base of 36 plus 32767 exceeds the qint16 range, and 0 is expected.
        QTest::newRow("overflow") << 0 << 2 << 32767 << 0;
    }
    void numbers() {
        QFETCH(int, type);
        QFETCH(int, block);
        QFETCH(int, item);
        QFETCH(int, expected);
        QCOMPARE(int(Fnc_GetPrintItemNo(type, block, qint16(item))), expected);
    }

    void baseTable() {
        // Entry t of each table is the base expected for type t.
        const int meisai[] = {21, 21, 21, 21, 21, 21, 21, 23, 13, 14, 18, 8, 15, 9, 9, 21};
        const int footer[] = {36, 36, 36, 36, 36, 36, 36, 37, 26, 29, 28, 17, 25, 20, 26, 36};
        for (int t = 0; t <= 15; ++t) {
            qint16 m = 0;
            qint16 f = 0;
            QVERIFY(printItemBases(t, m, f));
            QCOMPARE(int(m), meisai[t]);
            QCOMPARE(int(f), footer[t]);
        }
        qint16 m = 0;
        qint16 f = 0;
        // Types past 15 have no bases.
        QVERIFY(!printItemBases(16, m, f));
    }
};

QTEST_GUILESS_MAIN(TestPrintItemNumbers)
#include "test_printing_item_numbers.moc"
