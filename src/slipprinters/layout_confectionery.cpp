#include "slipprinters/layout_tables.h"

// The confectionery slip (print form type 9, slip kind 3): three partner lines, three dates whole in six styles, the
// slip's own goods code, and six detail lines of two rows whose strike-through follows the three corrected counts
// (cases, balls, pieces) together: any numeric count strikes, any zero count takes the table of all columns, and each
// corrected count is struck only by its own zero (cancellation column c stands for detail box c). Items by index in the
// kind's header-1, detail and footer lists; print items are header-1 item i + 1, detail item i + 14, footer item i +
// 29, own slip number 0. The print image also strikes the goods code (cancellation column 0); the fit check tries era-
// year dates a column further right. Columns: paper's item, value, place and Fnc_PrintItem arguments, then the print
// image's sample and what it draws differently, then the fit check's sample.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

// The fit check's dates by style; a style the dialog never stores, beyond 8, is tried with the widest date at the
// leftmost column.
constexpr std::array HeaderDate{StyleSample{0, u"9999/99/99"},   StyleSample{1, u"ee/MM/DD", 93},
                                StyleSample{2, u"gee/MM/DD"},    StyleSample{3, u"YYYY･MM･DD"},
                                StyleSample{4, u"ee･MM･DD", 93}, StyleSample{5, u"gee･MM･DD"},
                                StyleSample{6, u"YYYY MM DD"},   StyleSample{7, u"ee MM DD", 93},
                                StyleSample{8, u"gee MM DD"},    StyleSample{AnyOtherStyle, u"9999/99/99"}};
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"},
                                 StyleSample{2, u"gee/MM/DD"},  StyleSample{3, u"YYYY･MM･DD"},
                                 StyleSample{4, u"ee･MM･DD"},   StyleSample{5, u"gee･MM･DD"},
                                 StyleSample{6, u"YYYY/MM/DD"}, StyleSample{7, u"ee/MM/DD"},
                                 StyleSample{8, u"gee/MM/DD"},  StyleSample{AnyOtherStyle, u"9999/99/99"}};
constexpr const char16_t* Partner = u"T------------------------------------T";
constexpr const char16_t* Customer = u"T----------------------------T";
constexpr const char16_t* Address = u"A----------------------------A";

constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 0.2f).image(u"9999").check(u"9999"), // own slip number
    partnerLine(7, 1).at(74.5f, 0.8f).image(u"* ---------- 取引先名(1) ----------- *").check(Partner), // 取引先名
    slipNoSecond(Place::Head).at(6, 1.2f).image(u"9999").check(u"9999"),
    partnerLine(7, 2).at(74.5f, 1.8f).image(u"* ---------- 取引先名(2) ----------- *").check(Partner),
    text(H1, 0).at(11, 2.2f).image(u"99999999").check(u"12345678"),                       // 得意先コード1
    text(H1, 2, 0).at(20, 2.2f).image(u"* ------ 得意先名(1) ------- *").check(Customer), // 得意先名
    partnerLine(7, 3).at(74.5f, 2.8f).image(u"* ---------- 取引先名(3) ----------- *").check(Partner),
    text(H1, 2, 1).at(20, 3.2f).image(u"* ------ 得意先名(2) ------- *").check(Customer),
    text(H1, 1).at(11, 4.2f).image(u"99999999").check(u"12345678"), // 得意先コード2
    text(H1, 2, 2).at(20, 4.2f).image(u"* ------ 得意先名(3) ------- *").check(Customer),
    text(H1, 6).at(74.5f, 4.8f).image(u"99999").check(u"C---C"),           // 取引先コード
    text(H1, 8).at(80.5f, 4.8f).image(u"*--------*").check(u"M--------M"), // メーカーコード
    wholeDate(H1, 9, DateField::Date0).rule(DateRule::SixStyles).at(92, 4.8f).checkByStyle(HeaderDate), // 仕入年月日
    text(H1, 10).at(103, 4.8f).image(u"9999999999").check(u"9--------9"), // 仕入先伝票№
    text(H1, 3).at(11, 6.2f).image(u"99999999").check(u"9------9"),       // お届先コード
    text(H1, 4)
        .at(20, 6.2f)
        .image(u"* -------- お届先名 -------- *")
        .check(u"N----------------------------N"),                                                       // お届先名
    wholeDate(H1, 11, DateField::Date1).rule(DateRule::SixStyles).at(92, 6.8f).checkByStyle(HeaderDate), // 卸年月日
    text(H1, 12).at(103, 6.8f).image(u"9999999999").check(u"9--------9"),                                // 卸伝票№
    text(H1, 5, 0).at(20, 7.2f).image(u"* ------ お届先住所(1) ----- *").check(Address), // お届先住所
    text(H1, 5, 1).at(20, 8.2f).image(u"* ------ お届先住所(2) ----- *").check(Address),
};

// Line n: row A at 11.2 + 2n, row B at 12.2 + 2n.
constexpr Row Detail[] = {
    text(D, 1, 0)
        .at(17, 11.2f)
        .describes()
        .strikeColumn(1)
        .image(u"* ------ 品名(1) ------ *")
        .check(u"H-----------------------H"),                                                          // 品名
    text(D, 2, 0).at(42, 11.2f).describes().strikeColumn(3).image(u"*-共通(1)*").check(u"C--------C"), // 共通コード
    text(D, 3, 0).at(52, 11.2f).describes().strikeColumn(5).image(u"*内容1 *").check(u"N------N"),     // 内容
    corrected(D, 4, 5, 0, true)
        .flag(Flag::CountZero, 0)
        .at(60, 11.2f)
        .strikeColumn(7)
        .oldCountMarker(0)
        .image(u"99999")
        .check(u"12345"), // 訂正ケース数
    corrected(D, 6, 5, 0, true)
        .flag(Flag::CountZero, 1)
        .at(65, 11.2f)
        .strikeColumn(9)
        .oldCountMarker(1)
        .image(u"99999")
        .check(u"12345"), // 訂正ボール数
    // 訂正バラ総数
    corrected(D, 8, 7, 0, true)
        .flag(Flag::CountZero, 2)
        .at(70, 11.2f)
        .strikeColumn(11)
        .oldCountMarker(2)
        .image(u"9999999")
        .check(u"1234567"),
    text(D, 10, 0).at(77, 11.2f).strikeColumn(13).image(u"*1").check(u"AA"), // 引合
    corrected(D, 12, 9, 0, false)
        .flag(Flag::Correction)
        .at(87, 11.2f)
        .strikeColumn(16)
        .image(u"999999999")
        .check(u"123456789"), // 訂正税別金額
    text(D, 14, 0).at(96, 11.2f).strikeColumn(18).image(u"* ---- 1 ------ *").check(u"B---------------B"), // 明細備考
    text(D, 0).at(10, 12.2f).describes().image(u"9999999").imageStrikeColumn(0).check(u"12345678"), // 商品コード
    text(D, 1, 1)
        .at(17, 12.2f)
        .describes()
        .strikeColumn(2)
        .image(u"* ------ 品名(2) ------ *")
        .check(u"H-----------------------H"),
    text(D, 2, 1).at(42, 12.2f).describes().strikeColumn(4).image(u"*-共通(2)*").check(u"C--------C"),
    text(D, 3, 1).at(52, 12.2f).describes().strikeColumn(6).image(u"*内容2 *").check(u"N------N"),
    amount(D, 5, 5, 0)
        .at(60, 12.2f)
        .zero(Zero::Yes)
        .tested()
        .strikeColumn(8)
        .oldDigits(D, 4, 5)
        .image(u"99999")
        .imageOld(u"99999")
        .check(u"12345")
        .checkOld(u"12345"), // ケース数
    amount(D, 7, 5, 0)
        .at(65, 12.2f)
        .zero(Zero::Yes)
        .tested()
        .strikeColumn(10)
        .oldDigits(D, 6, 5)
        .image(u"99999")
        .imageOld(u"99999")
        .check(u"12345")
        .checkOld(u"12345"), // ボール数
    amount(D, 9, 7, 0)
        .at(70, 12.2f)
        .zero(Zero::Yes)
        .tested()
        .strikeColumn(12)
        .oldDigits(D, 8, 7)
        .image(u"9999999")
        .imageOld(u"9999999")
        .check(u"1234567")
        .checkOld(u"1234567"), // バラ総数
    text(D, 10, 1).at(77, 12.2f).strikeColumn(14).image(u"*2").check(u"AA"),
    amount(D, 11, 8, 2)
        .at(79, 12.2f)
        .zero(Zero::Line)
        .zeroPrice()
        .strikeColumn(15)
        .image(u"999999.99")
        .check(u"12345678"), // 税別単価
    amount(D, 13, 9, 0)
        .at(87, 12.2f)
        .zero(Zero::Line)
        .strikeColumn(17)
        .oldDigits(D, 12, 9)
        .image(u"999999999")
        .imageOld(u"999999999")
        .check(u"123456789")
        .checkOld(u"123456789"), // 税別金額
    text(D, 14, 1).at(96, 12.2f).strikeColumn(19).image(u"* ---- 2 ------ *").check(u"B---------------B"),
};

constexpr Row Below[] = {
    text(F, 0).at(10, 24).image(u"* --取引区分-- *").check(u"T--------------T"), // 取引区分
    text(F, 3).at(26, 24).image(u"+*  メーカー *+").check(u"M-------------M"), // メーカー【仕入先】訂正元伝票
    text(F, 4).at(42, 24).image(u"* --- 卸 ---- *").check(u"T-------------T"), // 卸【得意先】訂正元伝票
    amount(F, 7, 5, 0).at(60, 24).zero(Zero::Yes).strikeJob().image(u"99999").check(u"12345"),     // ケース数合計
    amount(F, 8, 5, 0).at(65, 24).zero(Zero::Yes).strikeJob().image(u"99999").check(u"12345"),     // ボール数合計
    amount(F, 9, 7, 0).at(70, 24).zero(Zero::Yes).strikeJob().image(u"9999999").check(u"1234567"), // バラ総数合計
    amount(F, 10, 9, 0)
        .at(87, 24)
        .zero(Zero::Total)
        .strikeJob()
        .oldText(F, 11)
        .image(u"999999999")
        .imageOld(u"999999999")
        .check(u"123456789")
        .checkOld(u"123456789"), // 税別金額合計
    slipNoFirst(Place::Foot).at(6, 26).image(u"9999").check(u"9999"),
    text(F, 1).at(10, 26).image(u"* --専用伝票--*").check(u"S-------------S"), // 専用伝票
    text(F, 5)
        .at(25, 26)
        .image(u"* ---------- 摘要(1) ---------- *")
        .check(u"T-------------------------------T"),                                          // 摘要1
    digitsOfText(F, 11, 9).at(87, 26).zero(Zero::Yes).image(u"999999999").check(u"123456789"), // 訂正税別金額合計
    slipNoSecond(Place::Foot).at(6, 27).image(u"9999").check(u"9999"),
    text(F, 2).at(10, 28).image(u"*定番・特売区分").check(u"T-------------T"), // 定番・特売区分
    text(F, 6)
        .at(25, 28)
        .image(u"* ---------- 摘要(2) ---------- *")
        .check(u"T-------------------------------T"), // 摘要2
    wholeDate(F, 12, DateField::Billing)
        .rule(DateRule::SixStyles)
        .at(103, 28)
        .when(When::Indirect)
        .checkByStyle(BillingDate), // 請求日
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.types = types({9});
    layout.checkOtherType = 9;
    layout.kind = 3;
    layout.partnerItem = 7;
    layout.partnerLines = 3;
    layout.detailLines = 6;
    layout.strike = StrikeRule::CorrectedCounts;
    layout.countItems = {4, 6, 8};
    layout.cancelFirst = 0;
    layout.cancelLast = 19;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& confectioneryLayout() {
    return Layout;
}

} // namespace slipprinters
