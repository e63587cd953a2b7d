#include "slipprinters/layout_tables.h"

// The E-format slip (print form type 12, slip kind 6): three partner lines beside the delivery place, six
// detail lines of two rows, no strike-through. Items by index in the kind's header-1, detail and footer
// lists; print items are header-1 item i + 1, detail item i + 15, footer item i + 25, own slip number 0.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr Row Above[] = {
    text(H1, 1).at(11, 1.2f),                                                           // 得意先
    text(H1, 7).at(71, 1.2f),                                                           // 発注者
    slipNoFirst(Place::Head).at(6, 2.2f),                                               // own slip number
    checkDigitNo(12).at(80, 2.2f),                                                      // 伝票番号
    text(H1, 13).at(90, 2.2f),                                                          // CD(チェックデジット)
    slipNoSecond(Place::Head).at(6, 3.2f),                                              //
    text(H1, 0).at(18, 3.2f),                                                           // コード
    text(H1, 8).at(71, 3.2f),                                                           // 発注№
    text(H1, 2, 0).at(13, 4.2f),                                                        // 納品場所
    dateYear(H1, 4, DateField::Date0).at(54.5f, 4.7f).pad(2).style(StyleIs::ZeroOrOne), // 出荷日
    dateYear(H1, 4, DateField::Date0).at(53.5f, 4.7f).pad(3).style(StyleIs::Other),
    dateMonth(H1, 4, DateField::Date0).at(57.5f, 4.7f),
    dateDay(H1, 4, DateField::Date0).at(60.5f, 4.7f),
    text(H1, 2, 1).at(13, 5.2f),
    partnerLine(5, 1).at(68, 5.2f), // 取引先
    text(H1, 2, 2).at(13, 6.2f),
    partnerLine(5, 2).at(68, 6.2f),
    text(H1, 2, 3).at(13, 7.2f),
    text(H1, 3).at(53.5f, 7.2f), // 取引先コード
    text(H1, 6).at(63.5f, 7.2f), // 請求月
    partnerLine(5, 3).at(68, 7.2f),
    wholeDate(F, 5, DateField::Billing).at(83, 8.2f).when(When::Indirect), // 請求日
};

// Line n: row A at 10.2 + 2n, row B at 11.2 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(12, 10.2f),              // 商品№
    text(D, 1, 0).at(12, 10.2f),             // 発注№
    text(D, 2, 0).at(20, 10.2f).describes(), // 商品コード
    text(D, 3).at(33, 10.2f).describes(),    // 商品名
    text(D, 8, 0).at(82, 10.2f),             // 明細チェック
    text(D, 9, 0).at(84, 10.2f),             // 明細摘要
    text(D, 1, 1).at(12, 11.2f),
    text(D, 2, 1).at(20, 11.2f).describes(),
    text(D, 4).at(33, 11.2f).describes(),                          // 型番
    amount(D, 5, 6, 0).at(57, 11.2f).zero(Zero::Yes).tested(),     // 数量
    amount(D, 6, 9, 2).at(63, 11.2f).zero(Zero::Line).zeroPrice(), // 単価
    amount(D, 7, 10, 0).at(72, 11.2f).zero(Zero::Line),            // 金額
    text(D, 8, 1).at(82, 11.2f),
    text(D, 9, 1).at(84, 11.2f),
};

constexpr Row Below[] = {
    text(H1, 9).at(14, 22.7f),                           // 納品区分
    text(H1, 10).at(22, 22.7f),                          // 発注店コード
    text(H1, 11).at(32, 22.7f),                          // 発注店名
    amount(F, 1, 6, 0).at(57, 23.2f).zero(Zero::Yes),    // 合計数量
    amount(F, 2, 10, 0).at(72, 23.2f).zero(Zero::Total), // 合計金額
    text(F, 0, 0).at(13, 24.2f),                         // 摘要
    text(F, 0, 1).at(13, 25.2f),
    text(F, 3).at(70, 25.2f), // 受領確認コード
    slipNoFirst(Place::Foot).at(6, 26.2f),
    text(F, 0, 2).at(13, 26.2f),
    slipNoSecond(Place::Foot).at(6, 27.2f),
    text(F, 0, 3).at(13, 27.2f),
    text(F, 4).at(70, 27.2f), // 受領確認者
    text(F, 0, 4).at(13, 28.2f),
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.kind = 6;
    layout.partnerItem = 5;
    layout.partnerLines = 3;
    layout.detailLines = 6;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& eFormatLayout() {
    return Layout;
}

} // namespace slipprinters
