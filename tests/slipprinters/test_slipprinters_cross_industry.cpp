// The cross-industry slip printer (print form type 10) on the recording printer: a fixed slip of kind 4 cell by
// cell, and the edge cases: the six-digit dates in each style, the goods name beside the goods code, the
// eighth line, zero quantities and prices, and no strike-through whatever the settings say.

#include "slipprinters/kind_slips.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint16 Type = 10;

QList<Text> fixedPage() {
    QList<Text> t;
    t += {{10, 1.2, "TK1"}, {20, 1.2, "ｸｲﾙ商店"}, {79.5, 1.2, "名前一"}, {79.5, 2.2, "ﾅﾏｴ2"}};
    t += {{10, 3.2, "TK2"}, {20, 3.2, "本店"}, {79.5, 3.2, "名前3"}};
    t += {{10, 5.2, "OT1"}, {20, 5.2, "ｽｰﾊﾟｰB"}, {20, 6.2, "名古屋市"}, {20, 7.2, "中区"}};
    t += {{53, 7.2, "01"},  {56, 7.2, "H12"},     {64, 7.2, "140224"},   {70, 7.2, "BC1"},       {76, 7.2, "D"},
          {79, 7.2, "TC8"}, {87.5, 7.2, "77777"}, {99.2, 7.2, "140301"}, {107.2, 7.2, "140305"}, {96, 8.2, "備考名"}};
    // Line 0: rows at 9.2 and 10.2; the unit price 98.50 as 985 with its second decimal cell empty.
    t += {{11, 9.2, "ﾃﾞﾝﾁ"}, {76, 9.2, "H"}, {96, 9.2, "M1"}};
    t += {{11, 10.2, "単3形"},           right(51, 5, 10.2, "10"),
          right(56, 5, 10.2, "2"),       right(61.2, 7, 10.2, "20"),
          right(69.2, 7, 10.2, "20"),    right(76.2, 10, 10.2, "985 "),
          right(86.2, 10, 10.2, "1970"), {96, 10.2, "M2"}};
    // Line 1: a goods name and a delivered quantity: zero prices print, zero quantities stay blank.
    t += {{11, 11.2, "ﾗｲﾄ"}, right(69.2, 7, 12.2, "5"), right(76.2, 10, 12.2, "0  "), right(86.2, 10, 12.2, "0")};
    // Line 7, the last: 23.2 and 24.2.
    t += {{11, 23.2, "最終"},
          {11, 24.2, "LAST"},
          right(69.2, 7, 24.2, "1"),
          right(76.2, 10, 24.2, "0  "),
          right(86.2, 10, 24.2, "0")};
    t +=
        {{11, 26.2, "摘要A"},           right(56, 5, 26.2, "2"), right(61.2, 7, 26.2, "20"), right(69.2, 7, 26.2, "26"),
         right(84.2, 12, 26.2, "1970"), {11, 27.2, "摘要B"},     {11, 28.2, "摘要C"}};
    return t;
}

} // namespace

class TestSlipPrintersCrossIndustry : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        QTest::newRow("fixed slip") << true << none << QList<double>{} << fixedPage();
        // Nothing is ever struck through on this form.
        QTest::newRow("strike settings have no effect") << true << settings([] {
            setCancelColumns(4, columnRange(0, 20), columnRange(0, 20));
            slipmodel::state().LayOutHeader.CancelLineStyle = 3;
        }) << QList<double>{} << fixedPage();

        // Not straight from the buffer: the goods code at 11 and the goods name at 21; the own slip number; the
        // billing date.
        QTest::newRow("indirect, head") << false << none << QList<double>{2.2, 3.2, 9.2, 11.2, 28.2}
                                        << QList<Text>{
                                               {6, 2.2, "1234"},         {79.5, 2.2, "ﾅﾏｴ2"}, {6, 3.2, "5678"},
                                               {10, 3.2, "TK2"},         {20, 3.2, "本店"},   {79.5, 3.2, "名前3"},
                                               {11, 9.2, "G01"},         {21, 9.2, "ﾃﾞﾝﾁ"},   {76, 9.2, "H"},
                                               {96, 9.2, "M1"},          {21, 11.2, "ﾗｲﾄ"},   {11, 28.2, "摘要C"},
                                               {104, 28.2, "2025/01/15"}};
        QTest::newRow("indirect, foot") << false << settings([] {
            slipmodel::state().DenpyouPrintInfo(0, Type).JisyaNoPosition = 1;
        }) << QList<double>{2.2, 3.2, 26.2, 27.2}
                                        << QList<Text>{{79.5, 2.2, "ﾅﾏｴ2"},        {10, 3.2, "TK2"},
                                                       {20, 3.2, "本店"},          {79.5, 3.2, "名前3"},
                                                       {6, 26.2, "1234"},          {11, 26.2, "摘要A"},
                                                       right(56, 5, 26.2, "2"),    right(61.2, 7, 26.2, "20"),
                                                       right(69.2, 7, 26.2, "26"), right(84.2, 12, 26.2, "1970"),
                                                       {6, 27.2, "5678"},          {11, 27.2, "摘要B"}};

        // Six digits in every style: the Western year in style 0, the era year in any other.
        for (int style : {1, 2, 5}) {
            QTest::addRow("date style %d", style)
                << false << settings([style] { printing::state().Positions.DPrintYmdKind(0, Type) = qint16(style); })
                << QList<double>{7.2, 28.2}
                << QList<Text>{{20, 7.2, "中区"},      {53, 7.2, "01"},      {56, 7.2, "H12"},
                               {64, 7.2, "260224"},    {70, 7.2, "BC1"},     {76, 7.2, "D"},
                               {79, 7.2, "TC8"},       {87.5, 7.2, "77777"}, {99.2, 7.2, "260301"},
                               {107.2, 7.2, "260305"}, {11, 28.2, "摘要C"},  {104, 28.2, "07/01/15"}};
        }
        QTest::newRow("blank and invalid dates") << false << SlipEdit([](SlipBuffer& s) {
            s.Head.DenpyouDate[0] = QString(8, QLatin1Char(' '));
            s.Head.DenpyouDate[1] = QStringLiteral("20140229");
            s.Head.DenpyouDate[2] = QStringLiteral("1405");
            s.Head.Type4Date = QString(8, QChar(0));
        }) << QList<double>{7.2, 28.2} << QList<Text>{{20, 7.2, "中区"},    {53, 7.2, "01"},    {56, 7.2, "H12"},
                                                      {70, 7.2, "BC1"},     {76, 7.2, "D"},     {79, 7.2, "TC8"},
                                                      {87.5, 7.2, "77777"}, {11, 28.2, "摘要C"}};

        // Without any goods name the zero prices stay blank, and so does a zero total; zero quantity totals
        // always stay blank.
        QTest::newRow("zero rule") << true << SlipEdit([](SlipBuffer& s) {
            for (int line : {1, 7}) {
                printfixture::setText(s, Meisai, line, 1, 0, QString());
                printfixture::setText(s, Meisai, line, 1, 1, QString());
            }
            printfixture::setAmount(s, Meisai, 0, 7, QStringLiteral("0"));
            printfixture::setAmount(s, Meisai, 0, 8, QStringLiteral("0"));
            printfixture::setText(s, Meisai, 0, 1, 0, QString());
            printfixture::setText(s, Meisai, 0, 1, 1, QString());
            for (int item = 1; item <= 4; ++item)
                printfixture::setAmount(s, Head2, 0, item, QStringLiteral("0"));
        }) << QList<double>{10.2, 12.2, 24.2, 26.2}
                                   << QList<Text>{right(51, 5, 10.2, "10"),   right(56, 5, 10.2, "2"),
                                                  right(61.2, 7, 10.2, "20"), right(69.2, 7, 10.2, "20"),
                                                  {96, 10.2, "M2"},           right(69.2, 7, 12.2, "5"),
                                                  right(69.2, 7, 24.2, "1"),  {11, 26.2, "摘要A"}};
    }

    void prints() {
        Masters masters(QStringLiteral("C042"), {QStringLiteral("G01")});
        printRow(crossIndustrySlip());
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersCrossIndustry)
#include "test_slipprinters_cross_industry.moc"
