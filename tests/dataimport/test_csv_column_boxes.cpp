// What the slip builder makes of a CSV line's values in the E-format slip on the real window: the boxes show what keyed
// input shows, totals included; a detail record reaches the line it is written to and no line outside the slip; a
// short line clears the fixed values of the columns it lacks. The values themselves, without a window:
// tests/datafiles/test_csv_columns.
#include "import_fixture.h"
#include "support/test_support.h"

#include <QtTest>
#include <memory>

using namespace importtest;
using namespace Qt::StringLiterals;

namespace {

// A style-0 line's values into the header, the footer and detail line 1, as the first line of a slip.
void readLine(const QStringList& fields) {
    const QByteArray line = csvLine(fields);
    QVERIFY(writeRecord(datafiles::ItemBlock::Head1, line));
    QVERIFY(writeRecord(datafiles::ItemBlock::Head2, line));
    QVERIFY(writeRecord(datafiles::ItemBlock::Meisai, line, 1));
}

void useStyleOne() {
    slipmodel::state().LayOutHeader.LayOutStyle = 1;
    slipmodel::state().DataLayOutItemLists(6, 1).FooterPresent = -1;
}

} // namespace

class TestCsvColumnBoxes : public QObject {
    Q_OBJECT

    fieldtest::SlipWindow* window_ = nullptr;

private slots:
    void init() {
        window_ = new fieldtest::SlipWindow;
        window_->start();
        slipmodel::state().LayOutHeader.DataFileKind = 0;
    }
    void cleanup() {
        delete window_;
        window_ = nullptr;
    }

    // An E-format line with numbers and a date: the boxes show what keyed input shows, totals included.
    void styleZeroValuesAndTotals() {
        readLine(fieldsWith(42, {{1, u"テスト商店"_s},
                                 {8, u"2026/12/13"_s},
                                 {18, u"123456"_s},
                                 {24, u"りんご"_s},
                                 {26, u" 3 "_s},
                                 {27, u"120"_s}}));
        QCOMPARE(head1(1), u"テスト商店"_s);
        QCOMPARE(head1(7), u"2026/12/13"_s);
        QCOMPARE(head1(17), u"123456"_s);
        QCOMPARE(detail(1, 5), u"りんご"_s);
        QCOMPARE(detail(1, 7), u"3"_s); // assigned with its blanks, formatted on leaving
        QCOMPARE(detail(1, 8), u"120.00"_s);
        QCOMPARE(detail(1, 9), u"360"_s);
        QCOMPARE(head2(5), u"3"_s);
        QCOMPARE(head2(6), u"360"_s);
    }

    // Style 1: the header record counts every item of the map; detail and footer records their own block's
    // items from column 1, after the mark.
    void styleOneRecords() {
        useStyleOne();
        QVERIFY(writeRecord(datafiles::ItemBlock::Head1, csvLine(withMark(u"HD"_s, 19))));
        QVERIFY(writeRecord(datafiles::ItemBlock::Meisai, csvLine(withMark(u"MD"_s, 13)), 2));
        QVERIFY(writeRecord(datafiles::ItemBlock::Head2, csvLine(withMark(u"FD"_s, 9))));
        QCOMPARE(head1(1), u"1"_s);
        QCOMPARE(head1(0), u"2"_s);
        QCOMPARE(head1(16), u"17"_s);     // item 17 from column 17
        QCOMPARE(detail(2, 1), u"1"_s);   // item 20 from column 1
        QCOMPARE(detail(2, 6), u"6"_s);   // item 25 from column 6
        QCOMPARE(detail(2, 13), u"13"_s); // item 32 from column 13
        QCOMPARE(detail(1, 1), QString());
        QCOMPARE(head2(0), u"1"_s); // item 33 from column 1
        QCOMPARE(head2(8), u"9"_s); // item 41 from column 9
    }

    // Lines beyond the slip's six and lines before the first (a detail record ahead of any header) write nothing.
    void linesOutsideTheSlip_data() {
        QTest::addColumn<int>("line");
        QTest::newRow("line 7") << 7;
        QTest::newRow("line 0") << 0;
        QTest::newRow("line -1") << -1;
    }
    void linesOutsideTheSlip() {
        QFETCH(int, line);
        const QStringList before = allBoxTexts();
        QVERIFY(writeRecord(datafiles::ItemBlock::Meisai, csvLine(numberedLine(42)), line));
        QCOMPARE(allBoxTexts(), before);
        // Written there all the same, the values stop at the first box, which the detail array does not hold.
        const std::unique_ptr<datafiles::RecordSource> source = sourceOf();
        const datafiles::Record record = recordOf(*source, csvLine(numberedLine(42)));
        QVERIFY(!dataimport::SlipBoxes(slipwindow::form1())
                     .write(6, line, source->values(record, datafiles::ItemBlock::Meisai)));
        QCOMPARE(allBoxTexts(), before);
    }

    // A short line: the boxes of the missing columns receive empty text, clearing a fixed value written before.
    void shortLineClearsFixedValues() {
        layOutList().Items[33].FixValue = u"定型摘要"_s;
        QVERIFY(writeFixedValues());
        QCOMPARE(head2(0), u"定型摘要"_s);
        readLine(numberedLine(10));
        QCOMPARE(head1(8), u"9"_s);
        QCOMPARE(head2(0), QString());
    }
};

QTEST_GUILESS_MAIN(TestCsvColumnBoxes)
#include "test_csv_column_boxes.moc"
