// The furniture slip printer (print form type 8) on the recording printer: a fixed slip of kind 2 cell by cell,
// and the edge cases: the goods name in the goods code's column, the three date shapes in both styles, the
// strike-through of a corrected line in both modes, the totals struck by their corrected totals.

#include "slipprinters/kind_slips.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint16 Type = 8;

QList<Text> line0(double nameColumn) {
    return {{nameColumn, 11.2, "ｿﾌｧ"},
            {53, 11.2, "H1"},
            {75, 11.2, "M1"},
            {12, 12.2, "W180"},
            right(48, 5, 12.2, "2"),
            {53, 12.2, "H2"},
            right(56, 10, 12.2, "498005 "),
            right(66, 8, 12.2, "99601"),
            {75, 12.2, "M2"},
            right(89, 8, 12.2, "60000"),
            right(97, 8, 12.2, "120000")};
}

QList<Text> fixedPage() {
    QList<Text> t;
    t += {{21, 1.2, "ｸｲﾙ家具店"}, {74, 1.2, "名前一"}, {21, 2.2, "本町1-2"}, {74, 2.2, "ﾅﾏｴ2"},      {21, 3.2, "ﾋﾞﾙ3F"},
          {74, 3.2, "名前3"},     {12, 4.2, "K0001"},  {21, 4.2, "TEL03-1"}, {21, 5.2, "東京営業所"}};
    t += {{54, 6, "01"}, {59, 6, "OR123"}, {66, 6, "ﾀﾅｶ"}, {80, 6, "TR9"}, {88, 6, "140224"}, {94, 6, "5555"}};
    t += {{12, 6.2, "E01"}, {21, 6.2, "第2課"}, {75, 10.2, "備考"}};
    t += line0(12);
    // Line 1: a description and a quantity: the zero unit price prints 0 in its units column.
    t += {{12, 14.2, "ﾁｪｱ"},       right(48, 5, 14.2, "4"), right(56, 10, 14.2, "0  "),
          right(66, 8, 14.2, "0"), right(89, 8, 14.2, "0"), right(97, 8, 14.2, "0")};
    t += {right(48, 5, 16.2, "3")};
    t += {{12, 24, "摘要A"}, right(48, 5, 24, "9"), right(66, 8, 24, "99601"), right(97, 8, 24, "120000")};
    t += {{75.5, 24.5, "14"}, {78.5, 24.5, "03"}, {81.5, 24.5, "01"}, {12, 25, "摘要B"}};
    t += {{12, 27, "摘要C"}, {12, 28, "摘要D"}};
    return t;
}

SlipEdit correctLine0(const QString& quantity, const QString& amount, const QString& selling, const QList<int>& one,
                      const QList<int>& all, int zeroMode) {
    return [=](SlipBuffer& s) {
        printfixture::setText(s, Meisai, 0, 3, 0, quantity);
        printfixture::setText(s, Meisai, 0, 7, 0, amount);
        printfixture::setText(s, Meisai, 0, 10, 0, selling);
        setCancelColumns(2, one, all);
        slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(zeroMode);
    };
}

} // namespace

class TestSlipPrintersFurniture : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        QTest::newRow("fixed slip") << true << none << QList<double>{} << fixedPage();

        // Not straight from the buffer: the goods code takes column 12 and the goods name moves to 21.
        QTest::newRow("indirect, head") << false << none << QList<double>{1.2, 2.2, 11.2, 13.2, 28}
                                        << QList<Text>{
                                               {6, 1.2, "1234"},  {21, 1.2, "ｸｲﾙ家具店"}, {74, 1.2, "名前一"},
                                               {6, 2.2, "5678"},  {21, 2.2, "本町1-2"},   {74, 2.2, "ﾅﾏｴ2"},
                                               {12, 11.2, "G01"}, {21, 11.2, "ｿﾌｧ"},      {53, 11.2, "H1"},
                                               {75, 11.2, "M1"},  {12, 28, "摘要D"},      {64, 28, "2025/01/15"}};
        QTest::newRow("indirect, foot, era year")
            << false << settings([] {
                   slipmodel::state().DenpyouPrintInfo(0, Type).JisyaNoPosition = 1;
                   printing::state().Positions.DPrintYmdKind(0, Type) = 1;
               })
            << QList<double>{1.2, 6, 24.5, 26, 27, 28}
            << QList<Text>{{21, 1.2, "ｸｲﾙ家具店"}, {74, 1.2, "名前一"}, {54, 6, "01"},      {59, 6, "OR123"},
                           {66, 6, "ﾀﾅｶ"},         {80, 6, "TR9"},      {88, 6, "260224"},  {94, 6, "5555"},
                           {75.5, 24.5, "26"},     {78.5, 24.5, "03"},  {81.5, 24.5, "01"}, {6, 26, "1234"},
                           {6, 27, "5678"},        {12, 27, "摘要C"},   {12, 28, "摘要D"},  {64, 28, "07/01/15"}};
        // Style 2 (or any other) is style 1: no era letter in any shape.
        QTest::newRow("style 2") << false << settings([] { printing::state().Positions.DPrintYmdKind(0, Type) = 2; })
                                 << QList<double>{6, 24.5, 28}
                                 << QList<Text>{{54, 6, "01"},      {59, 6, "OR123"},    {66, 6, "ﾀﾅｶ"},
                                                {80, 6, "TR9"},     {88, 6, "260224"},   {94, 6, "5555"},
                                                {75.5, 24.5, "26"}, {78.5, 24.5, "03"},  {81.5, 24.5, "01"},
                                                {12, 28, "摘要D"},  {64, 28, "07/01/15"}};
        QTest::newRow("blank and invalid dates") << false << SlipEdit([](SlipBuffer& s) {
            s.Head.DenpyouDate[0] = QString(8, QLatin1Char(' '));
            s.Head.DenpyouDate[1] = QStringLiteral("20140230");
            s.Head.Type4Date = QStringLiteral("2025XX15");
        }) << QList<double>{6, 24.5, 28} << QList<Text>{{54, 6, "01"},  {59, 6, "OR123"}, {66, 6, "ﾀﾅｶ"},
                                                        {80, 6, "TR9"}, {94, 6, "5555"},  {12, 28, "摘要D"}};

        // Corrected totals strike their totals with the print job's style and print on their own line.
        QTest::newRow("corrected totals") << true << SlipEdit([](SlipBuffer& s) {
            printfixture::setText(s, Head2, 0, 5, 0, QStringLiteral("99000"));
            printfixture::setText(s, Head2, 0, 3, 0, QStringLiteral("-"));
            setCancelColumns(2, {}, {});
        }) << QList<double>{24, 25.8}
                                          << QList<Text>{{12, 24, "摘要A"},
                                                         right(48, 5, 24, "9"),
                                                         struck(right(48, 5, 24, "9")),
                                                         right(66, 8, 24, "99601"),
                                                         struck(right(66, 8, 24, "99601")),
                                                         right(97, 8, 24, "120000"),
                                                         right(66, 8, 25.8, "99000")};

        // A corrected quantity that is empty or no number strikes nothing and prints nothing in its column.
        QTest::newRow("corrected quantity empty")
            << true
            << correctLine0(QString(), QStringLiteral("90000"), QString(), columnRange(0, 20), columnRange(0, 20), 0)
            << QList<double>{11.2, 12.2} << line0(12) + QList<Text>{right(66, 8, 11.2, "90000")};
        QTest::newRow("corrected quantity no number")
            << true
            << correctLine0(QStringLiteral("ﾅｼ"), QString(), QString(), columnRange(0, 20), columnRange(0, 20), 0)
            << QList<double>{11.2, 12.2} << line0(12);
    }

    void prints() {
        Masters masters(QStringLiteral("C042"), {QStringLiteral("G01")});
        printRow(furnitureSlip());
    }

    // Both modes of a corrected line: to another quantity (One) or to 0 (All).
    void strikes_data() {
        QTest::addColumn<SlipEdit>("edit");
        QTest::addColumn<QList<Text>>("expected"); // lines 11.2 and 12.2
        // One, every column set: the texts carry an empty marker; 数量 strikes by its corrected quantity, 金額
        // and 売価金額 stay since their corrected amounts are empty.
        QTest::newRow("one row: corrected to 5")
            << correctLine0(QStringLiteral("5"), QString(), QString(), columnRange(0, 20), {}, 0)
            << line0(12) + QList<Text>{right(48, 5, 11.2, "5"), struck(right(48, 5, 12.2, "2"))};
        QTest::newRow("one row: column 3 clear")
            << correctLine0(QStringLiteral("5"), QStringLiteral("90000"), QString(), {8}, {}, 0)
            << line0(12) + QList<Text>{right(48, 5, 11.2, "5"), right(66, 8, 11.2, "90000"),
                                       struck(right(66, 8, 12.2, "99601"))};
        // All: every value whose column is set, 訂正数量 itself included; 売価金額 keeps its empty corrected
        // amount. The zero corrections print as the zero-print mode says.
        const QList<Text> allStruck{struck({12, 11.2, "ｿﾌｧ"}),
                                    struck({53, 11.2, "H1"}),
                                    struck({75, 11.2, "M1"}),
                                    struck({12, 12.2, "W180"}),
                                    struck(right(48, 5, 12.2, "2")),
                                    struck({53, 12.2, "H2"}),
                                    struck(right(56, 10, 12.2, "498005 ")),
                                    struck(right(66, 8, 12.2, "99601")),
                                    struck({75, 12.2, "M2"}),
                                    struck(right(89, 8, 12.2, "60000"))};
        const QList<Text> zeroQuantity{right(48, 5, 11.2, "0"), struck(right(48, 5, 11.2, "0"))};
        const QList<Text> zeroAmount{right(66, 8, 11.2, "0"), struck(right(66, 8, 11.2, "0"))};
        QTest::newRow("all rows: zero mode 0")
            << correctLine0(QStringLiteral("0"), QStringLiteral("0"), QString(), {}, columnRange(0, 20), 0)
            << line0(12) + allStruck + zeroQuantity + zeroAmount;
        QTest::newRow("all rows: zero mode 1")
            << correctLine0(QStringLiteral("0"), QStringLiteral("0"), QString(), {}, columnRange(0, 20), 1)
            << line0(12) + allStruck + zeroQuantity;
        QTest::newRow("all rows: zero mode 2")
            << correctLine0(QStringLiteral("0"), QStringLiteral("0"), QString(), {}, columnRange(0, 20), 2)
            << line0(12) + allStruck;
        // All with only the columns of 訂正数量 and 売価金額: 売価金額 strikes by its corrected amount.
        QTest::newRow("all rows: two columns")
            << correctLine0(QStringLiteral("0"), QString(), QStringLiteral("100000"), {}, {2, 11}, 0)
            << line0(12) + zeroQuantity +
                   QList<Text>{right(97, 8, 11.2, "100000"), struck(right(97, 8, 12.2, "120000"))};
    }

    void strikes() {
        QFETCH(SlipEdit, edit);
        QFETCH(QList<Text>, expected);
        SlipBuffer slip = furnitureSlip();
        edit(slip);
        comparePrint(*printer_, slip, true, {11.2, 12.2}, expected);
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersFurniture)
#include "test_slipprinters_furniture.moc"
