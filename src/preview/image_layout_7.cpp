/*
 * Defines the constant preview layout for slip kind 1. Head, detail and foot row tables tie field
 * references to positions and samples. Detail rows carry strikeColumn indices 0 to 15, which
 * matches the cancellation range set in makeLayout. Foot totals carry strikeJob with oldText
 * naming a footer item. Two hand-listed arrays give the column of each digit cell for the two
 * boxed corrected totals. Whole dates use DateRule::SixStyles, and makeLayout sets the strike rule
 * by corrected quantity on detail item 5.
 */
#include "preview/image_layouts.h"

#include <array>

// The department-store purchase slip type II's image (print form type 7, slip kind 1): header items in two
// boxes, two partner lines, eight detail lines of two rows with the corrected amounts above the amounts they
// correct, strike-through by the cancellation tables and of five totals by their corrected totals, two
// corrected totals drawn one digit per box, dates whole in six styles.
namespace preview {

namespace {

using namespace slipprinters;
// Short aliases for the head, detail and footer blocks that the row tables refer to.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr std::array<float, 10> CorrectedCostBoxes{76.9f, 78.2f, 79.5f, 80.8f, 82.2f,
                                                   83.6f, 84.9f, 86.4f, 87.7f, 89.1f};
// Ten cell columns for the corrected selling total, also with uneven steps of 1.3 to 1.5. The
// first, 94.8, equals its digitCells row's at() column.
constexpr std::array<float, 10> CorrectedSellingBoxes{94.8f,  96.1f,  97.4f,  98.7f,  100.2f,
                                                      101.6f, 103.0f, 104.3f, 105.6f, 107.1f};

constexpr ImageRow Above[] = {
    draw(slipNoFirst(Place::Head).at(6, 1.0f), u"9999"),
    draw(slipNoSecond(Place::Head).at(6, 2.0f), u"9999"),
    blank(text(H1, 0).at(10, 4.0f).when(When::Indirect), u"99999999"),
    draw(wholeDate(F, 11, DateField::Billing).rule(DateRule::SixStyles).at(104, 4.0f).when(When::Indirect)),
    draw(text(H1, 1, 0).at(10, 6.3f), u"*--1-*"),
    draw(text(H1, 2, 0).at(16, 6.3f), u"*1*"),
    draw(text(H1, 3, 0).at(19.5f, 6.3f), u"*1"),
    draw(text(H1, 4, 0).at(21.5f, 6.3f), u"*-百貨店名(1)-*"),
    draw(text(H1, 5, 0).at(36.5f, 6.3f), u"*--1-*"),
    draw(text(H1, 6, 0).at(42.5f, 6.3f), u"*--1--*"),
    draw(text(H1, 7, 0).at(49.5f, 6.3f), u"*百貨店用1*"),
    draw(text(H1, 8, 0).at(60.5f, 6.3f), u"*1*"),
    draw(text(H1, 9, 0).at(63.5f, 6.3f), u"* 税種(1)*"),
    draw(text(H1, 12, 0).at(74.5f, 6.3f), u"*-(1)--*"),
    draw(text(H1, 13, 0).at(82.5f, 6.3f), u"*1"),
    draw(partnerLine(14, 1).at(84.5f, 6.3f), u"* - 取引先名(1) -*"),
    draw(checkDigitNo(10).at(103.5f, 6.8f), u"99999999999"),
    draw(text(H1, 1, 1).at(10, 7.3f), u"*--2-*"),
    draw(text(H1, 2, 1).at(16, 7.3f), u"*2*"),
    draw(text(H1, 3, 1).at(19.5f, 7.3f), u"*2"),
    draw(text(H1, 4, 1).at(21.5f, 7.3f), u"*-百貨店名(2)-*"),
    draw(text(H1, 5, 1).at(36.5f, 7.3f), u"*--2-*"),
    draw(text(H1, 6, 1).at(42.5f, 7.3f), u"*--2--*"),
    draw(text(H1, 7, 1).at(49.5f, 7.3f), u"*百貨店用2*"),
    draw(text(H1, 8, 1).at(60.5f, 7.3f), u"*2*"),
    draw(text(H1, 9, 1).at(63.5f, 7.3f), u"* 税種(2)*"),
    draw(text(H1, 12, 1).at(74.5f, 7.3f), u"*-(2)--*"),
    draw(text(H1, 13, 1).at(82.5f, 7.3f), u"*2"),
    draw(partnerLine(14, 2).at(84.5f, 7.3f), u"* - 取引先名(2) -*"),
};

// Line n: row A at 10.2 + 2n, row B at 11.2 + 2n.
constexpr ImageRow Detail[] = {
    blank(text(D, 0).at(10, 10.2f).when(When::Indirect).describes(), u"*商品№*"),
    draw(text(D, 1, 0).at(10, 10.2f).strikeColumn(0).describes(), u"* -- 商品コード(1) --- *"),
    draw(text(D, 2, 0).at(34.5f, 10.2f).strikeColumn(2).describes(), u"*---品名(1)---*"),
    draw(corrected(D, 8, 9, 0, false).at(81.3f, 10.2f).strikeColumn(9), u"999999999"),
    draw(corrected(D, 11, 9, 0, false).at(99.3f, 10.2f).strikeColumn(12), u"999999999"),
    draw(text(D, 13, 0).at(108.5f, 10.2f).strikeColumn(14), u"*-1--*"),
    draw(text(D, 1, 1).at(10, 11.2f).strikeColumn(1).describes(), u"* -- 商品コード(2) --- *"),
    draw(text(D, 2, 1).at(34.5f, 11.2f).strikeColumn(3).describes(), u"*---品名(2)---*"),
    draw(amount(D, 3, 6, 1).at(49.3f, 11.2f).zero(Zero::Yes).tested().strikeColumn(4).oldText(D, 5), u"99999.9")
        .oldInSample(u"99999.9"),
    draw(text(D, 4).at(55.5f, 11.2f).strikeColumn(5), u"個"),
    draw(corrected(D, 5, 6, 1, true).at(58.3f, 11.2f).strikeColumn(6), u"99999.9").zeroAs(u"00"),
    draw(text(D, 6).at(64.5f, 11.2f).strikeColumn(7), u"*-1--*"),
    draw(amount(D, 7, 11, 2).at(70.3f, 11.2f).zero(Zero::Line).zeroPrice().strikeColumn(8), u"999999999.99"),
    draw(amount(D, 9, 9, 0).at(81.3f, 11.2f).zero(Zero::Line).strikeColumn(10).oldDigits(D, 8, 9), u"999999999")
        .oldInSample(u"999999999"),
    draw(amount(D, 10, 9, 0).at(90.3f, 11.2f).zero(Zero::Line).strikeColumn(11), u"999999999"),
    draw(amount(D, 12, 9, 0).at(99.3f, 11.2f).zero(Zero::Line).strikeColumn(13).oldDigits(D, 11, 9), u"999999999")
        .oldInSample(u"999999999"),
    draw(text(D, 13, 1).at(108.5f, 11.2f).strikeColumn(15), u"*-2--*"),
};

// Foot rows. Footer items 2, 4, 5, 7 and 8 are totals drawn with strikeJob, with oldText items 3,
// 6, 9, 9 and 9 in that order. Items 6 and 9 are also spread one digit per cell over the two box
// arrays. Item 3 is drawn beside its total through digitsOfText with one decimal.
constexpr ImageRow Below[] = {
    draw(amount(F, 2, 7, 1).at(48.3f, 27.0f).zero(Zero::Yes).strikeJob().oldText(F, 3), u"999999.9")
        .oldInSample(u"99999.9"),
    draw(digitsOfText(F, 3, 7, 1).at(57.3f, 27.0f).zero(Zero::Yes), u"999999.9"),
    draw(amount(F, 4, 10, 0).at(80.3f, 27.0f).zero(Zero::Total).strikeJob().oldText(F, 6), u"9999999999")
        .oldInSample(u"9999999999"),
    draw(amount(F, 7, 10, 0).at(98.3f, 27.0f).zero(Zero::Total).strikeJob().oldText(F, 9), u"9999999999")
        .oldInSample(u"9999999999"),
    draw(wholeDate(H1, 20, DateField::Date0).rule(DateRule::SixStyles).at(11, 28.8f)),
    draw(wholeDate(H1, 21, DateField::Date1).rule(DateRule::SixStyles).at(22, 28.8f)),
    draw(text(H1, 11).at(32.5f, 28.8f), u"*-値札方法--*"),
    draw(amount(F, 5, 10, 0).at(80.3f, 28.8f).zero(Zero::Yes).strikeJob().oldText(F, 9), u"9999999999")
        .oldInSample(u"9999999999"),
    draw(amount(F, 8, 10, 0).at(98.3f, 28.8f).zero(Zero::Yes).strikeJob().oldText(F, 9), u"9999999999")
        .oldInSample(u"9999999999"),
    draw(text(F, 1, 0).at(46.5f, 29.2f), u"* ---- C(1) ----- *"),
    draw(text(H1, 15).at(17.5f, 30.2f), u"* - 納品場所 -*"),
    draw(text(F, 0, 0).at(32.5f, 30.2f), u"* -- B(1) - *"),
    draw(text(F, 1, 1).at(46.5f, 30.2f), u"* ---- C(2) ----- *"),
    draw(digitCells(F, 6, 10, 0, CorrectedCostBoxes).at(76.9f, 30.4f), u"9999999999"),
    draw(digitCells(F, 9, 10, 0, CorrectedSellingBoxes).at(94.8f, 30.4f), u"999999999"),
    draw(text(H1, 16).at(17.5f, 31.2f), u"* - 店出場所 -*"),
    draw(text(F, 0, 1).at(32.5f, 31.2f), u"* -- B(2) - *"),
    draw(text(F, 1, 2).at(46.5f, 31.2f), u"* ---- C(3) ----- *"),
    draw(text(F, 10, 0).at(66.5f, 31.7f), u"* ------------------- D(1) ------------------- *"),
    draw(slipNoFirst(Place::Foot).at(6, 32.2f), u"9999"),
    draw(text(H1, 17).at(17.5f, 32.2f), u"* -- 売場名 - *"),
    draw(text(F, 0, 2).at(32.5f, 32.2f), u"* -- B(3) - *"),
    draw(text(F, 10, 1).at(66.5f, 32.7f), u"* ------------------- D(2) ------------------- *"),
    draw(slipNoSecond(Place::Foot).at(6, 33.2f), u"9999"),
    draw(text(H1, 18).at(17.5f, 33.2f), u"* -- 担当者 - *"),
    draw(text(F, 0, 3).at(32.5f, 33.2f), u"* -- B(4) - *"),
    draw(text(F, 10, 2).at(66.5f, 33.7f), u"* ------------------- D(3) ------------------- *"),
    draw(text(H1, 19).at(17.5f, 34.2f), u"* -- 内線 --- *"),
    draw(text(F, 0, 4).at(32.5f, 34.2f), u"* -- B(5) - *"),
    draw(text(F, 10, 3).at(66.5f, 34.7f), u"* ------------------- D(4) ------------------- *"),
};

constexpr ImageLayout makeLayout() {
    ImageLayout layout;
    // Slip kind 1; no titles are set, so the frame's titles field keeps its default.
    layout.frame.kind = 1;
    layout.frame.partnerItem = 14;
    layout.frame.partnerLines = 2;
    layout.frame.detailLines = 8;
    // Strike rule by corrected quantity on detail item 5, with width 6 and 1 decimal. These are
    // the same item, width and decimals passed to corrected(D, 5, 6, 1, true) in the detail rows.
    // The quantity row itself takes its old value through oldText(D, 5).
    layout.frame.strike = StrikeRule::CorrectedQuantity;
    layout.frame.correctedItem = 5;
    layout.frame.correctedWidth = 6;
    layout.frame.correctedDecimals = 1;
    // Cancellation columns 0 to 15 inclusive. The detail rows use each strikeColumn value in this
    // range once, 16 in all.
    layout.frame.cancelFirst = 0;
    layout.frame.cancelLast = 15;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

// Built at compile time, so the reference returned below is valid from program start.
constexpr ImageLayout Layout = makeLayout();

} // namespace

// Returns a reference to the one constant layout, shared by every caller.
const ImageLayout& imageLayout7() {
    return Layout;
}

} // namespace preview
