// The department-store forms' image (print form types 0, 1, 3, 4, 5 and 15, and the six-line types 2 and 6) on
// the fixed department-store slip: strike-through by the corrected quantity and the cancellation tables, the
// corrected values under each zero print mode, zero prices, corrected totals, dates, the rows each type moves,
// sample mode, and the drawer's failure value.

#include "preview/member_cases.h"
#include "slipprinters/dept_store_slip.h"

#include <QtTest>

using namespace previewtest;

namespace {

// Four filled detail lines: 0 full, 1 a goods name with zero prices, 2 a quantity alone, 3 only box 1 of A欄.
SlipBuffer fixedSlip(qint32 type) {
    // Every data-driven test passes this builder to its check helper, so the type column of each
    // row picks the slip, narrowed to qint16 for deptStoreSlip.
    return counted(slipkinds::deptStoreSlip(qint16(type)), 4);
}

void tickAll(int kind) {
    // The empty second argument leaves the table of corrected lines unticked, and columns 0 to 17
    // are ticked in the table of zero lines, which is the table the "corrected to 0" rows rely on.
    slipkinds::setCancelColumns(kind, {}, slipkinds::columnRange(0, 17));
}

// This is the mirror of tickAll: columns 0 to 17 are ticked in the table of corrected lines and
// the table of zero lines stays empty, as the "corrected to 3" rows need.
void tickOne(int kind) {
    slipkinds::setCancelColumns(kind, slipkinds::columnRange(0, 17), {});
}

} // namespace

// The rows change global state through slipmodel::state() and printing::state() (zero print mode,
// partner priority, date style, print info), so every case depends on init resetting it first.
class TestPreviewDeptStore : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and before each data row, so one row's settings
    // never reach the next.
    void init() { setUpMembers(); }

    // The columns are the print form type, the change made to the fixed slip, a flag that is false
    // only in the sample rows, and the expected cells. In the expected text, trailing = signs mark
    // struck-through text.
    void fiveLineForms_data() {
        addCaseColumns();
        const SlipChange toZero = [](SlipBuffer& s) {
            text(s, Meisai, 0, 4, u"0"_qs);
            tickAll(0);
        };
        QTest::newRow("corrected to 0, every column in the table of zero lines")
            << 0 << toZero << true
            << P{{10.7, 14, 28, u"A1=="_qs},
                 {10.7, 28, 40, u"ﾊﾝｶﾁ===="_qs},
                 {10.7, 40.3, 47, u"     0="_qs},
                 {10.7, 47.3, 56, u"K="_qs},
                 {10.7, 56.3, 74, u""_qs},
                 {10.7, 74.3, 83, u""_qs},
                 {10.7, 83.3, 88, u"HK1==="_qs},
                 {10.7, 88.3, 95, u"D1=="_qs},
                 {11.2, 8.5, 14, u"    5="_qs},
                 {11.7, 14, 28, u"A2=="_qs},
                 {11.7, 28, 40, u"綿100%======"_qs},
                 {11.7, 40.3, 47, u"     5="_qs},
                 {11.7, 47.3, 56, u"     300==="_qs},
                 {11.7, 56.3, 65, u"    1500"_qs},
                 {11.7, 65.3, 74, u"     500==="_qs},
                 {11.7, 74.3, 83, u"    2500"_qs},
                 {11.7, 83.3, 88, u"HK2==="_qs},
                 {11.7, 88.3, 95, u"D2=="_qs},
                 {12.7, 28, 40, u"ﾀｵﾙ"_qs}};
        // Under mode 2 the corrected quantity 0 at 10.7 is left blank. The original quantity 5
        // below it is still struck.
        QTest::newRow("corrected to 0, ZeroPrintMode 2 blanks the corrected quantity")
            << 0 << SlipChange([toZero](SlipBuffer& s) {
                   toZero(s);
                   zeroPrintMode(2);
               })
            << true << P{{10.7, 40.3, 47, u""_qs}, {11.7, 40.3, 47, u"     5="_qs}, {11.2, 8.5, 14, u"    5="_qs}};
        // Type 1 with corrected amounts of 0 in fields 8 and 12: mode 1 still prints the zero
        // quantity "0=", but the two corrected amount cells are blank. The original amounts 1500
        // and 2500 on 11.7 carry the strike.
        QTest::newRow("corrected amounts of 0, ZeroPrintMode 1") << 1 << SlipChange([toZero](SlipBuffer& s) {
            toZero(s);
            text(s, Meisai, 0, 8, u"0"_qs);
            text(s, Meisai, 0, 12, u"0"_qs);
            zeroPrintMode(1);
        }) << true
                                                                 << P{{10.7, 40.3, 47, u"     0="_qs},
                                                                      {10.7, 56.3, 65, u""_qs},
                                                                      {10.7, 74.3, 83, u""_qs},
                                                                      {11.7, 56.3, 65, u"    1500===="_qs},
                                                                      {11.7, 74.3, 83, u"    2500===="_qs}};
        // This row never calls zeroPrintMode, so it relies on the mode that setUpMembers leaves.
        // Each zero amount prints as "0" followed by a strike mark.
        QTest::newRow("corrected amounts of 0, ZeroPrintMode 0") << 1 << SlipChange([toZero](SlipBuffer& s) {
            toZero(s);
            text(s, Meisai, 0, 8, u"0"_qs);
            text(s, Meisai, 0, 12, u"0"_qs);
        }) << true << P{{10.7, 56.3, 65, u"       0="_qs}, {10.7, 74.3, 83, u"       0="_qs}};
        // With the corrected-lines table ticked, the corrected values on 10.7 print unstruck. On
        // 11.7 only the original amount 1500, which field 8 replaces, is struck. The untouched
        // 300, 500 and 2500 are not struck, and the original quantity 5 at 11.2 is struck.
        QTest::newRow("corrected to 3, every column in the table of corrected lines")
            << 0 << SlipChange([](SlipBuffer& s) {
                   text(s, Meisai, 0, 4, u"3"_qs);
                   text(s, Meisai, 0, 8, u"1400"_qs);
                   tickOne(0);
               })
            << true << P{{10.7, 14, 28, u"A1"_qs},
                         {10.7, 28, 40, u"ﾊﾝｶﾁ"_qs},
                         {10.7, 40.3, 47, u"     3"_qs},
                         {10.7, 47.3, 56, u"K"_qs},
                         {10.7, 56.3, 65, u"    1400"_qs},
                         {10.7, 83.3, 88, u"HK1"_qs},
                         {11.2, 8.5, 14, u"    5="_qs},
                         {11.7, 28, 40, u"綿100%"_qs},
                         {11.7, 40.3, 47, u"     5="_qs},
                         {11.7, 47.3, 56, u"     300"_qs},
                         {11.7, 56.3, 65, u"    1500===="_qs},
                         {11.7, 65.3, 74, u"     500"_qs},
                         {11.7, 74.3, 83, u"    2500"_qs}};
        // Both tables are fully ticked, but field 4 is empty, so the corrected amount 1400 prints
        // and no original cell carries an = sign.
        QTest::newRow("a corrected amount without a corrected quantity strikes nothing")
            << 0 << SlipChange([](SlipBuffer& s) {
                   text(s, Meisai, 0, 8, u"1400"_qs);
                   slipkinds::setCancelColumns(0, slipkinds::columnRange(0, 17), slipkinds::columnRange(0, 17));
               })
            << true
            << P{{10.7, 56.3, 65, u"    1400"_qs},
                 {11.7, 56.3, 65, u"    1500"_qs},
                 {11.2, 8.5, 14, u"    5"_qs},
                 {11.7, 14, 28, u"A2"_qs}};
        // Line 1 has a goods name; line 2 a quantity alone; line 3 only box 1 of A欄, which paper does not count.
        QTest::newRow("zero prices printed") << 0 << zeroTotals({5, 7}, true) << true
                                             << P{{13.7, 40.3, 47, u"     2"_qs},   {13.7, 47.3, 56, u"       0"_qs},
                                                  {13.7, 56.3, 65, u"       0"_qs}, {13.7, 65.3, 74, u"       0"_qs},
                                                  {13.7, 74.3, 83, u"       0"_qs}, {15.7, 47.3, 120, u""_qs},
                                                  {17.7, 47.3, 120, u""_qs},        {21.7, 55.3, 65, u"        0"_qs},
                                                  {21.7, 73.3, 83, u"        0"_qs}};
        QTest::newRow("zero prices left blank") << 0 << zeroTotals({5, 7}, false) << true
                                                << P{{13.7, 40.3, 47, u"     2"_qs},
                                                     {13.7, 47.3, 120, u""_qs},
                                                     {21.7, 55.3, 65, u""_qs},
                                                     {21.7, 73.3, 83, u""_qs}};
        // Field 4 of Head2 is the corrected delivered total. The original 11 on 21.7 gains strike
        // marks and 12 prints two lines lower at 23.7. The amount total 1500 is not touched.
        QTest::newRow("a corrected delivered total strikes the total")
            << 0 << SlipChange([](SlipBuffer& s) { text(s, Head2, 0, 4, u"12"_qs); }) << true
            << P{{21.7, 40.3, 47, u"    11=="_qs}, {23.7, 40.3, 47, u"    12"_qs}, {21.7, 55.3, 65, u"     1500"_qs}};
        // With no detail lines, the detail rows are blank across the full width 0 to 120 and the
        // amount totals are blank. The quantity total at 21.7 still shows 11.
        QTest::newRow("no detail lines") << 0 << noDetailLines({5, 7}) << true
                                         << P{{10.7, 0, 120, u""_qs},         {11.7, 0, 120, u""_qs},
                                              {13.7, 0, 120, u""_qs},         {20.7, 19, 30, u"B0"_qs},
                                              {21.7, 40.3, 47, u"    11"_qs}, {21.7, 55.3, 65, u""_qs},
                                              {21.7, 73.3, 83, u""_qs}};
        // Type 0 splits the tax kind over rows 6.7 and 7.7, with the kanji and the kana forms in
        // the same columns.
        QTest::newRow("type 0 draws the tax kind in two rows")
            << 0 << SlipChange() << true << P{{6.7, 58, 68, u"外税"_qs}, {7.7, 58, 68, u"ｿﾄｾﾞｲ"_qs}};
        // The check at 6.2 makes sure type 5 has not moved the tax kind to the single row that
        // type 15 uses.
        QTest::newRow("type 5 draws no tax kind")
            << 5 << SlipChange() << true << P{{6.7, 58, 72, u""_qs}, {7.7, 58, 72, u""_qs}, {6.2, 60, 75, u""_qs}};
        // On type 0 the first date sits at 25.2 and the second at 26.2. The remarks and C0 share
        // those rows.
        QTest::newRow("type 0: delivery place, dates and the rows beside them")
            << 0 << SlipChange() << true
            << P{{23.2, 14, 30, u"本館3F"_qs}, {25.2, 14, 26, u" 14  02  24"_qs}, {25.2, 48, 56, u"食品"_qs},
                 {25.2, 57, 80, u"摘要0"_qs},  {26.2, 14, 26, u" 14  03  01"_qs}, {27.2, 48, 56, u"ﾔﾏﾀﾞ"_qs},
                 {26.2, 83.3, 90, u"C0"_qs}};
        // Type 3 moves the delivery place, the dates and the names up by 0.5 (for example 25.2
        // becomes 24.7). The remarks at 25.2 and C0 at 26.2 stay where type 0 puts them, and 23.2
        // is checked empty so the place is not drawn twice.
        QTest::newRow("type 3: half a line higher, remarks and C in place")
            << 3 << SlipChange() << true << P{{22.7, 14, 30, u"本館3F"_qs},      {24.7, 14, 26, u" 14  02  24"_qs},
                                              {24.7, 48, 56, u"食品"_qs},        {25.2, 57, 80, u"摘要0"_qs},
                                              {25.7, 14, 26, u" 14  03  01"_qs}, {26.7, 48, 56, u"ﾔﾏﾀﾞ"_qs},
                                              {26.2, 83.3, 90, u"C0"_qs},        {23.2, 14, 30, u""_qs}};
        // The date style is set in the position settings for type 0, and only the first date is
        // replaced. The second date keeps the slip's value, which shows how each style treats it.
        const auto style = [](int dateStyle, const QString& date0) {
            return SlipChange([dateStyle, date0](SlipBuffer& s) {
                printing::state().Positions.DPrintYmdKind(0, 0) = qint16(dateStyle);
                s.Head.DenpyouDate[0] = date0;
            });
        };
        // Style 1 prints the era year, so 2014 becomes " 26" in the same three columns where style
        // 0 prints " 14".
        QTest::newRow("era year") << 0 << style(1, u"20140224"_qs) << true << P{{25.2, 14, 26, u" 26  02  24"_qs}};
        // Style 2 puts the era letter in the leading column, and both dates use the style.
        QTest::newRow("era letter one column left")
            << 0 << style(2, u"20140224"_qs) << true
            << P{{25.2, 14, 26, u"H26  02  24"_qs}, {26.2, 14, 26, u"H26  03  01"_qs}};
        QTest::newRow("year 2000 as paper prints it")
            << 0 << style(0, u"20000301"_qs) << true << P{{25.2, 14, 26, u" 00  03  01"_qs}};
        // An invalid first date leaves the whole span from 0 to 40 on its row empty, while the
        // valid second date still prints.
        QTest::newRow("invalid date draws nothing")
            << 0 << style(2, u"20140230"_qs) << true << P{{25.2, 0, 40, u""_qs}, {26.2, 14, 26, u"H26  03  01"_qs}};
        // Priority 0 takes the partner lines from the print settings, 1 takes them from the slip,
        // and 2 leaves all three rows at 1.8, 2.8 and 3.8 empty.
        const auto partners = [](int priority) {
            return SlipChange(
                [priority](SlipBuffer&) { slipmodel::state().LayOutHeader.TorihikisakiPriority = qint16(priority); });
        };
        QTest::newRow("partner lines from the print settings")
            << 1 << partners(0) << true
            << P{{1.8, 68, 100, u"名前一"_qs}, {2.8, 68, 100, u"ﾅﾏｴ2"_qs}, {3.8, 68, 100, u"名前3"_qs}};
        QTest::newRow("partner lines from the slip")
            << 1 << partners(1) << true
            << P{{1.8, 68, 100, u"ｸｲﾙﾛﾘｰ"_qs}, {2.8, 68, 100, u"営業部"_qs}, {3.8, 68, 100, u""_qs}};
        QTest::newRow("no partner source")
            << 1 << partners(2) << true << P{{1.8, 68, 100, u""_qs}, {2.8, 68, 100, u""_qs}, {3.8, 68, 100, u""_qs}};
        // Index 4 pairs this print info with the type 4 row below. Even with a position set,
        // drawing from the buffer leaves the own-number cells at the head and the foot empty,
        // unlike ownSlipNumberAtTheFoot.
        const SlipChange footNumber = [](SlipBuffer&) {
            slipmodel::state().DenpyouPrintInfo(0, 4).JisyaNoPosition = 1;
        };
        QTest::newRow("never the own slip number, and the title of the type")
            << 4 << footNumber << true
            << P{{1.0, 0, 10, u""_qs},
                 {2.0, 0, 10, u""_qs},
                 {27.2, 0, 10, u""_qs},
                 {28.2, 0, 10, u""_qs},
                 {28.2, 10, 40, u"仕入伝票委託5行外税文字なし"_qs}};
        // Sample rows pass false in the third column and expect 9s in place of data. Only the
        // columns {4, 6, 10, 15} ticked in the corrected table get strike marks. Priority 2 still
        // shows the partner placeholder, and type 1's title is shorter than type 4's.
        QTest::newRow("samples, struck where the table of corrected lines ticks")
            << 1 << SlipChange([](SlipBuffer&) {
                   slipkinds::setCancelColumns(0, {4, 6, 10, 15}, {});
                   slipmodel::state().LayOutHeader.TorihikisakiPriority = 2;
               })
            << false
            << P{{1.8, 68, 100, u"* --- 取引先名(1) --- *"_qs},
                 {4.8, 11, 20, u""_qs},
                 {18.7, 40.3, 47, u"999999"_qs},
                 {19.2, 8.5, 14, u"99999====="_qs},
                 {19.7, 40.3, 47, u"999999======"_qs},
                 {19.7, 47.3, 56, u"99999999"_qs},
                 {21.7, 73.3, 83, u"999999999========="_qs},
                 {23.7, 40.3, 47, u"999999"_qs},
                 {25.2, 14, 26, u" 99  99  99"_qs},
                 {27.2, 0, 14, u""_qs},
                 {28.2, 10, 40, u"仕入伝票委託5行"_qs}};
    }
    // checkCase reads the type, change, flag and expected cells from the current data row.
    void fiveLineForms() { checkCase(fixedSlip); }

    // Type 15: six detail lines higher up, the tax kind in one row, the second delivery place at the head, the
    // footer further left.
    void sixLineForm_data() {
        // Type 15 is checked against type 0 here. Its positions differ slightly, for example
        // column 39.8 rather than 40.3.
        addCaseColumns();
        // fixedSlip fills only four lines, so MeisaiCount must rise to 6 or the text written to
        // detail index 5 would fall outside the count.
        const SlipChange sixth = [](SlipBuffer& s) {
            text(s, Meisai, 5, 2, u"SIXTH"_qs);
            s.Head.MeisaiCount = 6;
        };
        QTest::newRow("type 15") << 15 << sixth << true
                                 << P{{9.5, 28, 40, u"ﾊﾝｶﾁ"_qs},
                                      {10.0, 8.5, 14, u"    5"_qs},
                                      {10.5, 39.8, 47, u"     5"_qs},
                                      {19.5, 28, 40, u"SIXTH"_qs},
                                      {6.2, 63, 69, u"外税"_qs},
                                      {6.2, 69, 80, u"ｿﾄｾﾞｲ"_qs},
                                      {6.7, 58, 68, u""_qs},
                                      {2.0, 25.5, 40, u"別館B1"_qs},
                                      {5.7, 9.8, 14, u"D001"_qs},
                                      {22.5, 39.8, 47, u"    11"_qs},
                                      {22.5, 54.9, 64, u"     1500"_qs},
                                      {24.0, 13.6, 30, u"本館3F"_qs},
                                      {26.0, 13.6, 26, u" 14  02  24"_qs},
                                      {28.0, 9.6, 40, u"百貨店統一伝票仕入伝票6行"_qs}};
        // The same sixth-line change on type 0 draws nothing at 20.7, where a sixth line would
        // follow the five-line spacing.
        QTest::newRow("type 0 has no sixth line") << 0 << sixth << true << P{{20.7, 28, 40, u""_qs}};
        // With the corrected-table ticks, type 15 samples strike the quantity columns on 20.5 and
        // 22.5. The goods name placeholder and the head cell "種類" appear.
        QTest::newRow("type 15 samples") << 15 << SlipChange([](SlipBuffer&) {
            slipkinds::setCancelColumns(0, {4, 6, 10, 15}, {});
        }) << false
                                         << P{{19.5, 28, 39.8, u"*---(1)---*"_qs},
                                              {20.5, 39.8, 46.9, u"999999======"_qs},
                                              {22.5, 39.8, 47, u"999999======"_qs},
                                              {2.0, 25.5, 40, u"種類"_qs},
                                              {6.2, 69, 80, u"11"_qs}};
    }
    void sixLineForm() { checkCase(fixedSlip); }

    void sixLineTypes_data() {
        addCaseColumns();
        // This is the same zero-correction change as in fiveLineForms_data. The expected columns
        // differ because types 2 and 6 use their own layout.
        const SlipChange toZero = [](SlipBuffer& s) {
            text(s, Meisai, 0, 4, u"0"_qs);
            tickAll(0);
        };
        // Type 2 prints "1.5" as the digits "15" with no point. Nothing is ticked, so the original
        // 5 on 9.7 and 9.2 is not struck.
        QTest::newRow("corrected quantity 1.5")
            << 2 << SlipChange([](SlipBuffer& s) { text(s, Meisai, 0, 4, u"1.5"_qs); }) << true
            << P{{8.7, 40.3, 47.3, u"    15"_qs}, {9.7, 40.3, 47.3, u"    5"_qs}, {9.2, 6.2, 11, u"    5"_qs}};
        QTest::newRow("corrected to 0, every column in the table of zero lines")
            << 6 << toZero << true << P{{8.7, 11.2, 27, u"A1=="_qs},         {8.7, 27.2, 40, u"ﾊﾝｶﾁ===="_qs},
                                        {8.7, 40.3, 48, u"    0="_qs},       {8.7, 60.3, 71, u""_qs},
                                        {9.2, 6.2, 11, u"    5="_qs},        {9.7, 40.3, 47, u"    5="_qs},
                                        {9.7, 47.3, 49, u"K="_qs},           {9.7, 49.3, 58, u"      300==="_qs},
                                        {9.7, 60.3, 71, u"      1500"_qs},   {9.7, 77.3, 88, u"       500==="_qs},
                                        {9.7, 88.3, 100, u"       2500"_qs}, {9.7, 100.2, 110, u"D2=="_qs}};
        QTest::newRow("corrected to 0, ZeroPrintMode 2") << 6 << SlipChange([toZero](SlipBuffer& s) {
            toZero(s);
            zeroPrintMode(2);
        }) << true << P{{8.7, 40.3, 48, u""_qs}, {9.7, 40.3, 47, u"    5="_qs}};
        // Field 12 corrects the second amount here, so on 9.7 only 2500 gets strike marks (four of
        // them). 300 and 1500 are not struck.
        QTest::newRow("corrected to 3, every column in the table of corrected lines")
            << 2 << SlipChange([](SlipBuffer& s) {
                   text(s, Meisai, 0, 4, u"3"_qs);
                   text(s, Meisai, 0, 12, u"2400"_qs);
                   tickOne(0);
               })
            << true << P{{8.7, 11.2, 27, u"A1"_qs},           {8.7, 40.3, 48, u"    3"_qs},
                         {8.7, 88.3, 100, u"       2400"_qs}, {9.2, 6.2, 11, u"    5="_qs},
                         {9.7, 40.3, 47, u"    5="_qs},       {9.7, 49.3, 58, u"      300"_qs},
                         {9.7, 60.3, 71, u"      1500"_qs},   {9.7, 88.3, 100, u"       2500===="_qs}};
        // The six-line totals sit at 58.3 and 87.3 on 21.7, wider than the five-line cells at 55.3
        // and 73.3.
        QTest::newRow("zero prices printed")
            << 2 << zeroTotals({5, 7}, true) << true << P{{11.7, 49.3, 58, u"        0"_qs},
                                                          {11.7, 60.3, 71, u"         0"_qs},
                                                          {11.7, 77.3, 88, u"         0"_qs},
                                                          {11.7, 88.3, 100, u"          0"_qs},
                                                          {13.7, 47.3, 120, u""_qs},
                                                          {21.7, 58.3, 70, u"           0"_qs},
                                                          {21.7, 87.3, 100, u"           0"_qs}};
        QTest::newRow("zero prices left blank")
            << 2 << zeroTotals({5, 7}, false) << true
            << P{{11.7, 47.3, 120, u""_qs}, {21.7, 58.3, 70, u""_qs}, {21.7, 87.3, 100, u""_qs}};
        QTest::newRow("no detail lines") << 6 << noDetailLines({5, 7}) << true
                                         << P{{8.7, 0, 120, u""_qs}, {9.7, 0, 120, u""_qs}, {21.7, 58.3, 70, u""_qs}};
        // On the six-line forms the struck delivered total starts at column 38.3.
        // boxedCorrectedTotal checks the corrected value.
        QTest::newRow("a corrected delivered total strikes the total")
            << 2 << SlipChange([](SlipBuffer& s) { text(s, Head2, 0, 4, u"12"_qs); }) << true
            << P{{21.7, 38.3, 47, u"     11=="_qs}};
        // Only the first date is changed: it prints " 00" at 25.6, and the second date at 27.4
        // keeps " 14".
        QTest::newRow("year 2000 as paper prints it")
            << 2 << SlipChange([](SlipBuffer& s) { s.Head.DenpyouDate[0] = u"20000301"_qs; }) << true
            << P{{25.6, 14.7, 26, u" 00  03  01"_qs}, {27.4, 14.7, 26, u" 14  03  01"_qs}};
        // The second date of type 6 follows the same two-digit rule at 27.4.
        QTest::newRow("year 2000 on type 6")
            << 6 << SlipChange([](SlipBuffer& s) { s.Head.DenpyouDate[1] = u"20000301"_qs; }) << true
            << P{{27.4, 14.7, 26, u" 00  03  01"_qs}};
        // Setting date style 2 for type 6 turns the sample date into "H99", and the six-line
        // sample title is drawn at 28.8.
        QTest::newRow("samples") << 6 << SlipChange([](SlipBuffer&) {
            slipkinds::setCancelColumns(0, {4, 6, 10, 15}, {});
            slipmodel::state().LayOutHeader.TorihikisakiPriority = 2;
            printing::state().Positions.DPrintYmdKind(0, 6) = 2;
        }) << false
                                 << P{{4.8, 79.2, 110, u"* ---- 取引先名(1) ----- *"_qs},
                                      {9.7, 40.3, 47.3, u"9999999======="_qs},
                                      {9.7, 60.3, 71, u"9999999999=========="_qs},
                                      {21.7, 38.3, 47, u"999999999========="_qs},
                                      {25.6, 14.7, 26, u"H99  99  99"_qs},
                                      {28.8, 30, 50, u"仕入伝票買取6行"_qs}};
    }
    void sixLineTypes() { checkCase(fixedSlip); }

    // The corrected totals of the six-line forms, one digit a box: 12 as digits 6.2 fills the last four boxes.
    void boxedCorrectedTotal() {
        SlipBuffer slip = fixedSlip(2);
        text(slip, Head2, 0, 4, u"12"_qs);
        text(slip, Head2, 0, 6, u"345"_qs);
        QList<Cell> boxes;
        // Only cells whose columns fall inside the two box spans are kept. Sorting both sides
        // makes the check independent of drawing order.
        for (const Cell& c : onLine(draw(slip, 2), 23.7)) {
            if ((c.column > 38 && c.column < 46.5) || (c.column > 58 && c.column < 70.5))
                boxes.append(c);
        }
        // Boxes are 1.5 columns apart. "12" fills 41.6 to 46.1 as 1, 2, 0, 0, which is two decimal
        // places appended. "345" fills the last three boxes of the second span with no padding.
        QCOMPARE(sorted(boxes), sorted({{41.6, 23.7, u"1"_qs},
                                        {43.1, 23.7, u"2"_qs},
                                        {44.6, 23.7, u"0"_qs},
                                        {46.1, 23.7, u"0"_qs},
                                        {67.1, 23.7, u"3"_qs},
                                        {68.6, 23.7, u"4"_qs},
                                        {70.1, 23.7, u"5"_qs}}));
    }

    // Types 2 and 6 differ in their title alone.
    void sixLineTypesDifferInTheTitle() {
        // Each slip is built and drawn with its own type, so the only expected difference is the
        // title.
        QList<Cell> two = draw(fixedSlip(2), 2);
        QList<Cell> six = draw(fixedSlip(6), 6);
        QCOMPARE(drawnText(two, 28.8, 30, 50), u"仕入伝票委託6行"_qs);
        QCOMPARE(drawnText(six, 28.8, 30, 50), u"仕入伝票買取6行"_qs);
        // The lambda takes the list by value, so removeIf strips the title cells at 28.8 from a
        // copy.
        const auto untitled = [](QList<Cell> cells) {
            cells.removeIf([](const Cell& c) { return c.line == 28.8 && c.column >= 30; });
            return cells;
        };
        QCOMPARE(untitled(two), untitled(six));
        // This check makes sure the stripped lists still contain detail text, so the equality
        // above is not between two empty lists.
        QCOMPARE(drawnText(untitled(six), 8.7, 27.2, 40), u"ﾊﾝｶﾁ"_qs);
    }

    // The own slip number only when the slip is not drawn straight from the buffer: both halves at the foot.
    void ownSlipNumberAtTheFoot() {
        // JisyaNoPosition is set in type 0's print info, and the slip is placed in DispSlipBuffer
        // rather than passed in. Fnc_PrintPicDenpyouData_0 reads it from there.
        slipmodel::state().DenpyouPrintInfo(0, 0).JisyaNoPosition = 1;
        slipmodel::state().DispSlipBuffer = fixedSlip(0);
        preview::RecordingCanvas canvas = canvasOf(0);
        preview::ImageState st;
        st.target = {&canvas, 0, 0, 10.0f, 6.0f};
        // The call must report success before its cells are read.
        QVERIFY(preview::Fnc_PrintPicDenpyouData_0(st, false, -1));
        const QList<Cell> drawn = drawnCells(canvas);
        // The own number is split over two foot rows, "1234" at 27.2 and "5678" at 28.2,
        // right-aligned in ten columns. The head rows 1.0 and 4.8 stay empty.
        QCOMPARE(drawnText(drawn, 27.2, 0, 10), u"      1234"_qs);
        QCOMPARE(drawnText(drawn, 28.2, 0, 10), u"      5678"_qs);
        QCOMPARE(drawnText(drawn, 1.0, 0, 10), u""_qs);
        QCOMPARE(drawnText(drawn, 4.8, 0, 20), u""_qs);
    }

    // The third column is a line position per case. checkFailure compares it with what the drawer
    // returns when a start slot is missing or the records run out.
    void failures_data() {
        addFailureColumns();
        QTest::newRow("type 0, goods name without a start slot") << 0 << startSlotGone(Meisai, 2) << 20.7;
        // With the same missing goods-name slot, type 15 expects 21.5 where types 0 and 2 expect
        // 20.7.
        QTest::newRow("type 15, goods name without a start slot") << 15 << startSlotGone(Meisai, 2) << 21.5;
        QTest::newRow("type 2, goods name without a start slot") << 2 << startSlotGone(Meisai, 2) << 20.7;
        QTest::newRow("type 0, store name without a start slot") << 0 << startSlotGone(Head1, 3) << 10.7;
        // When the records end after two, type 0 expects 14.7 and type 6 expects 12.7.
        QTest::newRow("type 0, two detail records") << 0 << recordsEndAfter(2) << 14.7;
        QTest::newRow("type 6, two detail records") << 6 << recordsEndAfter(2) << 12.7;
    }
    void failures() { checkFailure(fixedSlip); }
};

QTEST_MAIN(TestPreviewDeptStore)
#include "test_preview_dept_store.moc"
