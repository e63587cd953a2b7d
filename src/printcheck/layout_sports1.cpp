#include "printcheck/layout_check.h"

// The sports goods slip type I (print form type 13, slip kind 7), in the layout that prints the codes: eight
// detail lines of two rows, six partner-name lines, nothing struck through. Print items: header-1 item i + 1,
// detail item i + 9, footer item i + 20, own slip number 0.
namespace printcheck {

namespace {

constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

constexpr std::array Date{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"},
                          StyleSample{AnyOtherStyle, u"gee/MM/DD"}};

constexpr const char16_t* Customer = u"T-----------------------------T";
constexpr const char16_t* Partner = u"T------------------------T";
constexpr const char16_t* LineRemarks = u"B----------------B";
constexpr const char16_t* Destination = u"O-------------------------O";

constexpr CheckRow Above[] = {
    row(H1, 1, Customer).at(10.5f, 1.2f), // お得意先
    row(H1, 5, Partner).at(88, 1.2f),     // 取引先
    ownSlipNo(Place::Head).at(6, 2.2f),         row(H1, 1, Customer).at(10.5f, 2.2f),
    row(H1, 0, u"12345678").at(45, 2.2f),       // 得意先№
    row(F, 10, u"").at(76, 2.2f).byStyle(Date), // 請求日
    row(H1, 5, Partner).at(88, 2.2f),           ownSlipNo(Place::Head).at(6, 3.2f),
    row(H1, 1, Customer).at(10.5f, 3.2f),       row(H1, 5, Partner).at(88, 3.2f),
    row(H1, 1, Customer).at(10.5f, 4.2f),       row(H1, 2, u"T---------T").at(43.5f, 4.2f), // a欄のタイトル
    row(H1, 5, Partner).at(88, 4.2f),           row(H1, 1, Customer).at(10.5f, 5.2f),
    row(H1, 5, Partner).at(88, 5.2f),           row(H1, 3, u"A---------A").at(43.5f, 5.7f), // a欄の内容
    row(H1, 6, u"").at(55, 5.7f).byStyle(Date),                                             // 年月日
    row(H1, 7, u"9--------9").at(66, 5.7f),                                                 // 伝票番号
    row(H1, 4, u"C--------C").at(76.5f, 5.7f),                                              // 取引先コード
    row(H1, 1, Customer).at(10.5f, 6.2f),       row(H1, 5, Partner).at(88, 6.2f),
};

// Detail line n: its first row at 9.1 + 2n, its second at 10.1 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 0, u"12345678").at(11, 9.1f),                                            // 商品№
    row(D, 1, u"H--------------------------------------H").at(21, 9.1f),            // 品名
    row(D, 3, u"S-----S").at(61, 9.1f),                                             // サイズ
    row(D, 7, u"AAA").at(77, 9.1f),                                                 // 空欄
    row(D, 10, LineRemarks).at(96, 9.1f),                                           // 明細備考
    row(D, 2, u"HB----------------------------------------------HB").at(11, 10.1f), // 品番
    row(D, 4, u"K-----K").at(61, 10.1f),                                            // 規格
    row(D, 5, u"123456").at(68, 10.1f).padded(6).zeroFlag(),                        // 数量
    row(D, 6, u"CCC").at(74, 10.1f),                                                // 単位
    row(D, 7, u"AAA").at(77, 10.1f),
    row(D, 8, u"1234567").at(80, 10.1f).padded(7).zeroFlag(),   // 納入単価
    row(D, 9, u"123456789").at(87, 10.1f).padded(9).zeroFlag(), // 金額
    row(D, 10, LineRemarks).at(96, 10.1f),
};

constexpr CheckRow Below[] = {
    row(F, 0, Destination).at(11, 25.1f), // 送り先・備考
    row(F, 0, Destination).at(11, 26.1f),
    row(F, 1, u"U-----------U").at(61, 26.1f),                     // 運送方法
    row(F, 3, u"123456").at(74, 26.1f).padded(6).zeroFlag(),       // 諸掛
    row(F, 5, u"1234567").at(80, 26.1f).padded(7).zeroFlag(),      // 運賃
    row(F, 7, u"123456789").at(87, 26.1f).padded(9).zeroFlag(),    // 品代合計
    row(F, 8, u"12345678").at(96, 26.1f).padded(8).zeroFlag(),     // 消費税等
    row(F, 9, u"1234567890").at(104, 26.1f).padded(10).zeroFlag(), // 総合計
    ownSlipNo(Place::Foot).at(6, 27.1f),
    row(F, 0, Destination).at(11, 27.1f),
    ownSlipNo(Place::Foot).at(6, 28.1f),
    row(F, 0, Destination).at(11, 28.1f),
    row(F, 2, u"D-----------D").at(61, 28.1f),               // d欄
    row(F, 4, u"123456").at(74, 28.1f).padded(6).zeroFlag(), // 個数
    row(F, 6, u"K-----K").at(80, 28.1f),                     // 運賃区分
};

constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 7;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 8;
    return layout;
}

constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& sports1Layout() {
    return Layout;
}

bool Fnc_CheckDenpyouData_13(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
