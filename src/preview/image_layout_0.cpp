/*
 * Supplies one constant image layout for the department-store purchase slips, built at compile
 * time and returned by reference. Three row tables, Above, Detail and Below, describe each drawn
 * item as a builder chain: its source block and item, position, per-type moves, zero rule, strike
 * column and sample text. makeLayout joins the tables with frame numbers that must agree with
 * them: the partner item, the line counts, the corrected item and the range of cancellation
 * columns. Type sets choose which rows draw, or where they draw, for particular print form types.
 */
#include "preview/image_layouts.h"

// The department-store purchase slips' image (print form types 0, 1, 3, 4, 5 and 15, slip kind 0): five detail
// lines of three rows (six for type 15), three partner lines, corrected values struck through by the
// cancellation tables, corrected totals, two dates in parts and the title of the form. Type 15 moves most rows
// (the second position of a row); types 3, 4 and 5 draw the footer's left column half a line higher. The zero
// rule of a line takes the printer's goods texts (品名 and the second box of A欄の内容).
namespace preview {

namespace {

using namespace slipprinters;
// One-letter aliases for the three source blocks, so each row in the tables names its block
// briefly.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;
// T15 marks rows that draw only for type 15 or move for it. T345 appears only in Below, on the
// header items placed at x 13.6 to 48. For example, the delivery place draws at y 23.2 for types 0
// and 1, at 22.7 for types 3 to 5, and at 24.0 for type 15.
constexpr TypeSet T15 = types({15});
constexpr TypeSet T345 = types({3, 4, 5});

// Header rows. forTypes limits a row to the listed types. Header item 5's first line draws at x 58
// for types 0, 1, 3 and 4, and at x 63 for type 15, so type 5 gets neither. Type 15 also draws two
// rows of its own: header item 9's second line at (25.5, 2.0) and item 5's second line at (69,
// 6.2). Item 9's first line is the delivery place, drawn in Below.
constexpr ImageRow Above[] = {
    draw(slipNoFirst(Place::Head).at(6, 1.0f), u"9999"),
    draw(partnerLine(7, 1).at(68, 1.8f).variant(T15, Keep, 1.2f), u"* --- 取引先名(1) --- *"),
    draw(slipNoSecond(Place::Head).at(6, 2.0f), u"9999"),
    draw(partnerLine(7, 2).at(68, 2.8f).variant(T15, Keep, 2.2f), u"* --- 取引先名(2) --- *"),
    draw(text(H1, 9, 1).printAs(H1, 19).at(25.5f, 2.0f).forTypes(T15), u"種類"),
    draw(partnerLine(7, 3).at(68, 3.8f).variant(T15, Keep, 3.2f), u"* --- 取引先名(3) --- *"),
    blank(text(H1, 0).at(11, 4.8f).when(When::Indirect), u"99999999"),
    draw(text(H1, 1, 0).at(10, 6.7f).variant(T15, 9.8f, 5.7f), u"* 1*"),
    draw(text(H1, 2, 0).at(14, 6.7f).variant(T15, Keep, 5.7f), u"*--1--*"),
    draw(text(H1, 3, 0).at(21, 6.7f).variant(T15, Keep, 5.7f), u"*- 百貨店名(1) -*"),
    draw(text(H1, 4, 0).at(39, 6.7f).variant(T15, Keep, 5.7f), u"* -- (1) -- *"),
    draw(text(H1, 5, 0).at(58, 6.7f).forTypes(types({0, 1, 3, 4})), u"*--1--*"),
    draw(text(H1, 6, 0).at(72, 6.7f).variant(T15, Keep, 5.7f), u"*--(1)-*"),
    draw(checkDigitNo(8).at(80.2f, 7.2f).variant(T15, Keep, 6.2f), u"99999999999"),
    draw(text(H1, 1, 1).at(10, 7.7f).variant(T15, 9.8f, 6.7f), u"* 2*"),
    draw(text(H1, 2, 1).at(14, 7.7f).variant(T15, Keep, 6.7f), u"*--2--*"),
    draw(text(H1, 3, 1).at(21, 7.7f).variant(T15, Keep, 6.7f), u"*- 百貨店名(2) -*"),
    draw(text(H1, 4, 1).at(39, 7.7f).variant(T15, Keep, 6.7f), u"* -- (2) -- *"),
    draw(text(H1, 5, 1).at(58, 7.7f).forTypes(types({0, 1, 3, 4})), u"*--2--*"),
    draw(text(H1, 5, 0).at(63, 6.2f).forTypes(T15), u"*-1-*"),
    draw(text(H1, 5, 1).printAs(H1, 18).at(69, 6.2f).forTypes(T15), u"11"),
    draw(text(H1, 6, 1).at(72, 7.7f).variant(T15, Keep, 6.7f), u"*--(2)-*"),
    draw(text(H1, 15).at(17, 9.5f).variant(T15, Keep, 8.3f), u"*----A---*"),
};

// Line n: row A at 10.7 + 2n, the order quantity at 11.2 + 2n, row B at 11.7 + 2n (type 15: 9.5, 10.0, 10.5).
constexpr ImageRow Detail[] = {
    blank(text(D, 0).at(14, 10.7f).variant(T15, Keep, 9.5f).when(When::Indirect).describes(), u"*商品№*"),
    draw(text(D, 1, 0).at(14, 10.7f).variant(T15, Keep, 9.5f).strikeColumn(0), u"*----(1)----*"),
    draw(text(D, 2, 0).at(28, 10.7f).variant(T15, Keep, 9.5f).strikeColumn(2).describes(), u"*---(1)---*"),
    draw(corrected(D, 4, 6, 0, true).at(40.3f, 10.7f).variant(T15, 39.8f, 9.5f).strikeColumn(5), u"999999"),
    draw(text(D, 6).at(47.3f, 10.7f).variant(T15, 46.9f, 9.5f).strikeColumn(7), u"ｺ"),
    draw(corrected(D, 8, 8, 0, false).at(56.3f, 10.7f).variant(T15, 55.9f, 9.5f).strikeColumn(9), u"99999999"),
    draw(corrected(D, 12, 8, 0, false).at(74.3f, 10.7f).variant(T15, 73.9f, 9.5f).strikeColumn(14), u"99999999"),
    draw(text(D, 10, 0).at(83.3f, 10.7f).variant(T15, 82.9f, 9.5f).strikeColumn(11), u"*-1-*"),
    draw(text(D, 14, 0).at(88.3f, 10.7f).variant(T15, 87.9f, 9.5f).strikeColumn(16), u"*-(1)*"),
    draw(
        amount(D, 3, 5, 0).at(8.5f, 11.2f).variant(T15, Keep, 10.0f).zero(Zero::Yes).strikeColumn(4).oldDigits(D, 4, 6),
        u"99999")
        .oldInSample(u"999999"),
    draw(text(D, 1, 1).at(14, 11.7f).variant(T15, Keep, 10.5f).strikeColumn(1).describes(), u"*----(2)----*"),
    draw(text(D, 2, 1).at(28, 11.7f).variant(T15, Keep, 10.5f).strikeColumn(3).describes(), u"*---(2)---*"),
    draw(amount(D, 5, 6, 0)
             .at(40.3f, 11.7f)
             .variant(T15, 39.8f, 10.5f)
             .zero(Zero::Yes)
             .tested()
             .strikeColumn(6)
             .oldDigits(D, 4, 6),
         u"999999")
        .oldInSample(u"999999"),
    draw(amount(D, 7, 8, 0).at(47.3f, 11.7f).variant(T15, 46.9f, 10.5f).zero(Zero::Line).strikeColumn(8), u"99999999"),
    draw(amount(D, 9, 8, 0)
             .at(56.3f, 11.7f)
             .variant(T15, 55.9f, 10.5f)
             .zero(Zero::Line)
             .strikeColumn(10)
             .oldDigits(D, 8, 8),
         u"99999999")
        .oldInSample(u"99999999"),
    draw(amount(D, 11, 8, 0).at(65.3f, 11.7f).variant(T15, 64.9f, 10.5f).zero(Zero::Line).strikeColumn(13),
         u"99999999"),
    draw(amount(D, 13, 8, 0)
             .at(74.3f, 11.7f)
             .variant(T15, 73.9f, 10.5f)
             .zero(Zero::Line)
             .strikeColumn(15)
             .oldDigits(D, 12, 8),
         u"99999999")
        .oldInSample(u"99999999"),
    draw(text(D, 10, 1).at(83.3f, 11.7f).variant(T15, 82.9f, 10.5f).strikeColumn(12), u"*-2-*"),
    draw(text(D, 14, 1).at(88.3f, 11.7f).variant(T15, 87.9f, 10.5f).strikeColumn(17), u"*-(2)*"),
};

// Footer rows. Each corrected total (items 3, 5 and 7) uses strikeJob and oldText, and items 4, 6
// and 8 are drawn two rows lower at the same x and width. For example, item 5 draws at (55.3,
// 21.7) and item 6's digits at (55.3, 23.7), both nine digits wide. Each date year has two rows
// that differ only in style and x. Under StyleIs::ZeroOrOne the year sits at x 15; under any other
// style it sits at 14, which for type 15 becomes 14.6 and 13.6.
constexpr ImageRow Below[] = {
    draw(text(F, 0, 0).at(19, 20.7f).variant(T15, 18.6f, 21.5f), u"*----(1)----*"),
    draw(text(F, 0, 1).at(19, 21.7f).variant(T15, 18.6f, 22.5f), u"*----(2)----*"),
    draw(amount(F, 3, 6, 0).at(40.3f, 21.7f).variant(T15, 39.8f, 22.5f).zero(Zero::Yes).strikeJob().oldText(F, 4),
         u"999999")
        .oldInSample(u"999999"),
    draw(amount(F, 5, 9, 0).at(55.3f, 21.7f).variant(T15, 54.9f, 22.5f).zero(Zero::Total).strikeJob().oldText(F, 6),
         u"999999999")
        .oldInSample(u"999999999"),
    draw(amount(F, 7, 9, 0).at(73.3f, 21.7f).variant(T15, 72.9f, 22.5f).zero(Zero::Total).strikeJob().oldText(F, 8),
         u"999999999")
        .oldInSample(u"999999999"),
    draw(text(H1, 9, 0).at(14, 23.2f).variant(T345, Keep, 22.7f).variant(T15, 13.6f, 24.0f), u"* -  納品場所 -- *"),
    draw(digitsOfText(F, 4, 6).at(40.3f, 23.7f).variant(T15, 39.8f, 24.5f).zero(Zero::Yes), u"999999"),
    draw(digitsOfText(F, 6, 9).at(55.3f, 23.7f).variant(T15, 54.9f, 24.5f).zero(Zero::Yes), u"999999999"),
    draw(digitsOfText(F, 8, 9).at(73.3f, 23.7f).variant(T15, 72.9f, 24.5f).zero(Zero::Yes), u"999999999"),
    draw(text(H1, 10, 0).at(14, 24.2f).variant(T345, Keep, 23.7f).variant(T15, 13.6f, 25.0f), u"* -  店出場所 -- *"),
    draw(dateYear(H1, 16, DateField::Date0)
             .at(15, 25.2f)
             .variant(T345, Keep, 24.7f)
             .variant(T15, 14.6f, 26.0f)
             .style(StyleIs::ZeroOrOne)),
    draw(dateYear(H1, 16, DateField::Date0)
             .at(14, 25.2f)
             .variant(T345, Keep, 24.7f)
             .variant(T15, 13.6f, 26.0f)
             .style(StyleIs::Other)),
    draw(
        dateMonth(H1, 16, DateField::Date0).pad(0).at(19, 25.2f).variant(T345, Keep, 24.7f).variant(T15, 18.6f, 26.0f)),
    draw(dateDay(H1, 16, DateField::Date0).pad(0).at(23, 25.2f).variant(T345, Keep, 24.7f).variant(T15, 22.6f, 26.0f)),
    draw(text(H1, 11).at(48, 25.2f).variant(T345, Keep, 24.7f).variant(T15, 47.6f, 26.0f), u"売場名*"),
    draw(text(F, 2, 0).at(57, 25.2f).variant(T15, 56.6f, 26.0f), u"* ------ 摘要(1) ------- *"),
    draw(dateYear(H1, 17, DateField::Date1)
             .at(15, 26.2f)
             .variant(T345, Keep, 25.7f)
             .variant(T15, 14.6f, 27.0f)
             .style(StyleIs::ZeroOrOne)),
    draw(dateYear(H1, 17, DateField::Date1)
             .at(14, 26.2f)
             .variant(T345, Keep, 25.7f)
             .variant(T15, 13.6f, 27.0f)
             .style(StyleIs::Other)),
    draw(
        dateMonth(H1, 17, DateField::Date1).pad(0).at(19, 26.2f).variant(T345, Keep, 25.7f).variant(T15, 18.6f, 27.0f)),
    draw(dateDay(H1, 17, DateField::Date1).pad(0).at(23, 26.2f).variant(T345, Keep, 25.7f).variant(T15, 22.6f, 27.0f)),
    draw(text(H1, 12).at(48, 26.2f).variant(T345, Keep, 25.7f).variant(T15, 47.6f, 27.0f), u"内線電話"),
    draw(text(F, 2, 1).at(57, 26.2f).variant(T15, 56.6f, 27.0f), u"* ------ 摘要(2) ------- *"),
    draw(text(F, 1, 0).at(83.3f, 26.2f).variant(T15, 82.9f, 27.0f), u"* 1 *"),
    draw(wholeDate(F, 9, DateField::Billing)
             .at(15, 27.2f)
             .variant(T345, Keep, 26.7f)
             .variant(T15, 14.6f, 28.0f)
             .style(StyleIs::ZeroOrOne)
             .when(When::Indirect)),
    draw(wholeDate(F, 9, DateField::Billing)
             .at(14, 27.2f)
             .variant(T345, Keep, 26.7f)
             .variant(T15, 13.6f, 28.0f)
             .style(StyleIs::Other)
             .when(When::Indirect)),
    draw(text(H1, 13).at(48, 27.2f).variant(T345, Keep, 26.7f).variant(T15, 47.6f, 28.0f), u"担当者*"),
    draw(text(F, 2, 2).at(57, 27.2f).variant(T15, 56.6f, 28.0f), u"* ------ 摘要(3) ------- *"),
    draw(text(F, 1, 1).at(83.3f, 27.2f).variant(T15, 82.9f, 28.0f), u"* 2 *"),
    draw(slipNoFirst(Place::Foot).at(6, 27.2f).variant(T15, 5.6f, 28.0f), u"9999"),
    draw(slipNoSecond(Place::Foot).at(6, 28.2f).variant(T15, 5.6f, 29.0f), u"9999"),
    draw(title(H1, 14).at(10, 28.2f).variant(T15, 9.6f, 28.0f)),
};

// One title per print form type this layout serves, keyed by type number. The title row at the
// foot, header item 14, passes no sample text of its own.
constexpr TitleEntry Titles[] = {
    {0, u"仕入伝票買取5行"},
    {1, u"仕入伝票委託5行"},
    {3, u"仕入伝票買取5行外税文字なし"},
    {4, u"仕入伝票委託5行外税文字なし"},
    {5, u"仕入伝票買取5行外税文字あり"},
    {15, u"百貨店統一伝票仕入伝票6行"},
};

// Because makeLayout is constexpr, Layout is fixed at compile time. Any frame field not assigned
// here keeps ImageLayout's default.
constexpr ImageLayout makeLayout() {
    ImageLayout layout;
    layout.frame.kind = 0;
    // Partner item 7 with three lines matches partnerLine(7, 1) to partnerLine(7, 3) in Above.
    layout.frame.partnerItem = 7;
    layout.frame.partnerLines = 3;
    layout.frame.detailLines = 5;
    layout.frame.moreLinesTypes = T15;
    layout.frame.moreLines = 6;
    // correctedItem and correctedWidth repeat the item 4, six digits wide, that the corrected(D,
    // 4, 6, 0, true) row and both oldDigits(D, 4, 6) rows read. All of these must change together.
    layout.frame.strike = StrikeRule::CorrectedQuantity;
    layout.frame.correctedItem = 4;
    layout.frame.correctedWidth = 6;
    // Columns 0 to 17 give 18 cancellation columns. The strikeColumn calls in Detail use each of
    // them exactly once, from item 1's first line at column 0 to item 14's second line at column
    // 17.
    layout.frame.cancelFirst = 0;
    layout.frame.cancelLast = 17;
    // The frame keeps a pointer to the constant Titles array, so the table must have static
    // storage, as it does here.
    layout.frame.titles = Titles;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

// A namespace-scope constant, so the reference returned below stays valid for the whole run and is
// shared by every caller.
constexpr ImageLayout Layout = makeLayout();

} // namespace

const ImageLayout& imageLayout0() {
    return Layout;
}

} // namespace preview
