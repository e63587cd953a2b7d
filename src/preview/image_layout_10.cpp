/*
 * Supplies the constant image layout for the cross-industry slip, built at compile time and
 * returned by reference. Three row tables place each item by block, position and zero rule. The
 * frame names partner item 6 with three lines and eight detail lines. It sets no strike rule and
 * no titles.
 */
#include "preview/image_layouts.h"

// The cross-industry slip's image (print form type 10, slip kind 4): three partner lines, the header dates as
// six digits without separators, eight detail lines of two rows, no strike-through.
namespace preview {

namespace {

using namespace slipprinters;
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr ImageRow Above[] = {
    draw(text(H1, 0).at(10, 1.2f), u"99999999"),
    draw(text(H1, 2, 0).at(20, 1.2f), u"* ------ 得意先(1) -------- *"),
    draw(partnerLine(6, 1).at(79.5f, 1.2f), u"* ----- 取引先(1) ------ *"),
    draw(slipNoFirst(Place::Head).at(6, 2.2f), u"9999"),
    draw(partnerLine(6, 2).at(79.5f, 2.2f), u"* ----- 取引先(2) ------ *"),
    draw(slipNoSecond(Place::Head).at(6, 3.2f), u"9999"),
    draw(text(H1, 1).at(10, 3.2f), u"99999999"),
    draw(text(H1, 2, 1).at(20, 3.2f), u"* ------ 得意先(2) -------- *"),
    draw(partnerLine(6, 3).at(79.5f, 3.2f), u"* ----- 取引先(3) ------ *"),
    draw(text(H1, 3).at(10, 5.2f), u"999999999"),
    draw(text(H1, 4).at(20, 5.2f), u"* ------- お届け先名 ------ *"),
    draw(text(H1, 5, 0).at(20, 6.2f), u"* ----- お届先住所(1) ----- *"),
    draw(text(H1, 5, 1).at(20, 7.2f), u"* ----- お届先住所(2) ----- *"),
    draw(text(H1, 7).at(53, 7.2f), u"*-*"),
    draw(text(H1, 8).at(56, 7.2f), u"99999999"),
    draw(sixDigitDate(H1, 9, DateField::Date0).at(64, 7.2f)),
    draw(text(H1, 10).at(70, 7.2f), u"*----*"),
    draw(text(H1, 11).at(76, 7.2f), u"999"),
    draw(text(H1, 12).at(79, 7.2f), u"*------*"),
    draw(checkDigitNo(13).at(87.5f, 7.2f), u"9999999999"),
    draw(sixDigitDate(H1, 14, DateField::Date1).at(99.2f, 7.2f)),
    draw(sixDigitDate(H1, 15, DateField::Date2).at(107.2f, 7.2f)),
    draw(text(H1, 16).at(96, 8.2f), u"*---明細備考名---*"),
};

// Line n: row A at 9.2 + 2n, row B at 10.2 + 2n.
constexpr ImageRow Detail[] = {
    blank(text(D, 0).at(11, 9.2f).when(When::Indirect).describes(), u"99999999"),
    draw(text(D, 1, 0).at(11, 9.2f).when(When::Direct).describes(), u"* -------------- 品名(1) ------------- *"),
    draw(text(D, 1, 0).at(21, 9.2f).when(When::Indirect).describes(), u"* -------------- 品名(1) ------------- *"),
    draw(text(D, 6).at(76, 9.2f), u"**"),
    draw(text(D, 9, 0).at(96, 9.2f), u"* --- 備考(1) -- *"),
    draw(text(D, 1, 1).at(11, 10.2f).describes(), u"* -------------- 品名(2) ------------- *"),
    draw(amount(D, 2, 5, 0).at(51, 10.2f).zero(Zero::Yes), u"99999"),
    draw(amount(D, 3, 5, 0).at(56, 10.2f).zero(Zero::Yes), u"99999"),
    draw(amount(D, 4, 7, 0).at(61.2f, 10.2f).zero(Zero::Yes), u"9999999"),
    draw(amount(D, 5, 7, 0).at(69.2f, 10.2f).zero(Zero::Yes).tested(), u"9999999"),
    draw(amount(D, 7, 10, 2).at(76.2f, 10.2f).zero(Zero::Line).zeroPrice(), u"99999999.99"),
    draw(amount(D, 8, 10, 0).at(86.2f, 10.2f).zero(Zero::Line), u"9999999999"),
    draw(text(D, 9, 1).at(96, 10.2f), u"* --- 備考(2) -- *"),
};

constexpr ImageRow Below[] = {
    draw(slipNoFirst(Place::Foot).at(6, 26.2f), u"9999"),
    draw(text(F, 0, 0).at(11, 26.2f), u"* ------------- 摘要(1) -------------- *"),
    draw(amount(F, 1, 5, 0).at(56, 26.2f).zero(Zero::Yes), u"99999"),
    draw(amount(F, 2, 7, 0).at(61.2f, 26.2f).zero(Zero::Yes), u"9999999"),
    draw(amount(F, 3, 7, 0).at(69.2f, 26.2f).zero(Zero::Yes), u"9999999"),
    draw(amount(F, 4, 12, 0).at(84.2f, 26.2f).zero(Zero::Total), u"999999999999"),
    draw(slipNoSecond(Place::Foot).at(6, 27.2f), u"9999"),
    draw(text(F, 0, 1).at(11, 27.2f), u"* ------------- 摘要(2) -------------- *"),
    draw(text(F, 0, 2).at(11, 28.2f), u"* ------------- 摘要(3) -------------- *"),
    draw(wholeDate(F, 5, DateField::Billing).rule(DateRule::EraYear).at(104, 28.2f).when(When::Indirect)),
};

constexpr ImageLayout makeLayout() {
    ImageLayout layout;
    layout.frame.kind = 4;
    layout.frame.partnerItem = 6;
    layout.frame.partnerLines = 3;
    // Item 1's first line draws at x 11 under When::Direct and at x 21 under When::Indirect. The
    // blank row for item 0 uses x 11 in indirect mode.
    layout.frame.detailLines = 8;
    layout.above = Above;
    // The unit price row, amount(D, 7, 10, 2), is the only detail row with decimals: ten digits,
    // two after the point, as its sample 99999999.99 shows. It is also the only row with
    // zeroPrice.
    layout.detail = Detail;
    layout.below = Below;
    // Strike rule, titles and the extra-line fields are not assigned, so they keep ImageLayout's
    // defaults.
    return layout;
}

// A namespace-scope constant, so the reference returned by imageLayout10 stays valid for the whole
// run.
constexpr ImageLayout Layout = makeLayout();

} // namespace

const ImageLayout& imageLayout10() {
    return Layout;
}

} // namespace preview
