// The C-format slip printer (print form type 11) on the recording printer: a fixed slip of kind 5 cell by cell,
// and the edge cases: five partner lines, the customer code from the master, the goods name beside the goods
// code, zero prices in their units columns, the date in each style.

#include "slipprinters/kind_slips.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint16 Type = 11;

QList<Text> fixedPage() {
    QList<Text> t;
    // Five partner lines from the print settings at column 72; the sixth and seventh are not printed.
    t += {{72, 1.2, "名前一"}, {72, 2.2, "ﾅﾏｴ2"}, {72, 3.2, "名前3"}, {72, 4.2, "ﾅﾏｴ4"}, {72, 5.2, "名前5"}};
    t += {{19.5, 4.2, "得意先0"}, {19.5, 5.2, "得意先1"}, {19.5, 6.2, "得意先2"},
          {19.5, 7.2, "得意先3"}, {19.5, 8.2, "得意先4"}, {19.5, 9.2, "得意先5"}};
    t += {{53, 8.7, "BUNA"}, {68, 8.7, "BUNB"}, {85, 8.7, "14"}, {88, 8.7, "02"}, {91, 8.7, "24"}, {94, 8.7, "4444"}};
    // Line 0: the unit price 150.00 as 150 before two empty decimal cells.
    t += {{11, 13.2, "ﾍﾟﾝ"}, {58, 13.2, "H1"}, {79, 13.2, "M1"}};
    t += {{11, 14.2, "黒"},          right(51, 7, 14.2, "2"), {58, 14.2, "H2"},          right(60, 9, 14.2, "150  "),
          right(69, 9, 14.2, "300"), {79, 14.2, "M2"},        right(87, 7, 14.2, "200"), right(94, 9, 14.2, "400")};
    // Line 1: 2 at 57, the zero prices at 66 (the units column of the price), 77, 93 and 102.
    t += {{11, 15.2, "ﾉｰﾄ"}, {57, 16.2, "2"}, {66, 16.2, "0"}, {77, 16.2, "0"}, {93, 16.2, "0"}, {102, 16.2, "0"}};
    t += {{11.5, 25.2, "摘要0"},     {11.5, 26.2, "摘要1"}, right(51, 7, 26.2, "4"), right(69, 9, 26.2, "300"),
          right(94, 9, 26.2, "400"), {11.5, 27.2, "摘要2"}, {11.5, 28.2, "摘要3"}};
    return t;
}

} // namespace

class TestSlipPrintersCFormat : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        QTest::newRow("fixed slip") << true << none << QList<double>{} << fixedPage();

        // Partner lines from the slip's own item, all five boxes.
        QTest::newRow("partner lines from the slip")
            << true << settings([] { slipmodel::state().LayOutHeader.TorihikisakiPriority = 1; })
            << QList<double>{1.2, 2.2, 3.2} << QList<Text>{{72, 1.2, "ﾄﾘﾋｷ0"}, {72, 2.2, "ﾄﾘﾋｷ1"}, {72, 3.2, "ﾄﾘﾋｷ2"}};
        QTest::newRow("no partner lines")
            << true << settings([] { slipmodel::state().LayOutHeader.TorihikisakiPriority = 2; })
            << QList<double>{1.2, 2.2, 3.2, 4.2, 5.2} << QList<Text>{{19.5, 4.2, "得意先0"}, {19.5, 5.2, "得意先1"}};

        // Not straight from the buffer: the own slip number, the customer code from the master at line 3.2, the
        // goods code at 11 and the goods name at 21, the billing date.
        QTest::newRow("indirect, head") << false << none << QList<double>{1.2, 2.2, 3.2, 13.2, 15.2, 27.7}
                                        << QList<Text>{
                                               {6, 1.2, "1234"},  {72, 1.2, "名前一"}, {6, 2.2, "5678"},
                                               {72, 2.2, "ﾅﾏｴ2"}, {20, 3.2, "C042"},   {72, 3.2, "名前3"},
                                               {11, 13.2, "G01"}, {21, 13.2, "ﾍﾟﾝ"},   {58, 13.2, "H1"},
                                               {79, 13.2, "M1"},  {21, 15.2, "ﾉｰﾄ"},   {94, 27.7, "2025/01/15"}};
        QTest::newRow("indirect, foot, era letter")
            << false << settings([] {
                   slipmodel::state().DenpyouPrintInfo(0, Type).JisyaNoPosition = 1;
                   printing::state().Positions.DPrintYmdKind(0, Type) = 3;
               })
            << QList<double>{1.2, 2.2, 8.7, 27.2, 27.7, 28.2}
            << QList<Text>{{72, 1.2, "名前一"},  {72, 2.2, "ﾅﾏｴ2"},     {53, 8.7, "BUNA"},       {68, 8.7, "BUNB"},
                           {84, 8.7, "H26"},     {88, 8.7, "02"},       {91, 8.7, "24"},         {94, 8.7, "4444"},
                           {6, 27.2, "1234"},    {11.5, 27.2, "摘要2"}, {94, 27.7, "R07/01/15"}, {6, 28.2, "5678"},
                           {11.5, 28.2, "摘要3"}};
        QTest::newRow("era year") << false << settings([] { printing::state().Positions.DPrintYmdKind(0, Type) = 1; })
                                  << QList<double>{8.7, 27.7}
                                  << QList<Text>{{53, 8.7, "BUNA"},     {68, 8.7, "BUNB"}, {85, 8.7, "26"},
                                                 {88, 8.7, "02"},       {91, 8.7, "24"},   {94, 8.7, "4444"},
                                                 {94, 27.7, "07/01/15"}};
        // The same line without a goods name prints only its quantity; line 0 still prints its zero selling
        // price, and with it the zero total.
        QTest::newRow("zero prices without a goods name") << true << SlipEdit([](SlipBuffer& s) {
            printfixture::setText(s, Meisai, 1, 1, 0, QString());
            printfixture::setAmount(s, Meisai, 0, 6, QStringLiteral("0"));
            printfixture::setAmount(s, Head2, 0, 3, QStringLiteral("0"));
        }) << QList<double>{14.2, 16.2, 26.2} << QList<Text>{{11, 14.2, "黒"},          right(51, 7, 14.2, "2"),
                                                             {58, 14.2, "H2"},          right(60, 9, 14.2, "150  "),
                                                             right(69, 9, 14.2, "300"), {79, 14.2, "M2"},
                                                             {93, 14.2, "0"},           right(94, 9, 14.2, "400"),
                                                             {57, 16.2, "2"},           {11.5, 26.2, "摘要1"},
                                                             right(51, 7, 26.2, "4"),   right(69, 9, 26.2, "300"),
                                                             {102, 26.2, "0"}};
    }

    void prints() {
        Masters masters(QStringLiteral("C042"), {QStringLiteral("G01")});
        printRow(cFormatSlip());
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersCFormat)
#include "test_slipprinters_c_format.moc"
