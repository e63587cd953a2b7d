/*
 * Holds the print image layout of print form type 9 as three compile-time row tables (head,
 * detail, footer) and a frame, handed out by reference through imageLayout9. Each detail row names
 * one of twenty strike columns, and the frame's strike rule, its count items and its cancellation
 * range decide which columns get struck. A row B amount names the row A item it corrects through
 * oldDigits: 5 takes 4, 7 takes 6, 9 takes 8 and 13 takes 12. So on row A the three corrected
 * counts and the corrected amount sit above the amounts they replace on row B.
 */
#include "preview/image_layouts.h"

// The confectionery slip's image (print form type 9, slip kind 3): three partner lines, six detail lines of two
// rows with three corrected counts (cases, inner packs, loose pieces) and a corrected amount above the values
// they correct, a strike-through of twenty columns decided by the three counts together, the amount total
// struck by its corrected total, dates whole in six styles.
namespace preview {

namespace {

using namespace slipprinters;
// Short names for the three blocks, so each table row reads as block, item and position.
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr ImageRow Above[] = {
    draw(slipNoFirst(Place::Head).at(6, 0.2f), u"9999"),
    draw(partnerLine(7, 1).at(74.5f, 0.8f), u"* ---------- 取引先名(1) ----------- *"),
    draw(slipNoSecond(Place::Head).at(6, 1.2f), u"9999"),
    draw(partnerLine(7, 2).at(74.5f, 1.8f), u"* ---------- 取引先名(2) ----------- *"),
    draw(text(H1, 0).at(11, 2.2f), u"99999999"),
    draw(text(H1, 2, 0).at(20, 2.2f), u"* ------ 得意先名(1) ------- *"),
    draw(partnerLine(7, 3).at(74.5f, 2.8f), u"* ---------- 取引先名(3) ----------- *"),
    draw(text(H1, 2, 1).at(20, 3.2f), u"* ------ 得意先名(2) ------- *"),
    draw(text(H1, 1).at(11, 4.2f), u"99999999"),
    draw(text(H1, 2, 2).at(20, 4.2f), u"* ------ 得意先名(3) ------- *"),
    draw(text(H1, 6).at(74.5f, 4.8f), u"99999"),
    draw(text(H1, 8).at(80.5f, 4.8f), u"*--------*"),
    draw(wholeDate(H1, 9, DateField::Date0).rule(DateRule::SixStyles).at(92, 4.8f)),
    draw(text(H1, 10).at(103, 4.8f), u"9999999999"),
    draw(text(H1, 3).at(11, 6.2f), u"99999999"),
    draw(text(H1, 4).at(20, 6.2f), u"* -------- お届先名 -------- *"),
    draw(wholeDate(H1, 11, DateField::Date1).rule(DateRule::SixStyles).at(92, 6.8f)),
    draw(text(H1, 12).at(103, 6.8f), u"9999999999"),
    draw(text(H1, 5, 0).at(20, 7.2f), u"* ------ お届先住所(1) ----- *"),
    draw(text(H1, 5, 1).at(20, 8.2f), u"* ------ お届先住所(2) ----- *"),
};

// Line n: row A at 11.2 + 2n, row B at 12.2 + 2n.
constexpr ImageRow Detail[] = {
    draw(text(D, 1, 0).at(17, 11.2f).strikeColumn(1).describes(), u"* ------ 品名(1) ------ *"),
    draw(text(D, 2, 0).at(42, 11.2f).strikeColumn(3).describes(), u"*-共通(1)*"),
    draw(text(D, 3, 0).at(52, 11.2f).strikeColumn(5).describes(), u"*内容1 *"),
    draw(corrected(D, 4, 5, 0, true).flag(Flag::CountZero, 0).at(60, 11.2f).strikeColumn(7).oldCountMarker(0),
         u"99999"),
    draw(corrected(D, 6, 5, 0, true).flag(Flag::CountZero, 1).at(65, 11.2f).strikeColumn(9).oldCountMarker(1),
         u"99999"),
    draw(corrected(D, 8, 7, 0, true).flag(Flag::CountZero, 2).at(70, 11.2f).strikeColumn(11).oldCountMarker(2),
         u"9999999"),
    draw(text(D, 10, 0).at(77, 11.2f).strikeColumn(13), u"*1"),
    draw(corrected(D, 12, 9, 0, false).flag(Flag::Correction).at(87, 11.2f).strikeColumn(16), u"999999999"),
    draw(text(D, 14, 0).at(96, 11.2f).strikeColumn(18), u"* ---- 1 ------ *"),
    draw(text(D, 0).at(10, 12.2f).strikeColumn(0).describes(), u"9999999"),
    draw(text(D, 1, 1).at(17, 12.2f).strikeColumn(2).describes(), u"* ------ 品名(2) ------ *"),
    draw(text(D, 2, 1).at(42, 12.2f).strikeColumn(4).describes(), u"*-共通(2)*"),
    draw(text(D, 3, 1).at(52, 12.2f).strikeColumn(6).describes(), u"*内容2 *"),
    draw(amount(D, 5, 5, 0).at(60, 12.2f).zero(Zero::Yes).tested().strikeColumn(8).oldDigits(D, 4, 5), u"99999")
        .oldInSample(u"99999"),
    draw(amount(D, 7, 5, 0).at(65, 12.2f).zero(Zero::Yes).tested().strikeColumn(10).oldDigits(D, 6, 5), u"99999")
        .oldInSample(u"99999"),
    draw(amount(D, 9, 7, 0).at(70, 12.2f).zero(Zero::Yes).tested().strikeColumn(12).oldDigits(D, 8, 7), u"9999999")
        .oldInSample(u"9999999"),
    draw(text(D, 10, 1).at(77, 12.2f).strikeColumn(14), u"*2"),
    draw(amount(D, 11, 8, 2).at(79, 12.2f).zero(Zero::Line).zeroPrice().strikeColumn(15), u"999999.99"),
    draw(amount(D, 13, 9, 0).at(87, 12.2f).zero(Zero::Line).strikeColumn(17).oldDigits(D, 12, 9), u"999999999")
        .oldInSample(u"999999999"),
    draw(text(D, 14, 1).at(96, 12.2f).strikeColumn(19), u"* ---- 2 ------ *"),
};

constexpr ImageRow Below[] = {
    draw(text(F, 0).at(10, 24), u"* --取引区分-- *"),
    draw(text(F, 3).at(26, 24), u"+*  メーカー *+"),
    draw(text(F, 4).at(42, 24), u"* --- 卸 ---- *"),
    // The count totals carry the strike style with no old text: they are never struck through.
    draw(amount(F, 7, 5, 0).at(60, 24).zero(Zero::Yes).strikeJob(), u"99999"),
    draw(amount(F, 8, 5, 0).at(65, 24).zero(Zero::Yes).strikeJob(), u"99999"),
    draw(amount(F, 9, 7, 0).at(70, 24).zero(Zero::Yes).strikeJob(), u"9999999"),
    draw(amount(F, 10, 9, 0).at(87, 24).zero(Zero::Total).strikeJob().oldText(F, 11), u"999999999")
        .oldInSample(u"999999999"),
    draw(slipNoFirst(Place::Foot).at(6, 26), u"9999"),
    draw(text(F, 1).at(10, 26), u"* --専用伝票--*"),
    draw(text(F, 5).at(25, 26), u"* ---------- 摘要(1) ---------- *"),
    draw(digitsOfText(F, 11, 9).at(87, 26).zero(Zero::Yes), u"999999999"),
    draw(slipNoSecond(Place::Foot).at(6, 27), u"9999"),
    draw(text(F, 2).at(10, 28), u"*定番・特売区分"),
    draw(text(F, 6).at(25, 28), u"* ---------- 摘要(2) ---------- *"),
    draw(wholeDate(F, 12, DateField::Billing).rule(DateRule::SixStyles).at(103, 28).when(When::Indirect)),
};

// Fills only the frame's constants. Its own row spans stay empty because the rows live in above,
// detail and below. cancelFirst 0 to cancelLast 19 covers every strikeColumn the detail rows use:
// columns 0 to 19, twenty in all, each used exactly once.
constexpr ImageLayout makeLayout() {
    ImageLayout layout;
    layout.frame.kind = 3;
    layout.frame.partnerItem = 7;
    layout.frame.partnerLines = 3;
    layout.frame.detailLines = 6;
    layout.frame.strike = StrikeRule::CorrectedCounts;
    // These are the detail items of the three corrected counts on row A. They match the
    // corrected(D, 4/6/8, ...) rows that carry oldCountMarker 0, 1 and 2.
    layout.frame.countItems = {4, 6, 8};
    layout.frame.cancelFirst = 0;
    layout.frame.cancelLast = 19;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

// Built at compile time, so every call of imageLayout9 returns the same object, which lives for
// the whole program.
constexpr ImageLayout Layout = makeLayout();

} // namespace

const ImageLayout& imageLayout9() {
    return Layout;
}

} // namespace preview
