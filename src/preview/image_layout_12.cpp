#include "preview/image_layouts.h"

// The E-format slip's image (print form type 12, slip kind 6): the printer's rows, with the quantity, unit
// price and amount columns 0.2 column right of paper and the samples of every field. The zero rule of a line
// takes the printer's goods texts (商品コード, 商品名, 型番), and the year of 出荷日 draws a year "00" as paper
// prints it. Columns: row, sample.
namespace preview {

namespace {

using namespace slipprinters;
constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr ImageRow Above[] = {
    draw(text(H1, 1).at(11, 1.2f), u"* -------- 得意先名 -------- *"), // 得意先
    draw(text(H1, 7).at(71, 1.2f), u"*発注者 *"),                      // 発注者
    draw(slipNoFirst(Place::Head).at(6, 2.2f), u"9999"),               // own slip number
    draw(checkDigitNo(12).at(80, 2.2f), u"9999999999"),                // 伝票番号
    draw(text(H1, 13).at(90, 2.2f), u"999"),                           // CD(チェックデジット)
    draw(slipNoSecond(Place::Head).at(6, 3.2f), u"9999"),
    draw(text(H1, 0).at(18, 3.2f), u"99999999"),                                       // コード
    draw(text(H1, 8).at(71, 3.2f), u"999999999"),                                      // 発注№
    draw(text(H1, 2, 0).at(13, 4.2f), u"* ---------- 納品場所(1) ----------- *"),      // 納品場所
    draw(dateYear(H1, 4, DateField::Date0).at(54.5f, 4.7f).style(StyleIs::ZeroOrOne)), // 出荷日
    draw(dateYear(H1, 4, DateField::Date0).at(53.5f, 4.7f).style(StyleIs::Other)),     //
    draw(dateMonth(H1, 4, DateField::Date0).at(57.5f, 4.7f).pad(0).zero(Zero::Yes)),   //
    draw(dateDay(H1, 4, DateField::Date0).at(60.5f, 4.7f).pad(0).zero(Zero::Yes)),     //
    draw(text(H1, 2, 1).at(13, 5.2f), u"* ---------- 納品場所(2) ----------- *"),      //
    draw(partnerLine(5, 1).at(68, 5.2f), u"* ----- 取引先(1) ----- *"),                // 取引先
    draw(text(H1, 2, 2).at(13, 6.2f), u"* ---------- 納品場所(3) ----------- *"),      //
    draw(partnerLine(5, 2).at(68, 6.2f), u"* ----- 取引先(2) ----- *"),                //
    draw(text(H1, 2, 3).at(13, 7.2f), u"* ---------- 納品場所(4) ----------- *"),      //
    draw(text(H1, 3).at(53.5f, 7.2f), u"9999999999"),                                  // 取引先コード
    draw(text(H1, 6).at(63.5f, 7.2f), u"999"),                                         // 請求月
    draw(partnerLine(5, 3).at(68, 7.2f), u"* ----- 取引先(3) ----- *"),                //
    draw(wholeDate(F, 5, DateField::Billing).at(83, 8.2f).when(When::Indirect)),       // 請求日
};

// Line n: row A at 10.2 + 2n, row B at 11.2 + 2n.
constexpr ImageRow Detail[] = {
    blank(text(D, 0).at(12, 10.2f).when(When::Indirect), u"*商品№*"),                      // 商品№
    draw(text(D, 1, 0).at(12, 10.2f), u"99999999"),                                        // 発注№
    draw(text(D, 2, 0).at(20, 10.2f).describes(), u"*商品コード1*"),                       // 商品コード
    draw(text(D, 3).at(33, 10.2f).describes(), u"* ------ 商品名 ------ *"),               // 商品名
    draw(text(D, 8, 0).at(82, 10.2f), u"**"),                                              // 明細チェック
    draw(text(D, 9, 0).at(84, 10.2f), u"*--(1)--*"),                                       // 明細摘要
    draw(text(D, 1, 1).at(12, 11.2f), u"99999999"),                                        //
    draw(text(D, 2, 1).at(20, 11.2f).describes(), u"*商品コード2*"),                       //
    draw(text(D, 4).at(33, 11.2f).describes(), u"* -------- 型番 ------ *"),               // 型番
    draw(amount(D, 5, 6, 0).at(57.2f, 11.2f).zero(Zero::Yes).tested(), u"999999"),         // 数量
    draw(amount(D, 6, 9, 2).at(63.2f, 11.2f).zero(Zero::Line).zeroPrice(), u"9999999.99"), // 単価
    draw(amount(D, 7, 10, 0).at(72.2f, 11.2f).zero(Zero::Line), u"9999999999"),            // 金額
    draw(text(D, 8, 1).at(82, 11.2f), u"**"),                                              //
    draw(text(D, 9, 1).at(84, 11.2f), u"*--(2)--*"),                                       //
};

constexpr ImageRow Below[] = {
    draw(text(H1, 9).at(14, 22.7f), u"*---*"),                                          // 納品区分
    draw(text(H1, 10).at(22, 22.7f), u"*-----*"),                                       // 発注店コード
    draw(text(H1, 11).at(32, 22.7f), u"* --- 発注店名 -- *"),                           // 発注店名
    draw(amount(F, 1, 6, 0).at(57.2f, 23.2f).zero(Zero::Yes), u"999999"),               // 合計数量
    draw(amount(F, 2, 10, 0).at(72.2f, 23.2f).zero(Zero::Total), u"9999999999"),        // 合計金額
    draw(text(F, 0, 0).at(13, 24.2f), u"* --------------- 摘要(1) ---------------- *"), // 摘要
    draw(text(F, 0, 1).at(13, 25.2f), u"* --------------- 摘要(2) ---------------- *"), //
    draw(text(F, 3).at(70, 25.2f), u"999999999999"),                                    // 受領確認コード
    draw(slipNoFirst(Place::Foot).at(6, 26.2f), u"9999"),                               //
    draw(text(F, 0, 2).at(13, 26.2f), u"* --------------- 摘要(3) ---------------- *"), //
    draw(slipNoSecond(Place::Foot).at(6, 27.2f), u"9999"),                              //
    draw(text(F, 0, 3).at(13, 27.2f), u"* --------------- 摘要(4) ---------------- *"), //
    draw(text(F, 4).at(70, 27.2f), u"*受領確認者*"),                                    // 受領確認者
    draw(text(F, 0, 4).at(13, 28.2f), u"* --------------- 摘要(5) ---------------- *"), //
};

constexpr ImageLayout makeLayout() {
    ImageLayout layout;
    layout.frame.kind = 6;
    layout.frame.partnerItem = 5;
    layout.frame.partnerLines = 3;
    layout.frame.detailLines = 6;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

constexpr ImageLayout Layout = makeLayout();

} // namespace

const ImageLayout& imageLayout12() {
    return Layout;
}

} // namespace preview
