// The sports goods slip type I printer (print form type 13) on the recording printer: a fixed slip of kind 7
// cell by cell, and the edge cases: six partner lines, the billing date and customer code at the head, the
// slip date whole in each style, the goods name beside the goods code, the eighth line, the zero rule.

#include "slipprinters/kind_slips.h"
#include "slipprinters/slip_kinds_fixture.h"
#include "slipprinters/sports_slip.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint16 Type = 13;

QList<Text> fixedPage() {
    QList<Text> t = sportsHeadPage();
    t += {{11, 9.1, "ﾗｹｯﾄ"}, {61, 9.1, "M"}, {77, 9.1, "K1"}, {96, 9.1, "M1"}};
    t += {{11, 10.1, "RK-100"}, {61, 10.1, "G2"},           right(68, 6, 10.1, "3"),     {74, 10.1, "本"},
          {77, 10.1, "K2"},     right(80, 7, 10.1, "8000"), right(87, 9, 10.1, "24000"), {96, 10.1, "M2"}};
    // Line 1: a size is a description: the zero prices print.
    t += {{61, 11.1, "L"}, right(68, 6, 12.1, "5"), right(80, 7, 12.1, "0"), right(87, 9, 12.1, "0")};
    // Line 7, the last: 23.1 and 24.1; the footer starts at 25.1.
    t += {{11, 23.1, "LAST"}, right(68, 6, 24.1, "1"), right(80, 7, 24.1, "500"), right(87, 9, 24.1, "500")};
    t += sportsFootPage(QStringLiteral("24500"));
    return t;
}

} // namespace

class TestSlipPrintersSports1 : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        QTest::newRow("fixed slip") << true << none << QList<double>{} << fixedPage();

        // Partner lines from the slip's own item, all six boxes.
        QTest::newRow("partner lines from the slip")
            << true << settings([] { slipmodel::state().LayOutHeader.TorihikisakiPriority = 1; })
            << QList<double>{5.2, 6.2}
            << QList<Text>{{10.5, 5.2, "ｵﾄｸｲｻｷ4"}, {88, 5.2, "取引先4"}, {10.5, 6.2, "ｵﾄｸｲｻｷ5"}, {88, 6.2, "取引先5"}};

        // Not straight from the buffer: own slip number, customer code and billing date at the head, the goods
        // code at 11 and the goods name at 21.
        QTest::newRow("indirect, head") << false << none << QList<double>{2.2, 3.2, 9.1}
                                        << QList<Text>{
                                               {6, 2.2, "1234"},        {10.5, 2.2, "ｵﾄｸｲｻｷ1"}, {45, 2.2, "C042"},
                                               {76, 2.2, "2025/01/15"}, {88, 2.2, "ﾅﾏｴ2"},      {6, 3.2, "5678"},
                                               {10.5, 3.2, "ｵﾄｸｲｻｷ2"},  {88, 3.2, "名前3"},     {11, 9.1, "G01"},
                                               {21, 9.1, "ﾗｹｯﾄ"},       {61, 9.1, "M"},         {77, 9.1, "K1"},
                                               {96, 9.1, "M1"}};
        QTest::newRow("indirect, foot") << false << settings([] {
            slipmodel::state().DenpyouPrintInfo(0, Type).JisyaNoPosition = 1;
        }) << QList<double>{27.1, 28.1} << QList<Text>{{6, 27.1, "1234"}, {11, 27.1, "送付先2"},
                                                       {6, 28.1, "5678"}, {11, 28.1, "送付先3"},
                                                       {61, 28.1, "D欄"}, right(74, 6, 28.1, "2"),
                                                       {80, 28.1, "元払"}};

        // The slip date and the billing date whole at columns 55 and 76: style 1 the era year, 2 to 5 the era
        // letter with it.
        const QList<std::tuple<int, QString, QString>> styles = {
            {1, "26/02/24", "07/01/15"}, {2, "H26/02/24", "R07/01/15"}, {5, "H26/02/24", "R07/01/15"}};
        for (const auto& [style, date, billing] : styles) {
            const int s = style;
            QTest::addRow("date style %d", style)
                << false << settings([s] { printing::state().Positions.DPrintYmdKind(0, Type) = qint16(s); })
                << QList<double>{2.2, 5.7}
                << QList<Text>{{6, 2.2, "1234"},   {10.5, 2.2, "ｵﾄｸｲｻｷ1"}, {45, 2.2, "C042"},
                               {76, 2.2, billing}, {88, 2.2, "ﾅﾏｴ2"},      {43.5, 5.7, "赤"},
                               {55, 5.7, date},    {66, 5.7, "24680"},     {76.5, 5.7, "TC7"}};
        }

        // The zero rule: a zero quantity keeps the line's zero prices blank; a zero goods total prints once a
        // line printed its zeros; 消費税等 and 運賃 of 0 stay blank all the same.
        QTest::newRow("zero goods total")
            << true << SlipEdit([](SlipBuffer& s) { printfixture::setAmount(s, Head2, 0, 7, QStringLiteral("0")); })
            << QList<double>{26.1} << sportsFootPage(QStringLiteral("0")).mid(1, 5);
        QTest::newRow("zero quantity") << true << SlipEdit([](SlipBuffer& s) {
            printfixture::setAmount(s, Meisai, 1, 5, QStringLiteral("0"));
            printfixture::setAmount(s, Head2, 0, 7, QStringLiteral("0"));
        }) << QList<double>{11.1, 12.1, 26.1}
                                       << QList<Text>{{61, 11.1, "L"}} + sportsFootPage(QStringLiteral("0")).mid(1, 5);
        // 品番 alone describes its line; the goods code does not: a line with a goods code alone keeps its zero
        // prices blank.
        QTest::newRow("品番 is a description")
            << true << SlipEdit([](SlipBuffer& s) {
                   printfixture::setText(s, Meisai, 1, 3, 0, QString());
                   printfixture::setText(s, Meisai, 1, 2, 0, QStringLiteral("P-9"));
               })
            << QList<double>{11.1, 12.1}
            << QList<Text>{
                   {11, 12.1, "P-9"}, right(68, 6, 12.1, "5"), right(80, 7, 12.1, "0"), right(87, 9, 12.1, "0")};
        QTest::newRow("goods code is no description") << false << SlipEdit([](SlipBuffer& s) {
            printfixture::setText(s, Meisai, 1, 3, 0, QString());
            s.Meisai[1].SyouhinRecNo = 1;
        }) << QList<double>{11.1, 12.1} << QList<Text>{{11, 11.1, "G01"}, right(68, 6, 12.1, "5")};
    }

    void prints() {
        Masters masters(QStringLiteral("C042"), {QStringLiteral("G01")});
        printRow(sportsOneSlip());
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersSports1)
#include "test_slipprinters_sports1.moc"
