#include "slipprinters/layout_sports.h"

// The sports goods slip type I (print form type 13, slip kind 7): six partner lines beside the customer's six name
// boxes, the billing date and the customer code at the head, the slip date whole, eight detail lines of two rows, no
// strike-through. The goods name moves right when the goods code prints. Items by index in the kind's header-1, detail
// and footer lists; print items are header-1 item i + 1, detail item i + 9, footer item i + 20, own slip number 0.
// Columns: paper's item, value, place and Fnc_PrintItem arguments, then the print image's sample and what it draws
// differently, then the fit check's sample.
namespace slipprinters {

namespace {

constexpr Block D = Block::Detail;

constexpr const char16_t* LineRemarks = u"B----------------B";

// Line n: row A at 9.1 + 2n, row B at 10.1 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(11, 9.1f).image(u"99999999").check(u"12345678"), // 商品№
    text(D, 1)
        .at(11, 9.1f)
        .indirectAt(21)
        .describes()
        .image(u"* -------------------- 品名 -------------------- *")
        .check(u"H--------------------------------------H"),                     // 品名
    text(D, 3).at(61, 9.1f).describes().image(u"*SIZE *").check(u"S-----S"),     // サイズ
    text(D, 7, 0).at(77, 9.1f).image(u"*1*").check(u"AAA"),                      // 空欄
    text(D, 10, 0).at(96, 9.1f).image(u"* - 明細備考(1) -*").check(LineRemarks), // 明細備考
    text(D, 2)
        .at(11, 10.1f)
        .describes()
        .image(u"* -------------------- 品番 -------------------- *")
        .check(u"HB----------------------------------------------HB"),                           // 品番
    text(D, 4).at(61, 10.1f).describes().image(u"*規格 *").check(u"K-----K"),                    // 規格
    amount(D, 5, 6, 0).at(68, 10.1f).zero(Zero::Yes).tested().image(u"999999").check(u"123456"), // 数量
    text(D, 6).at(74, 10.1f).image(u"*-*").check(u"CCC"),                                        // 単位
    text(D, 7, 1).at(77, 10.1f).image(u"*2*").check(u"AAA"),
    amount(D, 8, 7, 0).at(80, 10.1f).zero(Zero::Line).image(u"9999999").check(u"1234567"),     // 納入単価
    amount(D, 9, 9, 0).at(87, 10.1f).zero(Zero::Line).image(u"999999999").check(u"123456789"), // 金額
    text(D, 10, 1).at(96, 10.1f).image(u"* - 明細備考(2) -*").check(LineRemarks),
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({13});
    layout.checkOtherType = 13;
    layout.kind = 7;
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

const LayoutTable& sportsOneLayout() {
    return Layout;
}

} // namespace slipprinters
