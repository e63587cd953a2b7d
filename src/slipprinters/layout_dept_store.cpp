/*
 * Builds one compile-time LayoutTable for the five- and six-line department-store forms and
 * returns it by reference. Each row has a base paper position used by every listed type, followed
 * by overrides keyed to a type set. forTypes limits a row to a set, variant(set, Keep, y) gives a
 * set its own height, shift(set, dx, y) adds a column offset as well, and imageShift moves only
 * the print image. makeLayout joins Above, Detail and Below with the line counts, the type-15
 * extra line and the corrected-quantity strike settings.
 */
#include "slipprinters/layout_tables.h"

// The department-store purchase slip (slip kind 0) on its five-line forms, print form types 0, 1, 3, 4 and 5, and its
// six-line form, type 15: three partner lines, detail lines of three rows (A, the order quantity alone, C), struck
// through by the line's corrected quantity. The forms differ in a few rows: the tax-kind boxes, the footer's left
// column (half a line higher on types 3 to 5) and the six-line form, whose rows stand higher and whose number columns
// sit a fraction of a column further left. Items by index in the kind's header-1, detail and footer lists; print items
// are header-1 item i + 1, detail item i + 21, footer item i + 36, own slip number 0. The print image draws the number
// columns 0.3 column right of paper, and on type 15 most of the foot 0.4 column left of it. Columns: paper's item,
// value, place and Fnc_PrintItem arguments, then the print image's sample and what it draws differently, then the fit
// check's sample.
namespace slipprinters {

namespace {

// Aliases for the item lists; many foot rows (納品場所, the dates, 売場名, 担当者) read header-1 items
// through H1.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

// Fit-check samples by style for the ZeroOrOne billing-date row: a four-digit year for style 0 and
// a two-digit one for style 1. The Other-style twin checks u"H99/99/99" directly, one character
// wider than style 1's eight.
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"99/99/99"}};
// Partner is shared by the three 取引先名 lines, and Remarks below by the three 摘要 lines.
constexpr const char16_t* Partner = u"T-----------------------T";
constexpr const char16_t* Remarks = u"T--------------------------------------T";

// The set named by every type-15 override. It is also moreLinesTypes in makeLayout, so the sixth
// detail line and the moved rows apply to the same form.
constexpr TypeSet Six = types({15});
// Only the foot's left-column rows take a Short variant, each 0.5 line up (納品場所 moves from 23.2 to
// 22.7). The 摘要 and C欄 rows have none, so they keep their heights on types 3 to 5.
constexpr TypeSet Short = types({3, 4, 5});     // the footer's left column half a line higher
// Types 0, 1, 3 and 4 print the tax kind in the header boxes at column 58. Type 15 has its own
// rows at 63 and 69, limited to Six. Type 5 is in neither set, so no tax-kind row is laid out for
// it.
constexpr TypeSet TaxOwn = types({0, 1, 3, 4}); // the tax-kind boxes in the header rows

// Header rows. The partner lines step one line down from 1.8 and move to 1.2, 2.2 and 3.2 on type
// 15. The two-box items put box 0 at 6.7 and box 1 at 7.7, each one line higher on type 15; 伝票番号
// goes from 7.2 to 6.2 in the same way.
constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 1.0f).image(u"9999").check(u"9999"), // own slip number
    partnerLine(7, 1)
        .at(68, 1.8f)
        .variant(Six, Keep, 1.2f)
        .image(u"* --- 取引先名(1) --- *")
        .check(Partner), // 取引先名
    slipNoSecond(Place::Head).at(6, 2.0f).image(u"9999").check(u"9999"),
    partnerLine(7, 2).at(68, 2.8f).variant(Six, Keep, 2.2f).image(u"* --- 取引先名(2) --- *").check(Partner),
    text(H1, 9, 1)
        .printAs(H1, 19)
        .at(25.5f, 2.0f)
        .forTypes(Six)
        .image(u"種類")
        .check(u"H------------------H"), // 納品場所 box 1 as 仕入伝票種類
    partnerLine(7, 3).at(68, 3.8f).variant(Six, Keep, 3.2f).image(u"* --- 取引先名(3) --- *").check(Partner),
    customerCode(0).at(11, 4.8f).image(u"99999999").check(u"12345678"),                    // 得意先№
    text(H1, 1).at(10, 6.7f).shift(Six, -0.2f, 5.7f).image(u"* 1*").check(u"T--T"),        // 百貨店コード
    text(H1, 2).at(14, 6.7f).variant(Six, Keep, 5.7f).image(u"*--1--*").check(u"T-----T"), // 店別
    text(H1, 3)
        .at(21, 6.7f)
        .variant(Six, Keep, 5.7f)
        .image(u"*- 百貨店名(1) -*")
        .check(u"N----------------N"),                                                                 // 百貨店名
    text(H1, 4).at(39, 6.7f).variant(Six, Keep, 5.7f).image(u"* -- (1) -- *").check(u"H-----------H"), // 品別番号
    text(H1, 5).at(58, 6.7f).forTypes(TaxOwn).image(u"*--1--*").check(u"Z------Z"),                    // 税種
    text(H1, 6).at(72, 6.7f).variant(Six, Keep, 5.7f).image(u"*--(1)-*").check(u"T-------T"), // 取引先コード
    checkDigitNo(8).at(80.2f, 7.2f).variant(Six, Keep, 6.2f).image(u"99999999999").check(u"9---------9"), // 伝票番号
    text(H1, 1, 1).at(10, 7.7f).shift(Six, -0.2f, 6.7f).image(u"* 2*").check(u"T--T"),
    text(H1, 2, 1).at(14, 7.7f).variant(Six, Keep, 6.7f).image(u"*--2--*").check(u"T-----T"),
    text(H1, 3, 1).at(21, 7.7f).variant(Six, Keep, 6.7f).image(u"*- 百貨店名(2) -*").check(u"N----------------N"),
    text(H1, 4, 1).at(39, 7.7f).variant(Six, Keep, 6.7f).image(u"* -- (2) -- *").check(u"H-----------H"),
    text(H1, 5, 1).at(58, 7.7f).forTypes(TaxOwn).image(u"*--2--*").check(u"Z------Z"),
    text(H1, 5, 0).at(63, 6.2f).forTypes(Six).image(u"*-1-*").check(u"*-1-*"),
    text(H1, 5, 1).printAs(H1, 18).at(69, 6.2f).forTypes(Six).image(u"11").check(u"11"), // 税種 box 1 as 種別(右)
    text(H1, 6, 1).at(72, 7.7f).variant(Six, Keep, 6.7f).image(u"*--(2)-*").check(u"T-------T"),
    text(H1, 15).at(17, 9.5f).variant(Six, Keep, 8.3f).image(u"*----A---*").check(u"A--------A"), // 明細A欄
};

// Line n: row A at 10.7 + 2n, the order quantity at 11.2 + 2n, row C at 11.7 + 2n (type 15: 9.5, 10, 10.5).
constexpr Row Detail[] = {
    goodsCode(0).at(14, 10.7f).variant(Six, Keep, 9.5f).describes().image(u"*商品№*").check(u"12345678"), // 商品№
    text(D, 1, 0)
        .at(14, 10.7f)
        .variant(Six, Keep, 9.5f)
        .strikeColumn(0)
        .image(u"*----(1)----*")
        .check(u"A-------------A"), // A欄の内容
    text(D, 2, 0)
        .at(28, 10.7f)
        .variant(Six, Keep, 9.5f)
        .describes()
        .strikeColumn(2)
        .image(u"*---(1)---*")
        .check(u"H----------H"), // 品名
    corrected(D, 4, 6, 0, true)
        .at(40, 10.7f)
        .shift(Six, -0.1f, 9.5f)
        .strikeColumn(5)
        .image(u"999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.2f)
        .check(u"9-------9"), // 訂正納品数量
    text(D, 6)
        .at(47, 10.7f)
        .shift(Six, -0.2f, 9.5f)
        .strikeColumn(7)
        .image(u"ｺ")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"C"), // 単位
    corrected(D, 8, 8, 0, false)
        .at(56, 10.7f)
        .shift(Six, -0.2f, 9.5f)
        .strikeColumn(9)
        .image(u"99999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"20,000,000,000"), // 訂正原価金額
    corrected(D, 12, 8, 0, false)
        .at(74, 10.7f)
        .shift(Six, -0.2f, 9.5f)
        .strikeColumn(14)
        .image(u"99999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"30,000,000,000"), // 訂正売価金額
    text(D, 10, 0)
        .at(83, 10.7f)
        .variant(Six, Keep, 9.5f)
        .strikeColumn(11)
        .image(u"*-1-*")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"H----H"), // 引合
    text(D, 14, 0)
        .at(88, 10.7f)
        .variant(Six, Keep, 9.5f)
        .strikeColumn(16)
        .image(u"*-(1)*")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"D---D"), // D欄
    // 発注数量
    amount(D, 3, 5, 0)
        .at(8.5f, 11.2f)
        .variant(Six, Keep, 10.0f)
        .zero(Zero::Yes)
        .strikeColumn(4)
        .oldDigits(D, 4, 6)
        .image(u"99999")
        .imageOld(u"999999")
        .check(u"12345"),
    text(D, 1, 1)
        .at(14, 11.7f)
        .variant(Six, Keep, 10.5f)
        .describes()
        .strikeColumn(1)
        .image(u"*----(2)----*")
        .check(u"A-------------A"),
    text(D, 2, 1)
        .at(28, 11.7f)
        .variant(Six, Keep, 10.5f)
        .describes()
        .strikeColumn(3)
        .image(u"*---(2)---*")
        .check(u"H----------H"),
    // 納品数量
    amount(D, 5, 6, 0)
        .at(40, 11.7f)
        .shift(Six, -0.1f, 10.5f)
        .zero(Zero::Yes)
        .tested()
        .strikeColumn(6)
        .oldDigits(D, 4, 6)
        .image(u"999999")
        .imageOld(u"999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.2f)
        .check(u"123456")
        .checkOld(u"999999"),
    amount(D, 7, 8, 0)
        .at(47, 11.7f)
        .shift(Six, -0.2f, 10.5f)
        .zero(Zero::Line)
        .strikeColumn(8)
        .image(u"99999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"12345678"), // 原価単価
    // 原価金額
    amount(D, 9, 8, 0)
        .at(56, 11.7f)
        .shift(Six, -0.2f, 10.5f)
        .zero(Zero::Line)
        .strikeColumn(10)
        .oldDigits(D, 8, 8)
        .image(u"99999999")
        .imageOld(u"99999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"12345678")
        .checkOld(u"12345678"),
    amount(D, 11, 8, 0)
        .at(65, 11.7f)
        .shift(Six, -0.2f, 10.5f)
        .zero(Zero::Line)
        .strikeColumn(13)
        .image(u"99999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"12345678"), // 売価単価
    // 売価金額
    amount(D, 13, 8, 0)
        .at(74, 11.7f)
        .shift(Six, -0.2f, 10.5f)
        .zero(Zero::Line)
        .strikeColumn(15)
        .oldDigits(D, 12, 8)
        .image(u"99999999")
        .imageOld(u"99999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"12345678")
        .checkOld(u"12345678"),
    text(D, 10, 1)
        .at(83, 11.7f)
        .variant(Six, Keep, 10.5f)
        .strikeColumn(12)
        .image(u"*-2-*")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"H----H"),
    text(D, 14, 1)
        .at(88, 11.7f)
        .variant(Six, Keep, 10.5f)
        .strikeColumn(17)
        .image(u"*-(2)*")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"D---D"),
};

constexpr Row Below[] = {
    text(F, 0, 0).at(19, 20.7f).shift(Six, -0.4f, 21.5f).image(u"*----(1)----*").check(u"B-----------B"), // B欄
    text(F, 0, 1).at(19, 21.7f).shift(Six, -0.4f, 22.5f).image(u"*----(2)----*").check(u"B-----------B"),
    amount(F, 3, 6, 0)
        .at(40, 21.7f)
        .shift(Six, -0.1f, 22.5f)
        .zero(Zero::Yes)
        .strikeJob()
        .oldText(F, 4)
        .image(u"999999")
        .imageOld(u"999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.2f)
        .check(u"123456")
        .checkOld(u"123456"), // 納品合計数
    // 合計原価金額
    amount(F, 5, 9, 0)
        .at(55, 21.7f)
        .shift(Six, -0.2f, 22.5f)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 6)
        .image(u"999999999")
        .imageOld(u"999999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"123456789")
        .checkOld(u"123456789"),
    // 合計売価金額
    amount(F, 7, 9, 0)
        .at(73, 21.7f)
        .shift(Six, -0.2f, 22.5f)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 8)
        .image(u"999999999")
        .imageOld(u"999999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"123456789")
        .checkOld(u"123456789"),
    text(H1, 9)
        .at(14, 23.2f)
        .variant(Short, Keep, 22.7f)
        .variant(Six, Keep, 24.0f)
        .image(u"* -  納品場所 -- *")
        .imageShift(Six, -0.4f)
        .check(u"H------------------H"), // 納品場所
    digitsOfText(F, 4, 6)
        .at(40, 23.7f)
        .shift(Six, -0.1f, 24.5f)
        .zero(Zero::Yes)
        .image(u"999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.2f)
        .check(u"123456"), // 納品訂正合計数
    digitsOfText(F, 6, 9)
        .at(55, 23.7f)
        .shift(Six, -0.2f, 24.5f)
        .zero(Zero::Yes)
        .image(u"999999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"123456789"), // 合計訂正原価金額
    digitsOfText(F, 8, 9)
        .at(73, 23.7f)
        .shift(Six, -0.2f, 24.5f)
        .zero(Zero::Yes)
        .image(u"999999999")
        .imageShift(0.3f)
        .imageShift(Six, -0.1f)
        .check(u"123456789"), // 合計訂正売価金額
    text(H1, 10)
        .at(14, 24.2f)
        .variant(Short, Keep, 23.7f)
        .variant(Six, Keep, 25.0f)
        .image(u"* -  店出場所 -- *")
        .imageShift(Six, -0.4f)
        .check(u"S------------------S"), // 店出場所
    // 日付
    dateYear(H1, 16, DateField::Date0)
        .at(15, 25.2f)
        .variant(Short, Keep, 24.7f)
        .variant(Six, Keep, 26.0f)
        .pad(2)
        .style(StyleIs::ZeroOrOne)
        .imagePad(0)
        .imageShift(Six, -0.4f)
        .check(u"99"),
    dateYear(H1, 16, DateField::Date0)
        .at(14, 25.2f)
        .variant(Short, Keep, 24.7f)
        .variant(Six, Keep, 26.0f)
        .pad(3)
        .style(StyleIs::Other)
        .imagePad(0)
        .imageShift(Six, -0.4f)
        .check(u"H99"),
    dateMonth(H1, 16, DateField::Date0)
        .at(19, 25.2f)
        .variant(Short, Keep, 24.7f)
        .variant(Six, Keep, 26.0f)
        .imagePad(0)
        .imageShift(Six, -0.4f)
        .check(u"99"),
    dateDay(H1, 16, DateField::Date0)
        .at(23, 25.2f)
        .variant(Short, Keep, 24.7f)
        .variant(Six, Keep, 26.0f)
        .imagePad(0)
        .imageShift(Six, -0.4f)
        .check(u"99"),
    text(H1, 11)
        .at(48, 25.2f)
        .variant(Short, Keep, 24.7f)
        .variant(Six, Keep, 26.0f)
        .image(u"売場名*")
        .imageShift(Six, -0.4f)
        .check(u"U-------U"), // 売場名
    text(F, 2, 0)
        .at(57, 25.2f)
        .variant(Six, Keep, 26.0f)
        .image(u"* ------ 摘要(1) ------- *")
        .imageShift(Six, -0.4f)
        .check(Remarks), // 摘要
    // 納期
    dateYear(H1, 17, DateField::Date1)
        .at(15, 26.2f)
        .variant(Short, Keep, 25.7f)
        .variant(Six, Keep, 27.0f)
        .pad(2)
        .style(StyleIs::ZeroOrOne)
        .imagePad(0)
        .imageShift(Six, -0.4f)
        .check(u"99"),
    dateYear(H1, 17, DateField::Date1)
        .at(14, 26.2f)
        .variant(Short, Keep, 25.7f)
        .variant(Six, Keep, 27.0f)
        .pad(3)
        .style(StyleIs::Other)
        .imagePad(0)
        .imageShift(Six, -0.4f)
        .check(u"H99"),
    dateMonth(H1, 17, DateField::Date1)
        .at(19, 26.2f)
        .variant(Short, Keep, 25.7f)
        .variant(Six, Keep, 27.0f)
        .imagePad(0)
        .imageShift(Six, -0.4f)
        .check(u"99"),
    dateDay(H1, 17, DateField::Date1)
        .at(23, 26.2f)
        .variant(Short, Keep, 25.7f)
        .variant(Six, Keep, 27.0f)
        .imagePad(0)
        .imageShift(Six, -0.4f)
        .check(u"99"),
    text(H1, 12)
        .at(48, 26.2f)
        .variant(Short, Keep, 25.7f)
        .variant(Six, Keep, 27.0f)
        .image(u"内線電話")
        .imageShift(Six, -0.4f)
        .check(u"9-------9"), // 内線電話
    text(F, 2, 1)
        .at(57, 26.2f)
        .variant(Six, Keep, 27.0f)
        .image(u"* ------ 摘要(2) ------- *")
        .imageShift(Six, -0.4f)
        .check(Remarks),
    text(F, 1, 0)
        .at(83.3f, 26.2f)
        .variant(Six, Keep, 27.0f)
        .image(u"* 1 *")
        .imageShift(Six, -0.4f)
        .check(u"C----------C"), // C欄
    // 請求日
    wholeDate(F, 9, DateField::Billing)
        .at(15, 27.2f)
        .variant(Short, Keep, 26.7f)
        .variant(Six, Keep, 28.0f)
        .style(StyleIs::ZeroOrOne)
        .when(When::Indirect)
        .imageShift(Six, -0.4f)
        .checkByStyle(BillingDate),
    wholeDate(F, 9, DateField::Billing)
        .at(14, 27.2f)
        .variant(Short, Keep, 26.7f)
        .variant(Six, Keep, 28.0f)
        .style(StyleIs::Other)
        .when(When::Indirect)
        .imageShift(Six, -0.4f)
        .check(u"H99/99/99"),
    text(H1, 13)
        .at(48, 27.2f)
        .variant(Short, Keep, 26.7f)
        .variant(Six, Keep, 28.0f)
        .image(u"担当者*")
        .imageShift(Six, -0.4f)
        .check(u"T-------T"), // 担当者
    text(F, 2, 2)
        .at(57, 27.2f)
        .variant(Six, Keep, 28.0f)
        .image(u"* ------ 摘要(3) ------- *")
        .imageShift(Six, -0.4f)
        .check(Remarks),
    text(F, 1, 1)
        .at(83.3f, 27.2f)
        .variant(Six, Keep, 28.0f)
        .image(u"* 2 *")
        .imageShift(Six, -0.4f)
        .check(u"C----------C"),
    slipNoFirst(Place::Foot)
        .at(6, 27.2f)
        .variant(Six, Keep, 28.0f)
        .image(u"9999")
        .imageShift(Six, -0.4f)
        .check(u"9999"),
    slipNoSecond(Place::Foot)
        .at(6, 28.2f)
        .variant(Six, Keep, 29.0f)
        .image(u"9999")
        .imageShift(Six, -0.4f)
        .check(u"9999"),
    title(H1, 14)
        .at(10, 28.2f)
        .variant(Six, Keep, 28.0f)
        .zero(Zero::Yes)
        .imageZero(Zero::No)
        .imageShift(Six, -0.4f), // 伝票種類
};

// Title text by form type for the title(H1, 14) row, with one entry for each of the six types in
// layout.types. That row uses zero(Zero::Yes) for paper but imageZero(Zero::No) for the print
// image.
constexpr TitleEntry Titles[] = {
    {0, u"仕入伝票買取5行"},
    {1, u"仕入伝票委託5行"},
    {3, u"仕入伝票買取5行外税文字なし"},
    {4, u"仕入伝票委託5行外税文字なし"},
    {5, u"仕入伝票買取5行外税文字あり"},
    {15, u"百貨店統一伝票仕入伝票6行"},
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({0, 1, 3, 4, 5, 15});
    // Set to 0, the first listed type. Kind 0 is also the kind of the six-line table, which serves
    // types 2 and 6.
    layout.checkOtherType = 0;
    layout.kind = 0;
    // Item 7 is what partnerLine(7, n) reads, and partnerLines = 3 matches partnerLine rows 1 to 3
    // in Above.
    layout.partnerItem = 7;
    layout.partnerLines = 3;
    layout.detailLines = 5;
    layout.moreLinesTypes = Six;
    layout.moreLines = 6;
    // Same strike setup as the six-line table, but with width 6 and correctedDecimals left
    // unassigned. This matches corrected(D, 4, 6, 0, true) and oldDigits(D, 4, 6), so change them
    // together.
    layout.strike = StrikeRule::CorrectedQuantity;
    layout.correctedItem = 4;
    layout.correctedWidth = 6;
    // 0 to 17 covers the Detail rows' strikeColumn values, each used exactly once.
    layout.cancelFirst = 0;
    layout.cancelLast = 17;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.titles = Titles;
    return layout;
}

// Constant-initialized at compile time, so every row chain and TypeSet above must be usable in a
// constant expression.
constexpr LayoutTable Layout = makeLayout();

} // namespace

// Returns the single static table; all callers share it for the program's lifetime.
const LayoutTable& deptStoreLayout() {
    return Layout;
}

} // namespace slipprinters
