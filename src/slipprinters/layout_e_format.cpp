#include "slipprinters/layout_tables.h"

// The E-format slip (print form type 12, slip kind 6): three partner lines beside the delivery place, six detail lines
// of two rows, no strike-through. Items by index in the kind's header-1, detail and footer lists; print items are
// header-1 item i + 1, detail item i + 15, footer item i + 25, own slip number 0. The print image draws the quantity,
// unit price and amount columns 0.2 column right of paper. Columns: paper's item, value, place and Fnc_PrintItem
// arguments, then the print image's sample and what it draws differently, then the fit check's sample.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr std::array ShipYear{StyleSample{0, u"99"}, StyleSample{1, u"ee"}};
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"},
                                 StyleSample{AnyOtherStyle, u"gee/MM/DD"}};
constexpr const char16_t* DeliveryPlace = u"N------------------------------------N";
constexpr const char16_t* Partner = u"T-----------------------T";
constexpr const char16_t* Remarks = u"T------------------------------------------T";

constexpr Row Above[] = {
    text(H1, 1)
        .at(11, 1.2f)
        .image(u"* -------- 得意先名 -------- *")
        .check(u"T----------------------------T"),                           // 得意先
    text(H1, 7).at(71, 1.2f).image(u"*発注者 *").check(u"H-------H"),        // 発注者
    slipNoFirst(Place::Head).at(6, 2.2f).image(u"9999").check(u"9999"),      // own slip number
    checkDigitNo(12).at(80, 2.2f).image(u"9999999999").check(u"9--------9"), // 伝票番号
    text(H1, 13).at(90, 2.2f).image(u"999").check(u"999"),                   // CD(チェックデジット)
    slipNoSecond(Place::Head).at(6, 3.2f).image(u"9999").check(u"9999"),     //
    text(H1, 0).at(18, 3.2f).image(u"99999999").check(u"12345678"),          // コード
    text(H1, 8).at(71, 3.2f).image(u"999999999").check(u"123456789"),        // 発注№
    text(H1, 2, 0).at(13, 4.2f).image(u"* ---------- 納品場所(1) ----------- *").check(DeliveryPlace), // 納品場所
    dateYear(H1, 4, DateField::Date0)
        .at(54.5f, 4.7f)
        .pad(2)
        .style(StyleIs::ZeroOrOne)
        .imagePad(0)
        .checkByStyle(ShipYear), // 出荷日
    dateYear(H1, 4, DateField::Date0).at(53.5f, 4.7f).pad(3).style(StyleIs::Other).imagePad(0).check(u"gee"),
    dateMonth(H1, 4, DateField::Date0).at(57.5f, 4.7f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    dateDay(H1, 4, DateField::Date0).at(60.5f, 4.7f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    text(H1, 2, 1).at(13, 5.2f).image(u"* ---------- 納品場所(2) ----------- *").check(DeliveryPlace),
    partnerLine(5, 1).at(68, 5.2f).image(u"* ----- 取引先(1) ----- *").check(Partner), // 取引先
    text(H1, 2, 2).at(13, 6.2f).image(u"* ---------- 納品場所(3) ----------- *").check(DeliveryPlace),
    partnerLine(5, 2).at(68, 6.2f).image(u"* ----- 取引先(2) ----- *").check(Partner),
    text(H1, 2, 3).at(13, 7.2f).image(u"* ---------- 納品場所(4) ----------- *").check(DeliveryPlace),
    text(H1, 3).at(53.5f, 7.2f).image(u"9999999999").check(u"C--------C"), // 取引先コード
    text(H1, 6).at(63.5f, 7.2f).image(u"999").check(u"999"),               // 請求月
    partnerLine(5, 3).at(68, 7.2f).image(u"* ----- 取引先(3) ----- *").check(Partner),
    wholeDate(F, 5, DateField::Billing).at(83, 8.2f).when(When::Indirect).checkByStyle(BillingDate), // 請求日
};

// Line n: row A at 10.2 + 2n, row B at 11.2 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(12, 10.2f).image(u"*商品№*").check(u"12345678"),                         // 商品№
    text(D, 1, 0).at(12, 10.2f).image(u"99999999").check(u"9------9"),                       // 発注№
    text(D, 2, 0).at(20, 10.2f).describes().image(u"*商品コード1*").check(u"9-----------9"), // 商品コード
    text(D, 3)
        .at(33, 10.2f)
        .describes()
        .image(u"* ------ 商品名 ------ *")
        .check(u"H-----------------------H"),                            // 商品名
    text(D, 8, 0).at(82, 10.2f).image(u"**").check(u"99"),               // 明細チェック
    text(D, 9, 0).at(84, 10.2f).image(u"*--(1)--*").check(u"B-------B"), // 明細摘要
    text(D, 1, 1).at(12, 11.2f).image(u"99999999").check(u"9------9"),
    text(D, 2, 1).at(20, 11.2f).describes().image(u"*商品コード2*").check(u"9-----------9"),
    text(D, 4).at(33, 11.2f).describes().image(u"* -------- 型番 ------ *").check(u"K-----------------------K"), // 型番
    amount(D, 5, 6, 0)
        .at(57, 11.2f)
        .zero(Zero::Yes)
        .tested()
        .image(u"999999")
        .imageShift(0.2f)
        .check(u"123456"), // 数量
    amount(D, 6, 9, 2)
        .at(63, 11.2f)
        .zero(Zero::Line)
        .zeroPrice()
        .image(u"9999999.99")
        .imageShift(0.2f)
        .check(u"123456789.12"), // 単価
    amount(D, 7, 10, 0)
        .at(72, 11.2f)
        .zero(Zero::Line)
        .image(u"9999999999")
        .imageShift(0.2f)
        .check(u"1234567890"), // 金額
    text(D, 8, 1).at(82, 11.2f).image(u"**").check(u"99"),
    text(D, 9, 1).at(84, 11.2f).image(u"*--(2)--*").check(u"B-------B"),
};

constexpr Row Below[] = {
    text(H1, 9).at(14, 22.7f).image(u"*---*").check(u"K---K"),                              // 納品区分
    text(H1, 10).at(22, 22.7f).image(u"*-----*").check(u"C-----C"),                         // 発注店コード
    text(H1, 11).at(32, 22.7f).image(u"* --- 発注店名 -- *").check(u"T-----------------T"), // 発注店名
    amount(F, 1, 6, 0).at(57, 23.2f).zero(Zero::Yes).image(u"999999").imageShift(0.2f).check(u"123456"), // 合計数量
    amount(F, 2, 10, 0)
        .at(72, 23.2f)
        .zero(Zero::Total)
        .image(u"9999999999")
        .imageShift(0.2f)
        .check(u"1234567890"),                                                                         // 合計金額
    text(F, 0, 0).at(13, 24.2f).image(u"* --------------- 摘要(1) ---------------- *").check(Remarks), // 摘要
    text(F, 0, 1).at(13, 25.2f).image(u"* --------------- 摘要(2) ---------------- *").check(Remarks),
    text(F, 3).at(70, 25.2f).image(u"999999999999").check(u"J----------J"), // 受領確認コード
    slipNoFirst(Place::Foot).at(6, 26.2f).image(u"9999").check(u"9999"),
    text(F, 0, 2).at(13, 26.2f).image(u"* --------------- 摘要(3) ---------------- *").check(Remarks),
    slipNoSecond(Place::Foot).at(6, 27.2f).image(u"9999").check(u"9999"),
    text(F, 0, 3).at(13, 27.2f).image(u"* --------------- 摘要(4) ---------------- *").check(Remarks),
    text(F, 4).at(70, 27.2f).image(u"*受領確認者*").check(u"J----------J"), // 受領確認者
    text(F, 0, 4).at(13, 28.2f).image(u"* --------------- 摘要(5) ---------------- *").check(Remarks),
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({12});
    layout.checkOtherType = 12;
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
