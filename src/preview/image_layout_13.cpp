/*
 * Builds two constant preview layouts that share one set of head rows and one set of foot rows,
 * and differ only in slip kind and in their detail row table. Each row ties a field reference
 * (block, item, optional sub-index) to a column and row position and a sample text. Calls such as
 * when, zero, tested and describes adjust how that field is drawn. makeLayout fills the frame
 * fields and the three row spans, and imageLayout13 and imageLayout14 return references to the two
 * resulting constants.
 */
#include "preview/image_layouts.h"

// The sports goods slips' images (print form types 13 and 14, slip kinds 7 and 8): six customer and six partner
// lines at the head, eight detail lines of two rows, no strike-through. Both forms share their header and
// footer rows (slip kind 8 shares the header and footer items of kind 7); type II's detail lines carry four
// size and quantity pairs.
namespace preview {

namespace {

using namespace slipprinters;
// Short aliases for the three blocks that field references point into; every row in the tables
// below names one of them.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr ImageRow Above[] = {
    draw(text(H1, 1, 0).at(10.5f, 1.2f), u"* -------- 得意先(1) -------- *"),
    draw(partnerLine(5, 1).at(88, 1.2f), u"* ------ 取引先(1) ----- *"),
    draw(slipNoFirst(Place::Head).at(6, 2.2f), u"9999"),
    draw(text(H1, 1, 1).at(10.5f, 2.2f), u"* -------- 得意先(2) -------- *"),
    blank(text(H1, 0).at(45, 2.2f).when(When::Indirect), u"99999999"),
    draw(wholeDate(F, 10, DateField::Billing).at(76, 2.2f).when(When::Indirect)),
    draw(partnerLine(5, 2).at(88, 2.2f), u"* ------ 取引先(2) ----- *"),
    draw(slipNoSecond(Place::Head).at(6, 3.2f), u"9999"),
    draw(text(H1, 1, 2).at(10.5f, 3.2f), u"* -------- 得意先(3) -------- *"),
    draw(partnerLine(5, 3).at(88, 3.2f), u"* ------ 取引先(3) ----- *"),
    draw(text(H1, 1, 3).at(10.5f, 4.2f), u"* -------- 得意先(4) -------- *"),
    draw(text(H1, 2).at(43.5f, 4.2f), u"a欄タイトル"),
    draw(partnerLine(5, 4).at(88, 4.2f), u"* ------ 取引先(4) ----- *"),
    draw(text(H1, 1, 4).at(10.5f, 5.2f), u"* -------- 得意先(5) -------- *"),
    draw(partnerLine(5, 5).at(88, 5.2f), u"* ------ 取引先(5) ----- *"),
    draw(text(H1, 3).at(43.5f, 5.7f), u"* a欄内容 *"),
    draw(wholeDate(H1, 6, DateField::Date0).at(55, 5.7f)),
    draw(checkDigitNo(7).at(66, 5.7f), u"9999999999"),
    draw(text(H1, 4).at(76.5f, 5.7f), u"9999999999"),
    draw(text(H1, 1, 5).at(10.5f, 6.2f), u"* -------- 得意先(6) -------- *"),
    draw(partnerLine(5, 6).at(88, 6.2f), u"* ------ 取引先(6) ----- *"),
};

// Type I, line n: row A at 9.1 + 2n, row B at 10.1 + 2n.
constexpr ImageRow DetailI[] = {
    blank(text(D, 0).at(11, 9.1f).when(When::Indirect).describes(), u"99999999"),
    draw(text(D, 1).at(11, 9.1f).when(When::Direct).describes(), u"* -------------------- 品名 -------------------- *"),
    draw(text(D, 1).at(21, 9.1f).when(When::Indirect).describes(),
         u"* -------------------- 品名 -------------------- *"),
    draw(text(D, 3).at(61, 9.1f).describes(), u"*SIZE *"),
    draw(text(D, 7, 0).at(77, 9.1f), u"*1*"),
    draw(text(D, 10, 0).at(96, 9.1f), u"* - 明細備考(1) -*"),
    draw(text(D, 2).at(11, 10.1f).describes(), u"* -------------------- 品番 -------------------- *"),
    draw(text(D, 4).at(61, 10.1f).describes(), u"*規格 *"),
    draw(amount(D, 5, 6, 0).at(68, 10.1f).zero(Zero::Yes).tested(), u"999999"),
    draw(text(D, 6).at(74, 10.1f), u"*-*"),
    draw(text(D, 7, 1).at(77, 10.1f), u"*2*"),
    draw(amount(D, 8, 7, 0).at(80, 10.1f).zero(Zero::Line), u"9999999"),
    draw(amount(D, 9, 9, 0).at(87, 10.1f).zero(Zero::Line), u"999999999"),
    draw(text(D, 10, 1).at(96, 10.1f), u"* - 明細備考(2) -*"),
};

// Type II, line n: row A at 9.1 + 2n, row B at 10.1 + 2n; each size text 0.2 column left of its quantity.
constexpr ImageRow DetailII[] = {
    blank(text(D, 0).at(10, 9.1f).when(When::Indirect).describes(), u"99999999"),
    draw(text(D, 1).at(10, 9.1f).when(When::Direct).describes(), u"* ---------- 品名 ---------- *"),
    draw(text(D, 1).at(20, 9.1f).when(When::Indirect).describes(), u"* ---------- 品名 ---------- *"),
    draw(text(D, 3).at(40, 9.1f).describes(), u"*SIZE1*"),
    draw(text(D, 5).at(47, 9.1f).describes(), u"*SIZE2*"),
    draw(text(D, 7).at(54, 9.1f).describes(), u"*SIZE3*"),
    draw(text(D, 9).at(61, 9.1f).describes(), u"*SIZE4*"),
    draw(text(D, 13, 0).at(77, 9.1f), u"*1*"),
    draw(text(D, 16, 0).at(96, 9.1f), u"* - 明細備考(1) -*"),
    draw(text(D, 2).at(10, 10.1f).describes(), u"* ---------- 品番 ---------- *"),
    draw(amount(D, 4, 7, 0).at(40.2f, 10.1f).zero(Zero::Yes).tested(), u"9999999"),
    draw(amount(D, 6, 7, 0).at(47.2f, 10.1f).zero(Zero::Yes).tested(), u"9999999"),
    draw(amount(D, 8, 7, 0).at(54.2f, 10.1f).zero(Zero::Yes).tested(), u"9999999"),
    draw(amount(D, 10, 7, 0).at(61.2f, 10.1f).zero(Zero::Yes).tested(), u"9999999"),
    draw(amount(D, 11, 6, 0).at(68.2f, 10.1f).zero(Zero::Yes), u"999999"),
    draw(text(D, 12).at(74, 10.1f), u"*-*"),
    draw(text(D, 13, 1).at(77, 10.1f), u"*2*"),
    draw(amount(D, 14, 7, 0).at(80.2f, 10.1f).zero(Zero::Line), u"9999999"),
    draw(amount(D, 15, 9, 0).at(87.2f, 10.1f).zero(Zero::Line), u"999999999"),
    draw(text(D, 16, 1).at(96, 10.1f), u"* - 明細備考(2) -*"),
};

// Foot rows shared by both layouts. The slip numbers at column 6, rows 27.1 and 28.1, repeat the
// head copies at rows 2.2 and 3.2. Footer items 3 and 5 are built with digitsOfText instead of
// amount. The totals of items 7 and 9 use Zero::Total, while the other numeric foot fields use
// Zero::Yes.
constexpr ImageRow Below[] = {
    draw(text(F, 0, 0).at(11, 25.1f), u"* --- 送り先・備考(1) --- *"),
    draw(text(F, 0, 1).at(11, 26.1f), u"* --- 送り先・備考(2) --- *"),
    draw(text(F, 1).at(61, 26.1f), u"* -運送方法-*"),
    draw(digitsOfText(F, 3, 6).at(74.2f, 26.1f).zero(Zero::Yes), u"999999"),
    draw(digitsOfText(F, 5, 7).at(80.2f, 26.1f).zero(Zero::Yes), u"9999999"),
    draw(amount(F, 7, 9, 0).at(87.2f, 26.1f).zero(Zero::Total), u"999999999"),
    draw(amount(F, 8, 8, 0).at(96.2f, 26.1f).zero(Zero::Yes), u"99999999"),
    draw(amount(F, 9, 10, 0).at(104.2f, 26.1f).zero(Zero::Total), u"9999999999"),
    draw(slipNoFirst(Place::Foot).at(6, 27.1f), u"9999"),
    draw(text(F, 0, 2).at(11, 27.1f), u"* --- 送り先・備考(3) --- *"),
    draw(slipNoSecond(Place::Foot).at(6, 28.1f), u"9999"),
    draw(text(F, 0, 3).at(11, 28.1f), u"* --- 送り先・備考(4) --- *"),
    draw(text(F, 2).at(61, 28.1f), u"* -- d欄 ---*"),
    draw(amount(F, 4, 6, 0).at(74.2f, 28.1f).zero(Zero::Yes), u"999999"),
    draw(text(F, 6).at(80.2f, 28.1f), u"*-----*"),
};

// Only kind and the detail span vary between calls, so both forms get partner item 5, six partner
// lines, eight detail lines and the same Above and Below tables. The function is constexpr and is
// used for constant initialisation below.
constexpr ImageLayout makeLayout(int kind, std::span<const ImageRow> detail) {
    ImageLayout layout;
    layout.frame.kind = kind;
    layout.frame.partnerItem = 5;
    // Six partner lines, which matches the partnerLine rows 1 to 6 in Above.
    layout.frame.partnerLines = 6;
    layout.frame.detailLines = 8;
    // No strike rule, corrected item, cancellation range or titles are set here, unlike the
    // department-store and furniture layouts. Those frame fields keep the defaults that
    // ImageLayout's initialisation gives.
    layout.above = Above;
    layout.detail = detail;
    layout.below = Below;
    return layout;
}

// Both layouts are initialised at compile time, so the references returned below are valid from
// program start and do not depend on the order of static initialisation.
constexpr ImageLayout LayoutI = makeLayout(7, DetailI);
constexpr ImageLayout LayoutII = makeLayout(8, DetailII);

} // namespace

const ImageLayout& imageLayout13() {
    return LayoutI;
}

// Returns the type II layout (slip kind 8), whose detail rows are DetailII. Its head and foot rows
// are the same tables that imageLayout13's layout uses.
const ImageLayout& imageLayout14() {
    return LayoutII;
}

} // namespace preview
