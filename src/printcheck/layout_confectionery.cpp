/*
 * Declares the check samples of the confectionery slip as constant row tables (header rows, one
 * detail pair and footer rows), built into a CheckLayout at compile time. runLayoutCheck walks
 * them in order and tries the Detail rows on each of the six detail lines. It reports the first
 * row that would fall off the paper, so the order of the rows decides which item is named when
 * several would fail. Each sample's length stands for the widest value of its item.
 */
#include "printcheck/layout_check.h"

// The confectionery slip (print form type 9, slip kind 3): six detail lines of two rows. Print items: header-1
// item i + 1, detail item i + 14, footer item i + 29, own slip number 0.
namespace printcheck {

namespace {

// Short names for the print blocks, so the tables below stay one row per line.
constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

// A style the dialog never stores, beyond 8, is tried with the widest date at the leftmost column.
constexpr std::array HeaderDate{StyleSample{0, u"9999/99/99", 92}, StyleSample{1, u"ee/MM/DD", 93},
                                StyleSample{2, u"gee/MM/DD", 92},  StyleSample{3, u"YYYY･MM･DD", 92},
                                StyleSample{4, u"ee･MM･DD", 93},   StyleSample{5, u"gee･MM･DD", 92},
                                StyleSample{6, u"YYYY MM DD", 92}, StyleSample{7, u"ee MM DD", 93},
                                StyleSample{8, u"gee MM DD", 92},  StyleSample{AnyOtherStyle, u"9999/99/99", 92}};
// Styles 0 to 8 each sample their own format, and any other style samples the widest numeric one.
// Unlike HeaderDate, it gives no column per style, and its styles 6 to 8 use slashes where
// HeaderDate uses spaces.
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"},
                                 StyleSample{2, u"gee/MM/DD"},  StyleSample{3, u"YYYY･MM･DD"},
                                 StyleSample{4, u"ee･MM･DD"},   StyleSample{5, u"gee･MM･DD"},
                                 StyleSample{6, u"YYYY/MM/DD"}, StyleSample{7, u"ee/MM/DD"},
                                 StyleSample{8, u"gee/MM/DD"},  StyleSample{AnyOtherStyle, u"9999/99/99"}};

// Shared by every row of the same item, so all of that item's rows are tested at one width.
constexpr const char16_t* Partner = u"T------------------------------------T";
constexpr const char16_t* Customer = u"T----------------------------T";
constexpr const char16_t* Address = u"A----------------------------A";

// Lines such as 0.8 and 4.8 fall between whole lines, which works because Fnc_CheckItem takes the
// column and the line as floats.
constexpr CheckRow Above[] = {
    ownSlipNo(Place::Head).at(6, 0.2f),
    row(H1, 7, Partner).at(74.5f, 0.8f), // 取引先名
    ownSlipNo(Place::Head).at(6, 1.2f),
    row(H1, 7, Partner).at(74.5f, 1.8f),
    row(H1, 0, u"12345678").at(11, 2.2f), // 得意先コード1
    row(H1, 2, Customer).at(20, 2.2f),    // 得意先名
    row(H1, 7, Partner).at(74.5f, 2.8f),
    row(H1, 2, Customer).at(20, 3.2f),
    row(H1, 1, u"12345678").at(11, 4.2f), // 得意先コード2
    row(H1, 2, Customer).at(20, 4.2f),
    row(H1, 6, u"C---C").at(74.5f, 4.8f),                       // 取引先コード
    row(H1, 8, u"M--------M").at(80.5f, 4.8f),                  // メーカーコード
    row(H1, 9, u"").at(92, 4.8f).byStyle(HeaderDate),           // 仕入年月日
    row(H1, 10, u"9--------9").at(103, 4.8f),                   // 仕入先伝票№
    row(H1, 3, u"9------9").at(11, 6.2f),                       // お届先コード
    row(H1, 4, u"N----------------------------N").at(20, 6.2f), // お届先名
    row(H1, 11, u"").at(92, 6.8f).byStyle(HeaderDate),          // 卸年月日
    row(H1, 12, u"9--------9").at(103, 6.8f),                   // 卸伝票№
    row(H1, 5, Address).at(20, 7.2f),                           // お届先住所
    row(H1, 5, Address).at(20, 8.2f),
};

// Detail line n: its first row at 11.2 + 2n, its second at 12.2 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 1, u"H-----------------------H").at(17, 11.2f),       // 品名
    row(D, 2, u"C--------C").at(42, 11.2f),                      // 共通コード
    row(D, 3, u"N------N").at(52, 11.2f),                        // 内容
    row(D, 4, u"12345").at(60, 11.2f).padded(5).zeroFlag(),      // 訂正ケース数
    row(D, 6, u"12345").at(65, 11.2f).padded(5).zeroFlag(),      // 訂正ボール数
    row(D, 8, u"1234567").at(70, 11.2f).padded(7).zeroFlag(),    // 訂正バラ総数
    row(D, 10, u"AA").at(77, 11.2f),                             // 引合
    row(D, 12, u"123456789").at(87, 11.2f).padded(9).zeroFlag(), // 訂正税別金額
    row(D, 14, u"B---------------B").at(96, 11.2f),              // 明細備考
    row(D, 0, u"12345678").at(10, 12.2f),                        // 商品コード
    row(D, 1, u"H-----------------------H").at(17, 12.2f),
    row(D, 2, u"C--------C").at(42, 12.2f),
    row(D, 3, u"N------N").at(52, 12.2f),
    row(D, 5, u"12345").at(60, 12.2f).padded(5).zeroFlag().strike(u"12345"),     // ケース数
    row(D, 7, u"12345").at(65, 12.2f).padded(5).zeroFlag().strike(u"12345"),     // ボール数
    row(D, 9, u"1234567").at(70, 12.2f).padded(7).zeroFlag().strike(u"1234567"), // バラ総数
    row(D, 10, u"AA").at(77, 12.2f),
    row(D, 11, u"12345678").at(79, 12.2f).padded(8, 2).zeroFlag(),                    // 税別単価
    row(D, 13, u"123456789").at(87, 12.2f).padded(9).zeroFlag().strike(u"123456789"), // 税別金額
    row(D, 14, u"B---------------B").at(96, 12.2f),
};

// The .strike rows carry an old-text sample of the same width, so with strike style 1
// Fnc_CheckItem also tests a line from the first non-blank column to the end of the value.
constexpr CheckRow Below[] = {
    row(F, 0, u"T--------------T").at(10, 24.0f),             // 取引区分
    row(F, 3, u"M-------------M").at(26, 24.0f),              // メーカー【仕入先】訂正元伝票
    row(F, 4, u"T-------------T").at(42, 24.0f),              // 卸【得意先】訂正元伝票
    row(F, 7, u"12345").at(60, 24.0f).padded(5).zeroFlag(),   // ケース数合計
    row(F, 8, u"12345").at(65, 24.0f).padded(5).zeroFlag(),   // ボール数合計
    row(F, 9, u"1234567").at(70, 24.0f).padded(7).zeroFlag(), // バラ総数合計
    row(F, 10, u"123456789").at(87, 24.0f).padded(9).zeroFlag().strike(u"123456789"), // 税別金額合計
    ownSlipNo(Place::Foot).at(6, 26.0f),
    row(F, 1, u"S-------------S").at(10, 26.0f),                   // 専用伝票
    row(F, 5, u"T-------------------------------T").at(25, 26.0f), // 摘要1
    row(F, 11, u"123456789").at(87, 26.0f).padded(9).zeroFlag(),   // 訂正税別金額合計
    ownSlipNo(Place::Foot).at(6, 27.0f),
    row(F, 2, u"T-------------T").at(10, 28.0f),                   // 定番・特売区分
    row(F, 6, u"T-------------------------------T").at(25, 28.0f), // 摘要2
    row(F, 12, u"").at(103, 28.0f).byStyle(BillingDate),           // 請求日
};

// kind 3 goes into rowTitle for the message. With six detail lines, the last detail pair sits at
// 11.2 + 10 = 21.2 and 22.2, above the footer's first line at 24.0.
constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 3;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 6;
    return layout;
}

// A single constant table; confectioneryLayout hands out a reference to it, never a copy.
constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& confectioneryLayout() {
    return Layout;
}

// Runs this table directly, without the type lookup of checkLayoutOf.
bool Fnc_CheckDenpyouData_9(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
