/*
 * Describes one slip form as three constant row tables: the rows above the detail block, the two
 * rows of one detail line, and the rows below. Each row pairs a print part and item index with a
 * sample and a position; date rows pick their sample by style. makeLayout packs the tables into a
 * compile-time CheckLayout. deptType2Layout returns that object by reference, and
 * Fnc_CheckDenpyouData_7 hands it to runLayoutCheck and returns that call's result.
 */
#include "printcheck/layout_check.h"

// The department-store purchase slip type II (print form type 7, slip kind 1): eight detail lines of two rows.
// Print items: header-1 item i + 1, detail item i + 23, footer item i + 37, own slip number 0.
namespace printcheck {

namespace {

constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

// Styles the print position dialog does not write, beyond 8, are tried with the widest date of style 0.
constexpr std::array DateA{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"99/99/99"},
                           StyleSample{2, u"H99/99/99"},  StyleSample{3, u"YYYY･MM･DD"},
                           StyleSample{4, u"ee･MM･DD"},   StyleSample{5, u"gee･MM･DD"},
                           StyleSample{6, u"9999/99/99"}, StyleSample{7, u"99/99/99"},
                           StyleSample{8, u"H99/99/99"},  StyleSample{AnyOtherStyle, u"9999/99/99"}};
// Differs from DateA in styles 1 and 2, which use lettered samples. Only styles 6 and 7, whose
// samples are space-separated, carry a second value: 10 and 12, on either side of x 11 of the 発注日
// row in Below. An unlisted style falls back to the numeric sample of style 0.
constexpr std::array OrderDate{StyleSample{0, u"9999/99/99"},     StyleSample{1, u"ee/MM/DD"},
                               StyleSample{2, u"gee/MM/DD"},      StyleSample{3, u"YYYY･MM･DD"},
                               StyleSample{4, u"ee･MM･DD"},       StyleSample{5, u"gee･MM･DD"},
                               StyleSample{6, u"YYYY MM DD", 10}, StyleSample{7, u"ee MM DD", 12},
                               StyleSample{8, u"gee MM DD"},      StyleSample{AnyOtherStyle, u"9999/99/99"}};
// Matches OrderDate except for the values of styles 6 and 7, 21.5 and 23, which sit around the
// 納品予定日 row's x of 22.
constexpr std::array DeliveryDate{StyleSample{0, u"9999/99/99"},        StyleSample{1, u"ee/MM/DD"},
                                  StyleSample{2, u"gee/MM/DD"},         StyleSample{3, u"YYYY･MM･DD"},
                                  StyleSample{4, u"ee･MM･DD"},          StyleSample{5, u"gee･MM･DD"},
                                  StyleSample{6, u"YYYY MM DD", 21.5f}, StyleSample{7, u"ee MM DD", 23},
                                  StyleSample{8, u"gee MM DD"},         StyleSample{AnyOtherStyle, u"9999/99/99"}};

// Samples shared by repeated rows, so that every row of one item tests the same width. Partner is
// used at y 6.3 and 7.3, CColumn three times from 29.2 to 31.2, BColumn five times from 30.2 to
// 34.2, and DColumn four times from 31.7 to 34.7.
constexpr const char16_t* Partner = u"N----------------N";
constexpr const char16_t* BColumn = u"B-----------B";
constexpr const char16_t* CColumn = u"C-----------------C";
constexpr const char16_t* DColumn = u"D----------------------------------------------D";

// Rows are grouped by where they print, not by part: footer item 11 (請求日) sits here at y 4. Each
// header item from 1 to 14 except 10 and 11 is tested on both lines, y 6.3 and 7.3, and the slip
// number (item 10) is tested between them at 6.8.
constexpr CheckRow Above[] = {
    ownSlipNo(Place::Head).at(6, 1),
    ownSlipNo(Place::Head).at(6, 2),
    row(H1, 0, u"12345678").at(10, 4),              // 得意先№
    row(F, 11, u"").at(104, 4).byStyle(DateA),      // 請求日
    row(H1, 1, u"I----I").at(10, 6.3f),             // IDコード
    row(H1, 2, u"HHH").at(16, 6.3f),                // 百貨店コード
    row(H1, 3, u"SS").at(19.5f, 6.3f),              // 店コード
    row(H1, 4, u"N-------------N").at(21.5f, 6.3f), // 百貨店名
    row(H1, 5, u"S----S").at(36.5f, 6.3f),          // 仕入形態
    row(H1, 6, u"H-----H").at(42.5f, 6.3f),         // 品別番号
    row(H1, 7, u"A---------A").at(49.5f, 6.3f),     // A(百貨店)
    row(H1, 8, u"NNN").at(60.5f, 6.3f),             // 値札
    row(H1, 9, u"Z---------Z").at(63.5f, 6.3f),     // 税種
    row(H1, 12, u"T---------T").at(74.5f, 6.3f),    // 取引先コード
    row(H1, 13, u"BR").at(82.5f, 6.3f),             // BR
    row(H1, 14, Partner).at(84.5f, 6.3f),           // 取引先名
    row(H1, 10, u"9---------9").at(103.5f, 6.8f),   // 伝票番号
    row(H1, 1, u"I----I").at(10, 7.3f),
    row(H1, 2, u"HHH").at(16, 7.3f),
    row(H1, 3, u"SS").at(19.5f, 7.3f),
    row(H1, 4, u"N-------------N").at(21.5f, 7.3f),
    row(H1, 5, u"S----S").at(36.5f, 7.3f),
    row(H1, 6, u"H-----H").at(42.5f, 7.3f),
    row(H1, 7, u"A---------A").at(49.5f, 7.3f),
    row(H1, 8, u"NNN").at(60.5f, 7.3f),
    row(H1, 9, u"Z---------Z").at(63.5f, 7.3f),
    row(H1, 12, u"T---------T").at(74.5f, 7.3f),
    row(H1, 13, u"BR").at(82.5f, 7.3f),
    row(H1, 14, Partner).at(84.5f, 7.3f),
};

// Detail line n: its first row at 10.2 + 2n, its second at 11.2 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 0, u"12345678").at(10, 10.2f),                           // 商品№
    row(D, 1, u"S----------------------S").at(10, 10.2f),           // 商品コード
    row(D, 2, u"H-------------H").at(34.5f, 10.2f),                 // 品名
    row(D, 8, u"123456789").at(81.3f, 10.2f).padded(9).zeroFlag(),  // 訂正原価金額
    row(D, 11, u"123456789").at(99.3f, 10.2f).padded(9).zeroFlag(), // 訂正売価金額
    row(D, 13, u"B----B").at(108.5f, 10.2f),                        // 明細備考
    row(D, 1, u"S----------------------S").at(10, 11.2f),
    row(D, 2, u"H-------------H").at(34.5f, 11.2f),
    row(D, 3, u"123456.1").at(49.3f, 11.2f).padded(6, 1).zeroFlag().strike(u"123456.1"), // 発注数量
    row(D, 4, u"AA").at(55.5f, 11.2f),                                                   // 単位
    row(D, 5, u"123456.1").at(58.3f, 11.2f).padded(6, 1).zeroFlag(),                     // 訂正数量
    row(D, 6, u"S----S").at(64.5f, 11.2f),                                               // 照合
    row(D, 7, u"12345678901.12").at(70.3f, 11.2f).padded(11, 2).zeroFlag(),              // 原単価
    row(D, 9, u"123456789").at(81.3f, 11.2f).padded(9).zeroFlag().strike(u"123456789"),  // 原価金額
    row(D, 10, u"123456789").at(90.3f, 11.2f).padded(9).zeroFlag(),                      // 売単価
    row(D, 12, u"123456789").at(99.3f, 11.2f).padded(9).zeroFlag().strike(u"123456789"), // 売価金額
    row(D, 13, u"B----B").at(108.5f, 11.2f),
};

// Builds one single-digit box of footer item `item` on y 30.4. Below lists ten boxes for item 6
// (76.9 to 89.1) and ten for item 9 (94.8 to 107.1). The gaps vary from 1.3 to 1.5, so each column
// is written out.
constexpr CheckRow box(int item, float column) {
    return row(F, item, u"9").at(column, 30.4f);
}

// Rows run in non-decreasing y from 27 to 34.7, with header items 11 and 15 to 21 placed among the
// footer items. The eighth detail line (n = 7) ends at 11.2 + 14 = 25.2, before the first row here
// at 27.
constexpr CheckRow Below[] = {
    row(F, 2, u"1234567.1").at(48.3f, 27).padded(7, 1).zeroFlag().strike(u"1234567.1"),    // 発注合計数
    row(F, 3, u"1234567.1").at(57.3f, 27).padded(7, 1).zeroFlag(),                         // 訂正合計数
    row(F, 4, u"1234567890").at(80.3f, 27).padded(10).zeroFlag().strike(u"1234567890"),    // 原価金額合計
    row(F, 7, u"1234567890").at(98.3f, 27).padded(10).zeroFlag().strike(u"1234567890"),    // 売価金額合計
    row(H1, 20, u"").at(11, 28.8f).byStyle(OrderDate),                                     // 発注日
    row(H1, 21, u"").at(22, 28.8f).byStyle(DeliveryDate),                                  // 納品予定日
    row(H1, 11, u"N-----------N").at(32.5f, 28.8f),                                        // 値札方法
    row(F, 5, u"1234567890").at(80.3f, 28.8f).padded(10).zeroFlag().strike(u"1234567890"), // 税額
    row(F, 8, u"1234567890").at(98.3f, 28.8f).padded(10).zeroFlag().strike(u"1234567890"), // 税抜金額
    row(F, 1, CColumn).at(46.5f, 29.2f),                                                   // C欄
    row(H1, 15, u"N-------------N").at(17.5f, 30.2f),                                      // 納品場所
    row(F, 0, BColumn).at(32.5f, 30.2f),                                                   // B欄
    row(F, 1, CColumn).at(46.5f, 30.2f),
    box(6, 76.9f),
    box(6, 78.2f),
    box(6, 79.5f),
    box(6, 80.8f),
    box(6, 82.2f), // 訂正原価合計
    box(6, 83.6f),
    box(6, 84.9f),
    box(6, 86.4f),
    box(6, 87.7f),
    box(6, 89.1f),
    box(9, 94.8f),
    box(9, 96.1f),
    box(9, 97.4f),
    box(9, 98.7f),
    box(9, 100.2f), // 訂正売価合計
    box(9, 101.6f),
    box(9, 103),
    box(9, 104.3f),
    box(9, 105.6f),
    box(9, 107.1f),
    row(H1, 16, u"S-------------S").at(17.5f, 31.2f), // 店出場所
    row(F, 0, BColumn).at(32.5f, 31.2f),
    row(F, 1, CColumn).at(46.5f, 31.2f),
    row(F, 10, DColumn).at(66.5f, 31.7f), // D欄
    ownSlipNo(Place::Foot).at(6, 32.2f),
    row(H1, 17, u"U-------------U").at(17.5f, 32.2f), // 売場名
    row(F, 0, BColumn).at(32.5f, 32.2f),
    row(F, 10, DColumn).at(66.5f, 32.7f),
    ownSlipNo(Place::Foot).at(6, 33.2f),
    row(H1, 18, u"T-------------T").at(17.5f, 33.2f), // 担当者
    row(F, 0, BColumn).at(32.5f, 33.2f),
    row(F, 10, DColumn).at(66.5f, 33.7f),
    row(H1, 19, u"N-------------N").at(17.5f, 34.2f), // 内線
    row(F, 0, BColumn).at(32.5f, 34.2f),
    row(F, 10, DColumn).at(66.5f, 34.7f),
};

// Runs at compile time; moreLinesTypes, moreLines and any other field not assigned keep
// CheckLayout's defaults.
constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 1;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 8;
    return layout;
}

// A namespace-scope constant, so the reference returned by deptType2Layout stays valid for the
// whole run.
constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& deptType2Layout() {
    return Layout;
}

// Passes all three arguments to runLayoutCheck unchanged and returns its bool.
bool Fnc_CheckDenpyouData_7(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
