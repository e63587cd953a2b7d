#include "printcheck/layout_check.h"

// The unified slip C format (print form type 11, slip kind 5): six detail lines of two rows, five partner-name
// lines, nothing struck through. Print items: header-1 item i + 1, detail item i + 8, footer item i + 17, own
// slip number 0.
namespace printcheck {

namespace {

constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

constexpr std::array DateYear{StyleSample{0, u"99", 85, 2}, StyleSample{1, u"ee", 85, 2},
                              StyleSample{AnyOtherStyle, u"gee", 84, 3}};
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"},
                                 StyleSample{AnyOtherStyle, u"gee/MM/DD"}};

constexpr const char16_t* Wide = u"T-----------------------------T"; // partner names and customer rows
constexpr const char16_t* Remarks = u"T-----------------------------------T";

constexpr CheckRow Above[] = {
    ownSlipNo(Place::Head).at(6, 1.2f),
    row(H1, 2, Wide).at(72, 1.2f), // 取引先
    ownSlipNo(Place::Head).at(6, 2.2f),
    row(H1, 2, Wide).at(72, 2.2f),
    row(H1, 0, u"12345678").at(20, 3.2f), // 得意先№
    row(H1, 2, Wide).at(72, 3.2f),
    row(H1, 1, Wide).at(19.5f, 4.2f), // お得意先
    row(H1, 2, Wide).at(72, 4.2f),
    row(H1, 1, Wide).at(19.5f, 5.2f),
    row(H1, 2, Wide).at(72, 5.2f),
    row(H1, 1, Wide).at(19.5f, 6.2f),
    row(H1, 1, Wide).at(19.5f, 7.2f),
    row(H1, 1, Wide).at(19.5f, 8.2f),
    row(H1, 3, u"A-------------A").at(53, 8.7f),    // 分類コードA
    row(H1, 4, u"B-------------B").at(68, 8.7f),    // 分類コードB
    row(H1, 5, u"").at(85, 8.7f).byStyle(DateYear), // 年月日
    row(H1, 5, u"99").at(88, 8.7f).padded(2),
    row(H1, 5, u"99").at(91, 8.7f).padded(2),
    row(H1, 6, u"1234567890").at(94, 8.7f), // 伝票番号
    row(H1, 1, Wide).at(19.5f, 9.2f),
};

// Detail line n: its first row at 13.2 + 2n, its second at 14.2 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 0, u"12345678").at(11, 13.2f),                       // 商品№
    row(D, 1, u"H----------------------------H").at(21, 13.2f), // 品名
    row(D, 3, u"AA").at(58, 13.2f),                             // 引合
    row(D, 8, u"MB--------------------MB").at(79, 13.2f),       // 明細備考
    row(D, 1, u"H--------------------------------------H").at(11, 14.2f),
    row(D, 2, u"1234567").at(51, 14.2f).padded(7).zeroFlag(), // 数量
    row(D, 3, u"AA").at(58, 14.2f),
    row(D, 4, u"123456789.12").at(60, 14.2f).padded(9, 2).zeroFlag(), // 単価
    row(D, 5, u"123456789").at(69, 14.2f).padded(9).zeroFlag(),       // 金額
    row(D, 8, u"B------B").at(79, 14.2f),
    row(D, 6, u"1234567").at(87, 14.2f).padded(7).zeroFlag(),   // 売単価
    row(D, 7, u"123456789").at(94, 14.2f).padded(9).zeroFlag(), // 売金額
};

constexpr CheckRow Below[] = {
    row(F, 0, Remarks).at(11.5f, 25.2f), // 摘要
    row(F, 0, Remarks).at(11.5f, 26.2f),
    row(F, 1, u"1234567").at(51, 26.2f).padded(9).zeroFlag(),   // 合計数量
    row(F, 2, u"123456789").at(69, 26.2f).padded(9).zeroFlag(), // 合計金額
    row(F, 3, u"123456789").at(94, 26.2f).padded(9).zeroFlag(), // 合計売価金額
    ownSlipNo(Place::Foot).at(6, 27.2f),
    row(F, 0, Remarks).at(11.5f, 27.2f),
    row(F, 4, u"").at(94, 27.7f).byStyle(BillingDate), // 請求日
    ownSlipNo(Place::Foot).at(6, 28.2f),
    row(F, 0, Remarks).at(11.5f, 28.2f),
};

constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 5;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 6;
    return layout;
}

constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& cFormatLayout() {
    return Layout;
}

bool Fnc_CheckDenpyouData_11(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
