/*
 * Builds one slip form as three constant row tables: the rows above the detail block, the rows of
 * one detail line, and the rows below it. Each row pairs a print part and item index with a sample
 * string and a position. makeLayout joins the tables into a compile-time CheckLayout.
 * deptSixLineLayout hands that object out, and Fnc_CheckDenpyouData_2 passes it to runLayoutCheck
 * and returns that call's result.
 */
#include "printcheck/layout_check.h"

// The six-line department-store purchase slips of slip kind 0 (print form types 2 and 6): one layout, the
// form name apart. Print items: header-1 item i + 1, detail item i + 21, footer item i + 36, own slip number 0.
namespace printcheck {

namespace {

constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

// Styles 0 and 1 carry a two-character sample with 15.7, which matches the x of the 日付 row that
// reads this table. Every other style carries a three-character sample with 14.7 and 3.
constexpr std::array DateYear{StyleSample{0, u"99", 15.7f, 2}, StyleSample{1, u"ee", 15.7f, 2},
                              StyleSample{AnyOtherStyle, u"gee", 14.7f, 3}};
// Holds the same numbers as DateYear, but with digit samples for style 1 and for the fallback; the
// 納期 row reads it.
constexpr std::array DueYear{StyleSample{0, u"99", 15.7f, 2}, StyleSample{1, u"99", 15.7f, 2},
                             StyleSample{AnyOtherStyle, u"H99", 14.7f, 3}};
// Style 0 gets the ten-character numeric date, style 1 an eight-character one, and every other
// style a nine-character one with 14.7 in place of 15.7.
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99", 15.7f}, StyleSample{1, u"ee/MM/DD", 15.7f},
                                 StyleSample{AnyOtherStyle, u"gee/MM/DD", 14.7f}};
// Only type 2 has its own sample; type 6, and any type not listed, falls to AnyOtherType.
constexpr std::array FormName{TypeSample{2, u"仕入伝票委託6行"}, TypeSample{AnyOtherType, u"仕入伝票買取6行"}};

// Samples shared by the repeated rows of one item, so that every row of that item is tested at the
// same width. Partner serves y 4.8 and 5.8, BColumn and CColumn four rows each from 20.7 to 23.7,
// and Remarks y 25.4, 26.4 and 27.4.
constexpr const char16_t* Partner = u"T-----------------------T";
constexpr const char16_t* BColumn = u"B-----------B";
constexpr const char16_t* CColumn = u"C----------C";
constexpr const char16_t* Remarks = u"T--------------------------------------T";

// Header items 1 to 7 each appear twice, with the same x and sample at y 4.8 and at 5.8, so both
// printed lines are tested. The own slip number likewise sits at y 1 and 2.
constexpr CheckRow Above[] = {
    ownSlipNo(Place::Head).at(6, 1),
    row(H1, 8, u"9---------9").at(97, 1.7f), // 伝票番号
    ownSlipNo(Place::Head).at(6, 2),
    row(H1, 0, u"12345678").at(12, 2.2f),              // 得意先№
    row(H1, 1, u"T--T").at(11.2f, 4.8f),               // 百貨店コード
    row(H1, 2, u"T-----T").at(17.2f, 4.8f),            // 店別
    row(H1, 3, u"N----------------N").at(20.2f, 4.8f), // 百貨店名
    row(H1, 4, u"H-----------H").at(40.2f, 4.8f),      // 品別番号
    row(H1, 5, u"Z------Z").at(61.2f, 4.8f),           // 税種
    row(H1, 6, u"T-------T").at(70.2f, 4.8f),          // 取引先コード
    row(H1, 7, Partner).at(79.2f, 4.8f),               // 取引先名
    row(H1, 1, u"T--T").at(11.2f, 5.8f),
    row(H1, 2, u"T-----T").at(17.2f, 5.8f),
    row(H1, 3, u"N----------------N").at(20.2f, 5.8f),
    row(H1, 4, u"H-----------H").at(40.2f, 5.8f),
    row(H1, 5, u"Z------Z").at(61.2f, 5.8f),
    row(H1, 6, u"T-------T").at(70.2f, 5.8f),
    row(H1, 7, Partner).at(79.2f, 5.8f),
    row(H1, 15, u"A--------A").at(13.2f, 7.4f), // 明細A欄
};

// Detail line n: rows at 8.7 + 2n, 9.2 + 2n and 9.7 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 0, u"12345678").at(11.2f, 8.7f),                              // 商品№
    row(D, 1, u"A-------------A").at(11.2f, 8.7f),                       // A欄の内容
    row(D, 2, u"H----------H").at(27.2f, 8.7f),                          // 品名
    row(D, 4, u"9-------9").at(40.3f, 8.7f).padded(7, 2).zeroFlag(),     // 訂正納品数量
    row(D, 8, u"20,000,000,000").at(60.3f, 8.7f).padded(10).zeroFlag(),  // 訂正原価金額
    row(D, 10, u"H----H").at(71.2f, 8.7f),                               // 引合
    row(D, 12, u"30,000,000,000").at(88.3f, 8.7f).padded(11).zeroFlag(), // 訂正売価金額
    row(D, 14, u"D---D").at(100.2f, 8.7f),                               // D欄
    row(D, 3, u"12345").at(6.2f, 9.2f).padded(5).zeroFlag(),             // 発注数量
    row(D, 1, u"A-------------A").at(11.2f, 9.7f),
    row(D, 2, u"H----------H").at(27.2f, 9.7f),
    row(D, 5, u"1234567.89").at(40.3f, 9.7f).padded(7, 2).zeroFlag().strike(u"9999999.99"), // 納品数量
    row(D, 6, u"C").at(47.3f, 9.7f),                                                        // 単位
    row(D, 7, u"123456789").at(49.3f, 9.7f).padded(9).zeroFlag(),                           // 原価単価
    row(D, 9, u"1234567890").at(60.3f, 9.7f).padded(10).zeroFlag().strike(u"1234567890"),   // 原価金額
    row(D, 10, u"H----H").at(71.2f, 9.7f),
    row(D, 11, u"1234567890").at(77.3f, 9.7f).padded(10).zeroFlag(),                         // 売価単価
    row(D, 13, u"12345678901").at(88.3f, 9.7f).padded(11).zeroFlag().strike(u"12345678901"), // 売価金額
    row(D, 14, u"D---D").at(100.2f, 9.7f),
};

// Builds one single-digit box of footer item `item` on y 23.7. Below places six such boxes for
// item 4 and nine each for items 6 and 8, 1.5 apart; for example 58.1 + 1.5 × 8 = 70.1.
constexpr CheckRow box(int item, float column) {
    return row(F, item, u"9").at(column, 23.7f);
}

// Rows run in non-decreasing y from 20.7 to 28.8, with header items placed among the footer items
// by where they print. The sixth detail line (n = 5) ends at 9.7 + 10 = 19.7, just above this
// block.
constexpr CheckRow Below[] = {
    row(F, 0, BColumn).at(47.7f, 20.7f),                                                         // B欄
    row(F, 1, CColumn).at(71.2f, 20.7f),                                                         // C欄
    row(H1, 9, u"H------------------H").at(14.7f, 21.2f),                                        // 納品場所
    row(F, 3, u"999999999.99").at(38.3f, 21.7f).padded(9, 2).zeroFlag().strike(u"999999999.99"), // 納品合計数
    row(F, 0, BColumn).at(47.7f, 21.7f),
    row(F, 5, u"999999999999").at(58.3f, 21.7f).padded(12).zeroFlag().strike(u"999999999999"), // 合計原価金額
    row(F, 1, CColumn).at(71.2f, 21.7f),
    row(F, 7, u"123456789012").at(87.3f, 21.7f).padded(12).zeroFlag().strike(u"123456789012"), // 合計売価金額
    row(H1, 9, u"H------------------H").at(14.7f, 22.2f),
    row(F, 0, BColumn).at(47.7f, 22.7f),
    row(F, 1, CColumn).at(71.2f, 22.7f),
    row(H1, 10, u"S------------------S").at(14.7f, 23.2f), // 店出場所
    row(F, 0, BColumn).at(47.7f, 23.7f),
    box(4, 38.6f),
    box(4, 40.1f),
    box(4, 41.6f),
    box(4, 43.1f),
    box(4, 44.6f),
    box(4, 46.1f), // 納品訂正合計数
    row(F, 1, CColumn).at(71.2f, 23.7f),
    box(6, 58.1f),
    box(6, 59.6f),
    box(6, 61.1f),
    box(6, 62.6f),
    box(6, 64.1f),
    box(6, 65.6f),
    box(6, 67.1f),
    box(6, 68.6f),
    box(6, 70.1f), // 合計訂正原価金額
    box(8, 86.6f),
    box(8, 88.1f),
    box(8, 89.6f),
    box(8, 91.1f),
    box(8, 92.6f),
    box(8, 94.1f),
    box(8, 95.6f),
    box(8, 97.1f),
    box(8, 98.6f), // 合計訂正売価金額
    row(H1, 10, u"S------------------S").at(14.7f, 24.2f),
    row(H1, 11, u"U-------U").at(48.2f, 25.4f),          // 売場名
    row(F, 2, Remarks).at(59.2f, 25.4f),                 // 摘要
    row(H1, 16, u"").at(15.7f, 25.6f).byStyle(DateYear), // 日付
    row(H1, 16, u"99").at(19.7f, 25.6f).padded(2),
    row(H1, 16, u"99").at(23.7f, 25.6f).padded(2),
    row(F, 2, Remarks).at(59.2f, 26.4f),
    ownSlipNo(Place::Foot).at(6, 26.5f),
    row(H1, 12, u"9-------9").at(48.2f, 26.5f),         // 内線電話
    row(H1, 17, u"").at(15.7f, 27.4f).byStyle(DueYear), // 納期
    row(H1, 17, u"99").at(19.7f, 27.4f).padded(2),
    row(H1, 17, u"99").at(23.7f, 27.4f).padded(2),
    row(F, 2, Remarks).at(59.2f, 27.4f),
    ownSlipNo(Place::Foot).at(6, 27.5f),
    row(H1, 13, u"T-------T").at(48.2f, 27.6f),           // 担当者
    row(F, 9, u"").at(15.7f, 28.8f).byStyle(BillingDate), // 請求日
    row(H1, 14, u"").at(30, 28.8f).byType(FormName),      // 伝票種類
};

// Runs at compile time; fields not assigned here, such as moreLinesTypes and moreLines, keep what
// CheckLayout's default construction gives them.
constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 0;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 6;
    return layout;
}

// A namespace-scope constant, so the reference returned below stays valid for the whole run.
constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& deptSixLineLayout() {
    return Layout;
}

// Forwards all three arguments unchanged.
bool Fnc_CheckDenpyouData_2(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
