/*
 * Supplies the constant image layout for the C format, built at compile time and returned by
 * reference. Above places five partner lines at x 72 beside six customer lines at x 19.5. Detail
 * holds two rows per line, and Below holds totals, remarks, slip numbers and the billing date.
 * makeLayout ties the tables together with partner item 2, five partner lines and six detail
 * lines.
 */
#include "preview/image_layouts.h"

// The C format's image (print form type 11, slip kind 5): five partner lines beside six customer lines, the
// date at the head in parts (a year "00" drawn as paper prints it), six detail lines of two rows, a zero unit
// price drawn in its units column, no strike-through.
namespace preview {

namespace {

using namespace slipprinters;
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

// The Date0 year has two rows one unit apart: x 85 under StyleIs::ZeroOrOne and x 84 under any
// other style. Month and day follow at x 88 and 91, padded with 0. Unlike the department-store
// layout, these month and day rows carry Zero::Yes.
constexpr ImageRow Above[] = {
    draw(slipNoFirst(Place::Head).at(6, 1.2f), u"9999"),
    draw(partnerLine(2, 1).at(72, 1.2f), u"* -------- 取引先(1) -------- *"),
    draw(slipNoSecond(Place::Head).at(6, 2.2f), u"9999"),
    draw(partnerLine(2, 2).at(72, 2.2f), u"* -------- 取引先(2) -------- *"),
    blank(text(H1, 0).at(20, 3.2f).when(When::Indirect), u"99999999"),
    draw(partnerLine(2, 3).at(72, 3.2f), u"* -------- 取引先(3) -------- *"),
    draw(text(H1, 1, 0).at(19.5f, 4.2f), u"* -------- 得意先(1) -------- *"),
    draw(partnerLine(2, 4).at(72, 4.2f), u"* -------- 取引先(4) -------- *"),
    draw(text(H1, 1, 1).at(19.5f, 5.2f), u"* -------- 得意先(2) -------- *"),
    draw(partnerLine(2, 5).at(72, 5.2f), u"* -------- 取引先(5) -------- *"),
    draw(text(H1, 1, 2).at(19.5f, 6.2f), u"* -------- 得意先(3) -------- *"),
    draw(text(H1, 1, 3).at(19.5f, 7.2f), u"* -------- 得意先(4) -------- *"),
    draw(text(H1, 1, 4).at(19.5f, 8.2f), u"* -------- 得意先(5) -------- *"),
    draw(text(H1, 3).at(53, 8.7f), u"* ---- A ---- *"),
    draw(text(H1, 4).at(68, 8.7f), u"* ---- B ---- *"),
    draw(dateYear(H1, 5, DateField::Date0).at(85, 8.7f).style(StyleIs::ZeroOrOne)),
    draw(dateYear(H1, 5, DateField::Date0).at(84, 8.7f).style(StyleIs::Other)),
    draw(dateMonth(H1, 5, DateField::Date0).pad(0).zero(Zero::Yes).at(88, 8.7f)),
    draw(dateDay(H1, 5, DateField::Date0).pad(0).zero(Zero::Yes).at(91, 8.7f)),
    draw(checkDigitNo(6).at(94, 8.7f), u"9999999999"),
    draw(text(H1, 1, 5).at(19.5f, 9.2f), u"* -------- 得意先(6) -------- *"),
};

// Line n: row A at 13.2 + 2n, row B at 14.2 + 2n.
constexpr ImageRow Detail[] = {
    blank(text(D, 0).at(11, 13.2f).when(When::Indirect).describes(), u"99999999"),
    draw(text(D, 1, 0).at(11, 13.2f).when(When::Direct).describes(), u"* ------------- 品名(1) -------------- *"),
    draw(text(D, 1, 0).at(21, 13.2f).when(When::Indirect).describes(), u"* ------------- 品名(1) -------------- *"),
    draw(text(D, 3, 0).at(58.2f, 13.2f), u"**"),
    draw(text(D, 8, 0).at(79, 13.2f), u"* ----- 備考(1) ------ *"),
    draw(text(D, 1, 1).at(11, 14.2f).describes(), u"* ------------- 品名(2) -------------- *"),
    draw(amount(D, 2, 7, 0).at(51.2f, 14.2f).zero(Zero::Yes).tested(), u"9999999"),
    draw(text(D, 3, 1).at(58.2f, 14.2f), u"**"),
    draw(amount(D, 4, 9, 2).at(60.2f, 14.2f).zero(Zero::Line).zeroPrice(), u"9999999.99"),
    draw(amount(D, 5, 9, 0).at(69.2f, 14.2f).zero(Zero::Line), u"999999999"),
    draw(text(D, 8, 1).at(79, 14.2f), u"*備考2 *"),
    draw(amount(D, 6, 7, 0).at(87.2f, 14.2f).zero(Zero::Line), u"9999999"),
    draw(amount(D, 7, 9, 0).at(94.2f, 14.2f).zero(Zero::Line), u"999999999"),
};

// Footer rows. The slip number's two halves sit at x 6 on y 27.2 and 28.2, mirroring their head
// positions at 1.2 and 2.2. The billing date at (94, 27.7) is limited to When::Indirect.
constexpr ImageRow Below[] = {
    draw(text(F, 0, 0).at(11.5f, 25.2f), u"* ------------ 摘要(1) ------------ *"),
    draw(text(F, 0, 1).at(11.5f, 26.2f), u"* ------------ 摘要(2) ------------ *"),
    draw(amount(F, 1, 7, 0).at(51.2f, 26.2f).zero(Zero::Yes), u"9999999"),
    draw(amount(F, 2, 9, 0).at(69.2f, 26.2f).zero(Zero::Total), u"999999999"),
    draw(amount(F, 3, 9, 0).at(94.2f, 26.2f).zero(Zero::Total), u"999999999"),
    draw(slipNoFirst(Place::Foot).at(6, 27.2f), u"9999"),
    draw(text(F, 0, 2).at(11.5f, 27.2f), u"* ------------ 摘要(3) ------------ *"),
    draw(wholeDate(F, 4, DateField::Billing).at(94, 27.7f).when(When::Indirect)),
    draw(slipNoSecond(Place::Foot).at(6, 28.2f), u"9999"),
    draw(text(F, 0, 3).at(11.5f, 28.2f), u"* ------------ 摘要(4) ------------ *"),
};

constexpr ImageLayout makeLayout() {
    ImageLayout layout;
    layout.frame.kind = 5;
    layout.frame.partnerItem = 2;
    // Five lines of partner item 2, matching partnerLine(2, 1) to partnerLine(2, 5) in Above.
    layout.frame.partnerLines = 5;
    layout.frame.detailLines = 6;
    layout.above = Above;
    // Detail draws item 1's first line at x 11 when direct and at x 21 when indirect, beside the
    // blank row for item 0 at x 11. The unit price, amount(D, 4, 9, 2), has nine digits with two
    // after the point (sample 9999999.99) and is the only row with zeroPrice.
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

// A namespace-scope constant, so the reference returned by imageLayout11 stays valid for the whole
// run.
constexpr ImageLayout Layout = makeLayout();

} // namespace

const ImageLayout& imageLayout11() {
    return Layout;
}

} // namespace preview
