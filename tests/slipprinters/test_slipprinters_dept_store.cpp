// The department-store purchase slip printer (print form types 0, 1, 3, 4, 5 and 15) on the recording printer:
// a fixed slip on each of its forms, cell by cell, and its edge cases: the six-line form's extra line, the
// strike-through of a line corrected to another quantity and to zero, the corrected values under each
// zero-print mode, the totals struck by their corrected totals, zero prices, dates and partner lines.

#include "slipprinters/dept_store_slip.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

// Lines of the detail rows of line n.
struct Rows {
    double a;
    double b;
    double c;
};
Rows rowsOf(int type, int n) {
    return type == 15 ? Rows{9.5 + 2 * n, 10.0 + 2 * n, 10.5 + 2 * n} : Rows{10.7 + 2 * n, 11.2 + 2 * n, 11.7 + 2 * n};
}

// Columns of the number columns: the six-line form's stand a fraction further left.
double col(int type, double base, double sixLine) {
    return type == 15 ? sixLine : base;
}

// What the fixed slip prints on the form, straight from the buffer.
QList<Text> fixedPage(int type) {
    const bool six = type == 15;
    const bool up = type == 3 || type == 4 || type == 5;
    QList<Text> t;
    // Partner lines; type 15's header rows stand higher.
    t += {{68, six ? 1.2 : 1.8, "名前一"}, {68, six ? 2.2 : 2.8, "ﾅﾏｴ2"}, {68, six ? 3.2 : 3.8, "名前3"}};
    if (six)
        t += {{25.5, 2.0, "別館B1"}, {63, 6.2, "外税"}, {69, 6.2, "ｿﾄｾﾞｲ"}};
    const double h1 = six ? 5.7 : 6.7;
    const double h2 = six ? 6.7 : 7.7;
    t += {
        {col(type, 10, 9.8), h1, "D001"}, {14, h1, "S01"}, {21, h1, "百貨店ABC"}, {39, h1, "H-100"}, {72, h1, "T0001"}};
    t += {{80.2, six ? 6.2 : 7.2, "12345670"}};
    t += {{col(type, 10, 9.8), h2, "D002"}, {14, h2, "S02"}, {21, h2, "ﾆﾎﾝﾊﾞｼ"}, {39, h2, "H-200"}, {72, h2, "T0002"}};
    if (type != 5 && !six)
        t += {{58, 6.7, "外税"}, {58, 7.7, "ｿﾄｾﾞｲ"}};
    t += {{17, six ? 8.3 : 9.5, "ｶﾗｰ"}};
    // Line 0.
    Rows r = rowsOf(type, 0);
    t += {{14, r.a, "A1"}, {28, r.a, "ﾊﾝｶﾁ"}, {col(type, 47, 46.8), r.a, "K"}, {83, r.a, "HK1"}, {88, r.a, "D1"}};
    t += {right(8.5, 5, r.b, "5")};
    t += {{14, r.c, "A2"},
          {28, r.c, "綿100%"},
          right(col(type, 40, 39.9), 6, r.c, "5"),
          right(col(type, 47, 46.8), 8, r.c, "300"),
          right(col(type, 56, 55.8), 8, r.c, "1500"),
          right(col(type, 65, 64.8), 8, r.c, "500"),
          right(col(type, 74, 73.8), 8, r.c, "2500"),
          {83, r.c, "HK2"},
          {88, r.c, "D2"}};
    // Line 1: a goods name and a quantity: its zero prices print.
    r = rowsOf(type, 1);
    t += {{28, r.a, "ﾀｵﾙ"},
          right(col(type, 40, 39.9), 6, r.c, "2"),
          right(col(type, 47, 46.8), 8, r.c, "0"),
          right(col(type, 56, 55.8), 8, r.c, "0"),
          right(col(type, 65, 64.8), 8, r.c, "0"),
          right(col(type, 74, 73.8), 8, r.c, "0")};
    // Line 2: a quantity without a description; line 3: box 0 of the A column is no description.
    t += {right(col(type, 40, 39.9), 6, rowsOf(type, 2).c, "4")};
    t += {{14, rowsOf(type, 3).a, "ONLY"}, right(col(type, 40, 39.9), 6, rowsOf(type, 3).c, "2")};
    // Below the detail block.
    const double b1 = six ? 21.5 : 20.7;
    const double b2 = six ? 22.5 : 21.7;
    t += {{col(type, 19, 18.6), b1, "B0"},
          {col(type, 19, 18.6), b2, "B1"},
          right(col(type, 40, 39.9), 6, b2, "11"),
          right(col(type, 55, 54.8), 9, b2, "1500"),
          right(col(type, 73, 72.8), 9, b2, "2500")};
    // The left column of the footer: lines 23.2 to 27.2, half a line higher on 3 to 5, 24.0 to 28.0 on 15.
    const double l0 = six ? 24.0 : up ? 22.7 : 23.2;
    t += {{14, l0, "本館3F"}, {14, l0 + 1, "倉庫A"}};
    t += {{15, l0 + 2, "14"}, {19, l0 + 2, "02"}, {23, l0 + 2, "24"}, {48, l0 + 2, "食品"}};
    t += {{15, l0 + 3, "14"}, {19, l0 + 3, "03"}, {23, l0 + 3, "01"}, {48, l0 + 3, "1234"}};
    t += {{48, l0 + 4, "ﾔﾏﾀﾞ"}};
    // The right part of the footer: one line for types 0 to 5, 0.8 lower for 15.
    const double r0 = six ? 26.0 : 25.2;
    t += {{57, r0, "摘要0"}, {57, r0 + 1, "摘要1"}, {57, r0 + 2, "摘要2"}, {83.3, r0 + 1, "C0"}, {83.3, r0 + 2, "C1"}};
    static const QHash<int, QString> titles = {{0, "仕入伝票買取5行"},
                                               {1, "仕入伝票委託5行"},
                                               {3, "仕入伝票買取5行外税文字なし"},
                                               {4, "仕入伝票委託5行外税文字なし"},
                                               {5, "仕入伝票買取5行外税文字あり"},
                                               {15, "百貨店統一伝票仕入伝票6行"}};
    t += {{10, six ? 28.0 : 28.2, titles.value(type)}};
    return t;
}

} // namespace

class TestSlipPrintersDeptStore : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        QTest::addColumn<int>("type");
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        for (int type : {0, 1, 3, 4, 5, 15})
            QTest::addRow("fixed slip, type %d", type) << type << true << none << QList<double>{} << fixedPage(type);

        // Not straight from the buffer: the own slip number at the head, the customer and goods codes from
        // the masters, the billing date by the date style.
        QTest::newRow("indirect, head") << 0 << false << none << QList<double>{1.0, 2.0, 4.8, 10.7, 12.7, 27.2}
                                        << QList<Text>{
                                               {6, 1.0, "1234"},   {6, 2.0, "5678"},    {11, 4.8, "C042"},
                                               {14, 10.7, "G01"},  {14, 10.7, "A1"},    {28, 10.7, "ﾊﾝｶﾁ"},
                                               {47, 10.7, "K"},    {83, 10.7, "HK1"},   {88, 10.7, "D1"},
                                               {14, 12.7, "G02"},  {28, 12.7, "ﾀｵﾙ"},   {15, 27.2, "2025/01/15"},
                                               {48, 27.2, "ﾔﾏﾀﾞ"}, {57, 27.2, "摘要2"}, {83.3, 27.2, "C1"}};
        const SlipEdit foot = [](SlipBuffer&) { slipmodel::state().DenpyouPrintInfo(0, 15).JisyaNoPosition = 1; };
        QTest::newRow("indirect, foot, type 15, era letter")
            << 15 << false << both(foot, [](SlipBuffer&) { printing::state().Positions.DPrintYmdKind(0, 15) = 2; })
            << QList<double>{1.0, 2.0, 28.0, 29.0}
            << QList<Text>{{25.5, 2.0, "別館B1"},
                           {6, 28.0, "1234"},
                           {14, 28.0, "R07/01/15"},
                           {48, 28.0, "ﾔﾏﾀﾞ"},
                           {57, 28.0, "摘要2"},
                           {83.3, 28.0, "C1"},
                           {10, 28.0, "百貨店統一伝票仕入伝票6行"},
                           {6, 29.0, "5678"}};

        // Five lines on types 0 to 5 (the fifth at 18.7), six on 15 (the sixth at 19.5).
        const SlipEdit lastLines = both(detailText(4, 2, 0, QStringLiteral("ﾎﾞｰﾙ")), detailText(5, 2, 0, "ﾊﾞｯﾄ"));
        QTest::newRow("fifth line of five")
            << 0 << true << lastLines << QList<double>{18.7, 20.7} << QList<Text>{{28, 18.7, "ﾎﾞｰﾙ"}, {19, 20.7, "B0"}};
        QTest::newRow("sixth line of six") << 15 << true << lastLines << QList<double>{17.5, 19.5}
                                           << QList<Text>{{28, 17.5, "ﾎﾞｰﾙ"}, {28, 19.5, "ﾊﾞｯﾄ"}};

        // Line 0 corrected: its corrected cost amount and the cancellation columns decide what is struck.
        const auto line0 = [](const QString& quantity, const QString& cost, int zeroMode) -> SlipEdit {
            return [=](SlipBuffer& s) {
                printfixture::setText(s, Meisai, 0, 4, 0, quantity);
                printfixture::setText(s, Meisai, 0, 8, 0, cost);
                printfixture::setText(s, Meisai, 0, 12, 0, QString());
                // One strikes the four numbers with their corrected values and the texts; All every column.
                setCancelColumns(0, {0, 2, 4, 6, 7, 10, 15}, columnRange(0, 20));
                slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(zeroMode);
            };
        };
        const Rows r0 = rowsOf(0, 0);
        const QList<double> line0Rows{r0.a, r0.b, r0.c};
        // Not corrected: nothing struck, whatever the tables and the corrected amounts hold.
        QTest::newRow("corrected quantity empty")
            << 0 << true << line0(QString(), QStringLiteral("900"), 0) << line0Rows
            << QList<Text>{{14, r0.a, "A1"},          {28, r0.a, "ﾊﾝｶﾁ"},         right(56, 8, r0.a, "900"),
                           {47, r0.a, "K"},           {83, r0.a, "HK1"},          {88, r0.a, "D1"},
                           right(8.5, 5, r0.b, "5"),  {14, r0.c, "A2"},           {28, r0.c, "綿100%"},
                           right(40, 6, r0.c, "5"),   right(47, 8, r0.c, "300"),  right(56, 8, r0.c, "1500"),
                           right(65, 8, r0.c, "500"), right(74, 8, r0.c, "2500"), {83, r0.c, "HK2"},
                           {88, r0.c, "D2"}};
        // One row: corrected to 3, the marker is empty: only the order and delivered quantities and the cost
        // amount (its corrected amount is filled) are struck; the selling amount's corrected amount is empty.
        QTest::newRow("one row: corrected to 3")
            << 0 << true << line0(QStringLiteral("3"), QStringLiteral("900"), 0) << line0Rows
            << QList<Text>{{14, r0.a, "A1"},
                           {28, r0.a, "ﾊﾝｶﾁ"},
                           right(40, 6, r0.a, "3"),
                           {47, r0.a, "K"},
                           right(56, 8, r0.a, "900"),
                           {83, r0.a, "HK1"},
                           {88, r0.a, "D1"},
                           right(8.5, 5, r0.b, "5"),
                           struck(right(8.5, 5, r0.b, "5")),
                           {14, r0.c, "A2"},
                           {28, r0.c, "綿100%"},
                           right(40, 6, r0.c, "5"),
                           struck(right(40, 6, r0.c, "5")),
                           right(47, 8, r0.c, "300"),
                           right(56, 8, r0.c, "1500"),
                           struck(right(56, 8, r0.c, "1500")),
                           right(65, 8, r0.c, "500"),
                           right(74, 8, r0.c, "2500"),
                           {83, r0.c, "HK2"},
                           {88, r0.c, "D2"}};
        // All rows: corrected to 0, the marker "1" strikes every row but the four with a corrected value
        // as old text; the selling amount keeps its empty corrected amount and stays unstruck. Mode 0 prints
        // the zero corrections.
        const QList<Text> allMode{{14, r0.a, "A1"},
                                  struck({14, r0.a, "A1"}),
                                  {28, r0.a, "ﾊﾝｶﾁ"},
                                  struck({28, r0.a, "ﾊﾝｶﾁ"}),
                                  {47, r0.a, "K"},
                                  struck({47, r0.a, "K"}),
                                  {83, r0.a, "HK1"},
                                  struck({83, r0.a, "HK1"}),
                                  {88, r0.a, "D1"},
                                  struck({88, r0.a, "D1"}),
                                  right(8.5, 5, r0.b, "5"),
                                  struck(right(8.5, 5, r0.b, "5")),
                                  {14, r0.c, "A2"},
                                  struck({14, r0.c, "A2"}),
                                  {28, r0.c, "綿100%"},
                                  struck({28, r0.c, "綿100%"}),
                                  right(40, 6, r0.c, "5"),
                                  struck(right(40, 6, r0.c, "5")),
                                  right(47, 8, r0.c, "300"),
                                  struck(right(47, 8, r0.c, "300")),
                                  right(56, 8, r0.c, "1500"),
                                  struck(right(56, 8, r0.c, "1500")),
                                  right(65, 8, r0.c, "500"),
                                  struck(right(65, 8, r0.c, "500")),
                                  right(74, 8, r0.c, "2500"),
                                  {83, r0.c, "HK2"},
                                  struck({83, r0.c, "HK2"}),
                                  {88, r0.c, "D2"},
                                  struck({88, r0.c, "D2"})};
        const QList<Text> zeros{right(40, 6, r0.a, "0"), struck(right(40, 6, r0.a, "0")), right(56, 8, r0.a, "0"),
                                struck(right(56, 8, r0.a, "0"))};
        QTest::newRow("all rows: corrected to 0, zero mode 0")
            << 0 << true << line0(QStringLiteral("0"), QStringLiteral("0"), 0) << line0Rows << allMode + zeros;
        QTest::newRow("all rows: corrected to 0, zero mode 1")
            << 0 << true << line0(QStringLiteral("0"), QStringLiteral("0"), 1) << line0Rows
            << allMode + zeros.mid(0, 2);
        QTest::newRow("all rows: corrected to 0, zero mode 2")
            << 0 << true << line0(QStringLiteral("0"), QStringLiteral("0"), 2) << line0Rows << allMode;

        // Each total is struck by the print job's style whenever its corrected total holds text, which prints
        // as digits on its own line; the cancellation tables play no part.
        const SlipEdit correctedTotals = [](SlipBuffer& s) {
            printfixture::setText(s, Head2, 0, 4, 0, QStringLiteral("x"));
            printfixture::setText(s, Head2, 0, 6, 0, QStringLiteral("1400"));
            setCancelColumns(0, {}, {});
        };
        QTest::newRow("corrected totals")
            << 0 << true << correctedTotals << QList<double>{21.7, 23.7}
            << QList<Text>{
                   {19, 21.7, "B1"},           right(40, 6, 21.7, "11"),           struck(right(40, 6, 21.7, "11")),
                   right(55, 9, 21.7, "1500"), struck(right(55, 9, 21.7, "1500")), right(73, 9, 21.7, "2500"),
                   right(55, 9, 23.7, "1400")};
        QTest::newRow("corrected totals, type 15") << 15 << true << correctedTotals << QList<double>{22.5, 24.5}
                                                   << QList<Text>{{18.6, 22.5, "B1"},
                                                                  right(39.9, 6, 22.5, "11"),
                                                                  struck(right(39.9, 6, 22.5, "11")),
                                                                  right(54.8, 9, 22.5, "1500"),
                                                                  struck(right(54.8, 9, 22.5, "1500")),
                                                                  right(72.8, 9, 22.5, "2500"),
                                                                  right(54.8, 9, 24.5, "1400")};

        // Zero prices stay blank without the setting, and the zero totals with them.
        const SlipEdit noZeroPrices = [](SlipBuffer& s) {
            slipmodel::state().LayOutHeader.PrintZeroPriceOn = 0;
            printfixture::setAmount(s, Head2, 0, 5, QStringLiteral("0"));
        };
        QTest::newRow("zero prices off") << 0 << true << noZeroPrices << QList<double>{13.7, 21.7}
                                         << QList<Text>{right(40, 6, 13.7, "2"),
                                                        {19, 21.7, "B1"},
                                                        right(40, 6, 21.7, "11"),
                                                        right(73, 9, 21.7, "2500")};
        QTest::newRow("zero total printed")
            << 0 << true
            << SlipEdit([](SlipBuffer& s) { printfixture::setAmount(s, Head2, 0, 5, QStringLiteral("0")); })
            << QList<double>{21.7}
            << QList<Text>{
                   {19, 21.7, "B1"}, right(40, 6, 21.7, "11"), right(55, 9, 21.7, "0"), right(73, 9, 21.7, "2500")};

        // Date styles: 1 the era year, 3 to 5 the era letter one column further left.
        const auto style = [](int type, int s) -> SlipEdit {
            return [=](SlipBuffer&) { printing::state().Positions.DPrintYmdKind(0, type) = qint16(s); };
        };
        QTest::newRow("era year") << 0 << true << style(0, 1) << QList<double>{25.2}
                                  << QList<Text>{{15, 25.2, "26"},
                                                 {19, 25.2, "02"},
                                                 {23, 25.2, "24"},
                                                 {48, 25.2, "食品"},
                                                 {57, 25.2, "摘要0"}};
        QTest::newRow("era letter, style 4, type 3")
            << 3 << true << style(3, 4) << QList<double>{24.7, 25.7}
            << QList<Text>{{14, 24.7, "H26"}, {19, 24.7, "02"}, {23, 24.7, "24"}, {48, 24.7, "食品"},
                           {14, 25.7, "H26"}, {19, 25.7, "03"}, {23, 25.7, "01"}, {48, 25.7, "1234"}};

        // Partner lines from the slip's own item; its third box is empty.
        QTest::newRow("partner lines from the slip")
            << 0 << true << SlipEdit([](SlipBuffer&) { slipmodel::state().LayOutHeader.TorihikisakiPriority = 1; })
            << QList<double>{1.8, 2.8, 3.8} << QList<Text>{{68, 1.8, "ｸｲﾙﾛﾘｰ"}, {68, 2.8, "営業部"}};
    }

    void prints() {
        QFETCH(int, type);
        Masters masters(QStringLiteral("C042"), {QStringLiteral("G01"), QStringLiteral("G02")});
        printRow(deptStoreSlip(qint16(type)));
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersDeptStore)
#include "test_slipprinters_dept_store.moc"
