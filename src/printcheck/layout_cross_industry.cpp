#include "printcheck/layout_check.h"

// The cross-industry slip (print form type 10, slip kind 4): eight detail lines of two rows, nothing struck
// through. Print items: header-1 item i + 1, detail item i + 18, footer item i + 28, own slip number 0.
namespace printcheck {

namespace {

constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{AnyOtherStyle, u"ee/MM/DD"}};

constexpr const char16_t* Customer = u"T---------------------------T";
constexpr const char16_t* Partner = u"T------------------------T";
constexpr const char16_t* Address = u"A---------------------------A";
constexpr const char16_t* LineRemarks = u"B----------------B";
constexpr const char16_t* Remarks = u"T--------------------------------------T";

constexpr CheckRow Above[] = {
    row(H1, 0, u"12345678").at(10, 1.2f), // 得意先コード1
    row(H1, 2, Customer).at(20, 1.2f),    // 得意先
    row(H1, 6, Partner).at(79.5f, 1.2f),  // 取引先
    ownSlipNo(Place::Head).at(6, 2.2f),
    row(H1, 6, Partner).at(79.5f, 2.2f),
    ownSlipNo(Place::Head).at(6, 3.2f),
    row(H1, 1, u"12345678").at(10, 3.2f), // 得意先コード2
    row(H1, 2, Customer).at(20, 3.2f),
    row(H1, 6, Partner).at(79.5f, 3.2f),
    row(H1, 3, u"C-------C").at(10, 5.2f),                     // お届先コード
    row(H1, 4, u"N---------------------------N").at(20, 5.2f), // お届先名
    row(H1, 5, Address).at(20, 6.2f),                          // お届先住所
    row(H1, 5, Address).at(20, 7.2f),
    row(H1, 7, u"K-K").at(53, 7.2f),                 // 取引区分
    row(H1, 8, u"9------9").at(56, 7.2f),            // 発注番号
    row(H1, 9, u"999999").at(64, 7.2f),              // 発注日
    row(H1, 10, u"B----B").at(70, 7.2f),             // 分類コード
    row(H1, 11, u"KKK").at(76, 7.2f),                // 伝票区分
    row(H1, 12, u"T------T").at(79, 7.2f),           // 取引先コード
    row(H1, 13, u"9--------9").at(87.5f, 7.2f),      // 伝票番号
    row(H1, 14, u"999999").at(99.2f, 7.2f),          // 年月日
    row(H1, 15, u"999999").at(107.2f, 7.2f),         // 実納品日
    row(H1, 16, u"MB--------------MB").at(96, 8.2f), // 明細備考名
};

// Detail line n: its first row at 9.2 + 2n, its second at 10.2 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 0, u"12345678").at(11, 9.2f),                       // 商品№
    row(D, 1, u"H----------------------------H").at(21, 9.2f), // 品名
    row(D, 6, u"HH").at(76, 9.2f),                             // 引合
    row(D, 9, LineRemarks).at(96, 9.2f),                       // 明細備考
    row(D, 1, u"H--------------------------------------H").at(11, 10.2f),
    row(D, 2, u"12345").at(51, 10.2f).padded(5).zeroFlag(),                // 入数
    row(D, 3, u"12345").at(56, 10.2f).padded(5).zeroFlag(),                // ケース数
    row(D, 4, u"1234567").at(61.2f, 10.2f).padded(7).zeroFlag(),           // 数量
    row(D, 5, u"1234567").at(69.2f, 10.2f).padded(7).zeroFlag(),           // 納品数量
    row(D, 7, u"1234567890.12").at(76.2f, 10.2f).padded(10, 2).zeroFlag(), // 単価
    row(D, 8, u"1234567890").at(86.2f, 10.2f).padded(10).zeroFlag(),       // 金額
    row(D, 9, LineRemarks).at(96, 10.2f),
};

constexpr CheckRow Below[] = {
    ownSlipNo(Place::Foot).at(6, 26.2f),
    row(F, 0, Remarks).at(11, 26.2f),                                  // 摘要
    row(F, 1, u"12345").at(56, 26.2f).padded(5).zeroFlag(),            // 合計ケース数
    row(F, 2, u"1234567").at(61.2f, 26.2f).padded(7).zeroFlag(),       // 合計数量
    row(F, 3, u"1234567").at(69.2f, 26.2f).padded(7).zeroFlag(),       // 合計納品数量
    row(F, 4, u"123456789012").at(84.2f, 26.2f).padded(12).zeroFlag(), // 合計金額
    ownSlipNo(Place::Foot).at(6, 27.2f),
    row(F, 0, Remarks).at(11, 27.2f),
    row(F, 0, Remarks).at(11, 28.2f),
    row(F, 5, u"").at(104, 28.2f).byStyle(BillingDate), // 請求日
};

constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 4;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 8;
    return layout;
}

constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& crossIndustryLayout() {
    return Layout;
}

bool Fnc_CheckDenpyouData_10(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
