// The image of the forms without corrected values (print form types 10, 11, 13 and 14) on their fixed slips:
// the goods texts that let a line print its zero prices, zero totals, quantities that always leave a zero
// blank, unit prices with decimals, dates, partner lines, nothing ever struck, sample mode, and the drawers'
// failure value.

#include "preview/member_cases.h"
#include "slipprinters/kind_slips.h"

#include <QtTest>

using namespace previewtest;

namespace {

// Maps a form type to its fixture slip passed through counted. Any type other than 10, 11 and 13
// gets the sports goods II slip; this file passes only 14 to it.
SlipBuffer fixedSlip(qint32 type) {
    switch (type) {
    case 10:
        return counted(slipkinds::crossIndustrySlip(), 8);
    case 11:
        return counted(slipkinds::cFormatSlip(), 2);
    case 13:
        return counted(slipkinds::sportsOneSlip(), 8);
    default:
        return counted(slipkinds::sportsTwoSlip(), 8);
    }
}

// A slip change that ignores the slip and ticks columns 0 to 20 in both cancellation tables of the
// given kind. The rows using it then expect nothing to be struck.
SlipChange tickEverything(int kind) {
    return [kind](SlipBuffer&) {
        slipkinds::setCancelColumns(kind, slipkinds::columnRange(0, 20), slipkinds::columnRange(0, 20));
    };
}

// Ignores the slip: it sets the partner source to 2 and applies the given date style for the form,
// before the sample-mode draw.
SlipChange samples(qint32 type, int style) {
    return [type, style](SlipBuffer&) {
        slipmodel::state().LayOutHeader.TorihikisakiPriority = 2;
        dateStyle(type, style);
    };
}

} // namespace

// init runs setUpMembers before every test function and data row. Each *_data function sets up its
// columns with addCaseColumns and adds rows of form type, slip change, data mode and probes. Going
// by the rows, a probe is a line, a start column, an end column and the expected text, where ""
// means nothing is drawn there. Each test passes fixedSlip to checkCase.
class TestPreviewPlainForms : public QObject {
    Q_OBJECT

private slots:
    void init() { setUpMembers(); }

    // Cross-industry (form 10): rows A at 9.2 + 2n, B at 10.2 + 2n; the goods name decides the zero prices.
    void crossIndustry_data() {
        addCaseColumns();
        QTest::newRow("zero prices printed")
            << 10 << zeroTotals({4}, true) << true
            << P{{11.2, 11, 50, u"ﾗｲﾄ"_qs},           {12.2, 69.2, 76, u"      5"_qs},
                 {12.2, 76.2, 86, u"       0"_qs},    {12.2, 86.2, 96, u"         0"_qs},
                 {24.2, 76.2, 86, u"       0"_qs},    {24.2, 86.2, 96, u"         0"_qs},
                 {26.2, 84.2, 96, u"           0"_qs}};
        QTest::newRow("zero prices left blank") << 10 << zeroTotals({4}, false) << true
                                                << P{{12.2, 76.2, 96, u""_qs},
                                                     {24.2, 76.2, 96, u""_qs},
                                                     {26.2, 84.2, 96, u""_qs},
                                                     {12.2, 69.2, 76, u"      5"_qs}};
        QTest::newRow("check mark and remarks are no goods name") << 10 << SlipChange([](SlipBuffer& s) {
            amount(s, Meisai, 2, 5, u"12"_qs);
            text(s, Meisai, 2, 6, u"X"_qs);
            text(s, Meisai, 2, 9, u"RM"_qs);
        }) << true << P{{13.2, 76, 80, u"X"_qs}, {14.2, 69.2, 76, u"     12"_qs}, {14.2, 76.2, 96, u""_qs}};
        QTest::newRow("a delivered quantity of 0 leaves the line's zeros blank")
            << 10 << SlipChange([](SlipBuffer& s) { amount(s, Meisai, 1, 5, u"0"_qs); }) << true
            << P{{12.2, 51, 96, u""_qs}, {11.2, 11, 50, u"ﾗｲﾄ"_qs}};
        QTest::newRow("line 0 as stored, nothing struck whatever the tables tick")
            << 10 << tickEverything(4) << true
            << P{{9.2, 11, 50, u"ﾃﾞﾝﾁ"_qs},          {10.2, 11, 50, u"単3形"_qs},     {10.2, 51, 61, u"   10    2"_qs},
                 {10.2, 61.2, 69, u"     20"_qs},    {10.2, 69.2, 76, u"     20"_qs}, {10.2, 76.2, 86, u"      985"_qs},
                 {10.2, 86.2, 96, u"      1970"_qs}, {10.2, 96, 110, u"M2"_qs}};
        QTest::newRow("date style 0: six digits")
            << 10 << SlipChange() << true
            << P{{7.2, 64, 70, u"140224"_qs}, {7.2, 99.2, 105, u"140301"_qs}, {7.2, 107.2, 113, u"140305"_qs}};
        // Style 2 turns 2014 into the era year 26, still in six columns and without a letter.
        QTest::newRow("date style 2: era years")
            << 10 << SlipChange([](SlipBuffer&) { dateStyle(10, 2); }) << true << P{{7.2, 64, 70, u"260224"_qs}};
        QTest::newRow("no partner source")
            << 10 << SlipChange([](SlipBuffer&) { slipmodel::state().LayOutHeader.TorihikisakiPriority = 3; }) << true
            << P{{1.2, 79.5, 110, u""_qs}, {2.2, 79.5, 110, u""_qs}, {3.2, 79.5, 110, u""_qs}};
        QTest::newRow("no detail lines") << 10 << noDetailLines({4}) << true
                                         << P{{9.2, 0, 120, u""_qs},
                                              {10.2, 0, 120, u""_qs},
                                              {26.2, 84.2, 96, u""_qs},
                                              {26.2, 69.2, 76, u"     26"_qs}};
        QTest::newRow("samples") << 10 << samples(10, 1) << false
                                 << P{{1.2, 79.5, 110, u"* ----- 取引先(1) ------ *"_qs},
                                      {7.2, 64, 70, u"999999"_qs},
                                      {23.2, 11, 60, u"* -------------- 品名(1) ------------- *"_qs},
                                      {24.2, 76.2, 86, u"9999999999"_qs}};
    }
    void crossIndustry() { checkCase(fixedSlip); }

    // C format (form 11): rows A at 13.2 + 2n, B at 14.2 + 2n; the goods name decides the zero prices.
    void cFormat_data() {
        addCaseColumns();
        QTest::newRow("zero prices printed") << 11 << zeroTotals({2, 3}, true) << true
                                             << P{{16.2, 51.2, 58, u"      2"_qs},    {16.2, 60.2, 69, u"      0"_qs},
                                                  {16.2, 69.2, 78, u"        0"_qs},  {16.2, 87.2, 94, u"      0"_qs},
                                                  {16.2, 94.2, 104, u"        0"_qs}, {26.2, 69.2, 78, u"        0"_qs},
                                                  {26.2, 94.2, 104, u"        0"_qs}};
        QTest::newRow("zero prices left blank")
            << 11 << zeroTotals({2, 3}, false) << true
            << P{{16.2, 60.2, 104, u""_qs}, {26.2, 69.2, 78, u""_qs}, {26.2, 94.2, 104, u""_qs}};
        QTest::newRow("引合 and remarks are no goods name") << 11 << SlipChange([](SlipBuffer& s) {
            amount(s, Meisai, 2, 2, u"3"_qs);
            text(s, Meisai, 2, 3, u"HK"_qs);
            text(s, Meisai, 2, 8, u"RM"_qs);
            s.Head.MeisaiCount = 3;
        }) << true
                                                            << P{{17.2, 58.2, 60, u"HK"_qs},
                                                                 {17.2, 79, 90, u"RM"_qs},
                                                                 {18.2, 51.2, 58, u"      3"_qs},
                                                                 {18.2, 60.2, 104, u""_qs}};
        QTest::newRow("quantity 0 on a line with a goods name")
            << 11 << SlipChange([](SlipBuffer& s) { amount(s, Meisai, 1, 2, u"0"_qs); }) << true
            << P{{16.2, 51.2, 104, u""_qs}};
        // The decimal point takes no column: 12.5 is drawn as 125, right-aligned in columns 60.2
        // to 69.
        QTest::newRow("unit price 12.5") << 11 << SlipChange([](SlipBuffer& s) { amount(s, Meisai, 0, 4, u"12.5"_qs); })
                                         << true
                                         << P{{14.2, 60.2, 69, u"     125"_qs}, {14.2, 51.2, 58, u"      2"_qs}};
        // The year 00 is drawn, not blanked. The date is " 00 03 01" from column 84, with its
        // first column blank.
        QTest::newRow("year 2000 as paper prints it")
            << 11 << SlipChange([](SlipBuffer& s) { s.Head.DenpyouDate[0] = u"20000301"_qs; }) << true
            << P{{8.7, 84, 94, u" 00 03 01"_qs}};
        QTest::newRow("era year") << 11 << SlipChange([](SlipBuffer&) { dateStyle(11, 1); }) << true
                                  << P{{8.7, 84, 94, u" 26 02 24"_qs}};
        // The era letter takes the blank first column: "H26 02 24" starts at 84.
        QTest::newRow("era letter one column left")
            << 11 << SlipChange([](SlipBuffer&) { dateStyle(11, 2); }) << true << P{{8.7, 84, 94, u"H26 02 24"_qs}};
        QTest::newRow("partner lines from three boxes of the slip") << 11 << SlipChange([](SlipBuffer& s) {
            text(s, Head1, 0, 2, QString(), 3);
            text(s, Head1, 0, 2, QString(), 4);
            slipmodel::state().LayOutHeader.TorihikisakiPriority = 1;
        }) << true
                                                                    << P{{1.2, 72, 110, u"ﾄﾘﾋｷ0"_qs},
                                                                         {2.2, 72, 110, u"ﾄﾘﾋｷ1"_qs},
                                                                         {3.2, 72, 110, u"ﾄﾘﾋｷ2"_qs},
                                                                         {4.2, 72, 110, u""_qs},
                                                                         {5.2, 72, 110, u""_qs}};
        QTest::newRow("no detail lines") << 11 << noDetailLines({2, 3}) << true
                                         << P{{13.2, 0, 120, u""_qs},
                                              {14.2, 0, 120, u""_qs},
                                              {26.2, 51.2, 58, u"      4"_qs},
                                              {26.2, 69.2, 120, u""_qs}};
        QTest::newRow("nothing struck whatever the tables tick")
            << 11 << tickEverything(5) << true
            << P{{13.2, 11, 50, u"ﾍﾟﾝ"_qs}, {14.2, 60.2, 69, u"    150"_qs}, {14.2, 94.2, 104, u"      400"_qs}};
        QTest::newRow("samples, era letter") << 11 << samples(11, 2) << false
                                             << P{{1.2, 72, 110, u"* -------- 取引先(1) -------- *"_qs},
                                                  {8.7, 84, 94, u"H99 99 99"_qs},
                                                  {24.2, 51.2, 58, u"9999999"_qs},
                                                  {24.2, 60.2, 69, u"999999999"_qs},
                                                  {26.2, 94.2, 104, u"999999999"_qs}};
        // Style 0 leaves the first date column blank: " 99 99 99".
        QTest::newRow("samples, two-digit year") << 11 << samples(11, 0) << false << P{{8.7, 84, 94, u" 99 99 99"_qs}};
    }
    void cFormat() { checkCase(fixedSlip); }

    // Sports goods I (form 13): rows A at 9.1 + 2n, B at 10.1 + 2n; goods name, goods number, size and spec
    // decide the zero prices.
    void sportsOne_data() {
        addCaseColumns();
        QTest::newRow("zero prices printed for a line with a size")
            << 13 << zeroTotals({7, 9}, true) << true
            << P{{11.1, 61, 68, u"L"_qs},           {12.1, 68, 74, u"     5"_qs},
                 {12.1, 80, 87, u"      0"_qs},     {12.1, 87, 96, u"        0"_qs},
                 {26.1, 87.2, 96, u"        0"_qs}, {26.1, 104.2, 114, u"         0"_qs}};
        QTest::newRow("zero prices left blank")
            << 13 << zeroTotals({7, 9}, false) << true
            << P{{12.1, 80, 96, u""_qs}, {26.1, 87.2, 96, u""_qs}, {26.1, 104.2, 114, u""_qs}};
        QTest::newRow("空欄 and remarks are no goods text") << 13 << SlipChange([](SlipBuffer& s) {
            amount(s, Meisai, 2, 5, u"3"_qs);
            text(s, Meisai, 2, 7, u"K"_qs);
            text(s, Meisai, 2, 10, u"R"_qs);
        }) << true << P{{14.1, 68, 74, u"     3"_qs}, {14.1, 80, 96, u""_qs}};
        QTest::newRow("quantity 0 with zero prices")
            << 13 << SlipChange([](SlipBuffer& s) { amount(s, Meisai, 1, 5, u"0"_qs); }) << true
            << P{{12.1, 68, 96, u""_qs}};
        QTest::newRow("a charge of 12 right-aligned in six columns")
            << 13 << SlipChange([](SlipBuffer& s) { text(s, Head2, 0, 3, u"12"_qs); }) << true
            << P{{26.1, 74.2, 80, u"    12"_qs}, {28.1, 74.2, 80, u"     2"_qs}, {26.1, 80.2, 87, u""_qs}};
        QTest::newRow("no detail lines") << 13 << noDetailLines({7, 9}) << true
                                         << P{{9.1, 0, 120, u""_qs},
                                              {10.1, 0, 120, u""_qs},
                                              {26.1, 87.2, 96, u""_qs},
                                              {26.1, 104.2, 114, u""_qs}};
        QTest::newRow("era letter date") << 13 << SlipChange([](SlipBuffer&) { dateStyle(13, 2); }) << true
                                         << P{{5.7, 55, 66, u"H26/02/24"_qs}};
        QTest::newRow("samples") << 13 << samples(13, 1) << false
                                 << P{{1.2, 88, 115, u"* ------ 取引先(1) ----- *"_qs},
                                      {5.7, 55, 66, u"99/99/99"_qs},
                                      {24.1, 68, 74, u"999999"_qs},
                                      {24.1, 80, 87, u"9999999"_qs}};
    }
    void sportsOne() { checkCase(fixedSlip); }

    // Sports goods II (form 14): four sizes with their quantities; the quantity total takes no part.
    void sportsTwo_data() {
        addCaseColumns();
        QTest::newRow("zero prices printed")
            << 14 << zeroTotals({9}, true) << true << P{{12.1, 54.2, 61, u"      4"_qs},
                                                        {12.1, 80.2, 87, u"      0"_qs},
                                                        {12.1, 87.2, 96, u"        0"_qs},
                                                        {14.1, 47.2, 54, u"      2"_qs},
                                                        {14.1, 80.2, 87, u"      0"_qs},
                                                        {16.1, 68.2, 74, u"     6"_qs},
                                                        {16.1, 80.2, 96, u""_qs},
                                                        {26.1, 87.2, 96, u"        0"_qs},
                                                        {26.1, 104.2, 114, u"         0"_qs}};
        QTest::newRow("zero prices left blank") << 14 << zeroTotals({9}, false) << true
                                                << P{{12.1, 80.2, 96, u""_qs},
                                                     {14.1, 80.2, 96, u""_qs},
                                                     {26.1, 87.2, 96, u""_qs},
                                                     {26.1, 104.2, 114, u""_qs}};
        QTest::newRow("unit, 空欄 and remarks are no goods text") << 14 << SlipChange([](SlipBuffer& s) {
            amount(s, Meisai, 4, 4, u"2"_qs);
            text(s, Meisai, 4, 12, u"足"_qs);
            text(s, Meisai, 4, 13, u"K"_qs);
            text(s, Meisai, 4, 16, u"R"_qs);
        }) << true << P{{18.1, 40.2, 47, u"      2"_qs}, {18.1, 74, 77, u"足"_qs}, {18.1, 80.2, 96, u""_qs}};
        // Quantity 0 in the first size column is blank, while the size 24 above it and the next
        // size's 2 are drawn.
        QTest::newRow("a quantity of 0 is blank")
            << 14 << SlipChange([](SlipBuffer& s) { amount(s, Meisai, 0, 4, u"0"_qs); }) << true
            << P{{10.1, 40.2, 47, u""_qs}, {10.1, 47.2, 54, u"      2"_qs}, {9.1, 40, 47, u"24"_qs}};
        QTest::newRow("no detail lines") << 14 << noDetailLines({9}) << true
                                         << P{{9.1, 0, 120, u""_qs},
                                              {10.1, 0, 120, u""_qs},
                                              {26.1, 87.2, 96, u""_qs},
                                              {26.1, 104.2, 114, u""_qs}};
        QTest::newRow("samples") << 14 << samples(14, 0) << false
                                 << P{{6.2, 88, 115, u"* ------ 取引先(6) ----- *"_qs},
                                      {5.7, 55, 66, u"9999/99/99"_qs},
                                      {23.1, 54, 61, u"*SIZE3*"_qs},
                                      {24.1, 54.2, 61, u"9999999"_qs},
                                      {24.1, 68.2, 74, u"999999"_qs}};
    }
    void sportsTwo() { checkCase(fixedSlip); }

    // The image reads nothing from the customer and goods masters: drawn as if not straight from the buffer,
    // with both masters holding the slip's records, the customer code and the goods number draw the empty
    // text in data mode (the goods name moves beside the goods number's place) and their samples in sample mode.
    void masterCodesNotRead_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("dataMode");
        QTest::addColumn<QList<Probe>>("probes");
        QTest::newRow("C format, data") << 11 << true
                                        << P{{3.2, 0, 40, u""_qs}, {13.2, 11, 21, u""_qs}, {13.2, 21, 50, u"ﾍﾟﾝ"_qs}};
        QTest::newRow("C format, samples")
            << 11 << false << P{{3.2, 20, 30, u"99999999"_qs}, {13.2, 11, 20, u"99999999"_qs}};
        QTest::newRow("sports goods I, data")
            << 13 << true << P{{2.2, 45, 55, u""_qs}, {9.1, 11, 21, u""_qs}, {9.1, 21, 50, u"ﾗｹｯﾄ"_qs}};
    }
    void masterCodesNotRead() {
        QFETCH(int, type);
        QFETCH(bool, dataMode);
        QFETCH(QList<Probe>, probes);
        const slipkinds::Masters masters(u"C0001"_qs, {u"G0001"_qs, u"G0002"_qs});
        // What paper would print there.
        QCOMPARE(slipprinters::customerCodeText(1), u"C0001"_qs);
        QCOMPARE(slipprinters::goodsCodeText(1), u"G0001"_qs);
        SlipBuffer slip = fixedSlip(type);
        slip.Head.TokuiRecNo = 1;
        slip.Meisai[0].SyouhinRecNo = 1;
        QList<Cell> drawn;
        // The fourth argument false draws as if not straight from the buffer. unmatched returns
        // the text of failing probes, and an empty text means every probe matched.
        QVERIFY(runDrawer(slip, type, drawn, false, dataMode));
        const QString failures = unmatched(drawn, probes);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    void failures_data() {
        // The third column matches row A of the first line past the records: type 11 with one
        // record gives 13.2 + 2 × 1 = 15.2, and type 10 with two records gives 9.2 + 2 × 2 = 13.2.
        addFailureColumns();
        QTest::newRow("type 10, goods name without a start slot") << 10 << startSlotGone(Meisai, 1) << 26.2;
        QTest::newRow("type 10, two detail records") << 10 << recordsEndAfter(2) << 13.2;
        QTest::newRow("type 11, goods name without a start slot") << 11 << startSlotGone(Meisai, 1) << 25.2;
        QTest::newRow("type 11, one detail record") << 11 << recordsEndAfter(1) << 15.2;
        QTest::newRow("type 13, goods name without a start slot") << 13 << startSlotGone(Meisai, 1) << 25.1;
        QTest::newRow("type 13, two detail records") << 13 << recordsEndAfter(2) << 13.1;
        QTest::newRow("type 14, a欄 contents without a start slot") << 14 << startSlotGone(Head1, 3) << 9.1;
        QTest::newRow("type 14, two detail records") << 14 << recordsEndAfter(2) << 13.1;
    }
    void failures() { checkFailure(fixedSlip); }
};

// QTEST_MAIN supplies main(), and the .moc include serves the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestPreviewPlainForms)
#include "test_preview_plain_forms.moc"
