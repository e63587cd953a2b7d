#include "printcheck/layout_check.h"

// The department-store purchase slips of slip kind 0 with five lines (print form types 0, 1, 3, 4 and 5) and
// six lines (type 15). One sequence for all six: type 15 has its own columns and lines, types 3, 4 and 5 test
// the rows of the foot block half a line higher, type 5 has no tax-kind rows. Print items: header-1 item
// i + 1, detail item i + 21, footer item i + 36, own slip number 0.
namespace printcheck {

namespace {

constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

constexpr TypeSet Six = types({15});
constexpr TypeSet Raised = types({3, 4, 5});
// Every type but 5 and 15: a type this check is not made for runs as type 0.
constexpr TypeSet TaxTwoRows = ~types({5, 15});

constexpr std::array DateYear{StyleSample{0, u"99", 15, 2}, StyleSample{1, u"99", 15, 2},
                              StyleSample{AnyOtherStyle, u"H99", 14, 3}};
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99", 15}, StyleSample{1, u"99/99/99", 15},
                                 StyleSample{AnyOtherStyle, u"H99/99/99", 14}};
constexpr std::array FormName{TypeSample{0, u"仕入伝票買取5行"},
                              TypeSample{1, u"仕入伝票委託5行"},
                              TypeSample{3, u"仕入伝票買取5行外税文字なし"},
                              TypeSample{4, u"仕入伝票委託5行外税文字なし"},
                              TypeSample{5, u"仕入伝票買取5行外税文字あり"},
                              TypeSample{15, u"百貨店統一伝票仕入伝票6行"},
                              TypeSample{AnyOtherType, u"仕入伝票買取5行"}};

constexpr const char16_t* Partner = u"T-----------------------T";
constexpr const char16_t* Remarks = u"T--------------------------------------T";

// A row at (x, y) for types 0 to 5 and at (x15, y15) for type 15.
constexpr CheckRow at(CheckRow r, float x, float y, float x15, float y15) {
    return r.at(x, y).variant(Six, x15, y15);
}
// The same, raised half a line for types 3, 4 and 5.
constexpr CheckRow raised(CheckRow r, float x, float y, float x15, float y15) {
    return at(r, x, y, x15, y15).shift(Raised, -0.5f);
}

constexpr CheckRow Above[] = {
    at(ownSlipNo(Place::Head), 6, 1, 6, 1),
    at(row(H1, 7, Partner), 68, 1.8f, 68, 1.2f), // 取引先名
    at(ownSlipNo(Place::Head), 6, 2, 6, 2),
    at(row(H1, 7, Partner), 68, 2.8f, 68, 2.2f),
    row(H1, 19, u"H------------------H").at(25.5f, 2).onlyFor(Six), // 仕入伝票種類
    at(row(H1, 7, Partner), 68, 3.8f, 68, 3.2f),
    at(row(H1, 0, u"12345678"), 11, 4.8f, 11, 4.8f),           // 得意先№
    at(row(H1, 1, u"T--T"), 10, 6.7f, 9.8f, 5.7f),             // 百貨店コード
    at(row(H1, 2, u"T-----T"), 14, 6.7f, 14, 5.7f),            // 店別
    at(row(H1, 3, u"N----------------N"), 21, 6.7f, 21, 5.7f), // 百貨店名
    at(row(H1, 4, u"H-----------H"), 39, 6.7f, 39, 5.7f),      // 品別番号
    row(H1, 5, u"Z------Z").at(58, 6.7f).onlyFor(TaxTwoRows),  // 税種
    at(row(H1, 6, u"T-------T"), 72, 6.7f, 72, 5.7f),          // 取引先コード
    at(row(H1, 8, u"9---------9"), 80.2f, 7.2f, 80.2f, 6.2f),  // 伝票番号
    at(row(H1, 1, u"T--T"), 10, 7.7f, 9.8f, 6.7f),
    at(row(H1, 2, u"T-----T"), 14, 7.7f, 14, 6.7f),
    at(row(H1, 3, u"N----------------N"), 21, 7.7f, 21, 6.7f),
    at(row(H1, 4, u"H-----------H"), 39, 7.7f, 39, 6.7f),
    row(H1, 5, u"Z------Z").at(58, 7.7f).onlyFor(TaxTwoRows),
    row(H1, 5, u"*-1-*").at(63, 6.2f).onlyFor(Six),
    row(H1, 18, u"11").at(69, 6.2f).onlyFor(Six), // 種別(右)
    at(row(H1, 6, u"T-------T"), 72, 7.7f, 72, 6.7f),
    at(row(H1, 15, u"A--------A"), 17, 9.5f, 17, 8.3f), // 明細A欄
};

// Detail line n: its first row at 10.7 + 2n (type 15: 9.5 + 2n), the order quantity half a line lower, the
// second row a line lower.
constexpr CheckRow Detail[] = {
    at(row(D, 0, u"12345678"), 14, 10.7f, 14, 9.5f),                                // 商品№
    at(row(D, 1, u"A-------------A"), 14, 10.7f, 14, 9.5f),                         // A欄の内容
    at(row(D, 2, u"H----------H"), 28, 10.7f, 28, 9.5f),                            // 品名
    at(row(D, 4, u"9-------9").padded(6).zeroFlag(), 40, 10.7f, 39.9f, 9.5f),       // 訂正納品数量
    at(row(D, 6, u"C"), 47, 10.7f, 46.8f, 9.5f),                                    // 単位
    at(row(D, 8, u"20,000,000,000").padded(8).zeroFlag(), 56, 10.7f, 55.8f, 9.5f),  // 訂正原価金額
    at(row(D, 12, u"30,000,000,000").padded(8).zeroFlag(), 74, 10.7f, 73.8f, 9.5f), // 訂正売価金額
    at(row(D, 10, u"H----H"), 83, 10.7f, 83, 9.5f),                                 // 引合
    at(row(D, 14, u"D---D"), 88, 10.7f, 88, 9.5f),                                  // D欄
    at(row(D, 3, u"12345").padded(5).zeroFlag(), 8.5f, 11.2f, 8.5f, 10),            // 発注数量
    at(row(D, 1, u"A-------------A"), 14, 11.7f, 14, 10.5f),
    at(row(D, 2, u"H----------H"), 28, 11.7f, 28, 10.5f),
    at(row(D, 5, u"123456").padded(6).zeroFlag().strike(u"999999"), 40, 11.7f, 39.9f, 10.5f),      // 納品数量
    at(row(D, 7, u"12345678").padded(8).zeroFlag(), 47, 11.7f, 46.8f, 10.5f),                      // 原価単価
    at(row(D, 9, u"12345678").padded(8).zeroFlag().strike(u"12345678"), 56, 11.7f, 55.8f, 10.5f),  // 原価金額
    at(row(D, 11, u"12345678").padded(8).zeroFlag(), 65, 11.7f, 64.8f, 10.5f),                     // 売価単価
    at(row(D, 13, u"12345678").padded(8).zeroFlag().strike(u"12345678"), 74, 11.7f, 73.8f, 10.5f), // 売価金額
    at(row(D, 10, u"H----H"), 83, 11.7f, 83, 10.5f),
    at(row(D, 14, u"D---D"), 88, 11.7f, 88, 10.5f),
};

constexpr CheckRow Below[] = {
    at(row(F, 0, u"B-----------B"), 19, 20.7f, 18.6f, 21.5f), // B欄
    at(row(F, 0, u"B-----------B"), 19, 21.7f, 18.6f, 22.5f),
    at(row(F, 3, u"123456").padded(6).zeroFlag().strike(u"123456"), 40, 21.7f, 39.9f, 22.5f),       // 納品合計数
    at(row(F, 5, u"123456789").padded(9).zeroFlag().strike(u"123456789"), 55, 21.7f, 54.8f, 22.5f), // 合計原価金額
    at(row(F, 7, u"123456789").padded(9).zeroFlag().strike(u"123456789"), 73, 21.7f, 72.8f, 22.5f), // 合計売価金額
    raised(row(H1, 9, u"H------------------H"), 14, 23.2f, 14, 24),                                 // 納品場所
    at(row(F, 4, u"123456").padded(6).zeroFlag(), 40, 23.7f, 39.9f, 24.5f),    // 納品訂正合計数
    at(row(F, 6, u"123456789").padded(9).zeroFlag(), 55, 23.7f, 54.8f, 24.5f), // 合計訂正原価金額
    at(row(F, 8, u"123456789").padded(9).zeroFlag(), 73, 23.7f, 72.8f, 24.5f), // 合計訂正売価金額
    raised(row(H1, 10, u"S------------------S"), 14, 24.2f, 14, 25),           // 店出場所
    raised(row(H1, 16, u"").byStyle(DateYear), 15, 25.2f, 15, 26),             // 日付
    raised(row(H1, 16, u"99").padded(2), 19, 25.2f, 19, 26),
    raised(row(H1, 16, u"99").padded(2), 23, 25.2f, 23, 26),
    raised(row(H1, 11, u"U-------U"), 48, 25.2f, 48, 26),          // 売場名
    at(row(F, 2, Remarks), 57, 25.2f, 57, 26),                     // 摘要
    raised(row(H1, 17, u"").byStyle(DateYear), 15, 26.2f, 15, 27), // 納期
    raised(row(H1, 17, u"99").padded(2), 19, 26.2f, 19, 27),
    raised(row(H1, 17, u"99").padded(2), 23, 26.2f, 23, 27),
    raised(row(H1, 12, u"9-------9"), 48, 26.2f, 48, 27), // 内線電話
    at(row(F, 2, Remarks), 57, 26.2f, 57, 27),
    at(row(F, 1, u"C----------C"), 83.3f, 26.2f, 83.3f, 27),        // C欄
    raised(row(F, 9, u"").byStyle(BillingDate), 15, 27.2f, 15, 28), // 請求日
    raised(row(H1, 13, u"T-------T"), 48, 27.2f, 48, 28),           // 担当者
    at(row(F, 2, Remarks), 57, 27.2f, 57, 28),
    at(row(F, 1, u"C----------C"), 83.3f, 27.2f, 83.3f, 28),
    at(ownSlipNo(Place::Foot), 6, 27.2f, 6, 28),
    at(ownSlipNo(Place::Foot), 6, 28.2f, 6, 29),
    at(row(H1, 14, u"").byType(FormName).zeroFlag(), 10, 28.2f, 10, 28), // 伝票種類
};

constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 0;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 5;
    layout.moreLinesTypes = Six;
    layout.moreLines = 6;
    return layout;
}

constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& deptStoreLayout() {
    return Layout;
}

bool Fnc_CheckDenpyouData_0(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
