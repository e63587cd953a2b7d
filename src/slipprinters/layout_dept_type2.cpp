/*
 * Builds the slip's single layout table at compile time and returns it by reference from
 * deptTypeTwoLayout. Three row lists hold the rows above the detail, one detail line of two rows,
 * and the rows below it. Each row is a chain of builder calls that names a source block and item,
 * a position, optional zero, strike and old-value rules, and samples for the print image and the
 * fit check. makeLayout joins those lists with scalar settings that repeat numbers the rows also
 * use: the partner item and line count, the corrected-quantity item, and the strike column range.
 */
#include "slipprinters/layout_tables.h"

// The department-store purchase slip type II (print form type 7, slip kind 1): two partner lines beside the two-box
// header items (box 0 on one line, box 1 one line lower), eight detail lines of two rows struck through by the line's
// corrected quantity, totals struck by their corrected totals, two corrected totals one digit per box, and three dates
// printed whole in six styles. Items by index in the kind's header-1, detail and footer lists; print items are header-1
// item i + 1, detail item i + 23, footer item i + 37, own slip number 0. The print image also strikes the second boxes
// of 商品コード and 品名. Columns: paper's item, value, place and Fnc_PrintItem arguments, then the print image's
// sample and what it draws differently, then the fit check's sample.
namespace slipprinters {

namespace {

// Short block names keep each row compact; every text, amount and date row below takes one of them
// to choose the header-1, detail or footer item list that its item index reads from.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

// The fit check's dates by style; styles the print position dialog does not write, beyond 8, are tried with the
// widest date of style 0.
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"99/99/99"},
                                 StyleSample{2, u"H99/99/99"},  StyleSample{3, u"YYYY･MM･DD"},
                                 StyleSample{4, u"ee･MM･DD"},   StyleSample{5, u"gee･MM･DD"},
                                 StyleSample{6, u"9999/99/99"}, StyleSample{7, u"99/99/99"},
                                 StyleSample{8, u"H99/99/99"},  StyleSample{AnyOtherStyle, u"9999/99/99"}};
// Differs from BillingDate in styles 1, 2 and 6 to 8. Styles 6 and 7 also carry a third value, 10
// and 12, which BillingDate's samples never give.
constexpr std::array OrderDate{StyleSample{0, u"9999/99/99"},     StyleSample{1, u"ee/MM/DD"},
                               StyleSample{2, u"gee/MM/DD"},      StyleSample{3, u"YYYY･MM･DD"},
                               StyleSample{4, u"ee･MM･DD"},       StyleSample{5, u"gee･MM･DD"},
                               StyleSample{6, u"YYYY MM DD", 10}, StyleSample{7, u"ee MM DD", 12},
                               StyleSample{8, u"gee MM DD"},      StyleSample{AnyOtherStyle, u"9999/99/99"}};
// Same samples as OrderDate except for the third values of styles 6 and 7, which are 21.5 and 23
// instead of 10 and 12; the two tables are separate, so editing one leaves the other unchanged.
constexpr std::array DeliveryDate{StyleSample{0, u"9999/99/99"},        StyleSample{1, u"ee/MM/DD"},
                                  StyleSample{2, u"gee/MM/DD"},         StyleSample{3, u"YYYY･MM･DD"},
                                  StyleSample{4, u"ee･MM･DD"},          StyleSample{5, u"gee･MM･DD"},
                                  StyleSample{6, u"YYYY MM DD", 21.5f}, StyleSample{7, u"ee MM DD", 23},
                                  StyleSample{8, u"gee MM DD"},         StyleSample{AnyOtherStyle, u"9999/99/99"}};
// Several rows share these check samples: Partner serves both partner lines, BColumn the five B
// rows, CColumn the three C rows and DColumn the four D rows. Changing one sample changes the fit
// check for all of its rows at once.
constexpr const char16_t* Partner = u"N----------------N";
constexpr const char16_t* BColumn = u"B-----------B";
constexpr const char16_t* CColumn = u"C-----------------C";
constexpr const char16_t* DColumn = u"D----------------------------------------------D";

// The ten printed boxes of 訂正原価合計 and 訂正売価合計.
constexpr std::array<float, 10> CostBoxes{76.9f, 78.2f, 79.5f, 80.8f, 82.2f, 83.6f, 84.9f, 86.4f, 87.7f, 89.1f};
constexpr std::array<float, 10> SellingBoxes{94.8f, 96.1f, 97.4f, 98.7f, 100.2f, 101.6f, 103, 104.3f, 105.6f, 107.1f};

// Header-1 items come in pairs at the same column: box 0 on row 6.3 and box 1 on row 7.3. The
// check-digit slip number sits at 6.8, between those two rows. The billing date shares row 4 with
// the customer code and is the only row in the file with a when condition. The two own-slip-number
// halves take rows 1 and 2 at column 6.
constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 1).image(u"9999").check(u"9999"), // own slip number
    slipNoSecond(Place::Head).at(6, 2).image(u"9999").check(u"9999"),
    customerCode(0).at(10, 4).image(u"99999999").check(u"12345678"), // 得意先№
    wholeDate(F, 11, DateField::Billing)
        .rule(DateRule::SixStyles)
        .at(104, 4)
        .when(When::Indirect)
        .checkByStyle(BillingDate),                                                     // 請求日
    text(H1, 1, 0).at(10, 6.3f).image(u"*--1-*").check(u"I----I"),                      // IDコード
    text(H1, 2, 0).at(16, 6.3f).image(u"*1*").check(u"HHH"),                            // 百貨店コード
    text(H1, 3, 0).at(19.5f, 6.3f).image(u"*1").check(u"SS"),                           // 店コード
    text(H1, 4, 0).at(21.5f, 6.3f).image(u"*-百貨店名(1)-*").check(u"N-------------N"), // 百貨店名
    text(H1, 5, 0).at(36.5f, 6.3f).image(u"*--1-*").check(u"S----S"),                   // 仕入形態
    text(H1, 6, 0).at(42.5f, 6.3f).image(u"*--1--*").check(u"H-----H"),                 // 品別番号
    text(H1, 7, 0).at(49.5f, 6.3f).image(u"*百貨店用1*").check(u"A---------A"),         // A(百貨店)
    text(H1, 8, 0).at(60.5f, 6.3f).image(u"*1*").check(u"NNN"),                         // 値札
    text(H1, 9, 0).at(63.5f, 6.3f).image(u"* 税種(1)*").check(u"Z---------Z"),          // 税種
    text(H1, 12, 0).at(74.5f, 6.3f).image(u"*-(1)--*").check(u"T---------T"),           // 取引先コード
    text(H1, 13, 0).at(82.5f, 6.3f).image(u"*1").check(u"BR"),                          // BR
    partnerLine(14, 1).at(84.5f, 6.3f).image(u"* - 取引先名(1) -*").check(Partner),     // 取引先名
    checkDigitNo(10).at(103.5f, 6.8f).image(u"99999999999").check(u"9---------9"),      // 伝票番号
    text(H1, 1, 1).at(10, 7.3f).image(u"*--2-*").check(u"I----I"),
    text(H1, 2, 1).at(16, 7.3f).image(u"*2*").check(u"HHH"),
    text(H1, 3, 1).at(19.5f, 7.3f).image(u"*2").check(u"SS"),
    text(H1, 4, 1).at(21.5f, 7.3f).image(u"*-百貨店名(2)-*").check(u"N-------------N"),
    text(H1, 5, 1).at(36.5f, 7.3f).image(u"*--2-*").check(u"S----S"),
    text(H1, 6, 1).at(42.5f, 7.3f).image(u"*--2--*").check(u"H-----H"),
    text(H1, 7, 1).at(49.5f, 7.3f).image(u"*百貨店用2*").check(u"A---------A"),
    text(H1, 8, 1).at(60.5f, 7.3f).image(u"*2*").check(u"NNN"),
    text(H1, 9, 1).at(63.5f, 7.3f).image(u"* 税種(2)*").check(u"Z---------Z"),
    text(H1, 12, 1).at(74.5f, 7.3f).image(u"*-(2)--*").check(u"T---------T"),
    text(H1, 13, 1).at(82.5f, 7.3f).image(u"*2").check(u"BR"),
    partnerLine(14, 2).at(84.5f, 7.3f).image(u"* - 取引先名(2) -*").check(Partner),
};

// Line n: row A at 10.2 + 2n, row B at 11.2 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(10, 10.2f).describes().image(u"*商品№*").check(u"12345678"), // 商品№
    text(D, 1, 0)
        .at(10, 10.2f)
        .describes()
        .strikeColumn(0)
        .image(u"* -- 商品コード(1) --- *")
        .check(u"S----------------------S"), // 商品コード
    text(D, 2, 0)
        .at(34.5f, 10.2f)
        .describes()
        .strikeColumn(2)
        .image(u"*---品名(1)---*")
        .check(u"H-------------H"), // 品名
    corrected(D, 8, 9, 0, false)
        .at(81.3f, 10.2f)
        .strikeColumn(9)
        .image(u"999999999")
        .check(u"123456789"), // 訂正原価金額
    corrected(D, 11, 9, 0, false)
        .at(99.3f, 10.2f)
        .strikeColumn(12)
        .image(u"999999999")
        .check(u"123456789"),                                                            // 訂正売価金額
    text(D, 13, 0).at(108.5f, 10.2f).strikeColumn(14).image(u"*-1--*").check(u"B----B"), // 明細備考
    text(D, 1, 1)
        .at(10, 11.2f)
        .describes()
        .image(u"* -- 商品コード(2) --- *")
        .imageStrikeColumn(1)
        .check(u"S----------------------S"),
    text(D, 2, 1).at(34.5f, 11.2f).describes().image(u"*---品名(2)---*").imageStrikeColumn(3).check(u"H-------------H"),
    amount(D, 3, 6, 1)
        .at(49.3f, 11.2f)
        .zero(Zero::Yes)
        .tested()
        .strikeColumn(4)
        .oldText(D, 5)
        .image(u"99999.9")
        .imageOld(u"99999.9")
        .check(u"123456.1")
        .checkOld(u"123456.1"),                                            // 発注数量
    text(D, 4).at(55.5f, 11.2f).strikeColumn(5).image(u"個").check(u"AA"), // 単位
    corrected(D, 5, 6, 1, true)
        .at(58.3f, 11.2f)
        .strikeColumn(6)
        .image(u"99999.9")
        .imageZeroAs(u"00")
        .check(u"123456.1"),                                                       // 訂正数量
    text(D, 6).at(64.5f, 11.2f).strikeColumn(7).image(u"*-1--*").check(u"S----S"), // 照合
    amount(D, 7, 11, 2)
        .at(70.3f, 11.2f)
        .zero(Zero::Line)
        .zeroPrice()
        .strikeColumn(8)
        .image(u"999999999.99")
        .check(u"12345678901.12"), // 原単価
    amount(D, 9, 9, 0)
        .at(81.3f, 11.2f)
        .zero(Zero::Line)
        .strikeColumn(10)
        .oldDigits(D, 8, 9)
        .image(u"999999999")
        .imageOld(u"999999999")
        .check(u"123456789")
        .checkOld(u"123456789"), // 原価金額
    amount(D, 10, 9, 0)
        .at(90.3f, 11.2f)
        .zero(Zero::Line)
        .strikeColumn(11)
        .image(u"999999999")
        .check(u"123456789"), // 売単価
    amount(D, 12, 9, 0)
        .at(99.3f, 11.2f)
        .zero(Zero::Line)
        .strikeColumn(13)
        .oldDigits(D, 11, 9)
        .image(u"999999999")
        .imageOld(u"999999999")
        .check(u"123456789")
        .checkOld(u"123456789"), // 売価金額
    text(D, 13, 1).at(108.5f, 11.2f).strikeColumn(15).image(u"*-2--*").check(u"B----B"),
};

constexpr Row Below[] = {
    amount(F, 2, 7, 1)
        .at(48.3f, 27)
        .zero(Zero::Yes)
        .strikeJob()
        .oldText(F, 3)
        .image(u"999999.9")
        .imageOld(u"99999.9")
        .check(u"1234567.1")
        .checkOld(u"1234567.1"),                                                                   // 発注合計数
    digitsOfText(F, 3, 7, 1).at(57.3f, 27).zero(Zero::Yes).image(u"999999.9").check(u"1234567.1"), // 訂正合計数
    amount(F, 4, 10, 0)
        .at(80.3f, 27)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 6)
        .image(u"9999999999")
        .imageOld(u"9999999999")
        .check(u"1234567890")
        .checkOld(u"1234567890"), // 原価金額合計
    amount(F, 7, 10, 0)
        .at(98.3f, 27)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 9)
        .image(u"9999999999")
        .imageOld(u"9999999999")
        .check(u"1234567890")
        .checkOld(u"1234567890"), // 売価金額合計
    wholeDate(H1, 20, DateField::Date0).rule(DateRule::SixStyles).at(11, 28.8f).checkByStyle(OrderDate), // 発注日
    wholeDate(H1, 21, DateField::Date1)
        .rule(DateRule::SixStyles)
        .at(22, 28.8f)
        .checkByStyle(DeliveryDate),                                               // 納品予定日
    text(H1, 11).at(32.5f, 28.8f).image(u"*-値札方法--*").check(u"N-----------N"), // 値札方法
    amount(F, 5, 10, 0)
        .at(80.3f, 28.8f)
        .zero(Zero::Yes)
        .strikeJob()
        .oldText(F, 9)
        .image(u"9999999999")
        .imageOld(u"9999999999")
        .check(u"1234567890")
        .checkOld(u"1234567890"), // 税額
    amount(F, 8, 10, 0)
        .at(98.3f, 28.8f)
        .zero(Zero::Yes)
        .strikeJob()
        .oldText(F, 9)
        .image(u"9999999999")
        .imageOld(u"9999999999")
        .check(u"1234567890")
        .checkOld(u"1234567890"),                                                      // 税抜金額
    text(F, 1, 0).at(46.5f, 29.2f).image(u"* ---- C(1) ----- *").check(CColumn),       // C欄
    text(H1, 15).at(17.5f, 30.2f).image(u"* - 納品場所 -*").check(u"N-------------N"), // 納品場所
    text(F, 0, 0).at(32.5f, 30.2f).image(u"* -- B(1) - *").check(BColumn),             // B欄
    text(F, 1, 1).at(46.5f, 30.2f).image(u"* ---- C(2) ----- *").check(CColumn),
    digitCells(F, 6, 10, 0, CostBoxes).at(76.9f, 30.4f).image(u"9999999999").check(u"9999999999"), // 訂正原価合計
    digitCells(F, 9, 10, 0, SellingBoxes).at(94.8f, 30.4f).image(u"999999999").check(u"9999999999"), // 訂正売価合計
    text(H1, 16).at(17.5f, 31.2f).image(u"* - 店出場所 -*").check(u"S-------------S"),               // 店出場所
    text(F, 0, 1).at(32.5f, 31.2f).image(u"* -- B(2) - *").check(BColumn),
    text(F, 1, 2).at(46.5f, 31.2f).image(u"* ---- C(3) ----- *").check(CColumn),
    text(F, 10, 0).at(66.5f, 31.7f).image(u"* ------------------- D(1) ------------------- *").check(DColumn), // D欄
    slipNoFirst(Place::Foot).at(6, 32.2f).image(u"9999").check(u"9999"),
    text(H1, 17).at(17.5f, 32.2f).image(u"* -- 売場名 - *").check(u"U-------------U"), // 売場名
    text(F, 0, 2).at(32.5f, 32.2f).image(u"* -- B(3) - *").check(BColumn),
    text(F, 10, 1).at(66.5f, 32.7f).image(u"* ------------------- D(2) ------------------- *").check(DColumn),
    slipNoSecond(Place::Foot).at(6, 33.2f).image(u"9999").check(u"9999"),
    text(H1, 18).at(17.5f, 33.2f).image(u"* -- 担当者 - *").check(u"T-------------T"), // 担当者
    text(F, 0, 3).at(32.5f, 33.2f).image(u"* -- B(4) - *").check(BColumn),
    text(F, 10, 2).at(66.5f, 33.7f).image(u"* ------------------- D(3) ------------------- *").check(DColumn),
    text(H1, 19).at(17.5f, 34.2f).image(u"* -- 内線 --- *").check(u"N-------------N"), // 内線
    text(F, 0, 4).at(32.5f, 34.2f).image(u"* -- B(5) - *").check(BColumn),
    text(F, 10, 3).at(66.5f, 34.7f).image(u"* ------------------- D(4) ------------------- *").check(DColumn),
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    // The type list holds only 7, and checkOtherType repeats that same 7.
    layout.types = types({7});
    layout.checkOtherType = 7;
    layout.kind = 1;
    // partnerItem 14 and partnerLines 2 match the two rows partnerLine(14, 1) and partnerLine(14,
    // 2) in Above.
    layout.partnerItem = 14;
    layout.partnerLines = 2;
    layout.detailLines = 8;
    // Item 5 with width 6 and one decimal are the same arguments as the corrected(D, 5, 6, 1,
    // true) row for 訂正数量. Changing that row's item, width or decimals without changing these
    // fields would make the strike read different figures from those printed.
    layout.strike = StrikeRule::CorrectedQuantity;
    layout.correctedItem = 5;
    layout.correctedWidth = 6;
    layout.correctedDecimals = 1;
    // The range 0 to 15 covers every strike column number the Detail rows use. strikeColumn
    // supplies 0, 2 and 4 to 15, and imageStrikeColumn alone supplies 1 and 3.
    layout.cancelFirst = 0;
    layout.cancelLast = 15;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

// Evaluated once at compile time, so makeLayout and every builder call in the row lists must stay
// usable in constant expressions.
constexpr LayoutTable Layout = makeLayout();

} // namespace

// Returns the one namespace-scope table by const reference, so every caller reads the same object.
const LayoutTable& deptTypeTwoLayout() {
    return Layout;
}

} // namespace slipprinters
