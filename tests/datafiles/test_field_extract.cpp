// Items cut from fixed-length records, without a window: byte cuts, zero suppression, numbers with implied decimals,
// the conversion styles and separators, and the values a record gives through the record source of a standard layout
// of the E format. The change processing each box receives: tests/dataimport/test_field_extract_boxes.
#include "box_values.h"
#include "datafiles/field_extract.h"
#include "layout_items.h"
#include "platform/datetime/clock.h"
#include "platform/text/cp932.h"
#include "standard_layout.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using datafiles::ItemBlock;
using datafilestest::boxValue;
using datafilestest::valuesOf;
using layoutitems::numericItem;
using layoutitems::textItem;
using layoutitems::withSecond;
using slipmodel::DataLayOutItem;

Q_DECLARE_METATYPE(slipmodel::DataLayOutItem)

namespace {

DataLayOutItem styled(DataLayOutItem item, int style, const QString& fix = QString()) {
    item.GetStyle[0] = qint16(style);
    item.FixValue = fix;
    return item;
}

DataLayOutItem zeroSuppressed(DataLayOutItem item, bool blankIfZero) {
    item.ZeroSuppress = -1;
    item.BlankIfAllZero = blankIfZero ? -1 : 0;
    return item;
}

QByteArray sjis(const QString& text) {
    return platform::text::toCp932(text);
}

// A fixed-length layout of the E format that reads item `number` alone, as `item` says.
datafiles::ReadLayout onlyItem(int number, const DataLayOutItem& item) {
    datafiles::ReadLayout layout = datafilestest::standardLayout();
    layout.header.DataFileKind = 1;
    slipmodel::DataLayOutItemList& list = layout.itemLists[0];
    for (int i = 0; i <= list.Items.ubound(); ++i)
        list.Items[i].UseFlag = 0;
    list.Items[number] = item;
    return layout;
}

} // namespace

class TestFieldExtract : public QObject {
    Q_OBJECT

private slots:
    void conversions_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("fix");
        QTest::addColumn<QString>("result");
        QTest::newRow("no conversion") << u"abc"_s << 0 << QString() << u"abc"_s;
        QTest::newRow("unknown style") << u"abc"_s << 12 << QString() << u"abc"_s;
        QTest::newRow("date as it stands") << u"2026/1/5"_s << 1 << QString() << u"2026/01/05"_s;
        QTest::newRow("six digits, style 1") << u"261213"_s << 1 << QString() << u"2026/12/13"_s;
        QTest::newRow("six digits, style 2") << u"261213"_s << 2 << QString() << u"26/12/13"_s;
        QTest::newRow("four digits, style 3") << u"0105"_s << 3 << QString() << u"01/05"_s;
        QTest::newRow("four digits: this year") << u"0105"_s << 1 << QString() << u"2026/01/05"_s;
        // A day alone gives no month in a data file: left whole, for its box to refuse.
        QTest::newRow("two digits: no month, left whole") << u"05"_s << 1 << QString() << u"05"_s;
        QTest::newRow("one full-width digit: no month") << u"５"_s << 2 << QString() << u"５"_s;
        QTest::newRow("no date, style 1") << u"261340"_s << 1 << QString() << u"261340"_s;
        QTest::newRow("no date, style 2 left whole") << u"261340"_s << 2 << QString() << u"261340"_s;
        QTest::newRow("other length") << u"12345"_s << 1 << QString() << u"12345"_s;
        QTest::newRow("time hhmmss") << u"123456"_s << 4 << QString() << u"12:34:56"_s;
        QTest::newRow("time hhmm, style 4") << u"1234"_s << 4 << QString() << u"12:34:00"_s;
        QTest::newRow("time hhmm, style 5") << u"1234"_s << 5 << QString() << u"12:34"_s;
        QTest::newRow("time hh, style 4") << u"12"_s << 4 << QString() << u"12:00:00"_s;
        QTest::newRow("time hh, style 5") << u"12"_s << 5 << QString() << u"12:00"_s;
        QTest::newRow("one character, style 4") << u"1"_s << 4 << QString() << u"1"_s;
        QTest::newRow("h:mm, style 5") << u"12:34"_s << 5 << QString() << u"12:34"_s;
        QTest::newRow("fix before") << u"AB  "_s << 6 << u"円"_s << u"円AB  "_s;
        QTest::newRow("fix after") << u"AB  "_s << 7 << u"円"_s << u"AB円"_s;
        QTest::newRow("fix, blank, value") << u"AB  "_s << 8 << u"円"_s << u"円 AB  "_s;
        QTest::newRow("value, blank, fix") << u"AB  "_s << 9 << u"円"_s << u"AB 円"_s;
        QTest::newRow("blank fix, style 8") << u"AB"_s << 8 << u"   "_s << u" AB"_s;
        QTest::newRow("blank fix, style 9") << u"AB "_s << 9 << QString() << u"AB "_s;
        QTest::newRow("fix cut at NUL") << u"A"_s << 6 << u"X\u0000Y"_s << u"XA"_s;
    }
    void conversions() {
        QFETCH(QString, value);
        QFETCH(int, style);
        QFETCH(QString, fix);
        QFETCH(QString, result);
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        QCOMPARE(datafiles::Fnc_ChangeGetData(value, qint16(style), fix), result);
    }

    void separators() {
        const QString all = u" -+*/\uFF65_=:;.,&$\\%@?'\""_s;
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(datafiles::Fnc_GetAddSpaceStyle(qint16(i)), all.mid(i, 1));
        QCOMPARE(datafiles::Fnc_GetAddSpaceStyle(20), u" "_s);
        QCOMPARE(datafiles::Fnc_GetAddSpaceStyle(-1), u" "_s);
        QCOMPARE(platform::text::toCp932(datafiles::Fnc_GetAddSpaceStyle(5)), QByteArray("\xA5"));
        QCOMPARE(platform::text::toCp932(datafiles::Fnc_GetAddSpaceStyle(14)), QByteArray("\x5C"));
    }

    // What the item's box of the E-format slip shows: the customer name (a 30-byte text box) for text items, the
    // first line's quantity for numbers (the leave-field processing is not part of the extraction).
    void extraction_data() {
        QTest::addColumn<DataLayOutItem>("item");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("text cut by bytes") << textItem(3, 4) << QByteArray("ABCDEFG") << u"CDEF"_s;
        QTest::newRow("blanks kept") << textItem(1, 5) << QByteArray(" AB  X") << u" AB  "_s;
        QTest::newRow("beyond the record") << textItem(9, 4) << QByteArray("ABC") << QString();
        QTest::newRow("beyond the record, fix before")
            << styled(textItem(9, 4), 6, u"X"_s) << QByteArray("ABC") << u"X"_s;
        QTest::newRow("double-byte cut whole") << textItem(3, 4) << sjis(u"伝票番号"_s) << u"票番"_s;
        QTest::newRow("lead byte at the end dropped") << textItem(2, 3) << sjis(u"AｱBア"_s) << u"ｱB"_s;
        // 伝 is 93 60: its trail byte alone reads as the character of its code.
        QTest::newRow("trail byte at the start") << textItem(2, 3) << sjis(u"伝AB"_s) << u"`AB"_s;
        QTest::newRow("zero suppression") << zeroSuppressed(textItem(1, 4), false) << QByteArray("0000") << u"   0"_s;
        QTest::newRow("zero suppression, digits")
            << zeroSuppressed(textItem(1, 4), false) << QByteArray("0012") << u"  12"_s;
        QTest::newRow("zero suppression, letter")
            << zeroSuppressed(textItem(1, 3), false) << QByteArray("0A0") << u" A0"_s;
        QTest::newRow("blank if all zero") << zeroSuppressed(textItem(1, 4), true) << QByteArray("0000") << QString();
        QTest::newRow("blank if all zero alone has no effect") << [] {
            DataLayOutItem i = textItem(1, 3);
            i.BlankIfAllZero = -1;
            return i;
        }() << QByteArray("000") << u"000"_s;
        QTest::newRow("number") << numericItem(1, 6) << QByteArray("001200") << u"1200"_s;
        QTest::newRow("number with sign and blanks") << numericItem(1, 6) << QByteArray(" -0012") << u"-12"_s;
        QTest::newRow("number with commas") << numericItem(1, 5) << QByteArray("1,200") << u"1200"_s;
        QTest::newRow("number with fraction") << numericItem(1, 6) << QByteArray("012.50") << u"12.5"_s;
        QTest::newRow("not a number") << numericItem(1, 2) << QByteArray("AB") << u"0"_s;
        // The strict rule of a data read: thousands separators only between groups of three, no radix or exponent
        // form; such a field is no number (read as 0, and refused by the read).
        QTest::newRow("commas between single digits") << numericItem(1, 5) << QByteArray("1,0,0") << u"0"_s;
        QTest::newRow("a European decimal comma") << numericItem(1, 3) << QByteArray("1,5") << u"0"_s;
        QTest::newRow("hex") << numericItem(1, 4) << QByteArray("&H10") << u"0"_s;
        QTest::newRow("octal") << numericItem(1, 4) << QByteArray("&O10") << u"0"_s;
        QTest::newRow("exponent") << numericItem(1, 3) << QByteArray("1d3") << u"0"_s;
        QTest::newRow("blanks and leading zeros") << numericItem(1, 8) << QByteArray("  000010") << u"10"_s;
        QTest::newRow("not a number, fix not used")
            << styled(numericItem(1, 2), 6, u"X"_s) << QByteArray("AB") << u"0"_s;
        QTest::newRow("not a number, implied without decimals")
            << styled(numericItem(1, 2, 0, true), 6, u"X"_s) << QByteArray("AB") << u"X0"_s;
        QTest::newRow("beyond the record, number") << numericItem(9, 2) << QByteArray("12") << u"0"_s;
        QTest::newRow("implied decimals") << numericItem(1, 7, 2, true) << QByteArray("0012345") << u"123.45"_s;
        QTest::newRow("implied decimals, sign") << numericItem(1, 7, 2, true) << QByteArray("-012345") << u"-123.45"_s;
        QTest::newRow("implied decimals, trailing zeros")
            << numericItem(1, 5, 2, true) << QByteArray("00100") << u"1"_s;
        QTest::newRow("implied decimals, short part") << numericItem(1, 2, 3, true) << QByteArray("45") << u"0.45"_s;
        QTest::newRow("implied decimals, letters") << numericItem(1, 5, 2, true) << QByteArray("AB1CD") << u"0"_s;
        // A point written in the field stands where it is; full-width digits are split as the digits they are.
        QTest::newRow("implied decimals, a point of its own")
            << numericItem(1, 9, 2, true) << QByteArray("000123.45") << u"123.45"_s;
        QTest::newRow("implied decimals, full-width digits")
            << numericItem(1, 9, 2, true) << platform::text::toCp932(u" １２３４"_s) << u"12.34"_s;
        QTest::newRow("implied decimals, blanks") << numericItem(1, 5, 2, true) << QByteArray("     ") << u"0"_s;
        QTest::newRow("second part joined")
            << withSecond(textItem(1, 3), 5, 2, 2, 1) << QByteArray("ABC_DE") << u"ABC--DE"_s;
        QTest::newRow("second part, no separator")
            << withSecond(textItem(1, 3), 5, 2, 0, 1) << QByteArray("ABC_DE") << u"ABCDE"_s;
        QTest::newRow("second part, unknown separator")
            << withSecond(textItem(1, 3), 5, 2, 1, 25) << QByteArray("ABC_DE") << u"ABC DE"_s;
        QTest::newRow("second part with its own style")
            << withSecond(textItem(1, 2), 3, 4, 1, 8, 5) << QByteArray("AB1230") << u"AB:12:30"_s;
        QTest::newRow("second part, implied decimals by bytes")
            << withSecond(numericItem(1, 3, 1, true), 4, 3, 1, 4) << QByteArray("125075") << u"12.5/7.5"_s;
        QTest::newRow("second part ignored without length")
            << withSecond(textItem(1, 3), 5, 0, 1, 1) << QByteArray("ABC_DE") << u"ABC"_s;
    }
    void extraction() {
        QFETCH(DataLayOutItem, item);
        QFETCH(QByteArray, record);
        QFETCH(QString, text);
        QCOMPARE(datafiles::recordItemValue(item, record), text);
    }

    // Which numeric parts refuse their slip as no number: by the strict rule of a data read (thousands separators
    // only between groups of three, no radix or exponent form), and for implied decimals digits with a sign before
    // them or a number written with its own point.
    void partsNotNumbers_data() {
        QTest::addColumn<DataLayOutItem>("item");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("notNumber");
        QTest::newRow("number") << numericItem(1, 6) << QByteArray("001200") << false;
        QTest::newRow("letters") << numericItem(1, 6) << QByteArray("0012AB") << true;
        QTest::newRow("blank") << numericItem(1, 6) << QByteArray("      ") << false;
        QTest::newRow("thousands") << numericItem(1, 6) << QByteArray(" 1,200") << false;
        QTest::newRow("commas between single digits") << numericItem(1, 6) << QByteArray(" 1,0,0") << true;
        QTest::newRow("hex") << numericItem(1, 6) << QByteArray("  &H10") << true;
        QTest::newRow("exponent") << numericItem(1, 6) << QByteArray("   1d3") << true;
        QTest::newRow("implied, digits") << numericItem(1, 6, 2, true) << QByteArray("-01200") << false;
        QTest::newRow("implied, own point") << numericItem(1, 9, 2, true) << QByteArray("000123.45") << false;
        QTest::newRow("implied, full-width digits")
            << numericItem(1, 9, 2, true) << platform::text::toCp932(u" １２３４"_s) << false;
        QTest::newRow("implied, two points") << numericItem(1, 9, 2, true) << QByteArray("0001.2.45") << true;
        QTest::newRow("implied, a comma") << numericItem(1, 9, 2, true) << QByteArray("001,23456") << true;
        QTest::newRow("implied, sign after the digits") << numericItem(1, 6, 2, true) << QByteArray("01200-") << true;
    }
    void partsNotNumbers() {
        QFETCH(DataLayOutItem, item);
        QFETCH(QByteArray, record);
        QFETCH(bool, notNumber);
        QString part;
        QCOMPARE(datafiles::recordPartNotNumber(item, record, part), notNumber);
    }

    // An item not used or without position or length gives no value: its box keeps its text (and is left, which
    // formats a number box: test_record_item_boxes), and no value reaches the box the line's recalculation would
    // change.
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
        QCOMPARE(datafiles::recordItemValue(item, "5555"), QString());
        // The quantity of line 1, and its amount, which the quantity's change processing would recalculate.
        const datafiles::BlockValues values = valuesOf(onlyItem(26, item), ItemBlock::Meisai, "5555");
        QCOMPARE(boxValue(values, 6, ItemBlock::Meisai, 7), u"<left>"_s);
        QCOMPARE(boxValue(values, 6, ItemBlock::Meisai, 9), u"<left>"_s);
    }

    // A value that cannot be made (a negative separator count, an amount out of range) is thrown: its box is left,
    // and the value, as the record gives it, is refused as wider than its box (test_field_extract_boxes).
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
        const datafiles::BlockValues values = valuesOf(onlyItem(1, item), ItemBlock::Head1, record);
        QVERIFY(!values.failed);
        QCOMPARE(boxValue(values, 6, ItemBlock::Head1, 1), u"<unreadable>"_s);
        QCOMPARE(datafilestest::itemValue(values, 1).read, shown);
    }
};

QTEST_GUILESS_MAIN(TestFieldExtract)
#include "test_field_extract.moc"
