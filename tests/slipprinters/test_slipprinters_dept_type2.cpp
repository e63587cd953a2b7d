// The department-store type II slip printer (print form type 7) on the recording printer: a fixed slip of
// kind 1 cell by cell, and the edge cases: decimal cells of the order quantity and the unit cost, the corrected
// totals one digit per box and the totals they strike, the strike-through of a corrected line in both modes,
// whole dates in every style, partner lines from the slip, and what prints only outside the buffer.

#include "slipprinters/kind_slips.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint16 Type = 7;

// Line 0 of the fixed slip as printed without any strike-through.
QList<Text> plainLine0() {
    return {{10, 10.2, "4901234567894"},
            {34.5, 10.2, "ｼｬﾂ"},
            {108.5, 10.2, "R1"},
            {10, 11.2, "X"},
            {34.5, 11.2, "白"},
            right(49.3, 6, 11.2, "12 "),
            {55.5, 11.2, "枚"},
            {64.5, 11.2, "OK"},
            right(70.3, 11, 11.2, "12505 "),
            right(81.3, 9, 11.2, "15006"),
            right(90.3, 9, 11.2, "2000"),
            right(99.3, 9, 11.2, "24000"),
            {108.5, 11.2, "R2"}};
}

QList<Text> fixedPage() {
    QList<Text> t;
    t += {{10, 6.3, "ID1"},   {16, 6.3, "H1"},    {19.5, 6.3, "S1"}, {21.5, 6.3, "ｸｲﾙ百貨店"},
          {36.5, 6.3, "KAI"}, {42.5, 6.3, "P10"}, {49.5, 6.3, "AA"}, {60.5, 6.3, "N1"},
          {63.5, 6.3, "外"},  {74.5, 6.3, "T11"}, {82.5, 6.3, "B1"}, {84.5, 6.3, "名前一"}};
    t += {{103.5, 6.8, "9876543"}};
    t += {{10, 7.3, "ID2"},     {16, 7.3, "H2"},    {19.5, 7.3, "S2"}, {21.5, 7.3, "本店"},
          {36.5, 7.3, "ITAKU"}, {42.5, 7.3, "P20"}, {49.5, 7.3, "BB"}, {60.5, 7.3, "N2"},
          {63.5, 7.3, "込"},    {74.5, 7.3, "T22"}, {82.5, 7.3, "B2"}, {84.5, 7.3, "ﾅﾏｴ2"}};
    // Line 0: 12 in the units column 53.3, the decimal column empty; 1250.50 as 12505 from 75.3 to 79.3.
    t += plainLine0();
    // Line 1: a goods name and a quantity: the zero unit cost prints 0 in its units column 78.3.
    t += {{34.5, 12.2, "ﾈｸﾀｲ"},      right(49.3, 6, 13.2, "10 "), right(70.3, 11, 13.2, "0  "),
          right(81.3, 9, 13.2, "0"), right(90.3, 9, 13.2, "0"),   right(99.3, 9, 13.2, "0")};
    // Line 2: 12.5 ends in the decimal column 54.3.
    t += {right(49.3, 6, 15.2, "125")};
    // Below the detail block.
    t += {right(48.3, 7, 27, "345"), right(80.3, 10, 27, "15006"), right(98.3, 10, 27, "24000")};
    t += {{11, 28.8, "2014/02/24"},
          {22, 28.8, "2014/03/01"},
          {32.5, 28.8, "ﾀｸﾞ"},
          right(80.3, 10, 28.8, "2400"),
          right(98.3, 10, 28.8, "21600")};
    t += {{46.5, 29.2, "C0"}, {17.5, 30.2, "本館"}, {32.5, 30.2, "B0"}, {46.5, 30.2, "C1"}};
    t += {{17.5, 31.2, "別館"}, {32.5, 31.2, "B1"}, {46.5, 31.2, "C2"}, {66.5, 31.7, "D0"}};
    t += {{17.5, 32.2, "食品"}, {32.5, 32.2, "B2"}, {66.5, 32.7, "D1"}};
    t += {{17.5, 33.2, "ｻﾄｳ"}, {32.5, 33.2, "B3"}, {66.5, 33.7, "D2"}};
    t += {{17.5, 34.2, "123"}, {32.5, 34.2, "B4"}, {66.5, 34.7, "D3"}};
    return t;
}

// Line 0 corrected: the corrected quantity and cost amount, the cancellation columns and the zero-print mode.
SlipEdit correctLine0(const QString& quantity, const QString& cost, const QList<int>& one, const QList<int>& all,
                      int zeroMode) {
    return [=](SlipBuffer& s) {
        printfixture::setText(s, Meisai, 0, 5, 0, quantity);
        printfixture::setText(s, Meisai, 0, 8, 0, cost);
        setCancelColumns(1, one, all);
        slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(zeroMode);
    };
}

} // namespace

class TestSlipPrintersDeptType2 : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        QTest::newRow("fixed slip") << true << none << QList<double>{} << fixedPage();

        QTest::newRow("indirect, head") << false << none << QList<double>{1, 2, 4, 10.2, 12.2}
                                        << QList<Text>{{6, 1, "1234"},      {6, 2, "5678"},
                                                       {10, 4, "C042"},     {104, 4, "2025/01/15"},
                                                       {10, 10.2, "G01"},   {10, 10.2, "4901234567894"},
                                                       {34.5, 10.2, "ｼｬﾂ"}, {108.5, 10.2, "R1"},
                                                       {10, 12.2, "G02"},   {34.5, 12.2, "ﾈｸﾀｲ"}};
        QTest::newRow("indirect, foot, style 4") << false << settings([] {
            slipmodel::state().DenpyouPrintInfo(0, Type).JisyaNoPosition = 1;
            printing::state().Positions.DPrintYmdKind(0, Type) = 4;
        }) << QList<double>{1, 2, 4, 28.8, 32.2, 33.2}
                                                 << QList<Text>{{10, 4, "C042"},
                                                                {104, 4, "07･01･15"},
                                                                {11, 28.8, "26･02･24"},
                                                                {22, 28.8, "26･03･01"},
                                                                {32.5, 28.8, "ﾀｸﾞ"},
                                                                right(80.3, 10, 28.8, "2400"),
                                                                right(98.3, 10, 28.8, "21600"),
                                                                {6, 32.2, "1234"},
                                                                {17.5, 32.2, "食品"},
                                                                {32.5, 32.2, "B2"},
                                                                {6, 33.2, "5678"},
                                                                {17.5, 33.2, "ｻﾄｳ"},
                                                                {32.5, 33.2, "B3"}};

        // The order date in each date style; style 6 prints the stored characters.
        const QList<std::pair<int, QString>> styles = {{1, "26/02/24"}, {2, "H26/02/24"}, {3, "2014･02･24"},
                                                       {4, "26･02･24"}, {5, "H26･02･24"}, {6, "20140224"}};
        for (const auto& [style, text] : styles) {
            const int s = style;
            QTest::addRow("date style %d", style) << true << SlipEdit([s](SlipBuffer& slip) {
                printing::state().Positions.DPrintYmdKind(0, Type) = qint16(s);
                slip.Head.DenpyouDate[1] = QString(8, QLatin1Char(' '));
            }) << QList<double>{28.8}
                                                  << QList<Text>{{11, 28.8, text},
                                                                 {32.5, 28.8, "ﾀｸﾞ"},
                                                                 right(80.3, 10, 28.8, "2400"),
                                                                 right(98.3, 10, 28.8, "21600")};
        }
        QTest::newRow("invalid date, style 6") << true << SlipEdit([](SlipBuffer& slip) {
            printing::state().Positions.DPrintYmdKind(0, Type) = 6;
            slip.Head.DenpyouDate[0] = QStringLiteral("20141399");
        }) << QList<double>{28.8}
                                               << QList<Text>{{11, 28.8, "20141399"},
                                                              {22, 28.8, "20140301"},
                                                              {32.5, 28.8, "ﾀｸﾞ"},
                                                              right(80.3, 10, 28.8, "2400"),
                                                              right(98.3, 10, 28.8, "21600")};
        QTest::newRow("invalid date, style 0")
            << true << SlipEdit([](SlipBuffer& slip) { slip.Head.DenpyouDate[0] = QStringLiteral("20141399"); })
            << QList<double>{28.8}
            << QList<Text>{{22, 28.8, "2014/03/01"},
                           {32.5, 28.8, "ﾀｸﾞ"},
                           right(80.3, 10, 28.8, "2400"),
                           right(98.3, 10, 28.8, "21600")};

        // A whole unit cost ends in the units column 78.3.
        QTest::newRow("unit cost 1250.00")
            << true << SlipEdit([](SlipBuffer& s) { printfixture::setAmount(s, Meisai, 0, 7, QStringLiteral("1250")); })
            << QList<double>{11.2}
            << QList<Text>{{10, 11.2, "X"},
                           {34.5, 11.2, "白"},
                           right(49.3, 6, 11.2, "12 "),
                           {55.5, 11.2, "枚"},
                           {64.5, 11.2, "OK"},
                           right(70.3, 11, 11.2, "1250  "),
                           right(81.3, 9, 11.2, "15006"),
                           right(90.3, 9, 11.2, "2000"),
                           right(99.3, 9, 11.2, "24000"),
                           {108.5, 11.2, "R2"}};

        // Corrected totals: 訂正売価合計 12345 fills boxes 6 to 10 and strikes the three totals it stands for;
        // 訂正原価合計 fills all ten boxes of its row; 訂正合計数 that is no number strikes 発注合計数 and shows
        // nothing of its own.
        QTest::newRow("corrected totals") << true << SlipEdit([](SlipBuffer& s) {
            printfixture::setText(s, Head2, 0, 3, 0, QStringLiteral("ｱ"));
            printfixture::setText(s, Head2, 0, 6, 0, QStringLiteral("1234567890"));
            printfixture::setText(s, Head2, 0, 9, 0, QStringLiteral("12345"));
            setCancelColumns(1, {}, {});
        }) << QList<double>{27, 28.8, 30.4}
                                          << QList<Text>{right(48.3, 7, 27, "345"),
                                                         struck(right(48.3, 7, 27, "345")),
                                                         right(80.3, 10, 27, "15006"),
                                                         struck(right(80.3, 10, 27, "15006")),
                                                         right(98.3, 10, 27, "24000"),
                                                         struck(right(98.3, 10, 27, "24000")),
                                                         {11, 28.8, "2014/02/24"},
                                                         {22, 28.8, "2014/03/01"},
                                                         {32.5, 28.8, "ﾀｸﾞ"},
                                                         right(80.3, 10, 28.8, "2400"),
                                                         struck(right(80.3, 10, 28.8, "2400")),
                                                         right(98.3, 10, 28.8, "21600"),
                                                         struck(right(98.3, 10, 28.8, "21600")),
                                                         {76.9, 30.4, "1"},
                                                         {78.2, 30.4, "2"},
                                                         {79.5, 30.4, "3"},
                                                         {80.8, 30.4, "4"},
                                                         {82.2, 30.4, "5"},
                                                         {83.6, 30.4, "6"},
                                                         {84.9, 30.4, "7"},
                                                         {86.4, 30.4, "8"},
                                                         {87.7, 30.4, "9"},
                                                         {89.1, 30.4, "0"},
                                                         {101.6, 30.4, "1"},
                                                         {103, 30.4, "2"},
                                                         {104.3, 30.4, "3"},
                                                         {105.6, 30.4, "4"},
                                                         {107.1, 30.4, "5"}};

        // Line 0 not corrected, or corrected by no number: nothing strikes, whatever the tables hold.
        QTest::newRow("corrected quantity empty")
            << true << correctLine0(QString(), QStringLiteral("900"), columnRange(0, 20), columnRange(0, 20), 0)
            << QList<double>{10.2, 11.2} << plainLine0() + QList<Text>{right(81.3, 9, 10.2, "900")};
        QTest::newRow("corrected quantity no number")
            << true
            << correctLine0(QStringLiteral("abc"), QStringLiteral("900"), columnRange(0, 20), columnRange(0, 20), 0)
            << QList<double>{10.2, 11.2} << plainLine0() + QList<Text>{right(81.3, 9, 10.2, "900")};
    }

    void prints() {
        Masters masters(QStringLiteral("C042"), {QStringLiteral("G01"), QStringLiteral("G02")});
        printRow(deptTypeTwoSlip());
    }

    // A corrected line strikes in one of two modes: corrected to another quantity (the One table; only the
    // values with a corrected value as old text can strike) or to 0 (the All table; every column set strikes
    // with the marker "1").
    void strikes_data() {
        QTest::addColumn<SlipEdit>("edit");
        QTest::addColumn<QList<Text>>("expected"); // lines 10.2 and 11.2
        // One: columns 0 to 5, 10 and 13 set, 1 and 3 strike nothing; the texts' marker is empty.
        QTest::newRow("one row: corrected to 5")
            << correctLine0(QStringLiteral("5"), QStringLiteral("900"), {0, 1, 2, 3, 4, 5, 10, 13}, {}, 0)
            << plainLine0() + QList<Text>{right(81.3, 9, 10.2, "900"), right(58.3, 6, 11.2, "5 "),
                                          struck(right(49.3, 6, 11.2, "12 ")), struck(right(81.3, 9, 11.2, "15006"))};
        // One without column 4: the order quantity stays.
        QTest::newRow("one row: column 4 clear")
            << correctLine0(QStringLiteral("5"), QStringLiteral("900"), {10}, {}, 0)
            << plainLine0() + QList<Text>{right(81.3, 9, 10.2, "900"), right(58.3, 6, 11.2, "5 "),
                                          struck(right(81.3, 9, 11.2, "15006"))};
        // All: the place of 訂正数量 stays empty; 訂正原価金額's 0 prints under zero-print mode 0 only; 売価金額
        // has no corrected amount and stays.
        const QList<Text> allStruck = {struck({10, 10.2, "4901234567894"}),
                                       struck({34.5, 10.2, "ｼｬﾂ"}),
                                       struck({108.5, 10.2, "R1"}),
                                       struck(right(49.3, 6, 11.2, "12 ")),
                                       struck({55.5, 11.2, "枚"}),
                                       struck({64.5, 11.2, "OK"}),
                                       struck(right(70.3, 11, 11.2, "12505 ")),
                                       struck(right(81.3, 9, 11.2, "15006")),
                                       struck(right(90.3, 9, 11.2, "2000")),
                                       struck({108.5, 11.2, "R2"})};
        QTest::newRow("all rows: corrected to 0, zero mode 0")
            << correctLine0(QStringLiteral("0"), QStringLiteral("0"), {}, columnRange(0, 20), 0)
            << plainLine0() + allStruck + QList<Text>{right(81.3, 9, 10.2, "0"), struck(right(81.3, 9, 10.2, "0"))};
        QTest::newRow("all rows: corrected to 0, zero mode 1")
            << correctLine0(QStringLiteral("0"), QStringLiteral("0"), {}, columnRange(0, 20), 1)
            << plainLine0() + allStruck;
        QTest::newRow("all rows: corrected to 0, zero mode 2")
            << correctLine0(QStringLiteral("0"), QStringLiteral("0"), {}, columnRange(0, 20), 2)
            << plainLine0() + allStruck;
        // All with only the text columns set: the numbers stay.
        QTest::newRow("all rows: text columns only")
            << correctLine0(QStringLiteral("0"), QStringLiteral("7"), {}, {0, 2, 14, 15}, 0)
            << plainLine0() + QList<Text>{right(81.3, 9, 10.2, "7"), struck({10, 10.2, "4901234567894"}),
                                          struck({34.5, 10.2, "ｼｬﾂ"}), struck({108.5, 10.2, "R1"}),
                                          struck({108.5, 11.2, "R2"})};
    }

    void strikes() {
        QFETCH(SlipEdit, edit);
        QFETCH(QList<Text>, expected);
        SlipBuffer slip = deptTypeTwoSlip();
        edit(slip);
        comparePrint(*printer_, slip, true, {10.2, 11.2}, expected);
    }

    // Partner lines from the slip's own item.
    void partnerLinesFromTheSlip() {
        slipmodel::state().LayOutHeader.TorihikisakiPriority = 1;
        comparePrint(*printer_, deptTypeTwoSlip(), true, {6.3, 7.3},
                     fixedPage().mid(0, 11) + fixedPage().mid(13, 11) +
                         QList<Text>{{84.5, 6.3, "ｸｲﾙﾛﾘｰ"}, {84.5, 7.3, "営業"}});
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersDeptType2)
#include "test_slipprinters_dept_type2.moc"
