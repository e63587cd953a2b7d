// The department-store six-line slip printer (print form types 2 and 6) on the recording printer: the fixed
// slip of kind 0 on both forms, cell by cell, and the edge cases: corrected totals one character per cell,
// totals struck by their corrected totals, the strike-through of a corrected line in both modes, the title's
// print item and the texts this form leaves out.

#include "slipprinters/dept_store_slip.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

// What the fixed slip prints on the form, straight from the buffer.
QList<Text> fixedPage(int type) {
    QList<Text> t;
    t += {{97, 1.7, "12345670"}};
    t += {{11.2, 4.8, "D001"}, {17.2, 4.8, "S01"},   {20.2, 4.8, "百貨店ABC"}, {40.2, 4.8, "H-100"},
          {61.2, 4.8, "外税"}, {70.2, 4.8, "T0001"}, {79.2, 4.8, "名前一"}};
    t += {{11.2, 5.8, "D002"},  {17.2, 5.8, "S02"},   {20.2, 5.8, "ﾆﾎﾝﾊﾞｼ"}, {40.2, 5.8, "H-200"},
          {61.2, 5.8, "ｿﾄｾﾞｲ"}, {70.2, 5.8, "T0002"}, {79.2, 5.8, "ﾅﾏｴ2"}};
    t += {{13.2, 7.4, "ｶﾗｰ"}};
    // Line 0: rows A (8.7), the order quantity (9.2) and B (9.7); the delivered quantity has two decimal
    // cells, left empty for a whole number.
    t += {{11.2, 8.7, "A1"}, {27.2, 8.7, "ﾊﾝｶﾁ"}, {71.2, 8.7, "HK1"}, {100.2, 8.7, "D1"}, right(6.2, 5, 9.2, "5")};
    t += {{11.2, 9.7, "A2"},  {27.2, 9.7, "綿100%"},       right(40.3, 7, 9.7, "5  "),
          {47.3, 9.7, "K"},   right(49.3, 9, 9.7, "300"),  right(60.3, 10, 9.7, "1500"),
          {71.2, 9.7, "HK2"}, right(77.3, 10, 9.7, "500"), right(88.3, 11, 9.7, "2500"),
          {100.2, 9.7, "D2"}};
    // Line 1: a goods name and a quantity: zero prices print, without a "0.0" unit price.
    t += {{27.2, 10.7, "ﾀｵﾙ"},        right(40.3, 7, 11.7, "2  "), right(49.3, 9, 11.7, "0"),
          right(60.3, 10, 11.7, "0"), right(77.3, 10, 11.7, "0"),  right(88.3, 11, 11.7, "0")};
    // Line 2: a quantity without a description; line 3: box 0 of the A column describes the line here.
    t += {right(40.3, 7, 13.7, "4  ")};
    t += {{11.2, 14.7, "ONLY"},       right(40.3, 7, 15.7, "2  "), right(49.3, 9, 15.7, "0"),
          right(60.3, 10, 15.7, "0"), right(77.3, 10, 15.7, "0"),  right(88.3, 11, 15.7, "0")};
    // Below the detail block: B and C print four boxes, 摘要 three.
    t += {{47.7, 20.7, "B0"},           {71.2, 20.7, "C0"},           {14.7, 21.2, "本館3F"},
          right(38.3, 9, 21.7, "11  "), {47.7, 21.7, "B1"},           right(58.3, 12, 21.7, "1500"),
          {71.2, 21.7, "C1"},           right(87.3, 12, 21.7, "2500")};
    t += {{14.7, 22.2, "別館B1"}, {47.7, 22.7, "B2"}, {71.2, 22.7, "C2"},   {14.7, 23.2, "倉庫A"},
          {47.7, 23.7, "B3"},     {71.2, 23.7, "C3"}, {14.7, 24.2, "倉庫B"}};
    t += {{48.2, 25.4, "食品"}, {59.2, 25.4, "摘要0"}, {15.7, 25.6, "14"}, {19.7, 25.6, "02"}, {23.7, 25.6, "24"}};
    t += {{59.2, 26.4, "摘要1"}, {48.2, 26.5, "1234"}, {15.7, 27.4, "14"}, {19.7, 27.4, "03"}, {23.7, 27.4, "01"}};
    t += {{59.2, 27.4, "摘要2"}, {48.2, 27.6, "ﾔﾏﾀﾞ"}};
    t += {{30, 28.8, type == 2 ? "仕入伝票委託6行" : "仕入伝票買取6行"}};
    return t;
}

} // namespace

class TestSlipPrintersDeptSixLine : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        QTest::addColumn<int>("type");
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        QTest::newRow("fixed slip, type 2") << 2 << true << none << QList<double>{} << fixedPage(2);
        QTest::newRow("fixed slip, type 6") << 6 << true << none << QList<double>{} << fixedPage(6);
        // The title is the value of print item 15.
        QTest::newRow("title switched off")
            << 6 << true << settings([] { printing::state().Positions.DPrintOk(0, 6, 15) = 0; }) << QList<double>{28.8}
            << QList<Text>{};

        // Not straight from the buffer: own slip number, customer and goods codes, the billing date.
        QTest::newRow("indirect, head") << 2 << false << none << QList<double>{1.0, 1.7, 2.0, 2.2, 8.7, 10.7, 28.8}
                                        << QList<Text>{{6, 1.0, "1234"},
                                                       {97, 1.7, "12345670"},
                                                       {6, 2.0, "5678"},
                                                       {12, 2.2, "C042"},
                                                       {11.2, 8.7, "G01"},
                                                       {11.2, 8.7, "A1"},
                                                       {27.2, 8.7, "ﾊﾝｶﾁ"},
                                                       {71.2, 8.7, "HK1"},
                                                       {100.2, 8.7, "D1"},
                                                       {11.2, 10.7, "G02"},
                                                       {27.2, 10.7, "ﾀｵﾙ"},
                                                       {15.7, 28.8, "2025/01/15"},
                                                       {30, 28.8, "仕入伝票委託6行"}};
        QTest::newRow("indirect, foot, era letter")
            << 2 << false << settings([] {
                   slipmodel::state().DenpyouPrintInfo(0, 2).JisyaNoPosition = 1;
                   printing::state().Positions.DPrintYmdKind(0, 2) = 5;
               })
            << QList<double>{1.0, 2.0, 25.6, 26.5, 27.5, 28.8}
            << QList<Text>{{14.7, 25.6, "H26"},       {19.7, 25.6, "02"},           {23.7, 25.6, "24"},
                           {6, 26.5, "1234"},         {48.2, 26.5, "1234"},         {6, 27.5, "5678"},
                           {14.7, 28.8, "R07/01/15"}, {30, 28.8, "仕入伝票委託6行"}};

        // Corrected totals: their digits one per cell, 1.5 columns apart, over the whole width; each strikes
        // its total with the print job's style, whatever the cancellation tables hold.
        const SlipEdit correctedTotals = [](SlipBuffer& s) {
            printfixture::setText(s, Head2, 0, 4, 0, QStringLiteral("12.5"));
            printfixture::setText(s, Head2, 0, 6, 0, QStringLiteral("1400"));
            printfixture::setText(s, Head2, 0, 8, 0, QStringLiteral("123456789"));
            setCancelColumns(0, {}, {});
        };
        QTest::newRow("corrected totals one per cell") << 2 << true << correctedTotals << QList<double>{21.7, 23.7}
                                                       << QList<Text>{right(38.3, 9, 21.7, "11  "),
                                                                      struck(right(38.3, 9, 21.7, "11  ")),
                                                                      {47.7, 21.7, "B1"},
                                                                      right(58.3, 12, 21.7, "1500"),
                                                                      struck(right(58.3, 12, 21.7, "1500")),
                                                                      {71.2, 21.7, "C1"},
                                                                      right(87.3, 12, 21.7, "2500"),
                                                                      struck(right(87.3, 12, 21.7, "2500")),
                                                                      {47.7, 23.7, "B3"},
                                                                      {71.2, 23.7, "C3"},
                                                                      {43.1, 23.7, "1"},
                                                                      {44.6, 23.7, "2"},
                                                                      {46.1, 23.7, "5"},
                                                                      {65.6, 23.7, "1"},
                                                                      {67.1, 23.7, "4"},
                                                                      {68.6, 23.7, "0"},
                                                                      {70.1, 23.7, "0"},
                                                                      {86.6, 23.7, "1"},
                                                                      {88.1, 23.7, "2"},
                                                                      {89.6, 23.7, "3"},
                                                                      {91.1, 23.7, "4"},
                                                                      {92.6, 23.7, "5"},
                                                                      {94.1, 23.7, "6"},
                                                                      {95.6, 23.7, "7"},
                                                                      {97.1, 23.7, "8"},
                                                                      {98.6, 23.7, "9"}};
        // A corrected total that is no number prints nothing in its cells but still strikes its total.
        QTest::newRow("corrected total no number")
            << 6 << true
            << SlipEdit([](SlipBuffer& s) { printfixture::setText(s, Head2, 0, 4, 0, QStringLiteral("ｻｲｹﾝｻ")); })
            << QList<double>{21.7, 23.7}
            << QList<Text>{right(38.3, 9, 21.7, "11  "), struck(right(38.3, 9, 21.7, "11  ")),
                           {47.7, 21.7, "B1"},           right(58.3, 12, 21.7, "1500"),
                           {71.2, 21.7, "C1"},           right(87.3, 12, 21.7, "2500"),
                           {47.7, 23.7, "B3"},           {71.2, 23.7, "C3"}};

        // Line 0 corrected: One strikes the texts' columns and the numbers with their corrected values, All
        // every column.
        const auto line0 = [](const QString& quantity, const QString& cost, int zeroMode) -> SlipEdit {
            return [=](SlipBuffer& s) {
                printfixture::setText(s, Meisai, 0, 4, 0, quantity);
                printfixture::setText(s, Meisai, 0, 8, 0, cost);
                setCancelColumns(0, {0, 2, 4, 6, 7, 10, 15, 16}, columnRange(0, 20));
                slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(zeroMode);
            };
        };
        const QList<double> line0Rows{8.7, 9.2, 9.7};
        const QList<Text> plainLine0{{11.2, 8.7, "A1"},           {27.2, 8.7, "ﾊﾝｶﾁ"},          {71.2, 8.7, "HK1"},
                                     {100.2, 8.7, "D1"},          right(6.2, 5, 9.2, "5"),      {11.2, 9.7, "A2"},
                                     {27.2, 9.7, "綿100%"},       right(40.3, 7, 9.7, "5  "),   {47.3, 9.7, "K"},
                                     right(49.3, 9, 9.7, "300"),  right(60.3, 10, 9.7, "1500"), {71.2, 9.7, "HK2"},
                                     right(77.3, 10, 9.7, "500"), right(88.3, 11, 9.7, "2500"), {100.2, 9.7, "D2"}};
        QTest::newRow("corrected quantity empty") << 2 << true << line0(QString(), QStringLiteral("900"), 0)
                                                  << line0Rows << plainLine0 + QList<Text>{right(60.3, 10, 8.7, "900")};
        // One row: corrected to 3 (digits 300, shown as 3 before two empty decimal cells); the texts carry an
        // empty marker and never strike; the quantities and the cost amount strike with their corrections.
        QTest::newRow("one row: corrected to 3")
            << 2 << true << line0(QStringLiteral("3"), QStringLiteral("900"), 0) << line0Rows
            << plainLine0 + QList<Text>{right(40.3, 7, 8.7, "3  "), right(60.3, 10, 8.7, "900"),
                                        struck(right(6.2, 5, 9.2, "5")), struck(right(40.3, 7, 9.7, "5  ")),
                                        struck(right(60.3, 10, 9.7, "1500"))};
        // All rows: corrected to 0; every column strikes with the marker "1", the cost amount by its corrected
        // amount, the selling amount not (its corrected amount is empty). The corrected quantity's 0 loses its
        // last digit as a decimal zero; the corrected cost amount prints 0 under zero-print mode 0 only.
        const QList<Text> allStruck{struck({11.2, 8.7, "A1"}),
                                    struck({27.2, 8.7, "ﾊﾝｶﾁ"}),
                                    struck({71.2, 8.7, "HK1"}),
                                    struck({100.2, 8.7, "D1"}),
                                    struck(right(6.2, 5, 9.2, "5")),
                                    struck({11.2, 9.7, "A2"}),
                                    struck({27.2, 9.7, "綿100%"}),
                                    struck(right(40.3, 7, 9.7, "5  ")),
                                    struck({47.3, 9.7, "K"}),
                                    struck(right(49.3, 9, 9.7, "300")),
                                    struck(right(60.3, 10, 9.7, "1500")),
                                    struck({71.2, 9.7, "HK2"}),
                                    struck(right(77.3, 10, 9.7, "500")),
                                    struck({100.2, 9.7, "D2"})};
        QTest::newRow("all rows: corrected to 0, zero mode 0")
            << 2 << true << line0(QStringLiteral("0"), QStringLiteral("0"), 0) << line0Rows
            << plainLine0 + allStruck + QList<Text>{right(60.3, 10, 8.7, "0"), struck(right(60.3, 10, 8.7, "0"))};
        QTest::newRow("all rows: corrected to 0, zero mode 1")
            << 2 << true << line0(QStringLiteral("0"), QStringLiteral("0"), 1) << line0Rows << plainLine0 + allStruck;
    }

    void prints() {
        QFETCH(int, type);
        Masters masters(QStringLiteral("C042"), {QStringLiteral("G01"), QStringLiteral("G02")});
        printRow(deptStoreSlip(qint16(type)));
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersDeptSixLine)
#include "test_slipprinters_dept_six_line.moc"
