// Fixed-length records and the layout's fixed values into the E-format slip on the real window, as the slip builder
// writes them: the leave-field processing every box gets, the calculation, and the lines outside the slip. Which box
// each item reaches and what of the record it gets, without a window: tests/datafiles/test_record_items.
#include "import_fixture.h"
#include "support/test_support.h"

#include <QtTest>

using namespace importtest;
using namespace Qt::StringLiterals;

namespace {

// Item i of the kind's layout reads the three bytes at (i - 1) x 3 + 1.
void placeItemsInThrees(int kind = 6) {
    slipmodel::DataLayOutItemList& list = layOutList(kind);
    for (int i = 1; i <= list.Items.ubound(); ++i) {
        list.Items[i].StartPos = qint16((i - 1) * 3 + 1);
        list.Items[i].Length = 3;
    }
}

} // namespace

class TestRecordItemBoxes : public QObject {
    Q_OBJECT

    fieldtest::SlipWindow* window_ = nullptr;

    void startKind(int kind) {
        delete window_;
        window_ = new fieldtest::SlipWindow;
        window_->start({kind}, kind);
        // A layout of fixed-length records.
        slipmodel::state().LayOutHeader.DataFileKind = 1;
    }

private slots:
    void init() { startKind(6); }
    void cleanup() {
        delete window_;
        window_ = nullptr;
    }

    void detailAndFooterRecords() {
        placeItemsInThrees();
        QVERIFY(writeRecord(datafiles::ItemBlock::Meisai, recordInThrees(41), 2));
        QVERIFY(writeRecord(datafiles::ItemBlock::Head2, recordInThrees(41)));
        QCOMPARE(detail(2, 0), QString()); // the hidden goods number is not touched
        QCOMPARE(detail(2, 1), u"020"_s);
        QCOMPARE(detail(2, 5), u"024"_s);
        QCOMPARE(detail(2, 7), u"26"_s);    // quantity, formatted on leaving
        QCOMPARE(detail(2, 8), u"27.00"_s); // unit price
        QCOMPARE(detail(2, 9), u"702"_s);   // the amount is calculated (automatic calculation on)
        QCOMPARE(detail(2, 13), u"032"_s);
        QCOMPARE(detail(1, 1), QString());
        QCOMPARE(head2(0), u"033"_s);
        QCOMPARE(head2(8), u"041"_s);
    }

    void linesOutsideTheSlip_data() {
        QTest::addColumn<int>("line");
        QTest::newRow("line 7") << 7;
        QTest::newRow("line 0") << 0;
    }
    void linesOutsideTheSlip() {
        QFETCH(int, line);
        placeItemsInThrees();
        const QStringList before = allBoxTexts();
        QVERIFY(writeRecord(datafiles::ItemBlock::Meisai, recordInThrees(41), line));
        QCOMPARE(allBoxTexts(), before);
        QVERIFY(writeFixedValues(datafiles::ItemBlock::Meisai, line));
        QCOMPARE(allBoxTexts(), before);
    }

    // An item that is not used, or has no start position or length, keeps its box's text, which still gets the
    // leave-field processing (a numeric box is formatted).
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
        placeItemsInThrees();
        slipmodel::DataLayOutItem& quantity = layOutList().Items[26];
        quantity.UseFlag = qint16(useFlag);
        quantity.StartPos = qint16(startPos);
        quantity.Length = qint16(length);
        slipwindow::form1().Txt_MeisaiData6(7).setText(u" 0012 "_s);
        QVERIFY(writeRecord(datafiles::ItemBlock::Meisai, recordInThrees(41), 1));
        QCOMPARE(detail(1, 7), u"12"_s);
    }

    // Fixed values: every item of the block, used or not, blank ones empty their boxes, trailing blanks and
    // what follows a NUL are dropped.
    void fixedValues() {
        slipmodel::DataLayOutItemList& list = layOutList();
        list.Items[2].FixValue = u"C01   "_s;
        list.Items[13].UseFlag = 0;
        list.Items[13].FixValue = u"山田"_s;
        list.Items[17].FixValue = slipmodel::FixedText<30>::fromBytes(QByteArray("AB\0CD", 5));
        list.Items[33].FixValue = u"定型"_s;
        slipwindow::form1().Txt_Head1_6(6).setText(u"old"_s);
        QVERIFY(writeFixedValues());
        QCOMPARE(head1(0), u"C01"_s);
        QCOMPARE(head1(12), u"山田"_s);
        QCOMPARE(head1(16), u"AB"_s);
        QCOMPARE(head1(6), QString()); // a blank fixed value empties its box
        QCOMPARE(head2(0), u"定型"_s);
        list.Items[20].FixValue = u"F20"_s;
        list.Items[26].FixValue = u"0005"_s;
        QVERIFY(writeFixedValues(datafiles::ItemBlock::Meisai, 3));
        QCOMPARE(slipwindow::form1().Txt_MeisaiData6(29).text(), u"F20"_s);
        QCOMPARE(detail(3, 7), u"5"_s); // formatted by the leave-field processing
        QCOMPARE(detail(2, 1), QString());
    }

    // A fixed value followed by a data value for the same item: the data value stays; with a conversion style
    // that puts the fixed value before, the two are joined.
    void fixedValueThenData() {
        placeItemsInThrees();
        slipmodel::DataLayOutItemList& list = layOutList();
        list.Items[24].FixValue = u"FIX"_s;
        list.Items[25].FixValue = u"型"_s;
        list.Items[25].GetStyle[0] = 6;
        writeFixedValues(datafiles::ItemBlock::Meisai, 1);
        QCOMPARE(detail(1, 5), u"FIX"_s);
        writeRecord(datafiles::ItemBlock::Meisai, recordInThrees(41), 1);
        QCOMPARE(detail(1, 5), u"024"_s);
        QCOMPARE(detail(1, 6), u"型025"_s);
    }
};

QTEST_GUILESS_MAIN(TestRecordItemBoxes)
#include "test_record_item_boxes.moc"
