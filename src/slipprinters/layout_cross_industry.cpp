#include "slipprinters/layout_tables.h"

// The cross-industry slip (print form type 10, slip kind 4): three partner lines, the customer codes as plain items of
// the slip, three dates as six digits without separators, eight detail lines of two rows, no strike-through. The goods
// name moves right when the goods code prints. Items by index in the kind's header-1, detail and footer lists; print
// items are header-1 item i + 1, detail item i + 18, footer item i + 28, own slip number 0. Columns: paper's item,
// value, place and Fnc_PrintItem arguments, then the print image's sample and what it draws differently, then the fit
// check's sample.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{AnyOtherStyle, u"ee/MM/DD"}};
constexpr const char16_t* Customer = u"T---------------------------T";
constexpr const char16_t* Partner = u"T------------------------T";
constexpr const char16_t* Address = u"A---------------------------A";
constexpr const char16_t* LineRemarks = u"B----------------B";
constexpr const char16_t* Remarks = u"T--------------------------------------T";

constexpr Row Above[] = {
    text(H1, 0).at(10, 1.2f).image(u"99999999").check(u"12345678"),                        // 得意先コード1
    text(H1, 2, 0).at(20, 1.2f).image(u"* ------ 得意先(1) -------- *").check(Customer),   // 得意先
    partnerLine(6, 1).at(79.5f, 1.2f).image(u"* ----- 取引先(1) ------ *").check(Partner), // 取引先
    slipNoFirst(Place::Head).at(6, 2.2f).image(u"9999").check(u"9999"),                    // own slip number
    partnerLine(6, 2).at(79.5f, 2.2f).image(u"* ----- 取引先(2) ------ *").check(Partner),
    slipNoSecond(Place::Head).at(6, 3.2f).image(u"9999").check(u"9999"),
    text(H1, 1).at(10, 3.2f).image(u"99999999").check(u"12345678"), // 得意先コード2
    text(H1, 2, 1).at(20, 3.2f).image(u"* ------ 得意先(2) -------- *").check(Customer),
    partnerLine(6, 3).at(79.5f, 3.2f).image(u"* ----- 取引先(3) ------ *").check(Partner),
    text(H1, 3).at(10, 5.2f).image(u"999999999").check(u"C-------C"), // お届先コード
    text(H1, 4)
        .at(20, 5.2f)
        .image(u"* ------- お届け先名 ------ *")
        .check(u"N---------------------------N"),                                       // お届先名
    text(H1, 5, 0).at(20, 6.2f).image(u"* ----- お届先住所(1) ----- *").check(Address), // お届先住所
    text(H1, 5, 1).at(20, 7.2f).image(u"* ----- お届先住所(2) ----- *").check(Address),
    text(H1, 7).at(53, 7.2f).image(u"*-*").check(u"K-K"),                                // 取引区分
    text(H1, 8).at(56, 7.2f).image(u"99999999").check(u"9------9"),                      // 発注番号
    sixDigitDate(H1, 9, DateField::Date0).at(64, 7.2f).check(u"999999"),                 // 発注日
    text(H1, 10).at(70, 7.2f).image(u"*----*").check(u"B----B"),                         // 分類コード
    text(H1, 11).at(76, 7.2f).image(u"999").check(u"KKK"),                               // 伝票区分
    text(H1, 12).at(79, 7.2f).image(u"*------*").check(u"T------T"),                     // 取引先コード
    checkDigitNo(13).at(87.5f, 7.2f).image(u"9999999999").check(u"9--------9"),          // 伝票番号
    sixDigitDate(H1, 14, DateField::Date1).at(99.2f, 7.2f).check(u"999999"),             // 年月日
    sixDigitDate(H1, 15, DateField::Date2).at(107.2f, 7.2f).check(u"999999"),            // 実納品日
    text(H1, 16).at(96, 8.2f).image(u"*---明細備考名---*").check(u"MB--------------MB"), // 明細備考名
};

// Line n: row A at 9.2 + 2n, row B at 10.2 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(11, 9.2f).image(u"99999999").check(u"12345678"), // 商品№
    text(D, 1, 0)
        .at(11, 9.2f)
        .indirectAt(21)
        .describes()
        .image(u"* -------------- 品名(1) ------------- *")
        .check(u"H----------------------------H"),                              // 品名
    text(D, 6).at(76, 9.2f).image(u"**").check(u"HH"),                          // 引合
    text(D, 9, 0).at(96, 9.2f).image(u"* --- 備考(1) -- *").check(LineRemarks), // 明細備考
    text(D, 1, 1)
        .at(11, 10.2f)
        .describes()
        .image(u"* -------------- 品名(2) ------------- *")
        .check(u"H--------------------------------------H"),
    amount(D, 2, 5, 0).at(51, 10.2f).zero(Zero::Yes).image(u"99999").check(u"12345"),                 // 入数
    amount(D, 3, 5, 0).at(56, 10.2f).zero(Zero::Yes).image(u"99999").check(u"12345"),                 // ケース数
    amount(D, 4, 7, 0).at(61.2f, 10.2f).zero(Zero::Yes).image(u"9999999").check(u"1234567"),          // 数量
    amount(D, 5, 7, 0).at(69.2f, 10.2f).zero(Zero::Yes).tested().image(u"9999999").check(u"1234567"), // 納品数量
    amount(D, 7, 10, 2)
        .at(76.2f, 10.2f)
        .zero(Zero::Line)
        .zeroPrice()
        .image(u"99999999.99")
        .check(u"1234567890.12"),                                                                    // 単価
    amount(D, 8, 10, 0).at(86.2f, 10.2f).zero(Zero::Line).image(u"9999999999").check(u"1234567890"), // 金額
    text(D, 9, 1).at(96, 10.2f).image(u"* --- 備考(2) -- *").check(LineRemarks),
};

constexpr Row Below[] = {
    slipNoFirst(Place::Foot).at(6, 26.2f).image(u"9999").check(u"9999"),
    text(F, 0, 0).at(11, 26.2f).image(u"* ------------- 摘要(1) -------------- *").check(Remarks), // 摘要
    amount(F, 1, 5, 0).at(56, 26.2f).zero(Zero::Yes).image(u"99999").check(u"12345"),              // 合計ケース数
    amount(F, 2, 7, 0).at(61.2f, 26.2f).zero(Zero::Yes).image(u"9999999").check(u"1234567"),       // 合計数量
    amount(F, 3, 7, 0).at(69.2f, 26.2f).zero(Zero::Yes).image(u"9999999").check(u"1234567"),       // 合計納品数量
    amount(F, 4, 12, 0).at(84.2f, 26.2f).zero(Zero::Total).image(u"999999999999").check(u"123456789012"), // 合計金額
    slipNoSecond(Place::Foot).at(6, 27.2f).image(u"9999").check(u"9999"),
    text(F, 0, 1).at(11, 27.2f).image(u"* ------------- 摘要(2) -------------- *").check(Remarks),
    text(F, 0, 2).at(11, 28.2f).image(u"* ------------- 摘要(3) -------------- *").check(Remarks),
    wholeDate(F, 5, DateField::Billing)
        .rule(DateRule::EraYear)
        .at(104, 28.2f)
        .when(When::Indirect)
        .checkByStyle(BillingDate), // 請求日
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({10});
    layout.checkOtherType = 10;
    layout.kind = 4;
    layout.partnerItem = 6;
    layout.partnerLines = 3;
    layout.detailLines = 8;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& crossIndustryLayout() {
    return Layout;
}

} // namespace slipprinters
