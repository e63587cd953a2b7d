// The confectionery slip printer (print form type 9) on the recording printer: a fixed slip of kind 3 cell by
// cell, and the edge cases: its own goods code, the three dates in six styles, counts without decimals, the
// zero rule over three quantities and seven descriptions, and its own strike rule over three corrected counts.

#include "slipprinters/kind_slips.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint16 Type = 9;

QList<Text> line0() {
    return {{17, 11.2, "ｸｯｷｰ"}, {42, 11.2, "4901"},          {52, 11.2, "12枚"},         {77, 11.2, "H1"},
            {96, 11.2, "M1"},   {10, 12.2, "S001"},          {17, 12.2, "ﾁｮｺ味"},        {42, 12.2, "5678"},
            {52, 12.2, "箱"},   right(60, 5, 12.2, "2"),     right(65, 5, 12.2, "3"),    right(70, 7, 12.2, "48"),
            {77, 12.2, "H2"},   right(79, 8, 12.2, "1205 "), right(87, 9, 12.2, "5784"), {96, 12.2, "M2"}};
}

QList<Text> fixedPage() {
    QList<Text> t;
    t += {{74.5, 0.8, "名前一"}, {74.5, 1.8, "ﾅﾏｴ2"}, {11, 2.2, "TK1"}, {20, 2.2, "ｸｲﾙ菓子"}, {74.5, 2.8, "名前3"}};
    t += {{20, 3.2, "問屋部"}, {11, 4.2, "TK2"}, {20, 4.2, "第3課"}};
    t += {{74.5, 4.8, "T5"}, {80.5, 4.8, "MK10"}, {92, 4.8, "2014/02/24"}, {103, 4.8, "SD1"}};
    t += {{11, 6.2, "OT1"}, {20, 6.2, "ｽｰﾊﾟｰA"}, {92, 6.8, "2014/03/01"}, {103, 6.8, "OD1"}};
    t += {{20, 7.2, "大阪市"}, {20, 8.2, "北区"}};
    t += line0();
    // Line 1: a goods name and cases: zero prices print, the unit price as 0 in its units column.
    t += {{17, 13.2, "ｱﾒ"}, right(60, 5, 14.2, "4"), right(79, 8, 14.2, "0  "), right(87, 9, 14.2, "0")};
    t += {right(70, 7, 16.2, "10")};
    t += {{10, 24, "01"},        {26, 24, "MS1"},        {42, 24, "OS1"},          right(60, 5, 24, "6"),
          right(65, 5, 24, "3"), right(70, 7, 24, "58"), right(87, 9, 24, "5784"), {10, 26, "SP"},
          {25, 26, "摘要A"},     {10, 28, "T"},          {25, 28, "摘要B"}};
    return t;
}

// Line 0 corrected: its three corrected counts and corrected amount, the cancellation columns, the zero mode.
SlipEdit correctLine0(const QStringList& counts, const QString& amount, const QList<int>& one, const QList<int>& all,
                      int zeroMode) {
    return [=](SlipBuffer& s) {
        printfixture::setText(s, Meisai, 0, 4, 0, counts.value(0));
        printfixture::setText(s, Meisai, 0, 6, 0, counts.value(1));
        printfixture::setText(s, Meisai, 0, 8, 0, counts.value(2));
        printfixture::setText(s, Meisai, 0, 12, 0, amount);
        setCancelColumns(3, one, all);
        slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(zeroMode);
    };
}

} // namespace

class TestSlipPrintersConfectionery : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        QTest::newRow("fixed slip") << true << none << QList<double>{} << fixedPage();

        // Not straight from the buffer: the own slip number and the billing date; the goods code is the slip's
        // own either way.
        QTest::newRow("indirect, head") << false << none << QList<double>{0.2, 1.2, 12.2, 28}
                                        << QList<Text>{{6, 0.2, "1234"},
                                                       {6, 1.2, "5678"},
                                                       {10, 28, "T"},
                                                       {25, 28, "摘要B"},
                                                       {103, 28, "2025/01/15"}} +
                                               line0().mid(5);
        QTest::newRow("indirect, foot") << false << settings([] {
            slipmodel::state().DenpyouPrintInfo(0, Type).JisyaNoPosition = 1;
        }) << QList<double>{0.2, 1.2, 26, 27}
                                        << QList<Text>{
                                               {6, 26, "1234"}, {10, 26, "SP"}, {25, 26, "摘要A"}, {6, 27, "5678"}};

        // The dates in each style, the billing date with them.
        const QList<std::tuple<int, QString, QString, QString>> styles = {{1, "26/02/24", "26/03/01", "07/01/15"},
                                                                          {2, "H26/02/24", "H26/03/01", "R07/01/15"},
                                                                          {3, "2014･02･24", "2014･03･01", "2025･01･15"},
                                                                          {4, "26･02･24", "26･03･01", "07･01･15"},
                                                                          {5, "H26･02･24", "H26･03･01", "R07･01･15"}};
        for (const auto& [style, first, second, billing] : styles) {
            const int s = style;
            QTest::addRow("date style %d", style)
                << false << settings([s] { printing::state().Positions.DPrintYmdKind(0, Type) = qint16(s); })
                << QList<double>{4.8, 6.8, 28}
                << QList<Text>{{74.5, 4.8, "T5"}, {80.5, 4.8, "MK10"}, {92, 4.8, first},
                               {103, 4.8, "SD1"}, {92, 6.8, second},   {103, 6.8, "OD1"},
                               {10, 28, "T"},     {25, 28, "摘要B"},   {103, 28, billing}};
        }
        QTest::newRow("blank and invalid dates") << false << SlipEdit([](SlipBuffer& s) {
            printing::state().Positions.DPrintYmdKind(0, Type) = 3;
            s.Head.DenpyouDate[0] = QString(8, QLatin1Char(' '));
            s.Head.DenpyouDate[1] = QStringLiteral("20140231");
            s.Head.Type4Date = QStringLiteral("00000000");
        }) << QList<double>{4.8, 6.8, 28} << QList<Text>{{74.5, 4.8, "T5"}, {80.5, 4.8, "MK10"}, {103, 4.8, "SD1"},
                                                         {103, 6.8, "OD1"}, {10, 28, "T"},       {25, 28, "摘要B"}};

        // Counts and corrected counts print without their decimals.
        QTest::newRow("counts with decimals")
            << true << SlipEdit([](SlipBuffer& s) {
                   printfixture::setAmount(s, Meisai, 0, 5, QStringLiteral("3.75"));
                   printfixture::setText(s, Meisai, 0, 4, 0, QStringLiteral("1.5"));
               })
            << QList<double>{11.2, 12.2}
            << line0().mid(0, 9) + line0().mid(10) + QList<Text>{right(60, 5, 12.2, "3"), right(60, 5, 11.2, "1")};

        // The zero rule: one non-zero count on a line with any of its seven descriptions prints its zero prices;
        // three zero counts or no description keep them blank.
        const auto zeroLine = [](const QString& text, int item, int box, const QString& count) -> SlipEdit {
            return [=](SlipBuffer& s) {
                printfixture::setText(s, Meisai, 1, 1, 0, QString());
                printfixture::setAmount(s, Meisai, 1, 5, QStringLiteral("0"));
                if (!text.isEmpty())
                    printfixture::setText(s, Meisai, 1, item, box, text);
                printfixture::setAmount(s, Meisai, 1, 7, count);
            };
        };
        QTest::newRow("zero rule: 内容 box 1 and balls")
            << true << zeroLine(QStringLiteral("袋"), 3, 1, QStringLiteral("5")) << QList<double>{14.2}
            << QList<Text>{
                   {52, 14.2, "袋"}, right(65, 5, 14.2, "5"), right(79, 8, 14.2, "0  "), right(87, 9, 14.2, "0")};
        QTest::newRow("zero rule: goods code and balls")
            << true << zeroLine(QStringLiteral("S009"), 0, 0, QStringLiteral("5")) << QList<double>{14.2}
            << QList<Text>{
                   {10, 14.2, "S009"}, right(65, 5, 14.2, "5"), right(79, 8, 14.2, "0  "), right(87, 9, 14.2, "0")};
        QTest::newRow("zero rule: all counts zero") << true << zeroLine(QStringLiteral("袋"), 3, 1, QStringLiteral("0"))
                                                    << QList<double>{14.2} << QList<Text>{{52, 14.2, "袋"}};
        QTest::newRow("zero rule: no description") << true << zeroLine(QString(), 0, 0, QStringLiteral("5"))
                                                   << QList<double>{14.2} << QList<Text>{right(65, 5, 14.2, "5")};
    }

    void prints() { printRow(confectionerySlip()); }

    // The strike rule of this form: any numeric corrected count corrects the line; a zero count takes the All
    // table and marks the line and itself; each corrected count is struck only by its own zero.
    void strikes_data() {
        QTest::addColumn<SlipEdit>("edit");
        QTest::addColumn<QList<double>>("lines");
        QTest::addColumn<QList<Text>>("expected");
        const QList<double> line0Rows{11.2, 12.2};
        QTest::newRow("no numeric count")
            << correctLine0({QString(), QStringLiteral("ﾅｼ"), QString()}, QStringLiteral("100"), columnRange(0, 20),
                            columnRange(0, 20), 0)
            << line0Rows << line0() + QList<Text>{right(87, 9, 11.2, "100")};
        // One row: cases corrected to 2, every column set: only ケース数 can strike (by its corrected count).
        QTest::newRow("one row: cases 2")
            << correctLine0({QStringLiteral("2")}, QString(), columnRange(0, 20), {}, 0) << line0Rows
            << line0() + QList<Text>{right(60, 5, 11.2, "2"), struck(right(60, 5, 12.2, "2"))};
        // All rows: cases 2 and balls 0; the line marker strikes the texts, balls' marker its corrected count,
        // cases' empty marker keeps its corrected count; the counts strike by their corrected counts.
        const QList<Text> allStruck{
            struck({17, 11.2, "ｸｯｷｰ"}),         struck({42, 11.2, "4901"}),       struck({52, 11.2, "12枚"}),
            struck({77, 11.2, "H1"}),           struck({96, 11.2, "M1"}),         struck({17, 12.2, "ﾁｮｺ味"}),
            struck({42, 12.2, "5678"}),         struck({52, 12.2, "箱"}),         struck(right(60, 5, 12.2, "2")),
            struck(right(65, 5, 12.2, "3")),    struck({77, 12.2, "H2"}),         struck(right(79, 8, 12.2, "1205 ")),
            struck(right(87, 9, 12.2, "5784")), struck({96, 12.2, "M2"}),         right(60, 5, 11.2, "2"),
            right(87, 9, 11.2, "100"),          struck(right(87, 9, 11.2, "100"))};
        QTest::newRow("all rows: balls 0, zero mode 0")
            << correctLine0({QStringLiteral("2"), QStringLiteral("0")}, QStringLiteral("100"), {}, columnRange(0, 20),
                            0)
            << line0Rows << line0() + allStruck + QList<Text>{right(65, 5, 11.2, "0"), struck(right(65, 5, 11.2, "0"))};
        QTest::newRow("all rows: balls 0, zero mode 2")
            << correctLine0({QStringLiteral("2"), QStringLiteral("0")}, QStringLiteral("100"), {}, columnRange(0, 20),
                            2)
            << line0Rows << line0() + allStruck;
        // All rows with only the corrected counts' columns: the cases count is not struck without its own zero.
        QTest::newRow("all rows: count columns only")
            << correctLine0({QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")}, QString(), {}, {7, 9, 11},
                            1)
            << line0Rows
            << line0() + QList<Text>{right(60, 5, 11.2, "2"), right(65, 5, 11.2, "0"), struck(right(65, 5, 11.2, "0")),
                                     right(70, 7, 11.2, "0"), struck(right(70, 7, 11.2, "0"))};
        // The footer: the count totals are never struck; 税別金額合計 is as soon as its corrected total holds text.
        QTest::newRow("corrected total") << SlipEdit([](SlipBuffer& s) {
            printfixture::setText(s, Head2, 0, 11, 0, QStringLiteral("5000"));
        }) << QList<double>{24, 26} << QList<Text>{{10, 24, "01"},           {26, 24, "MS1"},
                                                   {42, 24, "OS1"},          right(60, 5, 24, "6"),
                                                   right(65, 5, 24, "3"),    right(70, 7, 24, "58"),
                                                   right(87, 9, 24, "5784"), struck(right(87, 9, 24, "5784")),
                                                   {10, 26, "SP"},           {25, 26, "摘要A"},
                                                   right(87, 9, 26, "5000")};
    }

    void strikes() {
        QFETCH(SlipEdit, edit);
        QFETCH(QList<double>, lines);
        QFETCH(QList<Text>, expected);
        SlipBuffer slip = confectionerySlip();
        edit(slip);
        comparePrint(*printer_, slip, true, lines, expected);
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersConfectionery)
#include "test_slipprinters_confectionery.moc"
