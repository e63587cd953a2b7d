/*
 * Builds one compile-time LayoutTable for the six-line department-store forms and hands it out by
 * reference. Rows fall into Above (header), Detail (one slip line, laid out again for each line)
 * and Below (foot). Each row chains its source item, its paper position, its print-image sample
 * and its fit-check sample. makeLayout joins the three lists with the form types, the partner and
 * detail line counts, the corrected-quantity strike settings and the per-type titles.
 * deptSixLineLayout returns that single object.
 */
#include "slipprinters/layout_tables.h"

// The department-store purchase slip (slip kind 0) on its two six-line forms, print form types 2 (consignment) and 6
// (outright purchase), which differ only in the title at the foot: two partner lines beside the second boxes of the
// two-box header items, detail lines of three rows (A, the order quantity alone, B) struck through by the line's
// corrected quantity, footer totals struck by their corrected totals, and the corrected totals printed one character
// per 1.5-column cell. Items by index in the kind's header-1, detail and footer lists; print items are header-1 item i
// + 1, detail item i + 21, footer item i + 36, own slip number 0. The print image takes the corrected delivery total
// with two decimals. Columns: paper's item, value, place and Fnc_PrintItem arguments, then the print image's sample and
// what it draws differently, then the fit check's sample.
namespace slipprinters {

namespace {

// Short aliases for the three item lists; foot rows such as 納品場所 and the dates also read header-1
// items through H1.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

// Fit-check samples chosen by date style for the ZeroOrOne year row of 日付: style 0 checks a
// two-digit year and style 1 an era form. The Other-style twin row checks its own fixed sample
// instead.
constexpr std::array DateYear{StyleSample{0, u"99"}, StyleSample{1, u"ee"}};
// Same scheme for the whole billing date: style 0 is a four-digit year with slashes, style 1 is
// era, month and day. The Other-style twin row checks u"gee/MM/DD" directly.
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"}};
// Shared fit-check samples, so every box of a repeated column is checked against one width:
// Partner for both 取引先名 lines, BColumn for the four B欄 boxes, CColumn for the four C欄 boxes, and
// Remarks for the three 摘要 lines.
constexpr const char16_t* Partner = u"T-----------------------T";
constexpr const char16_t* BColumn = u"B-----------B";
constexpr const char16_t* CColumn = u"C----------C";
constexpr const char16_t* Remarks = u"T--------------------------------------T";

// Cell columns for the corrected delivery total, one character per 1.5-column cell from 38.6:
// 38.6, 40.1 … 46.1. There are six cells, equal to the width 6 of the digitCells row that uses
// them, and the first cell equals that row's .at column.
constexpr std::array<float, 6> QuantityCells = cellRun<6>(38.6, 1.5); // 納品訂正合計数
// Nine cells from 58.1 end at 58.1 + 8 × 1.5 = 70.1. The count equals the width 9 of the 合計訂正原価金額
// row.
constexpr std::array<float, 9> CostCells = cellRun<9>(58.1, 1.5);     // 合計訂正原価金額
// Nine cells from 86.6 reach 86.6 + 12 = 98.6. Count and start match the 合計訂正売価金額 row.
constexpr std::array<float, 9> SellingCells = cellRun<9>(86.6, 1.5);  // 合計訂正売価金額

// Header rows. The two-box items print box 0 at height 4.8 and box 1 at 5.8, and partner line n
// shares the height of box n − 1. The slip-number pair sits at 1.0 and 2.0.
constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 1.0f).image(u"9999").check(u"9999"),    // own slip number
    checkDigitNo(8).at(97, 1.7f).image(u"99999999").check(u"9---------9"), // 伝票番号
    slipNoSecond(Place::Head).at(6, 2.0f).image(u"9999").check(u"9999"),
    customerCode(0).at(12, 2.2f).image(u"99999999").check(u"12345678"),                       // 得意先№
    text(H1, 1, 0).at(11.2f, 4.8f).image(u"* 1*").check(u"T--T"),                             // 百貨店コード
    text(H1, 2, 0).at(17.2f, 4.8f).image(u"*1*").check(u"T-----T"),                           // 店別
    text(H1, 3, 0).at(20.2f, 4.8f).image(u"*- 百貨店名(1) --*").check(u"N----------------N"), // 百貨店名
    text(H1, 4, 0).at(40.2f, 4.8f).image(u"* -(1) - *").check(u"H-----------H"),              // 品別番号
    text(H1, 5, 0).at(61.2f, 4.8f).image(u"*--1--*").check(u"Z------Z"),                      // 税種
    text(H1, 6, 0).at(70.2f, 4.8f).image(u"*--(1)-*").check(u"T-------T"),                    // 取引先コード
    partnerLine(7, 1).at(79.2f, 4.8f).image(u"* ---- 取引先名(1) ----- *").check(Partner),    // 取引先名
    text(H1, 1, 1).at(11.2f, 5.8f).image(u"* 2*").check(u"T--T"),
    text(H1, 2, 1).at(17.2f, 5.8f).image(u"*2*").check(u"T-----T"),
    text(H1, 3, 1).at(20.2f, 5.8f).image(u"*- 百貨店名(2) --*").check(u"N----------------N"),
    text(H1, 4, 1).at(40.2f, 5.8f).image(u"* -(2) - *").check(u"H-----------H"),
    text(H1, 5, 1).at(61.2f, 5.8f).image(u"*--2--*").check(u"Z------Z"),
    text(H1, 6, 1).at(70.2f, 5.8f).image(u"*--(2)-*").check(u"T-------T"),
    partnerLine(7, 2).at(79.2f, 5.8f).image(u"* ---- 取引先名(2) ----- *").check(Partner),
    text(H1, 15).at(13.2f, 7.4f).image(u"*-----A-----*").check(u"A--------A"), // 明細A欄
};

// Line n: row A at 8.7 + 2n, the order quantity at 9.2 + 2n, row B at 9.7 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(11.2f, 8.7f).image(u"*商品№*").check(u"12345678"), // 商品№
    text(D, 1, 0)
        .at(11.2f, 8.7f)
        .describes()
        .strikeColumn(0)
        .image(u"*-----(A1)----*")
        .check(u"A-------------A"), // A欄の内容
    text(D, 2, 0).at(27.2f, 8.7f).describes().strikeColumn(2).image(u"*---(1)----*").check(u"H----------H"), // 品名
    corrected(D, 4, 7, 2, true)
        .at(40.3f, 8.7f)
        .strikeColumn(5)
        .image(u"99999.99")
        .imageZeroAs(u"0.0")
        .check(u"9-------9"), // 訂正納品数量
    corrected(D, 8, 10, 0, false)
        .at(60.3f, 8.7f)
        .strikeColumn(9)
        .image(u"9999999999")
        .check(u"20,000,000,000"),                                                     // 訂正原価金額
    text(D, 10, 0).at(71.2f, 8.7f).strikeColumn(11).image(u"*-1--*").check(u"H----H"), // 引合
    corrected(D, 12, 11, 0, false)
        .at(88.3f, 8.7f)
        .strikeColumn(14)
        .image(u"99999999999")
        .check(u"30,000,000,000"),                                                    // 訂正売価金額
    text(D, 14, 0).at(100.2f, 8.7f).strikeColumn(16).image(u"*(1)*").check(u"D---D"), // D欄
    amount(D, 3, 5, 0)
        .at(6.2f, 9.2f)
        .zero(Zero::Yes)
        .strikeColumn(4)
        .oldDigits(D, 4, 7, 2)
        .image(u"99999")
        .imageOld(u"9999999")
        .check(u"12345"), // 発注数量
    text(D, 1, 1).at(11.2f, 9.7f).describes().strikeColumn(1).image(u"*-----(A2)----*").check(u"A-------------A"),
    text(D, 2, 1).at(27.2f, 9.7f).describes().strikeColumn(3).image(u"*---(2)----*").check(u"H----------H"),
    amount(D, 5, 7, 2)
        .at(40.3f, 9.7f)
        .zero(Zero::Yes)
        .tested()
        .strikeColumn(6)
        .oldDigits(D, 4, 7, 2)
        .image(u"99999.99")
        .imageOld(u"9999999")
        .check(u"1234567.89")
        .checkOld(u"9999999.99"),                                       // 納品数量
    text(D, 6).at(47.3f, 9.7f).strikeColumn(7).image(u"ｺ").check(u"C"), // 単位
    amount(D, 7, 9, 0)
        .at(49.3f, 9.7f)
        .zero(Zero::Line)
        .strikeColumn(8)
        .image(u"999999999")
        .check(u"123456789"), // 原価単価
    amount(D, 9, 10, 0)
        .at(60.3f, 9.7f)
        .zero(Zero::Line)
        .strikeColumn(10)
        .oldDigits(D, 8, 10)
        .image(u"9999999999")
        .imageOld(u"9999999999")
        .check(u"1234567890")
        .checkOld(u"1234567890"), // 原価金額
    text(D, 10, 1).at(71.2f, 9.7f).strikeColumn(12).image(u"*-2--*").check(u"H----H"),
    amount(D, 11, 10, 0)
        .at(77.3f, 9.7f)
        .zero(Zero::Line)
        .strikeColumn(13)
        .image(u"9999999999")
        .check(u"1234567890"), // 売価単価
    amount(D, 13, 11, 0)
        .at(88.3f, 9.7f)
        .zero(Zero::Line)
        .strikeColumn(15)
        .oldDigits(D, 12, 11)
        .image(u"99999999999")
        .imageOld(u"99999999999")
        .check(u"12345678901")
        .checkOld(u"12345678901"), // 売価金額
    text(D, 14, 1).at(100.2f, 9.7f).strikeColumn(17).image(u"*(2)*").check(u"D---D"),
};

// Foot rows, ordered by height rather than by item. The B欄 and C欄 boxes 0 to 3 step down one line
// from 20.7. Each total at 21.7 is struck through strikeJob, with its corrected text item (F 4, 6,
// 8) as the old value, and the same items print again as digit cells at 23.7. Each date is a pair
// of year rows picked by style: ZeroOrOne at column 15.7 padded to 2, and Other one column left at
// 14.7 padded to 3.
constexpr Row Below[] = {
    text(F, 0, 0).at(47.7f, 20.7f).image(u"*B(1)-*").check(BColumn),                               // B欄
    text(F, 1, 0).at(71.2f, 20.7f).image(u"* - C(1) - *").check(CColumn),                          // C欄
    text(H1, 9, 0).at(14.7f, 21.2f).image(u"* -  納品場所(1) - *").check(u"H------------------H"), // 納品場所
    amount(F, 3, 9, 2)
        .at(38.3f, 21.7f)
        .zero(Zero::Yes)
        .strikeJob()
        .oldText(F, 4)
        .image(u"999999999")
        .imagePlain()
        .imageOld(u"Str_Data")
        .check(u"999999999.99")
        .checkOld(u"999999999.99"), // 納品合計数
    text(F, 0, 1).at(47.7f, 21.7f).image(u"*B(2)-*").check(BColumn),
    amount(F, 5, 12, 0)
        .at(58.3f, 21.7f)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 6)
        .image(u"999999999999")
        .imageOld(u"999999999999")
        .check(u"999999999999")
        .checkOld(u"999999999999"), // 合計原価金額
    text(F, 1, 1).at(71.2f, 21.7f).image(u"* - C(2) - *").check(CColumn),
    amount(F, 7, 12, 0)
        .at(87.3f, 21.7f)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 8)
        .image(u"999999999999")
        .imageOld(u"999999999999")
        .check(u"123456789012")
        .checkOld(u"123456789012"), // 合計売価金額
    text(H1, 9, 1).at(14.7f, 22.2f).image(u"* -  納品場所(2) - *").check(u"H------------------H"),
    text(F, 0, 2).at(47.7f, 22.7f).image(u"*B(3)-*").check(BColumn),
    text(F, 1, 2).at(71.2f, 22.7f).image(u"* - C(3) - *").check(CColumn),
    text(H1, 10, 0).at(14.7f, 23.2f).image(u"* -  店出場所(1) - *").check(u"S------------------S"), // 店出場所
    text(F, 0, 3).at(47.7f, 23.7f).image(u"*B(4)-*").check(BColumn),
    digitCells(F, 4, 6, 1, QuantityCells)
        .at(38.6f, 23.7f)
        .image(u"999999")
        .imagePlain()
        .imagePad(6, 2)
        .check(u"999999"), // 納品訂正合計数
    text(F, 1, 3).at(71.2f, 23.7f).image(u"* - C(4) - *").check(CColumn),
    digitCells(F, 6, 9, 0, CostCells).at(58.1f, 23.7f).image(u"999999999").check(u"999999999"), // 合計訂正原価金額
    digitCells(F, 8, 9, 0, SellingCells).at(86.6f, 23.7f).image(u"999999999").check(u"999999999"), // 合計訂正売価金額
    text(H1, 10, 1).at(14.7f, 24.2f).image(u"* -  店出場所(2) - *").check(u"S------------------S"),
    text(H1, 11).at(48.2f, 25.4f).image(u"売場名*").check(u"U-------U"),                              // 売場名
    text(F, 2, 0).at(59.2f, 25.4f).image(u"* ------------- 摘要(1) -------------- *").check(Remarks), // 摘要
    dateYear(H1, 16, DateField::Date0)
        .at(15.7f, 25.6f)
        .pad(2)
        .style(StyleIs::ZeroOrOne)
        .imagePad(0)
        .checkByStyle(DateYear), // 日付
    dateYear(H1, 16, DateField::Date0).at(14.7f, 25.6f).pad(3).style(StyleIs::Other).imagePad(0).check(u"gee"),
    dateMonth(H1, 16, DateField::Date0).at(19.7f, 25.6f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    dateDay(H1, 16, DateField::Date0).at(23.7f, 25.6f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    text(F, 2, 1).at(59.2f, 26.4f).image(u"* ------------- 摘要(2) -------------- *").check(Remarks),
    slipNoFirst(Place::Foot).at(6, 26.5f).image(u"9999").check(u"9999"),
    text(H1, 12).at(48.2f, 26.5f).image(u"内線電話").check(u"9-------9"), // 内線電話
    dateYear(H1, 17, DateField::Date1)
        .at(15.7f, 27.4f)
        .pad(2)
        .style(StyleIs::ZeroOrOne)
        .imagePad(0)
        .check(u"99"), // 納期
    dateYear(H1, 17, DateField::Date1).at(14.7f, 27.4f).pad(3).style(StyleIs::Other).imagePad(0).check(u"H99"),
    dateMonth(H1, 17, DateField::Date1).at(19.7f, 27.4f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    dateDay(H1, 17, DateField::Date1).at(23.7f, 27.4f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    text(F, 2, 2).at(59.2f, 27.4f).image(u"* ------------- 摘要(3) -------------- *").check(Remarks),
    slipNoSecond(Place::Foot).at(6, 27.5f).image(u"9999").check(u"9999"),
    text(H1, 13).at(48.2f, 27.6f).image(u"担当者*").check(u"T-------T"), // 担当者
    wholeDate(F, 9, DateField::Billing)
        .at(15.7f, 28.8f)
        .style(StyleIs::ZeroOrOne)
        .when(When::Indirect)
        .checkByStyle(BillingDate), // 請求日
    wholeDate(F, 9, DateField::Billing).at(14.7f, 28.8f).style(StyleIs::Other).when(When::Indirect).check(u"gee/MM/DD"),
    title(H1, 14).at(30, 28.8f), // 伝票種類
};

// Title text keyed by form type for the title(H1, 14) row. Keys 2 and 6 are exactly the two types
// in layout.types.
constexpr TitleEntry Titles[] = {
    {2, u"仕入伝票委託6行"},
    {6, u"仕入伝票買取6行"},
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({2, 6});
    // Set to 6, one of the two listed types. The cross-industry table sets its single type 10
    // here.
    layout.checkOtherType = 6;
    layout.kind = 0;
    // Item 7 is the header-1 item that partnerLine(7, n) reads. partnerLines = 2 matches the two
    // partnerLine rows in Above.
    layout.partnerItem = 7;
    layout.partnerLines = 2;
    layout.detailLines = 6;
    // The detail strike follows the corrected quantity: item 4, width 7, two decimals.
    // corrected(D, 4, 7, 2, true) and the oldDigits(D, 4, 7, 2) rows use the same triple, so keep
    // them in step with these fields.
    layout.strike = StrikeRule::CorrectedQuantity;
    layout.correctedItem = 4;
    layout.correctedWidth = 7;
    layout.correctedDecimals = 2;
    // 0 to 17 spans the strikeColumn numbers of the Detail rows, each used exactly once. The
    // goodsCode row carries none.
    layout.cancelFirst = 0;
    layout.cancelLast = 17;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.titles = Titles;
    return layout;
}

// Being constexpr, the whole table, including every Row chain, is built at compile time. Any
// builder call that cannot run in a constant expression fails to compile.
constexpr LayoutTable Layout = makeLayout();

} // namespace

// Returns the one static Layout. The reference stays valid for the program's lifetime, and all
// callers share the same object.
const LayoutTable& deptSixLineLayout() {
    return Layout;
}

} // namespace slipprinters
