// CSV lines through the record source of a standard layout of the E format, without a window: the quote-aware split,
// and the values of a line's columns in both layout styles, by the header, detail and footer boxes each reaches. What
// the slip builder makes of them in the window's boxes: tests/dataimport/test_csv_column_boxes.
#include "box_values.h"
#include "datafiles/csv_columns.h"
#include "platform/text/cp932.h"
#include "record_bytes.h"
#include "standard_layout.h"

#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using datafiles::ItemBlock;
using datafilestest::boxValue;
using datafilestest::valuesOf;
using recordbytes::csvLine;
using recordbytes::fieldsWith;
using recordbytes::numbered;
using recordbytes::numberedLine;
using recordbytes::withMark;

namespace {

// The splitter of the tests' lines, and the fields it split last.
std::unique_ptr<datafiles::CsvSplitter> splitter = std::make_unique<datafiles::CsvSplitter>();
platform::vb::Array<QString> splitInto;

QStringList splitFields(const QByteArray& line, int getCount = 0, bool* quoteLeftOpen = nullptr) {
    const bool open = splitter->split(line, getCount, splitInto);
    if (quoteLeftOpen)
        *quoteLeftOpen = open;
    QStringList out;
    for (int i = splitInto.lbound(); i <= splitInto.ubound(); ++i)
        out << splitInto[i];
    return out;
}

// 81 fields: the given ones, then empty ones.
QStringList padded(QStringList fields) {
    while (fields.size() < 81)
        fields << QString();
    return fields;
}

// The E-format items that the leave-field processing keeps as they are typed (text items).
QList<int> textItems() {
    return {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 19,
            20, 21, 22, 23, 24, 25, 29, 30, 31, 32, 33, 34, 35, 36, 37, 40, 41};
}

// The E format's standard layout of a CSV file in layout style `style` (style 1 with its footer records).
datafiles::ReadLayout csvLayout(int style = 0) {
    datafiles::ReadLayout layout = datafilestest::standardLayout();
    layout.header.DataFileKind = 0;
    layout.header.LayOutStyle = style;
    if (style == 1)
        layout.itemLists[1].FooterPresent = -1;
    return layout;
}

// What a style-0 line gives the box of an item of the E format.
QString itemBoxValue(const datafiles::ReadLayout& layout, const QByteArray& line, int item) {
    const datafiles::ItemBox where = datafiles::itemBoxOf(6, item);
    if (where.block == ItemBlock::None)
        return u"<no box>"_s;
    return boxValue(valuesOf(layout, where.block, line), 6, where.block, where.box);
}

} // namespace

class TestCsvColumns : public QObject {
    Q_OBJECT

private slots:
    void init() { splitter = std::make_unique<datafiles::CsvSplitter>(); }

    void split_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("getCount");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("quoteLeftOpen");
        QTest::newRow("plain") << QByteArray("a,b,c") << 0 << padded({"a", "b", "c"}) << false;
        QTest::newRow("line trimmed, fields not") << QByteArray("  a , b  ") << 0 << padded({"a ", " b"}) << false;
        QTest::newRow("empty line") << QByteArray("") << 0 << padded({}) << false;
        QTest::newRow("empty fields") << QByteArray(",,x,") << 0 << padded({"", "", "x", ""}) << false;
        QTest::newRow("quoted comma") << QByteArray("1,\"a,b\",3") << 0 << padded({"1", "a,b", "3"}) << false;
        // Inside quotes a doubled quote is one quote, as spreadsheets write it.
        QTest::newRow("doubled quote inside quotes")
            << QByteArray("\"a\"\"b\",c") << 0 << padded({"a\"b", "c"}) << false;
        QTest::newRow("a quote alone, quoted") << QByteArray("\"\"\"\",x") << 0 << padded({"\"", "x"}) << false;
        QTest::newRow("quotes around a word, quoted") << platform::text::toCp932(u"\"りんご\"\"赤\"\"\",\"49\"\"01\""_s)
                                                      << 0 << padded({u"りんご\"赤\""_s, u"49\"01"_s}) << false;
        QTest::newRow("doubled quote before a comma")
            << QByteArray("\"a\"\",b\",c") << 0 << padded({"a\",b", "c"}) << false;
        QTest::newRow("text after closing quote") << QByteArray("\"a\"x,y") << 0 << padded({"ax", "y"}) << false;
        QTest::newRow("quoted blanks kept") << QByteArray("\" a \",\"\"") << 0 << padded({" a ", ""}) << false;
        QTest::newRow("100 plain fields keep 81")
            << numbered(0, 99).join(u',').toLatin1() << 0 << numbered(0, 80) << false;
        QTest::newRow("100 fields with quotes keep 81")
            << ("\"0\"," + numbered(1, 99).join(u',').toLatin1()) << 0 << numbered(0, 80) << false;
        QTest::newRow("quoted line stops after count") << QByteArray("\"HD\",x,y") << 1 << padded({"HD"}) << false;
        QTest::newRow("plain line ignores count") << QByteArray("HD,x,y") << 1 << padded({"HD", "x", "y"}) << false;
        QTest::newRow("shift-jis fields") << platform::text::toCp932(u"伝票,ｱｲ,\"表,示\""_s) << 0
                                          << padded({u"伝票"_s, u"ｱｲ"_s, u"表,示"_s}) << false;
        // Quotes in the middle of a field open and close as anywhere else.
        QTest::newRow("quotes inside a field") << QByteArray("ab\"c,d\"e,f") << 0 << padded({"abc,de", "f"}) << false;
        QTest::newRow("doubled quote as an inch mark")
            << platform::text::toCp932(u"1,\"りんご5\"\"\",10"_s) << 0 << padded({"1", u"りんご5\""_s, "10"}) << false;
        // Outside quotes two quotes open and close an empty quotation, as before.
        QTest::newRow("two quotes inside a plain field")
            << QByteArray("ab\"\"c,d") << 0 << padded({"abc", "d"}) << false;
        // A quote never closed takes the rest of the line into its field, and the split says so.
        QTest::newRow("stray inch mark") << platform::text::toCp932(u"1,りんご5\",10,120"_s) << 0
                                         << padded({"1", u"りんご5,10,120"_s}) << true;
        QTest::newRow("opening quote never closed") << QByteArray("\"abc,d,e") << 0 << padded({"abc,d,e"}) << true;
        QTest::newRow("doubled quote, never closed") << QByteArray("\"a\"\"b,c") << 0 << padded({"a\"b,c"}) << true;
        QTest::newRow("a lone quote") << QByteArray("  \"  ") << 0 << padded({}) << true;
        QTest::newRow("open quote before trailing blanks") << QByteArray("a,b\"  ") << 0 << padded({"a", "b"}) << true;
        // A split that stops before the open quote has not read it.
        QTest::newRow("count stops before the quote") << QByteArray("HD,\"x") << 1 << padded({"HD"}) << false;
        QTest::newRow("open quote after field 81")
            << (numbered(0, 80).join(u',').toLatin1() + ",\"x,y") << 0 << numbered(0, 80) << false;
    }
    void split() {
        QFETCH(QByteArray, line);
        QFETCH(int, getCount);
        QFETCH(QStringList, fields);
        QFETCH(bool, quoteLeftOpen);
        bool open = !quoteLeftOpen;
        QCOMPARE(splitFields(line, getCount, &open), fields);
        QCOMPARE(open, quoteLeftOpen);
        // After a line that filled every field, none of its fields is left behind.
        splitFields(numbered(0, 80).join(u',').toLatin1().replace(',', ",x"));
        QCOMPARE(splitFields(line, getCount), fields);
        // One field alone (the key of the count) is the field of the split, for every line that closes its quotes.
        if (!quoteLeftOpen) {
            for (int i = 0; i <= datafiles::ReadDataFieldLast; ++i)
                QCOMPARE(datafiles::csvKeyOf(line, getCount, i), fields[i]);
        }
    }

    // What the walk of a whole line finds of its shape: the fields it holds (an empty last field counted, with quotes
    // or without), and the first field whose quote closed before the field ended, as the line writes it.
    void shape_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("strayColumn");
        QTest::addColumn<QString>("strayText");
        QTest::newRow("no quotes, an empty last field") << QByteArray("a,b,") << 3 << -1 << QString();
        QTest::newRow("an empty row") << QByteArray(",,,") << 4 << -1 << QString();
        QTest::newRow("quotes, empty last fields") << QByteArray("\"a\",b,,") << 4 << -1 << QString();
        QTest::newRow("a comma inside quotes") << QByteArray("\"a,b\"") << 1 << -1 << QString();
        QTest::newRow("a doubled quote inside quotes") << QByteArray("\"a\"\"b\",c") << 2 << -1 << QString();
        QTest::newRow("text after a closing quote")
            << platform::text::toCp932(u"\"りんご\"赤,10"_s) << 2 << 0 << u"\"りんご\"赤"_s;
        QTest::newRow("text after a closing quote, second field") << QByteArray("a,\"b\"c,d") << 3 << 1 << u"\"b\"c"_s;
        QTest::newRow("a blank after a closing quote") << QByteArray("\"a\" ,b") << 2 << 0 << u"\"a\" "_s;
        QTest::newRow("two quotes inside a plain field") << QByteArray("ab\"\"c,d") << 2 << 0 << u"ab\"\"c"_s;
        QTest::newRow("the first of two") << QByteArray("\"a\"b,\"c\"d") << 2 << 0 << u"\"a\"b"_s;
        QTest::newRow("a quote never closed") << QByteArray("a,\"b,c") << 2 << -1 << QString();
        QTest::newRow("fields past the 81st") << (numbered(0, 90).join(u',').toLatin1()) << 81 << -1 << QString();
    }
    void shape() {
        QFETCH(QByteArray, line);
        QFETCH(int, fields);
        QFETCH(int, strayColumn);
        QFETCH(QString, strayText);
        datafiles::CsvShape shape;
        splitter->split(line, 0, splitInto, &shape);
        QCOMPARE(shape.fields, fields);
        QCOMPARE(shape.strayQuoteColumn, strayColumn);
        QCOMPARE(shape.strayQuoteText, strayText);
    }

    // The key of a line whose quote is left open: its fields with that quote read as a plain character, so the
    // line is put to the slip it names (which the read then refuses), whichever field the quote is in; the count's
    // key of a style-1 line (its first field alone) is the fill's.
    void keyOfAnOpenQuoteLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("stray inch mark") << platform::text::toCp932(u"1,りんご5\",10,120"_s)
                                         << QStringList{"1", u"りんご5\""_s, "10", "120", ""};
        QTest::newRow("opening quote never closed") << QByteArray("\"abc,d,e") << QStringList{"\"abc", "d", "e", ""};
        QTest::newRow("closed, then opened again") << QByteArray("\"a\"\"b,c") << QStringList{"a\"b", "c", ""};
        QTest::newRow("quoted comma before it") << QByteArray("\"x,y\",\"MD,7") << QStringList{"x,y", "\"MD", "7", ""};
        QTest::newRow("in the first field") << QByteArray("\"MD,1,2") << QStringList{"\"MD", "1", "2", ""};
    }
    void keyOfAnOpenQuoteLine() {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, keys);
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(datafiles::csvKeyOf(line, 0, i), keys[i]);
        QCOMPARE(datafiles::csvKeyOf(line, 1, 0), keys[0]);
    }

    // A line split again gives its fields whatever happened to the fields it was split into since: the same bytes in
    // a field are its text again, also when the field was written, changed in place or emptied in between.
    void splitAgain_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("field written") << "written";
        QTest::newRow("field changed in place") << "in place";
        QTest::newRow("field state reset") << "reset";
        QTest::newRow("shorter line") << "shorter";
        QTest::newRow("other texts") << "other";
    }
    void splitAgain() {
        QFETCH(QString, between);
        const QByteArray line = platform::text::toCp932(u"伝票,ｱｲ,x,,1,\"表,示\",abc"_s);
        const QStringList fields = padded({u"伝票"_s, u"ｱｲ"_s, u"x"_s, u""_s, u"1"_s, u"表,示"_s, u"abc"_s});
        QCOMPARE(splitFields(line), fields);
        auto& dim = splitInto;
        if (between == u"written") {
            dim[0] = u"他"_s;
            dim[6] = QString();
        } else if (between == u"in place") {
            dim[0].append(u'x');
            dim[6][0] = u'z';
        } else if (between == u"reset") {
            splitInto = platform::vb::Array<QString>();
        } else if (between == u"shorter") {
            QCOMPARE(splitFields(line.left(line.indexOf(",x"))), padded({u"伝票"_s, u"ｱｲ"_s}));
        } else if (between == u"other") {
            QCOMPARE(splitFields(platform::text::toCp932(u"伝,ｱ,y,z,2,表,abd"_s)),
                     padded({u"伝"_s, u"ｱ"_s, u"y"_s, u"z"_s, u"2"_s, u"表"_s, u"abd"_s}));
        }
        QCOMPARE(splitFields(line), fields);
        QCOMPARE(splitFields(line), fields);
    }

    // Style 0, standard layout: column c feeds item c, and each item reaches its own box.
    void styleZeroStandardMap() {
        const datafiles::ReadLayout layout = csvLayout();
        const QByteArray line = csvLine(numberedLine(42));
        for (int item : textItems())
            QCOMPARE(itemBoxValue(layout, line, item), QString::number(item));
        const datafiles::BlockValues head = valuesOf(layout, ItemBlock::Head1, line);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 0), u"2"_s); // item 2, the code
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 1), u"1"_s); // item 1, the customer
        // The hidden goods number is no item's box.
        QCOMPARE(boxValue(valuesOf(layout, ItemBlock::Meisai, line), 6, ItemBlock::Meisai, 0), u"<none>"_s);
    }

    // An E-format line with numbers and a date: each box gets the field as the line gives it, blanks and all (the
    // box formats it on leaving, and the calculation fills the totals: test_csv_column_boxes).
    void styleZeroValuesAndTotals() {
        const QByteArray line = csvLine(fieldsWith(42, {{1, u"テスト商店"_s},
                                                        {8, u"2026/12/13"_s},
                                                        {18, u"123456"_s},
                                                        {24, u"りんご"_s},
                                                        {26, u" 3 "_s},
                                                        {27, u"120"_s}}));
        const datafiles::ReadLayout layout = csvLayout();
        const datafiles::BlockValues head = valuesOf(layout, ItemBlock::Head1, line);
        const datafiles::BlockValues detail = valuesOf(layout, ItemBlock::Meisai, line);
        const datafiles::BlockValues footer = valuesOf(layout, ItemBlock::Head2, line);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 1), u"テスト商店"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 7), u"2026/12/13"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 17), u"123456"_s);
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 5), u"りんご"_s);
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 7), u" 3 "_s);
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 8), u"120"_s);
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 9), QString());
        QCOMPARE(boxValue(footer, 6, ItemBlock::Head2, 5), QString());
        QCOMPARE(boxValue(footer, 6, ItemBlock::Head2, 6), QString());
    }

    // An item not used takes no column unless DummyColumnOn keeps its column as a dummy.
    void unusedItemColumns_data() {
        QTest::addColumn<bool>("dummy");
        QTest::newRow("no dummy column") << false;
        QTest::newRow("dummy column") << true;
    }
    void unusedItemColumns() {
        QFETCH(bool, dummy);
        datafiles::ReadLayout layout = csvLayout();
        layout.itemLists[0].Items[5].UseFlag = 0;
        layout.header.DummyColumnOn = dummy ? -1 : 0;
        const QByteArray line = csvLine(numberedLine(42));
        // Item 5 is written nowhere.
        QCOMPARE(boxValue(valuesOf(layout, ItemBlock::Head1, line), 6, ItemBlock::Head1, 4), u"<none>"_s);
        const int shift = dummy ? 0 : 1;
        for (int item : textItems()) {
            if (item > 5)
                QCOMPARE(itemBoxValue(layout, line, item), QString::number(item - shift));
            else if (item < 5)
                QCOMPARE(itemBoxValue(layout, line, item), QString::number(item));
        }
    }

    // Style 1: the header record counts every item of the map; detail and footer records their own block's
    // items from column 1, after the mark.
    void styleOneRecords() {
        const datafiles::ReadLayout layout = csvLayout(1);
        const datafiles::BlockValues head = valuesOf(layout, ItemBlock::Head1, csvLine(withMark(u"HD"_s, 19)));
        const datafiles::BlockValues detail = valuesOf(layout, ItemBlock::Meisai, csvLine(withMark(u"MD"_s, 13)));
        const datafiles::BlockValues footer = valuesOf(layout, ItemBlock::Head2, csvLine(withMark(u"FD"_s, 9)));
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 1), u"1"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 0), u"2"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 16), u"17"_s);    // item 17 from column 17
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 1), u"1"_s);   // item 20 from column 1
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 6), u"6"_s);   // item 25 from column 6
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 13), u"13"_s); // item 32 from column 13
        QCOMPARE(boxValue(footer, 6, ItemBlock::Head2, 0), u"1"_s);    // item 33 from column 1
        QCOMPARE(boxValue(footer, 6, ItemBlock::Head2, 8), u"9"_s);    // item 41 from column 9
    }

    void styleOneUnusedDetailItem_data() {
        QTest::addColumn<bool>("dummy");
        QTest::addColumn<QString>("item22");
        QTest::newRow("no dummy column") << false << u"2"_s;
        QTest::newRow("dummy column") << true << u"3"_s;
    }
    void styleOneUnusedDetailItem() {
        QFETCH(bool, dummy);
        QFETCH(QString, item22);
        datafiles::ReadLayout layout = csvLayout(1);
        layout.itemLists[1].Items[21].UseFlag = 0;
        layout.header.DummyColumnOn = dummy ? -1 : 0;
        const datafiles::BlockValues detail = valuesOf(layout, ItemBlock::Meisai, csvLine(withMark(u"MD"_s, 13)));
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 3), item22);
        QCOMPARE(boxValue(detail, 6, ItemBlock::Meisai, 2), u"<none>"_s); // item 21 is not read
    }

    void styleOneWithoutFooter() {
        datafiles::ReadLayout layout = csvLayout(1);
        layout.itemLists[1].FooterPresent = 0;
        const QByteArray footer = csvLine(withMark(u"FD"_s, 9));
        QCOMPARE(boxValue(valuesOf(layout, ItemBlock::Head2, footer), 6, ItemBlock::Head2, 0), u"<none>"_s);
        layout.itemLists[1].FooterPresent = -1;
        QCOMPARE(boxValue(valuesOf(layout, ItemBlock::Head2, footer), 6, ItemBlock::Head2, 0), u"1"_s);
    }

    // Item 0 not used and no dummy column: the header record's mark is read as the customer.
    void styleOneMarkItemNotUsed() {
        datafiles::ReadLayout layout = csvLayout(1);
        layout.itemLists[1].Items[0].UseFlag = 0;
        const datafiles::BlockValues head = valuesOf(layout, ItemBlock::Head1, csvLine(withMark(u"HD"_s, 19)));
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 1), u"HD"_s);
        QCOMPARE(boxValue(head, 6, ItemBlock::Head1, 0), u"1"_s);
    }

    // A fixed value as the boxes receive it: cut at its first NUL, trailing blanks dropped, leading ones kept, in
    // ASCII and in Shift-JIS (whose second bytes can look like ASCII letters).
    void fixedValueText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("never set") << QByteArray() << QString();
        QTest::newRow("blanks") << QByteArray(30, ' ') << QString();
        QTest::newRow("blanks, a letter last") << QByteArray(29, ' ') + 'Z' << QString(29, u' ') + u'Z';
        QTest::newRow("a letter, blanks") << 'Z' + QByteArray(29, ' ') << u"Z"_s;
        QTest::newRow("blanks, NUL last") << QByteArray(29, ' ') + '\0' << QString();
        QTest::newRow("blanks, Shift-JIS last")
            << QByteArray(28, ' ') + platform::text::toCp932(u"型"_s) << QString(28, u' ') + u"型"_s;
        QTest::newRow("trailing blanks") << QByteArray("ABC   ") << u"ABC"_s;
        QTest::newRow("leading and inner blanks") << QByteArray(" A B ") << u" A B"_s;
        QTest::newRow("cut at NUL") << QByteArray("AB\0CD", 5) << u"AB"_s;
        QTest::newRow("blanks before NUL") << QByteArray("AB  \0XY", 7) << u"AB"_s;
        QTest::newRow("NUL first") << QByteArray("\0ABC", 4) << QString();
        QTest::newRow("Shift-JIS after NUL") << QByteArray("AB\0\x92\xe8", 5) << u"AB"_s;
        QTest::newRow("Shift-JIS") << platform::text::toCp932(u"定型摘要  "_s) << u"定型摘要"_s;
        QTest::newRow("second byte 0x5C and 0x40") << platform::text::toCp932(u"表ソ　 "_s) << u"表ソ　"_s;
        QTest::newRow("Shift-JIS then NUL") << platform::text::toCp932(u"型 "_s) + QByteArray("\0Z", 2) << u"型"_s;
    }
    void fixedValueText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        slipmodel::DataLayOutItem item;
        item.FixValue = slipmodel::FixedText<slipmodel::DataLayOutItem::FixValueWidth>::fromBytes(bytes);
        QCOMPARE(slipmodel::fixedValueText(item.FixValue), text);
    }

    // A short line: the boxes of the missing columns receive empty text (which clears a fixed value written before:
    // test_csv_column_boxes).
    void shortLineClearsFixedValues() {
        const datafiles::ReadLayout layout = csvLayout();
        const QByteArray line = csvLine(numberedLine(10));
        QCOMPARE(boxValue(valuesOf(layout, ItemBlock::Head1, line), 6, ItemBlock::Head1, 8), u"9"_s);
        QCOMPARE(boxValue(valuesOf(layout, ItemBlock::Head2, line), 6, ItemBlock::Head2, 0), QString());
    }

    // The department-store kind: after the header walk the sub-type box takes the digit of the layout's print
    // form type (types 0..6 and 15); another type leaves it.
    void departmentStoreSubType_data() {
        QTest::addColumn<int>("printDenpyou");
        QTest::addColumn<QString>("digit");
        QTest::newRow("type 15") << 15 << u"7"_s;
        QTest::newRow("type 4") << 4 << u"4"_s;
        QTest::newRow("type 7") << 7 << u"9"_s;
    }
    void departmentStoreSubType() {
        QFETCH(int, printDenpyou);
        QFETCH(QString, digit);
        datafiles::ReadLayout layout = datafilestest::standardLayout(0, printDenpyou);
        layout.header.DataFileKind = 0;
        const datafiles::BlockValues head = valuesOf(layout, ItemBlock::Head1, csvLine(numberedLine(65)));
        // The box holds "9" when no digit reaches it.
        const QString subType = boxValue(head, 0, ItemBlock::Head1, slipmodel::SubTypeBoxIndex);
        QCOMPARE(subType == u"<none>"_s ? u"9"_s : subType, digit);
        // Item 24 goes to box 25.
        const QString item24 = boxValue(head, 0, ItemBlock::Head1, 25);
        QVERIFY(!item24.isEmpty() && item24 != u"<none>"_s);
    }

    // A new split forgets every field of the line before.
    void splitClearsOldFields() {
        splitFields("a,b,c,d");
        QCOMPARE(splitFields("\"x\""), padded({"x"}));
    }
};

QTEST_GUILESS_MAIN(TestCsvColumns)
#include "test_csv_columns.moc"
