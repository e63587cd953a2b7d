#include "printcheck/layout_check.h"

// The sports goods slip type II (print form type 14, slip kind 8): the header and footer rows of type I with a
// detail block of four sizes and quantities. Print items: header-1 item i + 1, detail item i + 9, footer item
// i + 26, own slip number 0.
namespace printcheck {

namespace {

constexpr Part D = Part::Detail;

constexpr const char16_t* LineRemarks = u"B----------------B";

// Detail line n: its first row at 9.1 + 2n, its second at 10.1 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 0, u"12345678").at(10, 9.1f),                        // 商品№
    row(D, 1, u"H------------------H").at(20, 9.1f),            // 品名
    row(D, 3, u"S-----S").at(40, 9.1f),                         // サイズ①
    row(D, 5, u"S-----S").at(47, 9.1f),                         // サイズ②
    row(D, 7, u"S-----S").at(54, 9.1f),                         // サイズ③
    row(D, 9, u"S-----S").at(61, 9.1f),                         // サイズ④
    row(D, 13, u"AAA").at(77, 9.1f),                            // 空欄
    row(D, 16, LineRemarks).at(96, 9.1f),                       // 明細備考
    row(D, 2, u"HB--------------------------HB").at(10, 10.1f), // 品番
    row(D, 4, u"1234567").at(40, 10.1f).padded(7).zeroFlag(),   // 数量①
    row(D, 6, u"1234567").at(47, 10.1f).padded(7).zeroFlag(),   // 数量②
    row(D, 8, u"1234567").at(54, 10.1f).padded(7).zeroFlag(),   // 数量③
    row(D, 10, u"1234567").at(61, 10.1f).padded(7).zeroFlag(),  // 数量④
    row(D, 11, u"123456").at(68, 10.1f).padded(6).zeroFlag(),   // 数量計
    row(D, 12, u"CCC").at(74, 10.1f),                           // 単位
    row(D, 13, u"AAA").at(77, 10.1f),
    row(D, 14, u"1234567").at(80, 10.1f).padded(7).zeroFlag(),   // 納入単価
    row(D, 15, u"123456789").at(87, 10.1f).padded(9).zeroFlag(), // 金額
    row(D, 16, LineRemarks).at(96, 10.1f),
};

CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 8;
    layout.above = sports1Layout().above;
    layout.detail = Detail;
    layout.below = sports1Layout().below;
    layout.detailLines = 8;
    return layout;
}

} // namespace

const CheckLayout& sports2Layout() {
    static const CheckLayout layout = makeLayout();
    return layout;
}

bool Fnc_CheckDenpyouData_14(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(sports2Layout(), lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
