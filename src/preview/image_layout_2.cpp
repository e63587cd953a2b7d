/*
 * Defines the constant preview layout for slip kind 0, plus the title texts listed for form types
 * 2 and 6. Head, detail and foot rows each tie a field reference to a position and a sample. Rows
 * holding corrected values add strikeColumn, strikeJob, oldDigits or oldText, which name the
 * cancellation column or footer item tied to each field; the cancellation range 0 to 17 is set in
 * makeLayout. The boxes helper computes three arrays at compile time, giving the column of each
 * digit cell in a boxed total. imageLayout2 returns a reference to the single layout.
 */
#include "preview/image_layouts.h"

#include <array>

// The department-store six-line slips' image (print form types 2 and 6, slip kind 0): two partner lines, six
// detail lines of three rows, corrected values struck through by the cancellation tables, corrected totals
// drawn digit by digit into their boxes, two dates in parts and the title of the form. Years of the dates draw
// "00" as paper prints it.
namespace preview {

namespace {

using namespace slipprinters;
// Short aliases for the head, detail and footer blocks that every row below refers to.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

// Box k of a boxed total lies 1.5 columns right of box k - 1.
template <std::size_t N>
constexpr std::array<float, N> boxes(float first) {
    // The {} value-initialises every element, so the array is fully defined during constant
    // evaluation before the loop runs. When N is 0, the loop does not run and an empty array is
    // returned.
    std::array<float, N> columns{};
    for (std::size_t k = 0; k < N; ++k)
        columns[k] = first + 1.5f * float(k);
    return columns;
}

// Six cells for the corrected quantity total. The first cell column, 38.6, is also the at() column
// of the digitCells row that uses this array.
constexpr std::array<float, 6> CorrectedQuantityBoxes = boxes<6>(38.6f);
// Nine cells for each corrected money total: 58.1 to 70.1 for cost and 86.6 to 98.6 for selling.
// Each first column matches the at() column of its digitCells row.
constexpr std::array<float, 9> CorrectedCostBoxes = boxes<9>(58.1f);
constexpr std::array<float, 9> CorrectedSellingBoxes = boxes<9>(86.6f);

constexpr ImageRow Above[] = {
    draw(slipNoFirst(Place::Head).at(6, 1.0f), u"9999"),
    draw(checkDigitNo(8).at(97, 1.7f), u"99999999"),
    draw(slipNoSecond(Place::Head).at(6, 2.0f), u"9999"),
    blank(text(H1, 0).at(12, 2.2f).when(When::Indirect), u"99999999"),
    draw(text(H1, 1, 0).at(11.2f, 4.8f), u"* 1*"),
    draw(text(H1, 2, 0).at(17.2f, 4.8f), u"*1*"),
    draw(text(H1, 3, 0).at(20.2f, 4.8f), u"*- 百貨店名(1) --*"),
    draw(text(H1, 4, 0).at(40.2f, 4.8f), u"* -(1) - *"),
    draw(text(H1, 5, 0).at(61.2f, 4.8f), u"*--1--*"),
    draw(text(H1, 6, 0).at(70.2f, 4.8f), u"*--(1)-*"),
    draw(partnerLine(7, 1).at(79.2f, 4.8f), u"* ---- 取引先名(1) ----- *"),
    draw(text(H1, 1, 1).at(11.2f, 5.8f), u"* 2*"),
    draw(text(H1, 2, 1).at(17.2f, 5.8f), u"*2*"),
    draw(text(H1, 3, 1).at(20.2f, 5.8f), u"*- 百貨店名(2) --*"),
    draw(text(H1, 4, 1).at(40.2f, 5.8f), u"* -(2) - *"),
    draw(text(H1, 5, 1).at(61.2f, 5.8f), u"*--2--*"),
    draw(text(H1, 6, 1).at(70.2f, 5.8f), u"*--(2)-*"),
    draw(partnerLine(7, 2).at(79.2f, 5.8f), u"* ---- 取引先名(2) ----- *"),
    draw(text(H1, 15).at(13.2f, 7.4f), u"*-----A-----*"),
};

// Line n: row A at 8.7 + 2n, the order quantity at 9.2 + 2n, row B at 9.7 + 2n.
constexpr ImageRow Detail[] = {
    blank(text(D, 0).at(11.2f, 8.7f).when(When::Indirect).describes(), u"*商品№*"),
    draw(text(D, 1, 0).at(11.2f, 8.7f).strikeColumn(0).describes(), u"*-----(A1)----*"),
    draw(text(D, 2, 0).at(27.2f, 8.7f).strikeColumn(2).describes(), u"*---(1)----*"),
    draw(corrected(D, 4, 7, 2, true).at(40.3f, 8.7f).strikeColumn(5), u"99999.99").zeroAs(u"0.0"),
    draw(corrected(D, 8, 10, 0, false).at(60.3f, 8.7f).strikeColumn(9), u"9999999999"),
    draw(text(D, 10, 0).at(71.2f, 8.7f).strikeColumn(11), u"*-1--*"),
    draw(corrected(D, 12, 11, 0, false).at(88.3f, 8.7f).strikeColumn(14), u"99999999999"),
    draw(text(D, 14, 0).at(100.2f, 8.7f).strikeColumn(16), u"*(1)*"),
    draw(amount(D, 3, 5, 0).at(6.2f, 9.2f).zero(Zero::Yes).strikeColumn(4).oldDigits(D, 4, 7, 2), u"99999")
        .oldInSample(u"9999999"),
    draw(text(D, 1, 1).at(11.2f, 9.7f).strikeColumn(1).describes(), u"*-----(A2)----*"),
    draw(text(D, 2, 1).at(27.2f, 9.7f).strikeColumn(3).describes(), u"*---(2)----*"),
    draw(amount(D, 5, 7, 2).at(40.3f, 9.7f).zero(Zero::Yes).tested().strikeColumn(6).oldDigits(D, 4, 7, 2), u"99999.99")
        .oldInSample(u"9999999"),
    draw(text(D, 6).at(47.3f, 9.7f).strikeColumn(7), u"ｺ"),
    draw(amount(D, 7, 9, 0).at(49.3f, 9.7f).zero(Zero::Line).strikeColumn(8), u"999999999"),
    draw(amount(D, 9, 10, 0).at(60.3f, 9.7f).zero(Zero::Line).strikeColumn(10).oldDigits(D, 8, 10), u"9999999999")
        .oldInSample(u"9999999999"),
    draw(text(D, 10, 1).at(71.2f, 9.7f).strikeColumn(12), u"*-2--*"),
    draw(amount(D, 11, 10, 0).at(77.3f, 9.7f).zero(Zero::Line).strikeColumn(13), u"9999999999"),
    draw(amount(D, 13, 11, 0).at(88.3f, 9.7f).zero(Zero::Line).strikeColumn(15).oldDigits(D, 12, 11), u"99999999999")
        .oldInSample(u"99999999999"),
    draw(text(D, 14, 1).at(100.2f, 9.7f).strikeColumn(17), u"*(2)*"),
};

// Foot rows, in ascending row order. Each of the three corrected totals is drawn twice: once as an
// amount row whose strikeJob and oldText name footer items 4, 6 and 8, and once as a digitCells
// row that spreads those same items over the box arrays. Dates 16 and 17 and the billing date each
// have two rows one column apart, chosen by StyleIs::ZeroOrOne or StyleIs::Other. Their month and
// day rows pad with 0.
constexpr ImageRow Below[] = {
    draw(text(F, 0, 0).at(47.7f, 20.7f), u"*B(1)-*"),
    draw(text(F, 1, 0).at(71.2f, 20.7f), u"* - C(1) - *"),
    draw(text(H1, 9, 0).at(14.7f, 21.2f), u"* -  納品場所(1) - *"),
    draw(amount(F, 3, 9, 2).at(38.3f, 21.7f).zero(Zero::Yes).strikeJob().oldText(F, 4), u"999999999")
        .plainSample()
        .oldInSample(u"Str_Data"),
    draw(text(F, 0, 1).at(47.7f, 21.7f), u"*B(2)-*"),
    draw(amount(F, 5, 12, 0).at(58.3f, 21.7f).zero(Zero::Total).strikeJob().oldText(F, 6), u"999999999999")
        .oldInSample(u"999999999999"),
    draw(text(F, 1, 1).at(71.2f, 21.7f), u"* - C(2) - *"),
    draw(amount(F, 7, 12, 0).at(87.3f, 21.7f).zero(Zero::Total).strikeJob().oldText(F, 8), u"999999999999")
        .oldInSample(u"999999999999"),
    draw(text(H1, 9, 1).at(14.7f, 22.2f), u"* -  納品場所(2) - *"),
    draw(text(F, 0, 2).at(47.7f, 22.7f), u"*B(3)-*"),
    draw(text(F, 1, 2).at(71.2f, 22.7f), u"* - C(3) - *"),
    draw(text(H1, 10, 0).at(14.7f, 23.2f), u"* -  店出場所(1) - *"),
    draw(text(F, 0, 3).at(47.7f, 23.7f), u"*B(4)-*"),
    draw(digitCells(F, 4, 6, 2, CorrectedQuantityBoxes).at(38.6f, 23.7f), u"999999").plainSample(),
    draw(text(F, 1, 3).at(71.2f, 23.7f), u"* - C(4) - *"),
    draw(digitCells(F, 6, 9, 0, CorrectedCostBoxes).at(58.1f, 23.7f), u"999999999"),
    draw(digitCells(F, 8, 9, 0, CorrectedSellingBoxes).at(86.6f, 23.7f), u"999999999"),
    draw(text(H1, 10, 1).at(14.7f, 24.2f), u"* -  店出場所(2) - *"),
    draw(text(H1, 11).at(48.2f, 25.4f), u"売場名*"),
    draw(text(F, 2, 0).at(59.2f, 25.4f), u"* ------------- 摘要(1) -------------- *"),
    draw(dateYear(H1, 16, DateField::Date0).at(15.7f, 25.6f).style(StyleIs::ZeroOrOne)),
    draw(dateYear(H1, 16, DateField::Date0).at(14.7f, 25.6f).style(StyleIs::Other)),
    draw(dateMonth(H1, 16, DateField::Date0).pad(0).zero(Zero::Yes).at(19.7f, 25.6f)),
    draw(dateDay(H1, 16, DateField::Date0).pad(0).zero(Zero::Yes).at(23.7f, 25.6f)),
    draw(text(F, 2, 1).at(59.2f, 26.4f), u"* ------------- 摘要(2) -------------- *"),
    draw(slipNoFirst(Place::Foot).at(6, 26.5f), u"9999"),
    draw(text(H1, 12).at(48.2f, 26.5f), u"内線電話"),
    draw(dateYear(H1, 17, DateField::Date1).at(15.7f, 27.4f).style(StyleIs::ZeroOrOne)),
    draw(dateYear(H1, 17, DateField::Date1).at(14.7f, 27.4f).style(StyleIs::Other)),
    draw(dateMonth(H1, 17, DateField::Date1).pad(0).zero(Zero::Yes).at(19.7f, 27.4f)),
    draw(dateDay(H1, 17, DateField::Date1).pad(0).zero(Zero::Yes).at(23.7f, 27.4f)),
    draw(text(F, 2, 2).at(59.2f, 27.4f), u"* ------------- 摘要(3) -------------- *"),
    draw(slipNoSecond(Place::Foot).at(6, 27.5f), u"9999"),
    draw(text(H1, 13).at(48.2f, 27.6f), u"担当者*"),
    draw(wholeDate(F, 9, DateField::Billing).at(15.7f, 28.8f).style(StyleIs::ZeroOrOne).when(When::Indirect)),
    draw(wholeDate(F, 9, DateField::Billing).at(14.7f, 28.8f).style(StyleIs::Other).when(When::Indirect)),
    draw(title(H1, 14).at(30, 28.8f)),
};

// Pairs of print form type and title. Only types 2 and 6 are listed, and the title row at the end
// of Below references head item 14.
constexpr TitleEntry Titles[] = {
    {2, u"仕入伝票委託6行"},
    {6, u"仕入伝票買取6行"},
};

constexpr ImageLayout makeLayout() {
    ImageLayout layout;
    // A single slip kind, 0, serves both form types listed in Titles.
    layout.frame.kind = 0;
    layout.frame.partnerItem = 7;
    layout.frame.partnerLines = 2;
    layout.frame.detailLines = 6;
    // Strike rule by corrected quantity. Item 4 with width 7 and 2 decimals is the same item,
    // width and decimals passed to corrected(D, 4, 7, 2, true). The quantity rows pass the same
    // values to oldDigits(D, 4, 7, 2).
    layout.frame.strike = StrikeRule::CorrectedQuantity;
    layout.frame.correctedItem = 4;
    layout.frame.correctedWidth = 7;
    layout.frame.correctedDecimals = 2;
    // Cancellation columns 0 through 17 inclusive. The detail rows use each strikeColumn value in
    // this range exactly once, 18 in all.
    layout.frame.cancelFirst = 0;
    layout.frame.cancelLast = 17;
    layout.frame.titles = Titles;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

// Built at compile time, so the reference returned below is valid from program start.
constexpr ImageLayout Layout = makeLayout();

} // namespace

// Returns a reference to the one constant layout; every caller shares it.
const ImageLayout& imageLayout2() {
    return Layout;
}

} // namespace preview
