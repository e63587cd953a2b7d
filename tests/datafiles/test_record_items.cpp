// Fixed-length records through the record source of a standard layout, without a window: which box of the E-format
// slip (and of the department-store header) each item reaches, and what of the record it gets. What the slip builder
// makes of them in the window's boxes, the layout's fixed values and the lines outside the slip:
// tests/dataimport/test_record_item_boxes.
#include "box_values.h"
#include "record_bytes.h"
#include "standard_layout.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using datafiles::ItemBlock;
using datafilestest::boxValue;
using datafilestest::valuesOf;
using recordbytes::recordInThrees;

namespace {

// A fixed-length layout of slip kind `kind` whose item i reads the three bytes at (i - 1) x 3 + 1.
datafiles::ReadLayout itemsInThrees(int kind = 6, int printDenpyou = 12) {
    datafiles::ReadLayout layout = datafilestest::standardLayout(kind, printDenpyou);
    layout.header.DataFileKind = 1;
    slipmodel::DataLayOutItemList& list = layout.itemLists[0];
    for (int i = 1; i <= list.Items.ubound(); ++i) {
        list.Items[i].StartPos = qint16((i - 1) * 3 + 1);
        list.Items[i].Length = 3;
    }
    return layout;
}

} // namespace

class TestRecordItems : public QObject {
    Q_OBJECT

private slots:
    void headerRecord() {
        const datafiles::ReadLayout layout = itemsInThrees();
        const datafiles::BlockValues head = valuesOf(layout, ItemBlock::Head1, recordInThrees(41));
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 0), u"002"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 1), u"001"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 2), u"003"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 16), u"017"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head2, 0), u"<none>"_s); // the footer is its own record
    }

    // A detail and a footer record: each item's box gets the record's bytes as they stand, numbers too where the layout
    // does not read them as numbers (the box formats them on leaving, and the amount is calculated:
    // test_record_item_boxes).
    void detailAndFooterRecords() {
        const datafiles::ReadLayout layout = itemsInThrees();
        const datafiles::BlockValues detail = valuesOf(layout, ItemBlock::Meisai, recordInThrees(41));
        const datafiles::BlockValues footer = valuesOf(layout, ItemBlock::Head2, recordInThrees(41));
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 0), u"<none>"_s); // the hidden goods number is not touched
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 1), u"020"_s);
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 5), u"024"_s);
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 7), u"026"_s); // quantity
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 8), u"027"_s); // unit price
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 9), u"028"_s); // the amount as sent
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 13), u"032"_s);
        QCOMPARE(boxValue(footer, 6, ItemBlock::Head2, 0), u"033"_s);
        QCOMPARE(boxValue(footer, 6, ItemBlock::Head2, 8), u"041"_s);
    }

    // An item that is not used, or has no start position or length, gives its box no value: the box keeps its text
    // (and is left: test_record_item_boxes).
    void itemsNotRead_data() {
        QTest::addColumn<int>("useFlag");
        QTest::addColumn<int>("startPos");
        QTest::addColumn<int>("length");
        QTest::newRow("not used") << 0 << 1 << 3;
        QTest::newRow("no start") << -1 << 0 << 3;
        QTest::newRow("no length") << -1 << 1 << 0;
    }
    void itemsNotRead() {
        QFETCH(int, useFlag);
        QFETCH(int, startPos);
        QFETCH(int, length);
        datafiles::ReadLayout layout = itemsInThrees();
        slipmodel::DataLayOutItem& quantity = layout.itemLists[0].Items[26];
        quantity.UseFlag = qint16(useFlag);
        quantity.StartPos = qint16(startPos);
        quantity.Length = qint16(length);
        const datafiles::BlockValues detail = valuesOf(layout, ItemBlock::Meisai, recordInThrees(41));
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 7), u"<left>"_s);
    }

    // The department-store header: the sub-type digit follows the layout's print form type, and the store codes
    // (items 1..4) are never taken from the record.
    void departmentStoreHeader_data() {
        QTest::addColumn<int>("printDenpyou");
        QTest::addColumn<QString>("digit");
        QTest::newRow("type 15") << 15 << u"7"_s;
        QTest::newRow("type 4") << 4 << u"4"_s;
        QTest::newRow("type 8 leaves it") << 8 << u"9"_s;
    }
    void departmentStoreHeader() {
        QFETCH(int, printDenpyou);
        QFETCH(QString, digit);
        const datafiles::BlockValues head =
            valuesOf(itemsInThrees(0, printDenpyou), ItemBlock::Head1, recordInThrees(64));
        // The box holds "9" when no digit reaches it.
        const QString subType = boxValue(head, 0, ItemBlock::Head1, slipmodel::SubTypeBoxIndex);
        QCOMPARE(subType == u"<none>"_s ? u"9"_s : subType, digit);
        for (int box = 1; box <= 4; ++box)
            QCOMPARE(boxValue(head, 0, ItemBlock::Head1, box), u"<none>"_s);
        QCOMPARE(boxValue(head, 0, ItemBlock::Head1, 25), u"024"_s); // item 24 goes past the sub-type box
    }
};

QTEST_GUILESS_MAIN(TestRecordItems)
#include "test_record_items.moc"
