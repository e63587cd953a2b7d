#include "slipprinters/layout_sports.h"

// The sports goods slip type II (print form type 14, slip kind 8, whose header and footer items are those of kind 7):
// the head and foot of type I under this form's print items, eight detail lines of two rows carrying four sizes with a
// quantity each and their total, no strike-through. The goods name moves right when the goods code prints. Items by
// index in the kind's header-1, detail and footer lists; print items are header-1 item i + 1, detail item i + 9, footer
// item i + 26, own slip number 0. The print image draws the quantities and prices 0.2 column right of paper. Columns:
// paper's item, value, place and Fnc_PrintItem arguments, then the print image's sample and what it draws differently,
// then the fit check's sample.
namespace slipprinters {

namespace {

constexpr Block D = Block::Detail;

constexpr const char16_t* LineRemarks = u"B----------------B";

// Line n: row A at 9.1 + 2n, row B at 10.1 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(10, 9.1f).image(u"99999999").check(u"12345678"), // 商品№
    text(D, 1)
        .at(10, 9.1f)
        .indirectAt(20)
        .describes()
        .image(u"* ---------- 品名 ---------- *")
        .check(u"H------------------H"),                                         // 品名
    text(D, 3).at(40, 9.1f).describes().image(u"*SIZE1*").check(u"S-----S"),     // サイズ①
    text(D, 5).at(47, 9.1f).describes().image(u"*SIZE2*").check(u"S-----S"),     // サイズ②
    text(D, 7).at(54, 9.1f).describes().image(u"*SIZE3*").check(u"S-----S"),     // サイズ③
    text(D, 9).at(61, 9.1f).describes().image(u"*SIZE4*").check(u"S-----S"),     // サイズ④
    text(D, 13, 0).at(77, 9.1f).image(u"*1*").check(u"AAA"),                     // 空欄
    text(D, 16, 0).at(96, 9.1f).image(u"* - 明細備考(1) -*").check(LineRemarks), // 明細備考
    text(D, 2)
        .at(10, 10.1f)
        .describes()
        .image(u"* ---------- 品番 ---------- *")
        .check(u"HB--------------------------HB"), // 品番
    amount(D, 4, 7, 0)
        .at(40, 10.1f)
        .zero(Zero::Yes)
        .tested()
        .image(u"9999999")
        .imageShift(0.2f)
        .check(u"1234567"), // 数量①
    amount(D, 6, 7, 0)
        .at(47, 10.1f)
        .zero(Zero::Yes)
        .tested()
        .image(u"9999999")
        .imageShift(0.2f)
        .check(u"1234567"), // 数量②
    amount(D, 8, 7, 0)
        .at(54, 10.1f)
        .zero(Zero::Yes)
        .tested()
        .image(u"9999999")
        .imageShift(0.2f)
        .check(u"1234567"), // 数量③
    amount(D, 10, 7, 0)
        .at(61, 10.1f)
        .zero(Zero::Yes)
        .tested()
        .image(u"9999999")
        .imageShift(0.2f)
        .check(u"1234567"),                                                                               // 数量④
    amount(D, 11, 6, 0).at(68, 10.1f).zero(Zero::Yes).image(u"999999").imageShift(0.2f).check(u"123456"), // 数量計
    text(D, 12).at(74, 10.1f).image(u"*-*").check(u"CCC"),                                                // 単位
    text(D, 13, 1).at(77, 10.1f).image(u"*2*").check(u"AAA"),
    amount(D, 14, 7, 0).at(80, 10.1f).zero(Zero::Line).image(u"9999999").imageShift(0.2f).check(u"1234567"), // 納入単価
    amount(D, 15, 9, 0).at(87, 10.1f).zero(Zero::Line).image(u"999999999").imageShift(0.2f).check(u"123456789"), // 金額
    text(D, 16, 1).at(96, 10.1f).image(u"* - 明細備考(2) -*").check(LineRemarks),
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({14});
    layout.checkOtherType = 14;
    layout.kind = 8;
    layout.partnerItem = 5;
    layout.partnerLines = 6;
    layout.detailLines = 8;
    layout.above = SportsHead;
    layout.detail = Detail;
    layout.below = SportsFoot;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& sportsTwoLayout() {
    return Layout;
}

} // namespace slipprinters
