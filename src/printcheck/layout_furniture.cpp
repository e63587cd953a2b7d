#include "printcheck/layout_check.h"

// The furniture slip (print form type 8, slip kind 2), in the layout that prints the codes: six detail lines
// of two rows. Print items: header-1 item i + 1, detail item i + 13, footer item i + 26, own slip number 0.
namespace printcheck {

namespace {

constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{AnyOtherStyle, u"ee/MM/DD"}};

constexpr const char16_t* Customer = u"T-------------------------T";
constexpr const char16_t* Partner = u"T-----------------------------T";
constexpr const char16_t* Office = u"E-------------------------E";
constexpr const char16_t* Remarks = u"T--------------------------------T";

constexpr CheckRow Above[] = {
    ownSlipNo(Place::Head).at(6, 1.2f),
    row(H1, 1, Customer).at(21, 1.2f), // 得意先名
    row(H1, 8, Partner).at(74, 1.2f),  // 取引先名
    ownSlipNo(Place::Head).at(6, 2.2f),
    row(H1, 1, Customer).at(21, 2.2f),
    row(H1, 8, Partner).at(74, 2.2f),
    row(H1, 1, Customer).at(21, 3.2f),
    row(H1, 8, Partner).at(74, 3.2f),
    row(H1, 0, u"12345678").at(12, 4.2f), // 得意先コード
    row(H1, 1, Customer).at(21, 4.2f),
    row(H1, 3, Office).at(21, 5.2f),            // 営業所名
    row(H1, 4, u"K---K").at(54, 6.0f),          // 取引区分
    row(H1, 5, u"N-----N").at(59, 6.0f),        // 注文番号
    row(H1, 6, u"N------------N").at(66, 6.0f), // ご注文者
    row(H1, 7, u"C-----C").at(80, 6.0f),        // 取引先コード
    row(H1, 10, u"999999").at(88, 6.0f),        // 発行年月日
    row(H1, 11, u"9---------9").at(94, 6.0f),   // 伝票番号
    row(H1, 2, u"9-----9").at(12, 6.2f),        // 営業所コード
    row(H1, 3, Office).at(21, 6.2f),
    row(H1, 9, u"M------------M").at(75, 10.2f), // 明細備考名
};

// Detail line n: its first row at 11.2 + 2n, its second at 12.2 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 0, u"12345678").at(12, 11.2f),                                    // 商品№
    row(D, 1, u"H-------------------------H").at(21, 11.2f),                 // 品名
    row(D, 3, u"12345").at(48, 11.2f).padded(5).zeroFlag(),                  // 訂正数量
    row(D, 5, u"HHH").at(53, 11.2f),                                         // 引合
    row(D, 7, u"12345678").at(66, 11.2f).padded(8).zeroFlag(),               // 訂正金額
    row(D, 12, u"B------------B").at(75, 11.2f),                             // 明細備考
    row(D, 10, u"12345678").at(97, 11.2f).padded(8).zeroFlag(),              // 訂正売価金額
    row(D, 2, u"K----------------------------------K").at(12, 12.2f),        // 規格
    row(D, 4, u"12345").at(48, 12.2f).padded(5).zeroFlag().strike(u"12345"), // 数量
    row(D, 5, u"HHH").at(53, 12.2f),
    row(D, 6, u"1234567890.12").at(56, 12.2f).padded(10, 2).zeroFlag(),            // 単価
    row(D, 8, u"12345678").at(66, 12.2f).padded(8).zeroFlag().strike(u"12345678"), // 金額
    row(D, 12, u"B------------B").at(75, 12.2f),
    row(D, 9, u"12345678").at(89, 12.2f).padded(8).zeroFlag(),                      // 売単価
    row(D, 11, u"12345678").at(97, 12.2f).padded(8).zeroFlag().strike(u"12345678"), // 売価金額
};

constexpr CheckRow Below[] = {
    row(F, 0, Remarks).at(12, 24.0f),                                              // 摘要1
    row(F, 2, u"12345").at(48, 24.0f).padded(5).zeroFlag().strike(u"12345"),       // 数量合計
    row(F, 4, u"12345678").at(66, 24.0f).padded(8).zeroFlag().strike(u"12345678"), // 金額合計
    row(F, 6, u"12345678").at(97, 24.0f).padded(8).zeroFlag().strike(u"12345678"), // 売価金額合計
    row(F, 8, u"99").at(75.5f, 24.5f).padded(2),                                   // 受領年月日
    row(F, 8, u"99").at(78.5f, 24.5f).padded(2),
    row(F, 8, u"99").at(81.5f, 24.5f).padded(2),
    row(F, 0, Remarks).at(12, 25.0f),
    row(F, 3, u"12345").at(48, 25.8f).padded(5).zeroFlag(),    // 訂正数量合計
    row(F, 5, u"12345678").at(66, 25.8f).padded(8).zeroFlag(), // 訂正金額合計
    row(F, 7, u"12345678").at(97, 25.8f).padded(8).zeroFlag(), // 訂正売価金額合計
    ownSlipNo(Place::Foot).at(6, 26.0f),
    ownSlipNo(Place::Foot).at(6, 27.0f),
    row(F, 1, Remarks).at(12, 27.0f), // 摘要2
    row(F, 1, Remarks).at(12, 28.0f),
    row(F, 9, u"").at(64, 28.0f).byStyle(BillingDate), // 請求日
};

constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 2;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 6;
    return layout;
}

constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& furnitureLayout() {
    return Layout;
}

bool Fnc_CheckDenpyouData_8(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
