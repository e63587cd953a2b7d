// The sports goods slip type II printer (print form type 14) on the recording printer: a fixed slip of kind 8
// cell by cell, and the edge cases: four sizes with a quantity each, the zero rule over them, the goods name
// beside the goods code, the head and foot of type I under this form's print items.

#include "slipprinters/kind_slips.h"
#include "slipprinters/slip_kinds_fixture.h"
#include "slipprinters/sports_slip.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint16 Type = 14;

QList<Text> fixedPage() {
    QList<Text> t = sportsHeadPage();
    t += {{10, 9.1, "ｼｭｰｽﾞ"}, {40, 9.1, "24"}, {47, 9.1, "25"}, {54, 9.1, "26"},
          {61, 9.1, "27"},    {77, 9.1, "K1"}, {96, 9.1, "M1"}};
    t += {{10, 10.1, "SH-1"},         right(40, 7, 10.1, "1"),     right(47, 7, 10.1, "2"), right(54, 7, 10.1, "3"),
          right(61, 7, 10.1, "4"),    right(68, 6, 10.1, "10"),    {74, 10.1, "足"},        {77, 10.1, "K2"},
          right(80, 7, 10.1, "5000"), right(87, 9, 10.1, "50000"), {96, 10.1, "M2"}};
    // Line 1: one non-zero quantity of four is enough: 4 at 60, the zero prices at 86 and 95.
    t += {{10, 11.1, "ｿｯｸｽ"}, {60, 12.1, "4"}, {86, 12.1, "0"}, {95, 12.1, "0"}};
    // Line 2: a size alone describes the line.
    t += {{47, 13.1, "M"}, right(47, 7, 14.1, "2"), right(80, 7, 14.1, "0"), right(87, 9, 14.1, "0")};
    // Line 3: the quantity total is not tested: the zero prices stay blank.
    t += {{10, 15.1, "X"}, right(68, 6, 16.1, "6")};
    t += {{10, 23.1, "LAST"}, right(40, 7, 24.1, "1"), right(80, 7, 24.1, "100"), right(87, 9, 24.1, "100")};
    // A zero goods total prints 0 at 95 once a line printed its zeros.
    t += sportsFootPage(QStringLiteral("0"));
    return t;
}

} // namespace

class TestSlipPrintersSports2 : public SlipPrinterTest {
    Q_OBJECT

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void prints_data() {
        addPrintColumns();
        const SlipEdit none = [](SlipBuffer&) {};
        QTest::newRow("fixed slip") << true << none << QList<double>{} << fixedPage();

        // Not straight from the buffer: the goods code at 10 and the goods name at 20; the head's own slip
        // number, customer code and billing date.
        QTest::newRow("indirect, head") << false << none << QList<double>{2.2, 3.2, 9.1, 11.1}
                                        << QList<Text>{
                                               {6, 2.2, "1234"},        {10.5, 2.2, "ｵﾄｸｲｻｷ1"}, {45, 2.2, "C042"},
                                               {76, 2.2, "2025/01/15"}, {88, 2.2, "ﾅﾏｴ2"},      {6, 3.2, "5678"},
                                               {10.5, 3.2, "ｵﾄｸｲｻｷ2"},  {88, 3.2, "名前3"},     {10, 9.1, "G01"},
                                               {20, 9.1, "ｼｭｰｽﾞ"},      {40, 9.1, "24"},        {47, 9.1, "25"},
                                               {54, 9.1, "26"},         {61, 9.1, "27"},        {77, 9.1, "K1"},
                                               {96, 9.1, "M1"},         {20, 11.1, "ｿｯｸｽ"}};
        QTest::newRow("era letter") << false << settings([] { printing::state().Positions.DPrintYmdKind(0, Type) = 4; })
                                    << QList<double>{2.2, 5.7}
                                    << QList<Text>{{6, 2.2, "1234"},       {10.5, 2.2, "ｵﾄｸｲｻｷ1"}, {45, 2.2, "C042"},
                                                   {76, 2.2, "R07/01/15"}, {88, 2.2, "ﾅﾏｴ2"},      {43.5, 5.7, "赤"},
                                                   {55, 5.7, "H26/02/24"}, {66, 5.7, "24680"},     {76.5, 5.7, "TC7"}};

        // Without any non-zero quantity, or without the setting, line 1's zero prices stay blank.
        QTest::newRow("four zero quantities") << true << SlipEdit([](SlipBuffer& s) {
            printfixture::setAmount(s, Meisai, 1, 8, QStringLiteral("0"));
            printfixture::setAmount(s, Meisai, 1, 11, QStringLiteral("6"));
        }) << QList<double>{11.1, 12.1} << QList<Text>{{10, 11.1, "ｿｯｸｽ"}, right(68, 6, 12.1, "6")};
        QTest::newRow("zero prices off") << true
                                         << settings([] { slipmodel::state().LayOutHeader.PrintZeroPriceOn = 0; })
                                         << QList<double>{11.1, 12.1, 26.1}
                                         << QList<Text>{{10, 11.1, "ｿｯｸｽ"}, {60, 12.1, "4"}} +
                                                sportsFootPage(QStringLiteral("0")).mid(1, 3) +
                                                sportsFootPage(QStringLiteral("0")).mid(5, 1);
    }

    void prints() {
        Masters masters(QStringLiteral("C042"), {QStringLiteral("G01")});
        printRow(sportsTwoSlip());
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersSports2)
#include "test_slipprinters_sports2.moc"
