/*
 * Defines the constant preview layout for slip kind 2. Each detail correction is a pair of rows: a
 * corrected row on row A, and below it an amount row on row B whose oldDigits names the corrected
 * item. The strikeColumn indices of both rows fall within the cancellation range 0 to 13 set in
 * makeLayout. Foot totals 2, 4 and 6 carry strikeJob with oldText items 3, 5 and 7, and those
 * items are also drawn by themselves beneath the totals through digitsOfText. Head date item 10 is
 * one sixDigitDate row, and the receipt and billing dates use DateRule::EraYear.
 */
#include "preview/image_layouts.h"

// The furniture slip's image (print form type 8, slip kind 2): three partner lines, six detail lines of two
// rows with the corrected values above the values they correct, strike-through of fourteen detail columns by
// the cancellation tables and of the three totals by their corrected totals, the issue date as six digits, the
// receipt date in parts (a year "00" drawn as paper prints it).
namespace preview {

namespace {

using namespace slipprinters;
// Short aliases for the head, detail and footer blocks that every row below refers to.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr ImageRow Above[] = {
    draw(slipNoFirst(Place::Head).at(6, 1.2f), u"9999"),
    draw(text(H1, 1, 0).at(21, 1.2f), u"* ----- 得意先名(1) ----- *"),
    draw(partnerLine(8, 1).at(74, 1.2f), u"* ------- 取引先名(1) ------- *"),
    draw(slipNoSecond(Place::Head).at(6, 2.2f), u"9999"),
    draw(text(H1, 1, 1).at(21, 2.2f), u"* ----- 得意先名(2) ----- *"),
    draw(partnerLine(8, 2).at(74, 2.2f), u"* ------- 取引先名(2) ------- *"),
    draw(text(H1, 1, 2).at(21, 3.2f), u"* ----- 得意先名(3) ----- *"),
    draw(partnerLine(8, 3).at(74, 3.2f), u"* ------- 取引先名(3) ------- *"),
    draw(text(H1, 0).at(12, 4.2f), u"99999999"),
    draw(text(H1, 1, 3).at(21, 4.2f), u"* ----- 得意先名(4) ----- *"),
    draw(text(H1, 3, 0).at(21, 5.2f), u"* ----- 営業所名(1) ----- *"),
    draw(text(H1, 4).at(54, 6), u"99999"),
    draw(text(H1, 5).at(59, 6), u"9999999"),
    draw(text(H1, 6).at(66, 6), u"*--ご注文者--*"),
    draw(text(H1, 7).at(80, 6), u"*-----*"),
    draw(sixDigitDate(H1, 10, DateField::Date0).at(88, 6)),
    draw(checkDigitNo(11).at(94, 6), u"99999999999"),
    draw(text(H1, 2).at(12, 6.2f), u"9999999"),
    draw(text(H1, 3, 1).at(21, 6.2f), u"* ----- 営業所名(2) ----- *"),
    draw(text(H1, 9).at(75, 10.2f), u"*-明細備考名-*"),
};

// Line n: row A at 11.2 + 2n, row B at 12.2 + 2n.
constexpr ImageRow Detail[] = {
    blank(text(D, 0).at(12, 11.2f).when(When::Indirect).describes(), u"99999999"),
    draw(text(D, 1).at(12, 11.2f).when(When::Direct).strikeColumn(0).describes(),
         u"* ------------- 品名 ------------- *"),
    draw(text(D, 1).at(21, 11.2f).when(When::Indirect).strikeColumn(0).describes(),
         u"* ------------- 品名 ------------- *"),
    draw(corrected(D, 3, 5, 0, true).at(48, 11.2f).strikeColumn(2), u"99999"),
    draw(text(D, 5, 0).at(53, 11.2f).strikeColumn(4), u"*1*"),
    draw(corrected(D, 7, 8, 0, false).at(66, 11.2f).strikeColumn(7), u"99999999"),
    draw(text(D, 12, 0).at(75, 11.2f).strikeColumn(12), u"*明細備考(1)-*"),
    draw(corrected(D, 10, 8, 0, false).at(97, 11.2f).strikeColumn(10), u"99999999"),
    draw(text(D, 2).at(12, 12.2f).strikeColumn(1).describes(), u"* ------------- 規格 ------------- *"),
    draw(amount(D, 4, 5, 0).at(48, 12.2f).zero(Zero::Yes).tested().strikeColumn(3).oldDigits(D, 3, 5), u"99999")
        .oldInSample(u"99999"),
    draw(text(D, 5, 1).at(53, 12.2f).strikeColumn(5), u"*2*"),
    draw(amount(D, 6, 10, 2).at(56, 12.2f).zero(Zero::Line).zeroPrice().strikeColumn(6), u"99999999.99"),
    draw(amount(D, 8, 8, 0).at(66, 12.2f).zero(Zero::Line).strikeColumn(8).oldDigits(D, 7, 8), u"99999999")
        .oldInSample(u"99999999"),
    draw(text(D, 12, 1).at(75, 12.2f).strikeColumn(13), u"*明細備考(2)-*"),
    draw(amount(D, 9, 8, 0).at(89, 12.2f).zero(Zero::Line).strikeColumn(9), u"99999999"),
    draw(amount(D, 11, 8, 0).at(97, 12.2f).zero(Zero::Line).strikeColumn(11).oldDigits(D, 10, 8), u"99999999")
        .oldInSample(u"99999999"),
};

// Foot rows. Each digitsOfText row at 25.8 shares the column of the total above it at row 24 (48,
// 66 and 97). The receipt date is drawn in parts from footer item 8 with EraYear. The billing date
// from footer item 9 is drawn whole, and only when Indirect.
constexpr ImageRow Below[] = {
    draw(text(F, 0, 0).at(12, 24), u"* ---------- 摘要1(1) ---------- *"),
    draw(amount(F, 2, 5, 0).at(48, 24).zero(Zero::Yes).strikeJob().oldText(F, 3), u"99999").oldInSample(u"99999"),
    draw(amount(F, 4, 8, 0).at(66, 24).zero(Zero::Total).strikeJob().oldText(F, 5), u"99999999")
        .oldInSample(u"99999999"),
    draw(amount(F, 6, 8, 0).at(97, 24).zero(Zero::Total).strikeJob().oldText(F, 7), u"99999999")
        .oldInSample(u"99999999"),
    draw(dateYear(F, 8, DateField::Date1).rule(DateRule::EraYear).at(75.5f, 24.5f)),
    draw(dateMonth(F, 8, DateField::Date1).pad(0).zero(Zero::Yes).at(78.5f, 24.5f)),
    draw(dateDay(F, 8, DateField::Date1).pad(0).zero(Zero::Yes).at(81.5f, 24.5f)),
    draw(text(F, 0, 1).at(12, 25), u"* ---------- 摘要1(2) ---------- *"),
    draw(digitsOfText(F, 3, 5).at(48, 25.8f).zero(Zero::Yes), u"99999"),
    draw(digitsOfText(F, 5, 8).at(66, 25.8f).zero(Zero::Yes), u"99999999"),
    draw(digitsOfText(F, 7, 8).at(97, 25.8f).zero(Zero::Yes), u"99999999"),
    draw(slipNoFirst(Place::Foot).at(6, 26), u"9999"),
    draw(slipNoSecond(Place::Foot).at(6, 27), u"9999"),
    draw(text(F, 1, 0).at(12, 27), u"* ---------- 摘要2(1) ---------- *"),
    draw(text(F, 1, 1).at(12, 28), u"* ---------- 摘要2(2) ---------- *"),
    draw(wholeDate(F, 9, DateField::Billing).rule(DateRule::EraYear).at(64, 28).when(When::Indirect)),
};

constexpr ImageLayout makeLayout() {
    ImageLayout layout;
    // Slip kind 2, with three partner lines and six detail lines.
    layout.frame.kind = 2;
    layout.frame.partnerItem = 8;
    layout.frame.partnerLines = 3;
    layout.frame.detailLines = 6;
    // Strike rule by corrected quantity on detail item 3 with width 5, matching corrected(D, 3, 5,
    // 0, true). correctedDecimals is not set here, so it keeps its default.
    layout.frame.strike = StrikeRule::CorrectedQuantity;
    layout.frame.correctedItem = 3;
    layout.frame.correctedWidth = 5;
    // Cancellation columns 0 to 13 inclusive. This covers every strikeColumn used in the detail
    // rows; column 0 is shared by the Direct and Indirect rows of item 1.
    layout.frame.cancelFirst = 0;
    layout.frame.cancelLast = 13;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

// Built at compile time, so the reference returned below is valid from program start.
constexpr ImageLayout Layout = makeLayout();

} // namespace

// Returns a reference to the one constant layout, shared by every caller.
const ImageLayout& imageLayout8() {
    return Layout;
}

} // namespace preview
