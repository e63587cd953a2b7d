// The image of the forms whose lines carry corrected values above the values they correct (print form types 7,
// 8 and 9) on their fixed slips: strike-through by the corrected quantity or counts and the cancellation
// tables, corrected values under each zero print mode, zero prices, struck and boxed totals, the date styles,
// sample mode, and the drawers' failure value.

#include "preview/member_cases.h"
#include "slipprinters/kind_slips.h"

#include <QtTest>

using namespace previewtest;

namespace {

SlipBuffer fixedSlip(qint32 type) {
    switch (type) {
    case 7:
        return counted(slipkinds::deptTypeTwoSlip(), 3);
    case 8:
        return counted(slipkinds::furnitureSlip(), 3);
    default:
        return counted(slipkinds::confectionerySlip(), 3);
    }
}

// Sets the corrected values of line 0 and ticks every column of the kind in the table of lines corrected to 0
// (all) or to another value.
SlipChange corrected(int kind, bool all, std::initializer_list<std::pair<int, QString>> values, int mode = 0) {
    // The pairs are copied into a QList so the lambda can capture them by value. The array behind
    // an initializer_list would not outlive this call, and the lambda runs later, when checkCase
    // applies the row's change.
    const QList<std::pair<int, QString>> list(values);
    // Runs after the fixed slip is built and just before drawing. It changes both the slip and the
    // global settings (cancel columns, zero print mode); init resets those settings before the
    // next row.
    return [kind, all, list, mode](SlipBuffer& s) {
        for (const auto& [item, value] : list)
            text(s, Meisai, 0, item, value);
        // Every column from 0 to 19 is ticked, so whichever table gets the list covers all the
        // form's detail columns the cases use.
        const QList<int> columns = slipkinds::columnRange(0, 19);
        // The first list fills the table of lines corrected to another value and the second the
        // table of lines corrected to 0. The other table is left empty, so a case shows the effect
        // of one table alone.
        slipkinds::setCancelColumns(kind, all ? QList<int>() : columns, all ? columns : QList<int>());
        // The mode is written in every case, 0 unless a row passes 1 or 2. So ZeroPrintMode always
        // matches what the row's probes expect.
        zeroPrintMode(mode);
    };
}

} // namespace

// Each pair of slots is a Qt data-driven test: the _data slot fills the rows, and the plain slot
// checks the current row through checkCase with fixedSlip.
class TestPreviewCorrectedForms : public QObject {
    Q_OBJECT

private slots:
    // Qt calls init before every row, so changes made to the global state by one row's SlipChange
    // do not leak into the next.
    void init() { setUpMembers(); }

    // Type II (form 7): rows A at 10.2 + 2n, B at 11.2 + 2n; the corrected quantity is M 5.
    void typeTwo_data() {
        // The columns are type, change, dataMode and probes, in the order the rows below stream
        // them.
        addCaseColumns();
        // The probes count one "=" for each cell a struck value covers. "ｼｬﾂ===" is three
        // half-width characters, while "白==" is one full-width character over two cells. With the
        // corrected quantity 0, the original row's values are struck cell by cell, but the amount
        // 15006 stays unmarked.
        QTest::newRow("corrected to 0, every column in the table of zero lines")
            << 7 << corrected(1, true, {{5, u"0"_qs}}) << true
            << P{{10.2, 10, 34.5, u"4901234567894============="_qs},
                 {10.2, 34.5, 49, u"ｼｬﾂ==="_qs},
                 {10.2, 81.3, 90, u""_qs},
                 {10.2, 99.3, 108, u""_qs},
                 {10.2, 108.5, 115, u"R1=="_qs},
                 {11.2, 10, 34.5, u"X="_qs},
                 {11.2, 34.5, 49, u"白=="_qs},
                 {11.2, 49.3, 55.5, u"   12=="_qs},
                 {11.2, 55.5, 58, u"枚=="_qs},
                 {11.2, 58.3, 64, u"    0="_qs},
                 {11.2, 64.5, 70, u"OK=="_qs},
                 {11.2, 70.3, 81, u"     12505====="_qs},
                 {11.2, 81.3, 90, u"    15006"_qs},
                 {11.2, 90.3, 99, u"     2000===="_qs},
                 {11.2, 99.3, 108, u"    24000"_qs},
                 {11.2, 108.5, 115, u"R2=="_qs}};
        // Under mode 1 the corrected quantity 0 is still drawn. The corrected amount 0 draws
        // nothing on row A, yet it strikes the original amount 15006 with five marks.
        QTest::newRow("corrected to 0, ZeroPrintMode 1 keeps the corrected quantity")
            << 7 << corrected(1, true, {{5, u"0"_qs}, {8, u"0"_qs}}, 1) << true
            << P{{11.2, 58.3, 64, u"    0="_qs}, {10.2, 81.3, 90, u""_qs}, {11.2, 81.3, 90, u"    15006====="_qs}};
        // Under mode 2 the corrected quantity 0 draws nothing at columns 58.3 to 64.
        QTest::newRow("corrected to 0, ZeroPrintMode 2 blanks it")
            << 7 << corrected(1, true, {{5, u"0"_qs}}, 2) << true << P{{11.2, 58.3, 64, u""_qs}};
        // Under mode 0 the corrected amount 0 is drawn as "0" in the last of the nine cells, with
        // one mark, and the original amount is struck.
        QTest::newRow("corrected amount 0 kept by ZeroPrintMode 0")
            << 7 << corrected(1, true, {{5, u"0"_qs}, {8, u"0"_qs}}) << true
            << P{{10.2, 81.3, 90, u"        0="_qs}, {11.2, 81.3, 90, u"    15006====="_qs}};
        // With a corrected value other than 0, only the values being corrected are struck: the
        // quantity 12 and the amount 15006. The goods code, the cost and the corrected values 3
        // and 14000 stay unmarked.
        QTest::newRow("corrected to 3, every column in the table of corrected lines")
            << 7 << corrected(1, false, {{5, u"3"_qs}, {8, u"14000"_qs}}) << true
            << P{{10.2, 10, 34.5, u"4901234567894"_qs}, {10.2, 81.3, 90, u"    14000"_qs},
                 {11.2, 49.3, 55.5, u"   12=="_qs},     {11.2, 58.3, 64, u"    3"_qs},
                 {11.2, 70.3, 81, u"     12505"_qs},    {11.2, 81.3, 90, u"    15006====="_qs},
                 {11.2, 90.3, 99, u"     2000"_qs},     {11.2, 99.3, 108, u"    24000"_qs}};
        // Both tables tick columns 0 to 15, but with no corrected quantity nothing is struck. The
        // amount 15006 and the quantity 12 are drawn plain.
        QTest::newRow("a corrected amount without a corrected quantity strikes nothing")
            << 7 << SlipChange([](SlipBuffer& s) {
                   text(s, Meisai, 0, 8, u"14000"_qs);
                   slipkinds::setCancelColumns(1, slipkinds::columnRange(0, 15), slipkinds::columnRange(0, 15));
               })
            << true << P{{11.2, 81.3, 90, u"    15006"_qs}, {11.2, 49.3, 55.5, u"   12"_qs}};
        QTest::newRow("zero prices printed") << 7 << zeroTotals({4, 7}, true) << true
                                             << P{{13.2, 49.3, 55.5, u"   10"_qs},    {13.2, 70.3, 81, u"        0"_qs},
                                                  {13.2, 81.3, 90, u"        0"_qs},  {13.2, 90.3, 99, u"        0"_qs},
                                                  {13.2, 99.3, 108, u"        0"_qs}, {15.2, 49.3, 55.5, u"   125"_qs},
                                                  {15.2, 70.3, 120, u""_qs},          {27, 80.3, 90, u"         0"_qs},
                                                  {27, 98.3, 108, u"         0"_qs}};
        QTest::newRow("zero prices left blank")
            << 7 << zeroTotals({4, 7}, false) << true
            << P{{13.2, 70.3, 120, u""_qs}, {27, 80.3, 90, u""_qs}, {27, 98.3, 108, u""_qs}};
        // noDetailLines prints zero prices, yet with MeisaiCount 0 no detail row is drawn and the
        // zero money totals stay blank. The quantity total 345 is still drawn.
        QTest::newRow("no detail lines") << 7 << noDetailLines({4, 7}) << true
                                         << P{{10.2, 0, 120, u""_qs},
                                              {11.2, 0, 120, u""_qs},
                                              {27, 80.3, 90, u""_qs},
                                              {27, 98.3, 108, u""_qs},
                                              {27, 48.3, 56, u"    345"_qs}};
        // A corrected selling total (totals item 9) strikes the selling total, the tax 2400 and
        // the amount without tax 21600. The cost total 15006 stays unmarked.
        QTest::newRow("a corrected selling total strikes the selling total, tax and amount without tax")
            << 7 << SlipChange([](SlipBuffer& s) { text(s, Head2, 0, 9, u"20000"_qs); }) << true
            << P{{27, 80.3, 90, u"     15006"_qs},
                 {27, 98.3, 108, u"     24000====="_qs},
                 {28.8, 80.3, 90, u"      2400===="_qs},
                 {28.8, 98.3, 108, u"     21600====="_qs}};
        // Style 3 gives a four-digit year with middle dots. Style 5 gives the era letter and era
        // year, H26 for 2014. Style 1 gives the era year 26 with slashes.
        QTest::newRow("date style 3") << 7 << SlipChange([](SlipBuffer&) { dateStyle(7, 3); }) << true
                                      << P{{28.8, 11, 22, u"2014･02･24"_qs}, {28.8, 22, 32, u"2014･03･01"_qs}};
        QTest::newRow("date style 5") << 7 << SlipChange([](SlipBuffer&) { dateStyle(7, 5); }) << true
                                      << P{{28.8, 11, 22, u"H26･02･24"_qs}, {28.8, 22, 32, u"H26･03･01"_qs}};
        QTest::newRow("date style 1") << 7 << SlipChange([](SlipBuffer&) { dateStyle(7, 1); }) << true
                                      << P{{28.8, 11, 22, u"26/02/24"_qs}};
        QTest::newRow("samples") << 7 << SlipChange([](SlipBuffer&) {
            slipkinds::setCancelColumns(1, {4, 10, 13}, {});
            slipmodel::state().LayOutHeader.TorihikisakiPriority = 2;
            dateStyle(7, 3);
        }) << false
                                 << P{{6.3, 84.5, 103, u"* - 取引先名(1) -*"_qs},
                                      {11.2, 49.3, 55.5, u"999999======"_qs},
                                      {11.2, 81.3, 90, u"999999999========="_qs},
                                      {11.2, 90.3, 99, u"999999999"_qs},
                                      {11.2, 99.3, 108, u"999999999========="_qs},
                                      {27, 48.3, 56, u"9999999======="_qs},
                                      {27, 80.3, 90, u"9999999999=========="_qs},
                                      {28.8, 98.3, 108, u"9999999999=========="_qs},
                                      {28.8, 11, 22, u"9999･99･99"_qs}};
    }
    // Runs the current row of typeTwo_data.
    void typeTwo() { checkCase(fixedSlip); }

    // The corrected totals of type II one digit a box: 12345 fills the last five of ten boxes.
    void typeTwoBoxedTotals() {
        // The totals are corrected on the fixed slip itself: cost total (item 6) to 12345, selling
        // total (item 9) to 20000.
        SlipBuffer slip = fixedSlip(7);
        text(slip, Head2, 0, 6, u"12345"_qs);
        text(slip, Head2, 0, 9, u"20000"_qs);
        const QList<Cell> drawn = draw(slip, 7);
        QList<Cell> boxes;
        // onLine keeps the cells whose line is within 1e-6 of 30.4.
        for (const Cell& c : onLine(drawn, 30.4))
            boxes.append(c);
        // Both sides are sorted, since the drawing order need not match the listed order. The
        // digits are right-aligned: 12345 ends in the box at 89.1, and 20000 ends at 107.1.
        QCOMPARE(sorted(boxes), sorted({{83.6, 30.4, u"1"_qs},
                                        {84.9, 30.4, u"2"_qs},
                                        {86.4, 30.4, u"3"_qs},
                                        {87.7, 30.4, u"4"_qs},
                                        {89.1, 30.4, u"5"_qs},
                                        {101.6, 30.4, u"2"_qs},
                                        {103.0, 30.4, u"0"_qs},
                                        {104.3, 30.4, u"0"_qs},
                                        {105.6, 30.4, u"0"_qs},
                                        {107.1, 30.4, u"0"_qs}}));
        // The cost total is struck by its corrected total.
        QCOMPARE(drawnText(drawn, 27, 80.3, 90), u"     15006====="_qs);
    }

    // Furniture (form 8): rows A at 11.2 + 2n, B at 12.2 + 2n; the corrected quantity is M 3.
    void furniture_data() {
        // Form 8 uses cancel table kind 2, and its corrected quantity is detail item 3.
        addCaseColumns();
        // Row B at 12.2 shows the struck originals, for example "   498005======", six digits with
        // six marks. The corrected quantity 0 on row A carries one mark.
        QTest::newRow("corrected to 0, every column in the table of zero lines")
            << 8 << corrected(2, true, {{3, u"0"_qs}}) << true
            << P{{11.2, 12, 48, u"ｿﾌｧ==="_qs},        {11.2, 48, 53, u"    0="_qs},
                 {11.2, 53, 56, u"H1=="_qs},          {11.2, 66, 75, u""_qs},
                 {11.2, 75, 89, u"M1=="_qs},          {11.2, 97, 110, u""_qs},
                 {12.2, 12, 48, u"W180===="_qs},      {12.2, 48, 53, u"    2="_qs},
                 {12.2, 53, 56, u"H2=="_qs},          {12.2, 56, 66, u"   498005======"_qs},
                 {12.2, 66, 75, u"   99601"_qs},      {12.2, 75, 89, u"M2=="_qs},
                 {12.2, 89, 97, u"   60000====="_qs}, {12.2, 97, 110, u"  120000"_qs}};
        // Under mode 2 the corrected quantity 0 draws nothing, but the original quantity 2 is
        // still struck.
        QTest::newRow("corrected to 0, ZeroPrintMode 2") << 8 << corrected(2, true, {{3, u"0"_qs}}, 2) << true
                                                         << P{{11.2, 48, 53, u""_qs}, {12.2, 48, 53, u"    2="_qs}};
        // Under mode 1, corrected amounts of 0 (items 7 and 10) draw nothing on row A, yet they
        // strike the originals 99601 and 120000.
        QTest::newRow("corrected amounts of 0, ZeroPrintMode 1")
            << 8 << corrected(2, true, {{3, u"0"_qs}, {7, u"0"_qs}, {10, u"0"_qs}}, 1) << true
            << P{{11.2, 48, 53, u"    0="_qs},
                 {11.2, 66, 75, u""_qs},
                 {11.2, 97, 110, u""_qs},
                 {12.2, 66, 75, u"   99601====="_qs},
                 {12.2, 97, 110, u"  120000======"_qs}};
        // The corrected quantity 3 and amount 90000 are drawn plain. Of the original row, the
        // quantity 2 and the amount 99601 are struck.
        QTest::newRow("corrected to 3, every column in the table of corrected lines")
            << 8 << corrected(2, false, {{3, u"3"_qs}, {7, u"90000"_qs}}) << true
            << P{{11.2, 12, 48, u"ｿﾌｧ"_qs},           {11.2, 48, 53, u"    3"_qs},    {11.2, 66, 75, u"   90000"_qs},
                 {12.2, 12, 48, u"W180"_qs},          {12.2, 48, 53, u"    2="_qs},   {12.2, 56, 66, u"   498005"_qs},
                 {12.2, 66, 75, u"   99601====="_qs}, {12.2, 89, 97, u"   60000"_qs}, {12.2, 97, 110, u"  120000"_qs}};
        // The corrected amount 90000 is drawn on row A, one line above the original 99601. With no
        // corrected quantity, nothing is struck.
        QTest::newRow("a corrected amount without a corrected quantity, one line above")
            << 8 << SlipChange([](SlipBuffer& s) {
                   text(s, Meisai, 0, 7, u"90000"_qs);
                   slipkinds::setCancelColumns(2, slipkinds::columnRange(0, 13), slipkinds::columnRange(0, 13));
               })
            << true << P{{11.2, 66, 75, u"   90000"_qs}, {12.2, 66, 75, u"   99601"_qs}, {12.2, 48, 53, u"    2"_qs}};
        QTest::newRow("zero prices printed")
            << 8 << zeroTotals({4, 6}, true) << true
            << P{{14.2, 12, 48, u"ﾁｪｱ"_qs},      {14.2, 48, 53, u"    4"_qs},    {14.2, 56, 66, u"       0"_qs},
                 {14.2, 66, 75, u"       0"_qs}, {14.2, 89, 97, u"       0"_qs}, {14.2, 97, 110, u"       0"_qs},
                 {16.2, 56, 120, u""_qs},        {24, 66, 75, u"       0"_qs},   {24, 97, 110, u"       0"_qs}};
        QTest::newRow("zero prices left blank")
            << 8 << zeroTotals({4, 6}, false) << true
            << P{{14.2, 56, 120, u""_qs}, {24, 66, 75, u""_qs}, {24, 97, 110, u""_qs}};
        // With no line counted, no detail row is drawn and the zero amount total stays blank. The
        // quantity total 9 is still drawn.
        QTest::newRow("no detail lines") << 8 << noDetailLines({4, 6}) << true
                                         << P{{11.2, 0, 120, u""_qs},
                                              {12.2, 0, 120, u""_qs},
                                              {24, 48, 53, u"    9"_qs},
                                              {24, 66, 75, u""_qs}};
        // The corrected total quantity 8 is drawn at 25.8, 1.8 lines under the original total 9,
        // which gets one mark. The amount total is not struck.
        QTest::newRow("a corrected total quantity 1.8 lines lower")
            << 8 << SlipChange([](SlipBuffer& s) { text(s, Head2, 0, 3, u"8"_qs); }) << true
            << P{{24, 48, 53, u"    9="_qs}, {25.8, 48, 53, u"    8"_qs}, {24, 66, 75, u"   99601"_qs}};
        // SlipChange() is an empty function. checkCase skips an empty change, so this row draws
        // the fixed slip as it is.
        QTest::newRow("date style 0") << 8 << SlipChange() << true
                                      << P{{6, 88, 94, u"140224"_qs}, {24.5, 75.5, 84, u"14 03 01"_qs}};
        // Style 1 uses the era year, 26 for 2014, in both date fields.
        QTest::newRow("date style 1: era years") << 8 << SlipChange([](SlipBuffer&) { dateStyle(8, 1); }) << true
                                                 << P{{6, 88, 94, u"260224"_qs}, {24.5, 75.5, 84, u"26 03 01"_qs}};
        // Under style 2 the lower date field starts at 74, two cells earlier than under style 1,
        // and its value leads with two blanks.
        QTest::newRow("date style 2 has no era letter")
            << 8 << SlipChange([](SlipBuffer&) { dateStyle(8, 2); }) << true
            << P{{6, 88, 94, u"260224"_qs}, {24.5, 74, 84, u"  26 03 01"_qs}};
        // A date in 2000 gives the two-digit year "00" in both fields.
        QTest::newRow("year 2000 as paper prints it") << 8 << SlipChange([](SlipBuffer& s) {
            s.Head.DenpyouDate[0] = u"20000301"_qs;
            s.Head.DenpyouDate[1] = u"20000302"_qs;
        }) << true << P{{6, 88, 94, u"000301"_qs}, {24.5, 75.5, 84, u"00 03 02"_qs}};
        QTest::newRow("samples") << 8 << SlipChange([](SlipBuffer&) {
            slipkinds::setCancelColumns(2, {3, 8, 11}, {});
            slipmodel::state().LayOutHeader.TorihikisakiPriority = 2;
            dateStyle(8, 2);
        }) << false
                                 << P{{1.2, 74, 110, u"* ------- 取引先名(1) ------- *"_qs},
                                      {6, 88, 94, u"999999"_qs},
                                      {24.5, 75.5, 84, u"99 99 99"_qs},
                                      {12.2, 48, 53, u"99999====="_qs},
                                      {12.2, 56, 66, u"9999999999"_qs},
                                      {12.2, 66, 75, u"99999999========"_qs},
                                      {12.2, 97, 110, u"99999999========"_qs},
                                      {24, 48, 53, u"99999====="_qs},
                                      {24, 97, 110, u"99999999========"_qs}};
    }
    // Runs the current row of furniture_data.
    void furniture() { checkCase(fixedSlip); }

    // Confectionery (form 9): rows A at 11.2 + 2n, B at 12.2 + 2n; three corrected counts (M 4, 6, 8) and a
    // corrected amount (M 12).
    void confectionery_data() {
        // Form 9 uses cancel table kind 3, and each of its corrected values sits on row A above
        // the original it corrects.
        addCaseColumns();
        // With the case count corrected to 0 in the table of zero lines, every original value on
        // row B is struck except the inner-pack count 3 and the loose count 48.
        QTest::newRow("case count corrected to 0, every column in the table of zero lines")
            << 9 << corrected(3, true, {{4, u"0"_qs}, {12, u"5000"_qs}}) << true
            << P{{11.2, 17, 42, u"ｸｯｷｰ===="_qs},      {11.2, 42, 52, u"4901===="_qs}, {11.2, 52, 60, u"12枚===="_qs},
                 {11.2, 60, 65, u"    0="_qs},        {11.2, 65, 77, u""_qs},         {11.2, 77, 79, u"H1=="_qs},
                 {11.2, 87, 96, u"     5000===="_qs}, {11.2, 96, 110, u"M1=="_qs},    {12.2, 10, 17, u"S001===="_qs},
                 {12.2, 17, 42, u"ﾁｮｺ味====="_qs},    {12.2, 52, 60, u"箱=="_qs},     {12.2, 60, 65, u"    2="_qs},
                 {12.2, 65, 70, u"    3"_qs},         {12.2, 70, 77, u"     48"_qs},  {12.2, 79, 87, u"   1205===="_qs},
                 {12.2, 87, 96, u"     5784===="_qs}};
        // With no corrected amount, the original amount 5784 stays unmarked, while the case count
        // 2 is still struck.
        QTest::newRow("without a corrected amount the amount stays")
            << 9 << corrected(3, true, {{4, u"0"_qs}}) << true
            << P{{11.2, 87, 96, u""_qs}, {12.2, 87, 96, u"     5784"_qs}, {12.2, 60, 65, u"    2="_qs}};
        // Under mode 2 the corrected case count 0 draws nothing.
        QTest::newRow("case count corrected to 0, ZeroPrintMode 2")
            << 9 << corrected(3, true, {{4, u"0"_qs}}, 2) << true << P{{11.2, 60, 65, u""_qs}};
        // Each corrected count strikes only the count it corrects: the packs corrected to 4 strike
        // the original 3, and the cases corrected to 0 strike the original 2.
        QTest::newRow("cases corrected to 0, inner packs to 4")
            << 9 << corrected(3, true, {{4, u"0"_qs}, {6, u"4"_qs}}) << true
            << P{{11.2, 60, 65, u"    0="_qs}, {11.2, 65, 70, u"    4"_qs}, {12.2, 65, 70, u"    3="_qs}};
        // The corrected loose count 12 strikes the original 48 (two marks), and the corrected
        // amount strikes 5784. The case and pack counts stay plain.
        QTest::newRow("loose count corrected to 12, every column in the table of corrected lines")
            << 9 << corrected(3, false, {{8, u"12"_qs}, {12, u"5000"_qs}}) << true
            << P{{11.2, 17, 42, u"ｸｯｷｰ"_qs},      {11.2, 70, 77, u"     12"_qs}, {11.2, 87, 96, u"     5000"_qs},
                 {12.2, 10, 17, u"S001"_qs},      {12.2, 60, 65, u"    2"_qs},   {12.2, 65, 70, u"    3"_qs},
                 {12.2, 70, 77, u"     48=="_qs}, {12.2, 79, 87, u"   1205"_qs}, {12.2, 87, 96, u"     5784===="_qs}};
        // Under mode 1 the corrected amount 0 draws nothing, yet it strikes the original 5784. The
        // corrected case count 3 is drawn.
        QTest::newRow("a corrected amount of 0, ZeroPrintMode 1")
            << 9 << corrected(3, false, {{4, u"3"_qs}, {12, u"0"_qs}}, 1) << true
            << P{{11.2, 87, 96, u""_qs}, {11.2, 60, 65, u"    3"_qs}, {12.2, 87, 96, u"     5784===="_qs}};
        // Under mode 0 the same corrected amount 0 is drawn as "0" in the last cell.
        QTest::newRow("a corrected amount of 0, ZeroPrintMode 0")
            << 9 << corrected(3, false, {{4, u"3"_qs}, {12, u"0"_qs}}) << true << P{{11.2, 87, 96, u"        0"_qs}};
        QTest::newRow("zero prices printed")
            << 9 << zeroTotals({10}, true) << true
            << P{{13.2, 17, 42, u"ｱﾒ"_qs},        {14.2, 60, 65, u"    4"_qs},   {14.2, 79, 87, u"     0"_qs},
                 {14.2, 87, 96, u"        0"_qs}, {16.2, 70, 77, u"     10"_qs}, {16.2, 79, 96, u""_qs},
                 {24, 87, 96, u"        0"_qs}};
        QTest::newRow("zero prices printed for a loose count alone") << 9 << SlipChange([](SlipBuffer& s) {
            amount(s, Meisai, 1, 5, u"0"_qs);
            amount(s, Meisai, 1, 9, u"5"_qs);
        }) << true
                                                                     << P{{14.2, 60, 70, u""_qs},
                                                                          {14.2, 70, 77, u"      5"_qs},
                                                                          {14.2, 79, 87, u"     0"_qs},
                                                                          {14.2, 87, 96, u"        0"_qs}};
        QTest::newRow("zero prices left blank")
            << 9 << zeroTotals({10}, false) << true << P{{14.2, 79, 96, u""_qs}, {24, 87, 96, u""_qs}};
        // With no line counted, no detail row is drawn and the zero amount total stays blank. The
        // case count total 6 is still drawn.
        QTest::newRow("no detail lines") << 9 << noDetailLines({10}) << true
                                         << P{{11.2, 0, 120, u""_qs},
                                              {12.2, 0, 120, u""_qs},
                                              {24, 87, 96, u""_qs},
                                              {24, 60, 65, u"    6"_qs}};
        QTest::newRow("a corrected amount total strikes the amount total, never the counts")
            << 9 << SlipChange([](SlipBuffer& s) { text(s, Head2, 0, 11, u"5000"_qs); }) << true
            << P{{24, 87, 96, u"     5784===="_qs},
                 {26, 87, 96, u"     5000"_qs},
                 {24, 60, 65, u"    6"_qs},
                 {24, 65, 70, u"    3"_qs},
                 {24, 70, 77, u"     58"_qs}};
        // Builds a change that sets the date style of form 9 alone, one for each style row below.
        const auto style = [](int s) { return SlipChange([s](SlipBuffer&) { dateStyle(9, s); }); };
        // Style 0 gives a four-digit year with slashes. Styles 1 and 4 give the era year 26, and
        // styles 2 and 5 put the letter H before it.
        QTest::newRow("date style 0") << 9 << style(0) << true
                                      << P{{4.8, 92, 103, u"2014/02/24"_qs}, {6.8, 92, 103, u"2014/03/01"_qs}};
        QTest::newRow("date style 1") << 9 << style(1) << true << P{{4.8, 92, 103, u"26/02/24"_qs}};
        QTest::newRow("date style 2") << 9 << style(2) << true << P{{4.8, 92, 103, u"H26/02/24"_qs}};
        QTest::newRow("date style 3") << 9 << style(3) << true << P{{4.8, 92, 103, u"2014･02･24"_qs}};
        QTest::newRow("date style 4") << 9 << style(4) << true << P{{4.8, 92, 103, u"26･02･24"_qs}};
        QTest::newRow("date style 5") << 9 << style(5) << true << P{{6.8, 92, 103, u"H26･03･01"_qs}};
        // In sample mode, cancel columns 8, 10, 12 and 17 strike the row B samples. The row A case
        // count sample 99999 stays plain.
        QTest::newRow("samples") << 9 << SlipChange([](SlipBuffer&) {
            slipkinds::setCancelColumns(3, {8, 10, 12, 17}, {});
            slipmodel::state().LayOutHeader.TorihikisakiPriority = 2;
            dateStyle(9, 4);
        }) << false
                                 << P{{0.8, 74.5, 120, u"* ---------- 取引先名(1) ----------- *"_qs},
                                      {4.8, 92, 103, u"99･99･99"_qs},
                                      {11.2, 60, 65, u"99999"_qs},
                                      {12.2, 60, 65, u"99999====="_qs},
                                      {12.2, 65, 70, u"99999====="_qs},
                                      {12.2, 70, 77, u"9999999======="_qs},
                                      {12.2, 79, 87, u"99999999"_qs},
                                      {12.2, 87, 96, u"999999999========="_qs},
                                      {24, 60, 65, u"99999"_qs},
                                      {24, 87, 96, u"999999999========="_qs}};
    }
    // Runs the current row of confectionery_data.
    void confectionery() { checkCase(fixedSlip); }

    void failures_data() {
        addFailureColumns();
        QTest::newRow("type 7, goods name without a start slot") << 7 << startSlotGone(Meisai, 2) << 27.0;
        QTest::newRow("type 7, two detail records") << 7 << recordsEndAfter(2) << 14.2;
        QTest::newRow("type 8, goods name without a start slot") << 8 << startSlotGone(Meisai, 1) << 24.0;
        // Without the remark title slot, form 8 stops before its first detail row at 11.2.
        QTest::newRow("type 8, remark title without a start slot") << 8 << startSlotGone(Head1, 9) << 11.2;
        QTest::newRow("type 8, two detail records") << 8 << recordsEndAfter(2) << 15.2;
        QTest::newRow("type 9, goods name without a start slot") << 9 << startSlotGone(Meisai, 1) << 24.0;
        QTest::newRow("type 9, a corrected count without a start slot") << 9 << startSlotGone(Meisai, 6) << 11.2;
        QTest::newRow("type 9, two detail records") << 9 << recordsEndAfter(2) << 15.2;
    }
    // checkFailure also compares the cut drawing with the start of the full drawing of the fixed
    // slip.
    void failures() { checkFailure(fixedSlip); }
};

// QTEST_MAIN supplies main, which runs the private slots in the order they are declared.
QTEST_MAIN(TestPreviewCorrectedForms)
#include "test_preview_corrected_forms.moc"
