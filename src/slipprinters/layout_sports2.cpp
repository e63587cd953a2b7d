#include "slipprinters/layout_sports_foot.h"
#include "slipprinters/layout_tables.h"

// The sports goods slip type II (print form type 14, slip kind 8, whose header and footer items are those of
// kind 7): the head and foot of type I under this form's print items, eight detail lines of two rows carrying
// four sizes with a quantity each and their total, no strike-through. The goods name moves right when the goods
// code prints. Items by index in the kind's header-1, detail and footer lists; print items are header-1 item
// i + 1, detail item i + 9, footer item i + 26, own slip number 0.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr Row Above[] = {
    text(H1, 1, 0).at(10.5f, 1.2f),       // お得意先
    partnerLine(5, 1).at(88, 1.2f),       // 取引先
    slipNoFirst(Place::Head).at(6, 2.2f), // own slip number
    text(H1, 1, 1).at(10.5f, 2.2f),
    customerCode(0).at(45, 2.2f),                                           // 得意先№
    wholeDate(F, 10, DateField::Billing).at(76, 2.2f).when(When::Indirect), // 請求日
    partnerLine(5, 2).at(88, 2.2f),
    slipNoSecond(Place::Head).at(6, 3.2f),
    text(H1, 1, 2).at(10.5f, 3.2f),
    partnerLine(5, 3).at(88, 3.2f),
    text(H1, 1, 3).at(10.5f, 4.2f),
    text(H1, 2).at(43.5f, 4.2f), // a欄のタイトル
    partnerLine(5, 4).at(88, 4.2f),
    text(H1, 1, 4).at(10.5f, 5.2f),
    partnerLine(5, 5).at(88, 5.2f),
    text(H1, 3).at(43.5f, 5.7f),                     // a欄の内容
    wholeDate(H1, 6, DateField::Date0).at(55, 5.7f), // 年月日
    checkDigitNo(7).at(66, 5.7f),                    // 伝票番号
    text(H1, 4).at(76.5f, 5.7f),                     // 取引先コード
    text(H1, 1, 5).at(10.5f, 6.2f),
    partnerLine(5, 6).at(88, 6.2f),
};

// Line n: row A at 9.1 + 2n, row B at 10.1 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(10, 9.1f),                                  // 商品№
    text(D, 1).at(10, 9.1f).indirectAt(20).describes(),         // 品名
    text(D, 3).at(40, 9.1f).describes(),                        // サイズ①
    text(D, 5).at(47, 9.1f).describes(),                        // サイズ②
    text(D, 7).at(54, 9.1f).describes(),                        // サイズ③
    text(D, 9).at(61, 9.1f).describes(),                        // サイズ④
    text(D, 13, 0).at(77, 9.1f),                                // 空欄
    text(D, 16, 0).at(96, 9.1f),                                // 明細備考
    text(D, 2).at(10, 10.1f).describes(),                       // 品番
    amount(D, 4, 7, 0).at(40, 10.1f).zero(Zero::Yes).tested(),  // 数量①
    amount(D, 6, 7, 0).at(47, 10.1f).zero(Zero::Yes).tested(),  // 数量②
    amount(D, 8, 7, 0).at(54, 10.1f).zero(Zero::Yes).tested(),  // 数量③
    amount(D, 10, 7, 0).at(61, 10.1f).zero(Zero::Yes).tested(), // 数量④
    amount(D, 11, 6, 0).at(68, 10.1f).zero(Zero::Yes),          // 数量計
    text(D, 12).at(74, 10.1f),                                  // 単位
    text(D, 13, 1).at(77, 10.1f),
    amount(D, 14, 7, 0).at(80, 10.1f).zero(Zero::Line), // 納入単価
    amount(D, 15, 9, 0).at(87, 10.1f).zero(Zero::Line), // 金額
    text(D, 16, 1).at(96, 10.1f),
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.kind = 8;
    layout.partnerItem = 5;
    layout.partnerLines = 6;
    layout.detailLines = 8;
    layout.above = Above;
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
