// The row interpreter on small synthetic layouts over the E-format slip's items: every value kind, the row
// conditions and per-type positions, the zero and text flags, and both strike-through rules with their
// cancellation tables; then the same values through Fnc_PrintItem onto the recording printer.

#include "platform/printer/recording_printer.h"
#include "printing/grid_printer.h"
#include "printing/print_item.h"
#include "printing/printing_state.h"
#include "slipprinters/slip_layout.h"
#include "slipprinters/slip_printers.h"
#include "support/print_fixture.h"

#include <QtTest>
#include <tuple>

using namespace slipprinters;
using platform::printer::RecordingPrinter;
using slipmodel::Head1;
using slipmodel::Head2;
using slipmodel::Meisai;

namespace {

// Short aliases for the three blocks the rows read from, so each row in the tables below fits on
// one line.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

// Six cells 1.5 columns apart for the footer's digit row. As the detail test shows, "12.5" with
// one decimal fills them right-aligned as three blanks and then 1, 2 and 5 at 64.5, 66 and 67.5.
constexpr std::array<float, 6> RemarkCells{60, 61.5f, 63, 64.5f, 66, 67.5f};

// Rows placed before the detail block. For type 12, indirect, date style 0 and the slip number at
// the head, 18 of these 22 rows print. The rows left out are the type-5 text row, the direct-only
// row, the foot slip number and the NotZero style row.
constexpr Row Above[] = {
    checkDigitNo(12).at(1, 1),
    dateYear(H1, 4, DateField::Date0).rule(DateRule::EraYear).pad(2).at(10, 1),
    dateMonth(H1, 4, DateField::Date0).at(13, 1),
    dateDay(H1, 4, DateField::Date0).at(16, 1),
    wholeDate(H1, 4, DateField::Date0).rule(DateRule::SixStyles).at(20, 1),
    sixDigitDate(H1, 4, DateField::Date0).at(35, 1),
    wholeDate(F, 5, DateField::Billing).at(45, 1).when(When::Indirect),
    partnerLine(5, 1).at(60, 1),
    partnerLine(5, 2).at(60, 2),
    slipNoFirst(Place::Head).at(0, 2),
    slipNoSecond(Place::Head).at(0, 3),
    slipNoFirst(Place::Foot).at(0, 4),
    customerCode(0).at(10, 2),
    title(H1, 13).at(20, 2),
    text(H1, 1).at(40, 2).forTypes(types({5})),
    text(H1, 0).at(50, 2).variant(types({0, 12}), 55, 2.5f),
    text(H1, 8).at(70, 2).shift(types({12}), -0.2f),
    text(H1, 6).at(80, 2).printAs(F, 3),
    text(H1, 9).at(0, 5).when(When::Direct),
    text(H1, 10).at(0, 6).when(When::Indirect),
    text(H1, 11).at(20, 5).style(StyleIs::Zero),
    text(H1, 11).at(20, 6).style(StyleIs::NotZero),
};

// Strike columns 0..4 of kind 6; the corrected quantity is detail item 1 (box 0) as six digits.
constexpr Row Detail[] = {
    goodsCode(0).at(0, 10).describes(),
    text(D, 3).at(10, 10).describes().strikeColumn(0),
    corrected(D, 1, 6, 0, true).at(30, 10).strikeColumn(1),
    amount(D, 5, 6, 0).at(40, 10).zero(Zero::Yes).tested().strikeColumn(2).oldDigits(D, 1, 6),
    amount(D, 6, 9, 2).at(50, 10).zero(Zero::Line).zeroPrice().strikeColumn(3),
    digitsOfText(D, 2, 8).box(1).at(60, 10).strikeColumn(4).oldText(D, 9, 1),
    amount(D, 7, 10, 0).at(70, 10).zero(Zero::Line).strikeJob().oldText(D, 8, 0),
};

// Footer rows, placed after every detail line: the remark digits one per cell, then the total. The
// total is struck by the job's strike style and carries Head2 item 4 as its old text.
constexpr Row Below[] = {
    digitCells(F, 0, 6, 1, RemarkCells).at(0, 24),
    amount(F, 2, 10, 0).at(70, 24).zero(Zero::Total).strikeJob().oldText(F, 4),
};

// Titles chosen by print type. The title row prints 統一伝票E for type 12 and 五 for type 5.
constexpr TitleEntry Titles[] = {{5, u"五"}, {12, u"統一伝票E"}};

// Builds the synthetic kind-6 layout at compile time. Lines strike by the corrected quantity in
// detail item 1, read as six digits. Strike columns 0 to 4 are looked up in the kind-6 rows of the
// cancel tables that init fills. Type 5 is listed for moreLines, and the type-5 run sees one
// detail line where type 12 sees four.
constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.kind = 6;
    layout.partnerItem = 5;
    layout.partnerLines = 2;
    layout.detailLines = 4;
    layout.moreLinesTypes = types({5});
    layout.moreLines = 1;
    layout.strike = StrikeRule::CorrectedQuantity;
    layout.correctedItem = 1;
    layout.correctedWidth = 6;
    layout.cancelFirst = 0;
    layout.cancelLast = 4;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.titles = Titles;
    return layout;
}
// Built once at compile time and shared by every test that runs the synthetic layout.
constexpr LayoutTable Synthetic = makeLayout();

// Three corrected counts per line (detail items 1, 8 and 9, box 0), strike columns 1..4.
constexpr Row CountRows[] = {
    corrected(D, 1, 5, 0, true).flag(Flag::CountZero, 0).at(0, 10).strikeColumn(1).oldCountMarker(0),
    corrected(D, 8, 2, 0, true).flag(Flag::CountZero, 1).at(10, 10).strikeColumn(2).oldCountMarker(1),
    text(D, 3).at(20, 10).strikeColumn(3),
    corrected(D, 2, 8, 0, false).flag(Flag::Correction).at(40, 10).strikeColumn(4).oldDigits(D, 2, 8),
};

// Second layout, with three detail lines and no rows above or below. Its strike for each line
// comes from the counts in detail items 1, 8 and 9. In the test, a line with a corrected count and
// a zero count strikes its All columns, one with only nonzero counts strikes its One columns, and
// one with no number strikes nothing.
constexpr LayoutTable makeCountLayout() {
    LayoutTable layout;
    layout.kind = 6;
    layout.detailLines = 3;
    layout.strike = StrikeRule::CorrectedCounts;
    layout.countItems = {1, 8, 9};
    layout.cancelFirst = 1;
    layout.cancelLast = 4;
    layout.detail = CountRows;
    return layout;
}
// Compile-time instance used only by countsDecideTheStrikeOfTheirLine.
constexpr LayoutTable Counts = makeCountLayout();

// Sink that keeps every placed value in arrival order, so the tests can address rows by index (row
// order within each line, lines in order).
class Capture : public ItemSink {
public:
    // Appends without filtering, so empty values also count toward the indexes.
    void place(const PlacedItem& item) override { items.append(item); }
    QList<PlacedItem> items;
};

// Builds an expected value. Everything past the item number defaults to zero, false or empty, so
// most expectations name only text, position and item number.
PlacedItem item(const QString& text, float column, float line, qint16 itemNo, qint16 pad = 0, qint16 decimals = 0,
                bool zero = false, qint16 strike = 0, const QString& old = QString()) {
    PlacedItem p;
    p.text = text;
    p.column = column;
    p.line = line;
    p.itemNo = itemNo;
    p.padWidth = pad;
    p.decimals = decimals;
    p.zeroFlag = zero;
    p.strikeStyle = strike;
    p.oldText = old;
    return p;
}

// Renders values one bracket per item for failure messages; zeroFlag prints through
// QString::arg(bool) overload resolution as an integer.
QString describe(const QList<PlacedItem>& items) {
    QString text;
    for (const PlacedItem& p : items)
        text += QStringLiteral("[%1 @%2,%3 #%4 pad%5 d%6 z%7 s%8 '%9'] ")
                    .arg(p.text)
                    .arg(p.column)
                    .arg(p.line)
                    .arg(p.itemNo)
                    .arg(p.padWidth)
                    .arg(p.decimals)
                    .arg(p.zeroFlag)
                    .arg(p.strikeStyle)
                    .arg(p.oldText);
    return text;
}

// A value as Fnc_PrintItem reads it: the texts of items that were never filled hold NUL characters, which
// it cuts off.
PlacedItem cut(PlacedItem p) {
    // Keeps only the text before the first NUL. For example, "OLD" followed by NULs becomes "OLD",
    // and a never-filled item becomes empty.
    p.text = p.text.section(QChar(0), 0, 0);
    p.oldText = p.oldText.section(QChar(0), 0, 0);
    return p;
}

// The first difference of two lists of values, or the empty text.
QString difference(const QList<PlacedItem>& actual, const QList<PlacedItem>& expected) {
    // Walks to the longer list's length, so a missing or extra value is reported as "none" instead
    // of passing unnoticed.
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        // Only the actual side is cut; expected values are written without NULs.
        if (i >= actual.size() || i >= expected.size() || !(cut(actual[i]) == expected[i]))
            return QStringLiteral("value %1: %2 expected %3")
                .arg(i)
                .arg(i < actual.size() ? describe({actual[i]}) : QStringLiteral("none"))
                .arg(i < expected.size() ? describe({expected[i]}) : QStringLiteral("none"));
    }
    // The empty text means every index matched, which lets QCOMPARE against QString() print the
    // first mismatch in readable form.
    return QString();
}

} // namespace

// Each test runs a layout over one slip buffer and one print-info record, both reset in init. The
// cancel tables and layout header are global state that the contexts point into, so edits in a
// test reach the run.
class TestSlipPrintersLayout : public QObject {
    Q_OBJECT

    slipmodel::SlipBuffer slip_;
    slipmodel::DenpyouPrintInfoRecord info_;

    // Defaults are type 12, indirect and date style 0. The strike style 3 set here is the value
    // that appears as strikeStyle in every expected struck item.
    SlipContext context(qint32 type = 12, bool direct = false, qint16 dateStyle = 0) {
        SlipContext c;
        // The slip view borrows slip_'s head and detail lines; it is only valid while slip_ is
        // unchanged.
        c.slip = {&slip_.Head, linesOf(slip_.Meisai)};
        c.printDenpyou = type;
        c.directBuffPrint = direct;
        c.printInfo = &info_;
        c.dateStyle = dateStyle;
        c.strikeStyle = 3;
        // Pointers into global state rather than copies, so a test that rewrites the cancel tables
        // or zero mode before running sees the change.
        c.layoutHeader = &slipmodel::state().LayOutHeader;
        c.cancelOne = &slipmodel::state().CancelLineTableOne;
        c.cancelAll = &slipmodel::state().CancelLineTableAll;
        return c;
    }

    // A fresh Capture per run, so two runs in one test never mix their values.
    QList<PlacedItem> run(const LayoutTable& layout, const SlipContext& c) {
        Capture capture;
        runLayout(layout, c, capture);
        return capture.items;
    }

private slots:
    // Global model, positions and slip are rebuilt before each test, so settings changed by one
    // test do not carry into the next.
    void init() {
        printfixture::setUpSlipModel();
        printfixture::setUpPrintPositions();
        slip_ = printfixture::eFormatSlip();
        // Head2 items feed the footer rows: item 0 gives the remark digits, item 4 the total's old
        // text and amount 2 the total itself.
        printfixture::setText(slip_, Head2, 0, 0, 0, QStringLiteral("12.5"));
        printfixture::setText(slip_, Head2, 0, 4, 0, QStringLiteral("訂正"));
        printfixture::setAmount(slip_, Head2, 0, 2, QStringLiteral("0"));
        // Record 0 is blank, so the customer code row prints an empty text.
        slip_.Head.TokuiRecNo = 0;
        info_ = slipmodel::DenpyouPrintInfoRecord{};
        info_.JisyaNoPosition = 0;
        info_.TorihikisakiName[0] = slipmodel::fixedString(QStringLiteral(" 名前一 "), 50);
        slipmodel::DataLayOutHeader& header = slipmodel::state().LayOutHeader;
        // Priority 0 takes partner lines from the print info. partnerLinesFromTheSlip shows 1
        // taking them from the slip and -1 leaving both blank.
        header.TorihikisakiPriority = 0;
        // Mode 1 is the default here; the zero-mode test shows modes 0 and 1 print a zero
        // corrected quantity and mode 2 blanks it.
        header.ZeroPrintMode = 1;
        header.PrintZeroPriceOn = -1;
        // Kind 6: One strikes column 2, All columns 0 to 3.
        for (int j = 0; j <= 20; ++j) {
            // Only column 2 is a One column and columns 0 to 3 are All columns. Column 4, the
            // digitsOfText row, therefore never strikes in the synthetic layout.
            slipmodel::state().CancelLineTableOne(6, j) = j == 2;
            slipmodel::state().CancelLineTableAll(6, j) = j <= 3;
        }
    }

    // Releases the printer object and resets both global states once all tests have run.
    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        slipmodel::resetState();
        printing::resetState();
    }

    // Checks the 18 Above values in row order for the default context.
    void everyValueKindAboveTheDetailBlock() {
        const QList<PlacedItem> items = run(Synthetic, context());
        // The first 18 values are the Above rows; the detail block starts at index 18.
        QList<PlacedItem> above = items.mid(0, 18);
        const QList<PlacedItem> expected = {
            item(QStringLiteral("1234567"), 1, 1, 13),
            item(QStringLiteral("14"), 10, 1, 5, 2),
            item(QStringLiteral("02"), 13, 1, 5, 2),
            item(QStringLiteral("24"), 16, 1, 5, 2),
            item(QStringLiteral("2014/02/24"), 20, 1, 5),
            item(QStringLiteral("140224"), 35, 1, 5),
            item(QStringLiteral("2025/01/15"), 45, 1, 30),
            item(QStringLiteral("名前一"), 60, 1, 6),
            item(QString(), 60, 2, 6),
            item(QStringLiteral("1234"), 0, 2, 0),
            item(QStringLiteral("5678"), 0, 3, 0),
            item(QString(), 10, 2, 1), // customer code: record 0 is blank
            item(QStringLiteral("統一伝票E"), 20, 2, 14),
            item(QStringLiteral("C001"), 55, 2.5f, 1),
            item(QStringLiteral("A0001"), 70.0f + -0.2f, 2, 9),
            item(QStringLiteral("02"), 80, 2, 28),
            item(QStringLiteral("1234"), 0, 6, 11),
            item(QStringLiteral("本店"), 20, 5, 12),
        };
        // The difference gives a readable first mismatch. The full compare then also checks the
        // values exactly, without cutting at NUL.
        QCOMPARE(difference(above, expected), QString());
        QCOMPARE(above, expected);
    }

    // Type 5, straight from the buffer, date style 4.
    void conditionsFollowTypeDirectAndDateStyle() {
        info_.JisyaNoPosition = 1;
        // Date style 4 makes the era year 26 for 2014 and selects the NotZero style row at (20,
        // 6).
        const QList<PlacedItem> items = run(Synthetic, context(5, true, 4));
        // Type 5 (whose slip kind is another's, so texts are not compared): its own text row, no variant and
        // no shift, its title, its item numbers, one detail line; straight from the buffer: no billing date,
        // slip number or customer code; date style 4.
        QCOMPARE(items.size(), 15 + 6 + 7); // the goods code prints only from outside the buffer
        QCOMPARE(items.at(0), item(QStringLiteral("1234567"), 1, 1, 13));
        QCOMPARE(items.at(1), item(QStringLiteral("26"), 10, 1, 5, 2));
        // Style 4 prints the era year with middle dots, so 2014-02-24 becomes 26･02･24.
        QCOMPARE(items.at(4), item(QStringLiteral("26･02･24"), 20, 1, 5));
        QCOMPARE(items.at(5), item(QStringLiteral("260224"), 35, 1, 5));
        QCOMPARE(items.at(6), item(QStringLiteral("名前一"), 60, 1, 6));
        QCOMPARE(items.at(7), item(QString(), 60, 2, 6));
        QCOMPARE(items.at(8), item(QStringLiteral("五"), 20, 2, 14));
        // Expected column, line and item number of values 9 to 14. The printAs row shows item 39
        // for type 5 where type 12 shows 28.
        const QList<std::tuple<float, float, int>> placed = {{40, 2, 2},  {50, 2, 1}, {70, 2, 9},
                                                             {80, 2, 39}, {0, 5, 10}, {20, 6, 12}};
        for (int i = 0; i < placed.size(); ++i) {
            QCOMPARE(items.at(9 + i).column, std::get<0>(placed[i]));
            QCOMPARE(items.at(9 + i).line, std::get<1>(placed[i]));
            QCOMPARE(items.at(9 + i).itemNo, qint16(std::get<2>(placed[i])));
        }
        QCOMPARE(items.at(15).line, 10.0f);
        QCOMPARE(items.at(21).line, 24.0f);
    }

    // Partner lines at indexes 7 and 8 under priorities 1 and -1.
    void partnerLinesFromTheSlip() {
        slipmodel::state().LayOutHeader.TorihikisakiPriority = 1;
        QList<PlacedItem> items = run(Synthetic, context());
        // Cut, because the slip's partner texts may hold NUL fill.
        QCOMPARE(cut(items.at(7)), item(QStringLiteral("ｸｲﾙﾛﾘｰ"), 60, 1, 6));
        QCOMPARE(cut(items.at(8)), item(QStringLiteral("営業部"), 60, 2, 6));
        slipmodel::state().LayOutHeader.TorihikisakiPriority = -1;
        items = run(Synthetic, context());
        QCOMPARE(items.at(7), item(QString(), 60, 1, 6));
        QCOMPARE(items.at(8), item(QString(), 60, 2, 6));
    }

    // Whole and six-digit forms for each style. 2014-02-24 is Heisei 26 and 2019-05-01 is Reiwa
    // 01. Style 6 prints the stored characters as they are, even when the date is invalid, while
    // the six-digit form of an invalid date stays empty.
    void wholeDateStyles_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("six");
        QTest::newRow("0") << 0 << "20140224"
                           << "2014/02/24"
                           << "140224";
        QTest::newRow("1") << 1 << "20140224"
                           << "26/02/24"
                           << "260224";
        QTest::newRow("2") << 2 << "20140224"
                           << "H26/02/24"
                           << "260224";
        QTest::newRow("3") << 3 << "20140224"
                           << "2014･02･24"
                           << "260224";
        QTest::newRow("4") << 4 << "20190501"
                           << "01･05･01"
                           << "010501";
        QTest::newRow("5") << 5 << "20190501"
                           << "R01･05･01"
                           << "010501";
        QTest::newRow("other: the stored characters") << 6 << "20140224"
                                                      << "20140224"
                                                      << "260224";
        QTest::newRow("other, invalid") << 6 << "20141399"
                                        << "20141399"
                                        << "";
        QTest::newRow("invalid") << 2 << "20141399"
                                 << ""
                                 << "";
    }

    // Runs direct so that indexes 4 and 5 are the whole-date and six-digit rows.
    void wholeDateStyles() {
        QFETCH(int, style);
        QFETCH(QString, stored);
        QFETCH(QString, whole);
        QFETCH(QString, six);
        slip_.Head.DenpyouDate[0] = stored;
        // Only slip_'s date 0 changes between rows; the style comes in through the context.
        const QList<PlacedItem> items = run(Synthetic, context(12, true, qint16(style)));
        QCOMPARE(items.at(4).text, whole);
        QCOMPARE(items.at(5).text, six);
    }

    // Four detail lines under the corrected-quantity rule.
    void detailLinesStrikeByTheirCorrectedQuantity() {
        // Line 0: corrected quantity 3 (One); line 1: 0 (All, marker "1"); line 2: empty; line 3: not a number.
        printfixture::setText(slip_, Meisai, 0, 1, 0, QStringLiteral("3"));
        printfixture::setText(slip_, Meisai, 1, 1, 0, QStringLiteral("0"));
        printfixture::setText(slip_, Meisai, 3, 1, 0, QStringLiteral("abc"));
        // Box 1 of item 2 feeds the digitsOfText row, padded to 8 as "     789".
        printfixture::setText(slip_, Meisai, 0, 2, 1, QStringLiteral("789"));
        // Old text of the column-4 row. It is carried but stays unstruck, since column 4 is in
        // neither table.
        printfixture::setText(slip_, Meisai, 0, 9, 1, QStringLiteral("OLD"));
        printfixture::setAmount(slip_, Meisai, 1, 7, QStringLiteral("0"));
        printfixture::setText(slip_, Meisai, 1, 8, 0, QStringLiteral("Z"));
        const QList<PlacedItem> items = run(Synthetic, context());
        // Seven rows per line, four lines, starting right after the 18 Above values.
        const QList<PlacedItem> detail = items.mid(18, 4 * 7);
        const QList<PlacedItem> expected = {
            // Line 0, One: only column 2 strikes, with the corrected quantity as old text.
            item(QString(), 0, 10, 15),
            item(QStringLiteral("テレビ"), 10, 10, 18),
            item(QStringLiteral("     3"), 30, 10, 16, 6),
            item(QStringLiteral("     2"), 40, 10, 20, 6, 0, true, 3, QStringLiteral("3")),
            item(QStringLiteral("     1250"), 50, 10, 21, 9, 2, false),
            item(QStringLiteral("     789"), 60, 10, 17, 8, 0, false, 0, QStringLiteral("OLD")),
            item(QStringLiteral("        25"), 70, 10, 22, 10, 0, false, 3, QStringLiteral("A")),
            // Line 1, All: columns 0..3 with the marker "1"; zero prices print ("0.0") after a tested quantity.
            item(QString(), 0, 12, 15),
            item(QStringLiteral("ラジオ"), 10, 12, 18, 0, 0, false, 3, QStringLiteral("1")),
            item(QStringLiteral("     0"), 30, 12, 16, 6, 0, false, 3, QStringLiteral("1")),
            item(QStringLiteral("     3"), 40, 12, 20, 6, 0, true, 3, QStringLiteral("0")),
            item(QStringLiteral("0.0"), 50, 12, 21, 9, 2, false, 3, QStringLiteral("1")),
            item(QString(), 60, 12, 17, 8, 0, false, 0, QString()),
            item(QStringLiteral("         0"), 70, 12, 22, 10, 0, false, 3, QStringLiteral("Z")),
            // Line 2: no corrected quantity, nothing strikes; no description, zero prices stay blank.
            item(QString(), 0, 14, 15),
            item(QString(), 10, 14, 18),
            item(QString(), 30, 14, 16, 6),
            item(QStringLiteral("     5"), 40, 14, 20, 6, 0, true),
            item(QStringLiteral("        0"), 50, 14, 21, 9, 2, true),
            item(QString(), 60, 14, 17, 8),
            item(QStringLiteral("         0"), 70, 14, 22, 10, 0, true, 3, QString()),
            // Line 3: a corrected quantity that is no number strikes nothing.
            item(QString(), 0, 16, 15),
            item(QString(), 10, 16, 18),
            item(QString(), 30, 16, 16, 6),
            item(QStringLiteral("     0"), 40, 16, 20, 6, 0, true),
            item(QStringLiteral("     1200"), 50, 16, 21, 9, 2, true),
            item(QString(), 60, 16, 17, 8),
            item(QStringLiteral("         0"), 70, 16, 22, 10, 0, true, 3, QString()),
        };
        QCOMPARE(difference(detail, expected), QString());
        // Below: the digits of "12.5" (one decimal) one per cell; the total's zero flag is down since line 1
        // printed its zeros, struck by the job's style with its corrected total as old text.
        const QList<PlacedItem> below = items.mid(18 + 28);
        QCOMPARE(difference(below,
                            {item(QStringLiteral(" "), 60, 24, 25), item(QStringLiteral(" "), 61.5f, 24, 25),
                             item(QStringLiteral(" "), 63, 24, 25), item(QStringLiteral("1"), 64.5f, 24, 25),
                             item(QStringLiteral("2"), 66, 24, 25), item(QStringLiteral("5"), 67.5f, 24, 25),
                             item(QStringLiteral("         0"), 70, 24, 27, 10, 0, false, 3, QStringLiteral("訂正"))}),
                 QString());
    }

    void zeroCorrectionsFollowTheZeroPrintMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("print corrections") << 0 << "     0";
        QTest::newRow("quantities only") << 1 << "     0";
        QTest::newRow("neither") << 2 << "";
    }

    void zeroCorrectionsFollowTheZeroPrintMode() {
        QFETCH(int, mode);
        QFETCH(QString, quantity);
        slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(mode);
        printfixture::setText(slip_, Meisai, 0, 1, 0, QStringLiteral("0"));
        const QList<PlacedItem> items = run(Synthetic, context());
        QCOMPARE(items.at(18 + 2).text, quantity);
    }

    void countsDecideTheStrikeOfTheirLine() {
        // Line 0: counts 2, 0 and empty: corrected, one count zero -> All; line 1: 2 only -> One; line 2: none.
        printfixture::setText(slip_, Meisai, 0, 1, 0, QStringLiteral("2"));
        printfixture::setText(slip_, Meisai, 0, 8, 0, QStringLiteral("0"));
        printfixture::setText(slip_, Meisai, 1, 1, 0, QStringLiteral("2"));
        printfixture::setText(slip_, Meisai, 2, 1, 0, QStringLiteral("x"));
        printfixture::setText(slip_, Meisai, 1, 2, 0, QStringLiteral("0"));
        slipmodel::state().LayOutHeader.ZeroPrintMode = 2;
        for (int j = 0; j <= 20; ++j) {
            slipmodel::state().CancelLineTableOne(6, j) = j == 2 || j == 4;
            slipmodel::state().CancelLineTableAll(6, j) = j >= 1;
        }
        const QList<PlacedItem> items = run(Counts, context());
        const QList<PlacedItem> expected = {
            item(QStringLiteral("    2"), 0, 10, 16, 5, 0, false, 3, QString()),
            item(QString(), 10, 10, 23, 2, 0, false, 3, QStringLiteral("1")), // zero count blanked (mode 2)
            item(QStringLiteral("テレビ"), 20, 10, 18, 0, 0, false, 3, QStringLiteral("1")),
            item(QString(), 40, 10, 17, 8, 0, false, 3, QString()),
            item(QStringLiteral("    2"), 0, 12, 16, 5, 0, false, 0, QString()),
            item(QString(), 10, 12, 23, 2, 0, false, 3, QString()),
            item(QStringLiteral("ラジオ"), 20, 12, 18, 0, 0, false, 0, QString()),
            item(QString(), 40, 12, 17, 8, 0, false, 3,
                 QStringLiteral("0")), // corrected: blanked, struck by its digits
            item(QString(), 0, 14, 16, 5),
            item(QString(), 10, 14, 23, 2),
            item(QString(), 20, 14, 18),
            item(QString(), 40, 14, 17, 8),
        };
        // Counts has no rows above or below, so the list holds only the 12 detail values.
        QCOMPARE(difference(items, expected), QString());
    }

    // The synthetic layout through PrintItemSink onto a recording printer, run twice on one page
    // with two strike styles.
    void theLayoutPrintsThroughPrintItem() {
        // Ownership passes to the platform; the raw pointer stays usable until
        // setPrinterObject(nullptr) at the end.
        auto owned = std::make_unique<RecordingPrinter>();
        RecordingPrinter* printer = owned.get();
        platform::printer::setPrinterObject(std::move(owned));
        QVERIFY(printing::Fnc_SetupPrinter(10, 5, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 12, -1));
        // Matches the context's type 12 so the values print under type 12's settings.
        printing::state().PrnPrintDenpyou = 12;
        // Items 0 to 100 of type 12 all get -1 in DPrintOk, covering every item number the layout
        // places.
        for (int i = 0; i <= 100; ++i)
            printing::state().Positions.DPrintOk(0, 12, i) = -1;
        printfixture::setText(slip_, Meisai, 0, 1, 0, QStringLiteral("3"));
        printfixture::setText(slip_, Meisai, 1, 1, 0, QStringLiteral("0"));
        PrintItemSink sink;

        SlipContext c = context();
        // The equals style draws "=" marks byte by byte, and the two-lines style draws lines; both
        // land on the same page.
        c.strikeStyle = printing::StrikeEquals;
        runLayout(Synthetic, c, sink);
        c.strikeStyle = printing::StrikeTwoLines;
        runLayout(Synthetic, c, sink);
        // Ends the document so the page appears among the finished jobs.
        printer->endDoc();
        const RecordingPrinter::Page page = printer->finishedJobs().first().pages.first();
        QStringList marks;
        for (const RecordingPrinter::PlacedText& text : page.texts) {
            // Only texts flagged dcText are strike marks; the printed values themselves are
            // skipped.
            if (text.dcText)
                marks.append(text.text);
        }
        // One "=" per byte over: line 0 quantity (1) and amount (2); line 1 name (6), corrected quantity (1),
        // quantity (1) and unit price (1); the total (1). Line 1's amount has no old text.
        QCOMPARE(marks.size(), 1 + 2 + 6 + 1 + 1 + 1 + 1);
        // Every mark is a single "=", one per byte.
        QVERIFY(std::all_of(marks.cbegin(), marks.cend(), [](const QString& m) { return m == QLatin1String("="); }));
        // Two lines for each of the same seven values.
        QCOMPARE(page.lines.size(), 2 * 7);
        // Over line 1's quantity "     3" from its first digit; over its goods name, one per byte.
        const QList<RecordingPrinter::GridText> grid = printer->gridTexts();
        QCOMPARE(grid.count(RecordingPrinter::GridText{45, 12, QStringLiteral("=")}), 1);
        // ラジオ is three double-byte characters at column 10, so six bytes give marks at columns 10
        // to 15.
        for (int column = 10; column < 16; ++column)
            QCOMPARE(grid.count(RecordingPrinter::GridText{double(column), 12, QStringLiteral("=")}), 1);
        // No mark past the name's last byte.
        QCOMPARE(grid.count(RecordingPrinter::GridText{16, 12, QStringLiteral("=")}), 0);
        // Drops the recording printer so later tests do not print to it.
        platform::printer::setPrinterObject(nullptr);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestSlipPrintersLayout)
#include "test_slipprinters_layout.moc"
