#include "slipprinters/layout_tables.h"

// The C-format slip (print form type 11, slip kind 5): five partner lines beside the customer's six name boxes, the
// customer code from the customer master, six detail lines of two rows with a selling price and amount, no strike-
// through. The goods name moves right when the goods code prints. Items by index in the kind's header-1, detail and
// footer lists; print items are header-1 item i + 1, detail item i + 8, footer item i + 17, own slip number 0. The
// print image draws the number columns and 引合 0.2 column right of paper; the fit check tries the quantity total 9
// wide. Columns: paper's item, value, place and Fnc_PrintItem arguments, then the print image's sample and what it
// draws differently, then the fit check's sample.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr std::array DateYear{StyleSample{0, u"99"}, StyleSample{1, u"ee"}};
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"},
                                 StyleSample{AnyOtherStyle, u"gee/MM/DD"}};
constexpr const char16_t* Wide = u"T-----------------------------T";
constexpr const char16_t* Remarks = u"T-----------------------------------T";

constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 1.2f).image(u"9999").check(u"9999"),                   // own slip number
    partnerLine(2, 1).at(72, 1.2f).image(u"* -------- 取引先(1) -------- *").check(Wide), // 取引先
    slipNoSecond(Place::Head).at(6, 2.2f).image(u"9999").check(u"9999"),
    partnerLine(2, 2).at(72, 2.2f).image(u"* -------- 取引先(2) -------- *").check(Wide),
    customerCode(0).at(20, 3.2f).image(u"99999999").check(u"12345678"), // 得意先№
    partnerLine(2, 3).at(72, 3.2f).image(u"* -------- 取引先(3) -------- *").check(Wide),
    text(H1, 1, 0).at(19.5f, 4.2f).image(u"* -------- 得意先(1) -------- *").check(Wide), // お得意先
    partnerLine(2, 4).at(72, 4.2f).image(u"* -------- 取引先(4) -------- *").check(Wide),
    text(H1, 1, 1).at(19.5f, 5.2f).image(u"* -------- 得意先(2) -------- *").check(Wide),
    partnerLine(2, 5).at(72, 5.2f).image(u"* -------- 取引先(5) -------- *").check(Wide),
    text(H1, 1, 2).at(19.5f, 6.2f).image(u"* -------- 得意先(3) -------- *").check(Wide),
    text(H1, 1, 3).at(19.5f, 7.2f).image(u"* -------- 得意先(4) -------- *").check(Wide),
    text(H1, 1, 4).at(19.5f, 8.2f).image(u"* -------- 得意先(5) -------- *").check(Wide),
    text(H1, 3).at(53, 8.7f).image(u"* ---- A ---- *").check(u"A-------------A"), // 分類コードA
    text(H1, 4).at(68, 8.7f).image(u"* ---- B ---- *").check(u"B-------------B"), // 分類コードB
    dateYear(H1, 5, DateField::Date0)
        .at(85, 8.7f)
        .pad(2)
        .style(StyleIs::ZeroOrOne)
        .imagePad(0)
        .checkByStyle(DateYear), // 年月日
    dateYear(H1, 5, DateField::Date0).at(84, 8.7f).pad(3).style(StyleIs::Other).imagePad(0).check(u"gee"),
    dateMonth(H1, 5, DateField::Date0).at(88, 8.7f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    dateDay(H1, 5, DateField::Date0).at(91, 8.7f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    checkDigitNo(6).at(94, 8.7f).image(u"9999999999").check(u"1234567890"), // 伝票番号
    text(H1, 1, 5).at(19.5f, 9.2f).image(u"* -------- 得意先(6) -------- *").check(Wide),
};

// Line n: row A at 13.2 + 2n, row B at 14.2 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(11, 13.2f).image(u"99999999").check(u"12345678"), // 商品№
    text(D, 1, 0)
        .at(11, 13.2f)
        .indirectAt(21)
        .describes()
        .image(u"* ------------- 品名(1) -------------- *")
        .check(u"H----------------------------H"),                                                     // 品名
    text(D, 3, 0).at(58, 13.2f).image(u"**").imageShift(0.2f).check(u"AA"),                            // 引合
    text(D, 8, 0).at(79, 13.2f).image(u"* ----- 備考(1) ------ *").check(u"MB--------------------MB"), // 明細備考
    text(D, 1, 1)
        .at(11, 14.2f)
        .describes()
        .image(u"* ------------- 品名(2) -------------- *")
        .check(u"H--------------------------------------H"),
    amount(D, 2, 7, 0)
        .at(51, 14.2f)
        .zero(Zero::Yes)
        .tested()
        .image(u"9999999")
        .imageShift(0.2f)
        .check(u"1234567"), // 数量
    text(D, 3, 1).at(58, 14.2f).image(u"**").imageShift(0.2f).check(u"AA"),
    amount(D, 4, 9, 2)
        .at(60, 14.2f)
        .zero(Zero::Line)
        .zeroPrice()
        .image(u"9999999.99")
        .imageShift(0.2f)
        .check(u"123456789.12"), // 単価
    amount(D, 5, 9, 0).at(69, 14.2f).zero(Zero::Line).image(u"999999999").imageShift(0.2f).check(u"123456789"), // 金額
    text(D, 8, 1).at(79, 14.2f).image(u"*備考2 *").check(u"B------B"),
    amount(D, 6, 7, 0).at(87, 14.2f).zero(Zero::Line).image(u"9999999").imageShift(0.2f).check(u"1234567"), // 売単価
    amount(D, 7, 9, 0)
        .at(94, 14.2f)
        .zero(Zero::Line)
        .image(u"999999999")
        .imageShift(0.2f)
        .check(u"123456789"), // 売金額
};

constexpr Row Below[] = {
    text(F, 0, 0).at(11.5f, 25.2f).image(u"* ------------ 摘要(1) ------------ *").check(Remarks), // 摘要
    text(F, 0, 1).at(11.5f, 26.2f).image(u"* ------------ 摘要(2) ------------ *").check(Remarks),
    amount(F, 1, 7, 0)
        .at(51, 26.2f)
        .zero(Zero::Yes)
        .image(u"9999999")
        .imageShift(0.2f)
        .check(u"1234567")
        .checkPad(9), // 合計数量
    amount(F, 2, 9, 0)
        .at(69, 26.2f)
        .zero(Zero::Total)
        .image(u"999999999")
        .imageShift(0.2f)
        .check(u"123456789"), // 合計金額
    amount(F, 3, 9, 0)
        .at(94, 26.2f)
        .zero(Zero::Total)
        .image(u"999999999")
        .imageShift(0.2f)
        .check(u"123456789"), // 合計売価金額
    slipNoFirst(Place::Foot).at(6, 27.2f).image(u"9999").check(u"9999"),
    text(F, 0, 2).at(11.5f, 27.2f).image(u"* ------------ 摘要(3) ------------ *").check(Remarks),
    wholeDate(F, 4, DateField::Billing).at(94, 27.7f).when(When::Indirect).checkByStyle(BillingDate), // 請求日
    slipNoSecond(Place::Foot).at(6, 28.2f).image(u"9999").check(u"9999"),
    text(F, 0, 3).at(11.5f, 28.2f).image(u"* ------------ 摘要(4) ------------ *").check(Remarks),
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({11});
    layout.checkOtherType = 11;
    layout.kind = 5;
    layout.partnerItem = 2;
    layout.partnerLines = 5;
    layout.detailLines = 6;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& cFormatLayout() {
    return Layout;
}

} // namespace slipprinters
