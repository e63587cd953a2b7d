// What the slip builder makes of the items cut from fixed-length records in the E-format slip on the real window: a
// skipped item's box keeps its text without the change processing, an equal value still gets it, and a value that
// cannot be made leaves its box and is refused as wider than it. The items themselves, without a window:
// tests/datafiles/test_field_extract.
#include "datafiles/field_extract.h"
#include "datafiles/layout_items.h"
#include "import_fixture.h"
#include "support/test_support.h"

#include <QtTest>

using namespace importtest;
using namespace Qt::StringLiterals;
using layoutitems::numericItem;
using layoutitems::textItem;
using layoutitems::withSecond;
using slipmodel::DataLayOutItem;

Q_DECLARE_METATYPE(slipmodel::DataLayOutItem)

namespace {

// Writes a box as the program does, without its change processing (one change event consumes the flag).
void silently(platform::ui::TextBox& box, const QString& text) {
    slipwindow::form1().ProgramUpdateFlag[6] = box.text() != text;
    box.setText(text);
}

// A fixed-length layout that reads item `number` of the E format alone, as `item` says.
void onlyItem(int number, const DataLayOutItem& item) {
    slipmodel::state().LayOutHeader.DataFileKind = 1;
    slipmodel::DataLayOutItemList& list = layOutList();
    for (int i = 0; i <= list.Items.ubound(); ++i)
        list.Items[i].UseFlag = 0;
    list.Items[number] = item;
}

} // namespace

class TestFieldExtractBoxes : public QObject {
    Q_OBJECT

    fieldtest::SlipWindow* window_ = nullptr;

private slots:
    void init() {
        window_ = new fieldtest::SlipWindow;
        window_->start();
    }
    void cleanup() {
        delete window_;
        window_ = nullptr;
    }

    // An item not used or without position or length gives no value: its box keeps its text (and is left, which
    // formats a number box: test_record_item_boxes), and the change processing that recalculates the line does not run.
    void skippedItems_data() {
        QTest::addColumn<DataLayOutItem>("item");
        DataLayOutItem unused = withSecond(textItem(1, 2), 3, 2, 0, 0);
        unused.UseFlag = 0;
        QTest::newRow("not used") << unused;
        QTest::newRow("no start") << withSecond(textItem(0, 2), 3, 2, 0, 0);
        QTest::newRow("no length") << withSecond(textItem(1, 0), 3, 2, 0, 0);
        QTest::newRow("negative start") << textItem(-3, 2);
    }
    void skippedItems() {
        QFETCH(DataLayOutItem, item);
        // The quantity of line 1: its change processing would recalculate the amount.
        slipwindow::Form1& form = slipwindow::form1();
        silently(form.Txt_MeisaiData6(8), u"100"_s);
        silently(form.Txt_MeisaiData6(7), u"2"_s);
        silently(form.Txt_MeisaiData6(9), u"200"_s);
        QCOMPARE(datafiles::recordItemValue(item, "5555"), QString());
        onlyItem(26, item);
        QVERIFY(writeRecord(datafiles::ItemBlock::Meisai, "5555", 1));
        QCOMPARE(form.Txt_MeisaiData6(7).text(), u"2"_s);
        QCOMPARE(form.Txt_MeisaiData6(9).text(), u"200"_s);
    }

    // A value equal to the box's text still gets the change processing, once, through the direct call; a
    // changed value gets it through the box's change event.
    void changeProcessingOfEqualValue_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("equal value") << u"3"_s;
        QTest::newRow("different value") << u"1"_s;
    }
    void changeProcessingOfEqualValue() {
        QFETCH(QString, before);
        slipwindow::Form1& form = slipwindow::form1();
        silently(form.Txt_MeisaiData6(8), u"100"_s);
        silently(form.Txt_MeisaiData6(7), before);
        silently(form.Txt_MeisaiData6(9), u"stale"_s);
        onlyItem(26, numericItem(1, 3));
        QVERIFY(writeRecord(datafiles::ItemBlock::Meisai, "003", 1));
        QCOMPARE(form.Txt_MeisaiData6(7).text(), u"3"_s);
        // The amount was recalculated from the quantity: the change processing ran.
        QCOMPARE(form.Txt_MeisaiData6(9).text(), u"300"_s);
    }

    // A value that cannot be made (a negative separator count, an amount out of range) is thrown: its box keeps its
    // text, and the value is refused as wider than its box.
    void failures_data() {
        QTest::addColumn<DataLayOutItem>("item");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("shown");
        QTest::newRow("negative separator count")
            << withSecond(textItem(1, 3), 4, 2, -1, 0) << QByteArray("ABCDE") << u"ABC DE"_s;
        QTest::newRow("amount out of range")
            << numericItem(1, 20) << QByteArray("99999999999999999999") << u"99999999999999999999"_s;
    }
    void failures() {
        QFETCH(DataLayOutItem, item);
        QFETCH(QByteArray, record);
        QFETCH(QString, shown);
        QVERIFY_THROWS_EXCEPTION(std::exception, datafiles::recordItemValue(item, record));
        platform::ui::TextBox& box = slipwindow::form1().Txt_Head1_6(1);
        box.setText(u"old"_s);
        onlyItem(1, item);
        const dataimport::WriteResult written = writeRecord(datafiles::ItemBlock::Head1, record);
        QVERIFY(written);
        QCOMPARE(box.text(), u"old"_s);
        QCOMPARE(written.notes.size(), std::size_t(1));
        QCOMPARE(written.notes[0].text, u"「得意先」の値「"_s + shown + u"」が欄の桁数を超えています。"_s);
    }
};

QTEST_GUILESS_MAIN(TestFieldExtractBoxes)
#include "test_field_extract_boxes.moc"
