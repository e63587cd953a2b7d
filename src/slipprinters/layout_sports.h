#pragma once

#include "slipprinters/layout_tables.h"

#include <array>

// The head and foot both sports goods slips print alike (type I and type II share kind 7's header and footer
// items): six partner lines beside the customer's six name boxes, the billing date and the customer code at the
// head, the slip date whole; the print image draws the foot's amounts 0.2 column right of paper. Columns: paper's
// item, value, place and Fnc_PrintItem arguments, then the print image's sample and what it draws differently,
// then the fit check's sample.
namespace slipprinters {

inline constexpr std::array SportsDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"},
                                       StyleSample{AnyOtherStyle, u"gee/MM/DD"}};
inline constexpr const char16_t* SportsCustomer = u"T-----------------------------T";
inline constexpr const char16_t* SportsPartner = u"T------------------------T";
inline constexpr const char16_t* SportsDestination = u"O-------------------------O";

inline constexpr Row SportsHead[] = {
    text(Block::Head1, 1, 0)
        .at(10.5f, 1.2f)
        .image(u"* -------- 得意先(1) -------- *")
        .check(SportsCustomer),                                                               // お得意先
    partnerLine(5, 1).at(88, 1.2f).image(u"* ------ 取引先(1) ----- *").check(SportsPartner), // 取引先
    slipNoFirst(Place::Head).at(6, 2.2f).image(u"9999").check(u"9999"),                       // own slip number
    text(Block::Head1, 1, 1).at(10.5f, 2.2f).image(u"* -------- 得意先(2) -------- *").check(SportsCustomer),
    customerCode(0).at(45, 2.2f).image(u"99999999").check(u"12345678"), // 得意先№
    wholeDate(Block::Footer, 10, DateField::Billing)
        .at(76, 2.2f)
        .when(When::Indirect)
        .checkByStyle(SportsDate), // 請求日
    partnerLine(5, 2).at(88, 2.2f).image(u"* ------ 取引先(2) ----- *").check(SportsPartner),
    slipNoSecond(Place::Head).at(6, 3.2f).image(u"9999").check(u"9999"),
    text(Block::Head1, 1, 2).at(10.5f, 3.2f).image(u"* -------- 得意先(3) -------- *").check(SportsCustomer),
    partnerLine(5, 3).at(88, 3.2f).image(u"* ------ 取引先(3) ----- *").check(SportsPartner),
    text(Block::Head1, 1, 3).at(10.5f, 4.2f).image(u"* -------- 得意先(4) -------- *").check(SportsCustomer),
    text(Block::Head1, 2).at(43.5f, 4.2f).image(u"a欄タイトル").check(u"T---------T"), // a欄のタイトル
    partnerLine(5, 4).at(88, 4.2f).image(u"* ------ 取引先(4) ----- *").check(SportsPartner),
    text(Block::Head1, 1, 4).at(10.5f, 5.2f).image(u"* -------- 得意先(5) -------- *").check(SportsCustomer),
    partnerLine(5, 5).at(88, 5.2f).image(u"* ------ 取引先(5) ----- *").check(SportsPartner),
    text(Block::Head1, 3).at(43.5f, 5.7f).image(u"* a欄内容 *").check(u"A---------A"),  // a欄の内容
    wholeDate(Block::Head1, 6, DateField::Date0).at(55, 5.7f).checkByStyle(SportsDate), // 年月日
    checkDigitNo(7).at(66, 5.7f).image(u"9999999999").check(u"9--------9"),             // 伝票番号
    text(Block::Head1, 4).at(76.5f, 5.7f).image(u"9999999999").check(u"C--------C"),    // 取引先コード
    text(Block::Head1, 1, 5).at(10.5f, 6.2f).image(u"* -------- 得意先(6) -------- *").check(SportsCustomer),
    partnerLine(5, 6).at(88, 6.2f).image(u"* ------ 取引先(6) ----- *").check(SportsPartner),
};

inline constexpr Row SportsFoot[] = {
    text(Block::Footer, 0, 0)
        .at(11, 25.1f)
        .image(u"* --- 送り先・備考(1) --- *")
        .check(SportsDestination), // 送り先・備考
    text(Block::Footer, 0, 1).at(11, 26.1f).image(u"* --- 送り先・備考(2) --- *").check(SportsDestination),
    text(Block::Footer, 1).at(61, 26.1f).image(u"* -運送方法-*").check(u"U-----------U"), // 運送方法
    digitsOfText(Block::Footer, 3, 6)
        .at(74, 26.1f)
        .zero(Zero::Yes)
        .image(u"999999")
        .imageShift(0.2f)
        .check(u"123456"), // 諸掛
    digitsOfText(Block::Footer, 5, 7)
        .at(80, 26.1f)
        .zero(Zero::Yes)
        .image(u"9999999")
        .imageShift(0.2f)
        .check(u"1234567"), // 運賃
    amount(Block::Footer, 7, 9, 0)
        .at(87, 26.1f)
        .zero(Zero::Total)
        .image(u"999999999")
        .imageShift(0.2f)
        .check(u"123456789"), // 品代合計
    amount(Block::Footer, 8, 8, 0)
        .at(96, 26.1f)
        .zero(Zero::Yes)
        .image(u"99999999")
        .imageShift(0.2f)
        .check(u"12345678"), // 消費税等
    amount(Block::Footer, 9, 10, 0)
        .at(104, 26.1f)
        .zero(Zero::Total)
        .image(u"9999999999")
        .imageShift(0.2f)
        .check(u"1234567890"), // 総合計
    slipNoFirst(Place::Foot).at(6, 27.1f).image(u"9999").check(u"9999"),
    text(Block::Footer, 0, 2).at(11, 27.1f).image(u"* --- 送り先・備考(3) --- *").check(SportsDestination),
    slipNoSecond(Place::Foot).at(6, 28.1f).image(u"9999").check(u"9999"),
    text(Block::Footer, 0, 3).at(11, 28.1f).image(u"* --- 送り先・備考(4) --- *").check(SportsDestination),
    text(Block::Footer, 2).at(61, 28.1f).image(u"* -- d欄 ---*").check(u"D-----------D"), // d欄
    amount(Block::Footer, 4, 6, 0)
        .at(74, 28.1f)
        .zero(Zero::Yes)
        .image(u"999999")
        .imageShift(0.2f)
        .check(u"123456"),                                                                     // 個数
    text(Block::Footer, 6).at(80, 28.1f).image(u"*-----*").imageShift(0.2f).check(u"K-----K"), // 運賃区分
};

} // namespace slipprinters
