#include "slipprinters/layout_tables.h"

// The department-store purchase slip (slip kind 0) on its two six-line forms, print form types 2
// (consignment) and 6 (outright purchase), which differ only in the title at the foot: two partner lines beside
// the second boxes of the two-box header items, detail lines of three rows (A, the order quantity alone, B)
// struck through by the line's corrected quantity, footer totals struck by their corrected totals, and the
// corrected totals printed one character per 1.5-column cell. Items by index in the kind's header-1, detail and
// footer lists; print items are header-1 item i + 1, detail item i + 21, footer item i + 36, own slip number 0.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr std::array<float, 6> QuantityCells = cellRun<6>(38.6, 1.5); // 納品訂正合計数
constexpr std::array<float, 9> CostCells = cellRun<9>(58.1, 1.5);     // 合計訂正原価金額
constexpr std::array<float, 9> SellingCells = cellRun<9>(86.6, 1.5);  // 合計訂正売価金額

constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 1.0f),                                // own slip number
    checkDigitNo(8).at(97, 1.7f),                                        // 伝票番号
    slipNoSecond(Place::Head).at(6, 2.0f), customerCode(0).at(12, 2.2f), // 得意先№
    text(H1, 1, 0).at(11.2f, 4.8f),                                      // 百貨店コード
    text(H1, 2, 0).at(17.2f, 4.8f),                                      // 店別
    text(H1, 3, 0).at(20.2f, 4.8f),                                      // 百貨店名
    text(H1, 4, 0).at(40.2f, 4.8f),                                      // 品別番号
    text(H1, 5, 0).at(61.2f, 4.8f),                                      // 税種
    text(H1, 6, 0).at(70.2f, 4.8f),                                      // 取引先コード
    partnerLine(7, 1).at(79.2f, 4.8f),                                   // 取引先名
    text(H1, 1, 1).at(11.2f, 5.8f),        text(H1, 2, 1).at(17.2f, 5.8f), text(H1, 3, 1).at(20.2f, 5.8f),
    text(H1, 4, 1).at(40.2f, 5.8f),        text(H1, 5, 1).at(61.2f, 5.8f), text(H1, 6, 1).at(70.2f, 5.8f),
    partnerLine(7, 2).at(79.2f, 5.8f),     text(H1, 15).at(13.2f, 7.4f), // 明細A欄
};

// Line n: row A at 8.7 + 2n, the order quantity at 9.2 + 2n, row B at 9.7 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(11.2f, 8.7f),                                                            // 商品№
    text(D, 1, 0).at(11.2f, 8.7f).describes().strikeColumn(0),                               // A欄の内容
    text(D, 2, 0).at(27.2f, 8.7f).describes().strikeColumn(2),                               // 品名
    corrected(D, 4, 7, 2, true).at(40.3f, 8.7f).strikeColumn(5),                             // 訂正納品数量
    corrected(D, 8, 10, 0, false).at(60.3f, 8.7f).strikeColumn(9),                           // 訂正原価金額
    text(D, 10, 0).at(71.2f, 8.7f).strikeColumn(11),                                         // 引合
    corrected(D, 12, 11, 0, false).at(88.3f, 8.7f).strikeColumn(14),                         // 訂正売価金額
    text(D, 14, 0).at(100.2f, 8.7f).strikeColumn(16),                                        // D欄
    amount(D, 3, 5, 0).at(6.2f, 9.2f).zero(Zero::Yes).strikeColumn(4).oldDigits(D, 4, 7, 2), // 発注数量
    text(D, 1, 1).at(11.2f, 9.7f).describes().strikeColumn(1),
    text(D, 2, 1).at(27.2f, 9.7f).describes().strikeColumn(3),
    amount(D, 5, 7, 2).at(40.3f, 9.7f).zero(Zero::Yes).tested().strikeColumn(6).oldDigits(D, 4, 7, 2), // 納品数量
    text(D, 6).at(47.3f, 9.7f).strikeColumn(7),                                                        // 単位
    amount(D, 7, 9, 0).at(49.3f, 9.7f).zero(Zero::Line).strikeColumn(8),                               // 原価単価
    amount(D, 9, 10, 0).at(60.3f, 9.7f).zero(Zero::Line).strikeColumn(10).oldDigits(D, 8, 10),         // 原価金額
    text(D, 10, 1).at(71.2f, 9.7f).strikeColumn(12),
    amount(D, 11, 10, 0).at(77.3f, 9.7f).zero(Zero::Line).strikeColumn(13),                      // 売価単価
    amount(D, 13, 11, 0).at(88.3f, 9.7f).zero(Zero::Line).strikeColumn(15).oldDigits(D, 12, 11), // 売価金額
    text(D, 14, 1).at(100.2f, 9.7f).strikeColumn(17),
};

constexpr Row Below[] = {
    text(F, 0, 0).at(47.7f, 20.7f),                                                // B欄
    text(F, 1, 0).at(71.2f, 20.7f),                                                // C欄
    text(H1, 9, 0).at(14.7f, 21.2f),                                               // 納品場所
    amount(F, 3, 9, 2).at(38.3f, 21.7f).zero(Zero::Yes).strikeJob().oldText(F, 4), // 納品合計数
    text(F, 0, 1).at(47.7f, 21.7f),
    amount(F, 5, 12, 0).at(58.3f, 21.7f).zero(Zero::Total).strikeJob().oldText(F, 6), // 合計原価金額
    text(F, 1, 1).at(71.2f, 21.7f),
    amount(F, 7, 12, 0).at(87.3f, 21.7f).zero(Zero::Total).strikeJob().oldText(F, 8), // 合計売価金額
    text(H1, 9, 1).at(14.7f, 22.2f),
    text(F, 0, 2).at(47.7f, 22.7f),
    text(F, 1, 2).at(71.2f, 22.7f),
    text(H1, 10, 0).at(14.7f, 23.2f), // 店出場所
    text(F, 0, 3).at(47.7f, 23.7f),
    digitCells(F, 4, 6, 1, QuantityCells).at(38.6f, 23.7f), // 納品訂正合計数
    text(F, 1, 3).at(71.2f, 23.7f),
    digitCells(F, 6, 9, 0, CostCells).at(58.1f, 23.7f),    // 合計訂正原価金額
    digitCells(F, 8, 9, 0, SellingCells).at(86.6f, 23.7f), // 合計訂正売価金額
    text(H1, 10, 1).at(14.7f, 24.2f),
    text(H1, 11).at(48.2f, 25.4f),                                                        // 売場名
    text(F, 2, 0).at(59.2f, 25.4f),                                                       // 摘要
    dateYear(H1, 16, DateField::Date0).at(15.7f, 25.6f).pad(2).style(StyleIs::ZeroOrOne), // 日付
    dateYear(H1, 16, DateField::Date0).at(14.7f, 25.6f).pad(3).style(StyleIs::Other),
    dateMonth(H1, 16, DateField::Date0).at(19.7f, 25.6f),
    dateDay(H1, 16, DateField::Date0).at(23.7f, 25.6f),
    text(F, 2, 1).at(59.2f, 26.4f),
    slipNoFirst(Place::Foot).at(6, 26.5f),
    text(H1, 12).at(48.2f, 26.5f),                                                        // 内線電話
    dateYear(H1, 17, DateField::Date1).at(15.7f, 27.4f).pad(2).style(StyleIs::ZeroOrOne), // 納期
    dateYear(H1, 17, DateField::Date1).at(14.7f, 27.4f).pad(3).style(StyleIs::Other),
    dateMonth(H1, 17, DateField::Date1).at(19.7f, 27.4f),
    dateDay(H1, 17, DateField::Date1).at(23.7f, 27.4f),
    text(F, 2, 2).at(59.2f, 27.4f),
    slipNoSecond(Place::Foot).at(6, 27.5f),
    text(H1, 13).at(48.2f, 27.6f),                                                                       // 担当者
    wholeDate(F, 9, DateField::Billing).at(15.7f, 28.8f).style(StyleIs::ZeroOrOne).when(When::Indirect), // 請求日
    wholeDate(F, 9, DateField::Billing).at(14.7f, 28.8f).style(StyleIs::Other).when(When::Indirect),
    title(H1, 14).at(30, 28.8f), // 伝票種類
};

constexpr TitleEntry Titles[] = {
    {2, u"仕入伝票委託6行"},
    {6, u"仕入伝票買取6行"},
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.kind = 0;
    layout.partnerItem = 7;
    layout.partnerLines = 2;
    layout.detailLines = 6;
    layout.strike = StrikeRule::CorrectedQuantity;
    layout.correctedItem = 4;
    layout.correctedWidth = 7;
    layout.correctedDecimals = 2;
    layout.cancelFirst = 0;
    layout.cancelLast = 17;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.titles = Titles;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& deptSixLineLayout() {
    return Layout;
}

} // namespace slipprinters
