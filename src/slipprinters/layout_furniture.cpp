#include "slipprinters/layout_tables.h"

// The furniture slip (print form type 8, slip kind 2): three partner lines beside the customer name, six detail lines
// of two rows struck through by the line's corrected quantity (cancellation column c stands for detail box c + 1),
// totals struck by their corrected totals, and dates of its own shapes without the era letter: the issue date as six
// digits, the receipt date split, the billing date whole. The goods name takes the goods code's column unless the code
// prints. Items by index in the kind's header-1, detail and footer lists; print items are header-1 item i + 1, detail
// item i + 13, footer item i + 26, own slip number 0. Columns: paper's item, value, place and Fnc_PrintItem arguments,
// then the print image's sample and what it draws differently, then the fit check's sample.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{AnyOtherStyle, u"ee/MM/DD"}};
constexpr const char16_t* Customer = u"T-------------------------T";
constexpr const char16_t* Partner = u"T-----------------------------T";
constexpr const char16_t* Office = u"E-------------------------E";
constexpr const char16_t* Remarks = u"T--------------------------------T";

constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 1.2f).image(u"9999").check(u"9999"),                      // own slip number
    text(H1, 1, 0).at(21, 1.2f).image(u"* ----- 得意先名(1) ----- *").check(Customer),       // 得意先名
    partnerLine(8, 1).at(74, 1.2f).image(u"* ------- 取引先名(1) ------- *").check(Partner), // 取引先名
    slipNoSecond(Place::Head).at(6, 2.2f).image(u"9999").check(u"9999"),
    text(H1, 1, 1).at(21, 2.2f).image(u"* ----- 得意先名(2) ----- *").check(Customer),
    partnerLine(8, 2).at(74, 2.2f).image(u"* ------- 取引先名(2) ------- *").check(Partner),
    text(H1, 1, 2).at(21, 3.2f).image(u"* ----- 得意先名(3) ----- *").check(Customer),
    partnerLine(8, 3).at(74, 3.2f).image(u"* ------- 取引先名(3) ------- *").check(Partner),
    text(H1, 0).at(12, 4.2f).image(u"99999999").check(u"12345678"), // 得意先コード
    text(H1, 1, 3).at(21, 4.2f).image(u"* ----- 得意先名(4) ----- *").check(Customer),
    text(H1, 3, 0).at(21, 5.2f).image(u"* ----- 営業所名(1) ----- *").check(Office), // 営業所名
    text(H1, 4).at(54, 6).image(u"99999").check(u"K---K"),                           // 取引区分
    text(H1, 5).at(59, 6).image(u"9999999").check(u"N-----N"),                       // 注文番号
    text(H1, 6).at(66, 6).image(u"*--ご注文者--*").check(u"N------------N"),         // ご注文者
    text(H1, 7).at(80, 6).image(u"*-----*").check(u"C-----C"),                       // 取引先コード
    sixDigitDate(H1, 10, DateField::Date0).at(88, 6).check(u"999999"),               // 発行年月日
    checkDigitNo(11).at(94, 6).image(u"99999999999").check(u"9---------9"),          // 伝票番号
    text(H1, 2).at(12, 6.2f).image(u"9999999").check(u"9-----9"),                    // 営業所コード
    text(H1, 3, 1).at(21, 6.2f).image(u"* ----- 営業所名(2) ----- *").check(Office),
    text(H1, 9).at(75, 10.2f).image(u"*-明細備考名-*").check(u"M------------M"), // 明細備考名
};

// Line n: row A at 11.2 + 2n, row B at 12.2 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(12, 11.2f).describes().image(u"99999999").check(u"12345678"), // 商品№
    text(D, 1)
        .at(12, 11.2f)
        .indirectAt(21)
        .describes()
        .strikeColumn(0)
        .image(u"* ------------- 品名 ------------- *")
        .check(u"H-------------------------H"),                                                       // 品名
    corrected(D, 3, 5, 0, true).at(48, 11.2f).strikeColumn(2).image(u"99999").check(u"12345"),        // 訂正数量
    text(D, 5, 0).at(53, 11.2f).strikeColumn(4).image(u"*1*").check(u"HHH"),                          // 引合
    corrected(D, 7, 8, 0, false).at(66, 11.2f).strikeColumn(7).image(u"99999999").check(u"12345678"), // 訂正金額
    text(D, 12, 0).at(75, 11.2f).strikeColumn(12).image(u"*明細備考(1)-*").check(u"B------------B"),  // 明細備考
    corrected(D, 10, 8, 0, false).at(97, 11.2f).strikeColumn(10).image(u"99999999").check(u"12345678"), // 訂正売価金額
    text(D, 2)
        .at(12, 12.2f)
        .describes()
        .strikeColumn(1)
        .image(u"* ------------- 規格 ------------- *")
        .check(u"K----------------------------------K"), // 規格
    amount(D, 4, 5, 0)
        .at(48, 12.2f)
        .zero(Zero::Yes)
        .tested()
        .strikeColumn(3)
        .oldDigits(D, 3, 5)
        .image(u"99999")
        .imageOld(u"99999")
        .check(u"12345")
        .checkOld(u"12345"), // 数量
    text(D, 5, 1).at(53, 12.2f).strikeColumn(5).image(u"*2*").check(u"HHH"),
    amount(D, 6, 10, 2)
        .at(56, 12.2f)
        .zero(Zero::Line)
        .zeroPrice()
        .strikeColumn(6)
        .image(u"99999999.99")
        .check(u"1234567890.12"), // 単価
    amount(D, 8, 8, 0)
        .at(66, 12.2f)
        .zero(Zero::Line)
        .strikeColumn(8)
        .oldDigits(D, 7, 8)
        .image(u"99999999")
        .imageOld(u"99999999")
        .check(u"12345678")
        .checkOld(u"12345678"), // 金額
    text(D, 12, 1).at(75, 12.2f).strikeColumn(13).image(u"*明細備考(2)-*").check(u"B------------B"),
    amount(D, 9, 8, 0).at(89, 12.2f).zero(Zero::Line).strikeColumn(9).image(u"99999999").check(u"12345678"), // 売単価
    amount(D, 11, 8, 0)
        .at(97, 12.2f)
        .zero(Zero::Line)
        .strikeColumn(11)
        .oldDigits(D, 10, 8)
        .image(u"99999999")
        .imageOld(u"99999999")
        .check(u"12345678")
        .checkOld(u"12345678"), // 売価金額
};

constexpr Row Below[] = {
    text(F, 0, 0).at(12, 24).image(u"* ---------- 摘要1(1) ---------- *").check(Remarks), // 摘要1
    amount(F, 2, 5, 0)
        .at(48, 24)
        .zero(Zero::Yes)
        .strikeJob()
        .oldText(F, 3)
        .image(u"99999")
        .imageOld(u"99999")
        .check(u"12345")
        .checkOld(u"12345"), // 数量合計
    amount(F, 4, 8, 0)
        .at(66, 24)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 5)
        .image(u"99999999")
        .imageOld(u"99999999")
        .check(u"12345678")
        .checkOld(u"12345678"), // 金額合計
    amount(F, 6, 8, 0)
        .at(97, 24)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 7)
        .image(u"99999999")
        .imageOld(u"99999999")
        .check(u"12345678")
        .checkOld(u"12345678"), // 売価金額合計
    dateYear(F, 8, DateField::Date1)
        .rule(DateRule::EraYear)
        .pad(2)
        .at(75.5f, 24.5f)
        .imagePad(0)
        .check(u"99"), // 受領年月日
    dateMonth(F, 8, DateField::Date1).at(78.5f, 24.5f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    dateDay(F, 8, DateField::Date1).at(81.5f, 24.5f).imagePad(0).imageZero(Zero::Yes).check(u"99"),
    text(F, 0, 1).at(12, 25).image(u"* ---------- 摘要1(2) ---------- *").check(Remarks),
    digitsOfText(F, 3, 5).at(48, 25.8f).zero(Zero::Yes).image(u"99999").check(u"12345"),       // 訂正数量合計
    digitsOfText(F, 5, 8).at(66, 25.8f).zero(Zero::Yes).image(u"99999999").check(u"12345678"), // 訂正金額合計
    digitsOfText(F, 7, 8).at(97, 25.8f).zero(Zero::Yes).image(u"99999999").check(u"12345678"), // 訂正売価金額合計
    slipNoFirst(Place::Foot).at(6, 26).image(u"9999").check(u"9999"),
    slipNoSecond(Place::Foot).at(6, 27).image(u"9999").check(u"9999"),
    text(F, 1, 0).at(12, 27).image(u"* ---------- 摘要2(1) ---------- *").check(Remarks), // 摘要2
    text(F, 1, 1).at(12, 28).image(u"* ---------- 摘要2(2) ---------- *").check(Remarks),
    wholeDate(F, 9, DateField::Billing)
        .rule(DateRule::EraYear)
        .at(64, 28)
        .when(When::Indirect)
        .checkByStyle(BillingDate), // 請求日
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({8});
    layout.checkOtherType = 8;
    layout.kind = 2;
    layout.partnerItem = 8;
    layout.partnerLines = 3;
    layout.detailLines = 6;
    layout.strike = StrikeRule::CorrectedQuantity;
    layout.correctedItem = 3;
    layout.correctedWidth = 5;
    layout.cancelFirst = 0;
    layout.cancelLast = 13;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& furnitureLayout() {
    return Layout;
}

} // namespace slipprinters
