#include "slipprinters/layout_tables.h"

// The department-store purchase slip type II (print form type 7, slip kind 1): two partner lines beside the
// two-box header items (box 0 on one line, box 1 one line lower), eight detail lines of two rows struck through
// by the line's corrected quantity, totals struck by their corrected totals, two corrected totals one digit per
// box, and three dates printed whole in six styles. Items by index in the kind's header-1, detail and footer
// lists; print items are header-1 item i + 1, detail item i + 23, footer item i + 37, own slip number 0.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

// The ten printed boxes of 訂正原価合計 and 訂正売価合計.
constexpr std::array<float, 10> CostBoxes{76.9f, 78.2f, 79.5f, 80.8f, 82.2f, 83.6f, 84.9f, 86.4f, 87.7f, 89.1f};
constexpr std::array<float, 10> SellingBoxes{94.8f, 96.1f, 97.4f, 98.7f, 100.2f, 101.6f, 103, 104.3f, 105.6f, 107.1f};

constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 1), // own slip number
    slipNoSecond(Place::Head).at(6, 2),
    customerCode(0).at(10, 4),                                                                      // 得意先№
    wholeDate(F, 11, DateField::Billing).rule(DateRule::SixStyles).at(104, 4).when(When::Indirect), // 請求日
    text(H1, 1, 0).at(10, 6.3f),                                                                    // IDコード
    text(H1, 2, 0).at(16, 6.3f),        // 百貨店コード
    text(H1, 3, 0).at(19.5f, 6.3f),     // 店コード
    text(H1, 4, 0).at(21.5f, 6.3f),     // 百貨店名
    text(H1, 5, 0).at(36.5f, 6.3f),     // 仕入形態
    text(H1, 6, 0).at(42.5f, 6.3f),     // 品別番号
    text(H1, 7, 0).at(49.5f, 6.3f),     // A(百貨店)
    text(H1, 8, 0).at(60.5f, 6.3f),     // 値札
    text(H1, 9, 0).at(63.5f, 6.3f),     // 税種
    text(H1, 12, 0).at(74.5f, 6.3f),    // 取引先コード
    text(H1, 13, 0).at(82.5f, 6.3f),    // BR
    partnerLine(14, 1).at(84.5f, 6.3f), // 取引先名
    checkDigitNo(10).at(103.5f, 6.8f),  // 伝票番号
    text(H1, 1, 1).at(10, 7.3f),
    text(H1, 2, 1).at(16, 7.3f),
    text(H1, 3, 1).at(19.5f, 7.3f),
    text(H1, 4, 1).at(21.5f, 7.3f),
    text(H1, 5, 1).at(36.5f, 7.3f),
    text(H1, 6, 1).at(42.5f, 7.3f),
    text(H1, 7, 1).at(49.5f, 7.3f),
    text(H1, 8, 1).at(60.5f, 7.3f),
    text(H1, 9, 1).at(63.5f, 7.3f),
    text(H1, 12, 1).at(74.5f, 7.3f),
    text(H1, 13, 1).at(82.5f, 7.3f),
    partnerLine(14, 2).at(84.5f, 7.3f),
};

// Line n: row A at 10.2 + 2n, row B at 11.2 + 2n.
constexpr Row Detail[] = {
    goodsCode(0).at(10, 10.2f).describes(),                          // 商品№
    text(D, 1, 0).at(10, 10.2f).describes().strikeColumn(0),         // 商品コード
    text(D, 2, 0).at(34.5f, 10.2f).describes().strikeColumn(2),      // 品名
    corrected(D, 8, 9, 0, false).at(81.3f, 10.2f).strikeColumn(9),   // 訂正原価金額
    corrected(D, 11, 9, 0, false).at(99.3f, 10.2f).strikeColumn(12), // 訂正売価金額
    text(D, 13, 0).at(108.5f, 10.2f).strikeColumn(14),               // 明細備考
    text(D, 1, 1).at(10, 11.2f).describes(),
    text(D, 2, 1).at(34.5f, 11.2f).describes(),
    amount(D, 3, 6, 1).at(49.3f, 11.2f).zero(Zero::Yes).tested().strikeColumn(4).oldText(D, 5), // 発注数量
    text(D, 4).at(55.5f, 11.2f).strikeColumn(5),                                                // 単位
    corrected(D, 5, 6, 1, true).at(58.3f, 11.2f).strikeColumn(6),                               // 訂正数量
    text(D, 6).at(64.5f, 11.2f).strikeColumn(7),                                                // 照合
    amount(D, 7, 11, 2).at(70.3f, 11.2f).zero(Zero::Line).zeroPrice().strikeColumn(8),          // 原単価
    amount(D, 9, 9, 0).at(81.3f, 11.2f).zero(Zero::Line).strikeColumn(10).oldDigits(D, 8, 9),   // 原価金額
    amount(D, 10, 9, 0).at(90.3f, 11.2f).zero(Zero::Line).strikeColumn(11),                     // 売単価
    amount(D, 12, 9, 0).at(99.3f, 11.2f).zero(Zero::Line).strikeColumn(13).oldDigits(D, 11, 9), // 売価金額
    text(D, 13, 1).at(108.5f, 11.2f).strikeColumn(15),
};

constexpr Row Below[] = {
    amount(F, 2, 7, 1).at(48.3f, 27).zero(Zero::Yes).strikeJob().oldText(F, 3),     // 発注合計数
    digitsOfText(F, 3, 7, 1).at(57.3f, 27).zero(Zero::Yes),                         // 訂正合計数
    amount(F, 4, 10, 0).at(80.3f, 27).zero(Zero::Total).strikeJob().oldText(F, 6),  // 原価金額合計
    amount(F, 7, 10, 0).at(98.3f, 27).zero(Zero::Total).strikeJob().oldText(F, 9),  // 売価金額合計
    wholeDate(H1, 20, DateField::Date0).rule(DateRule::SixStyles).at(11, 28.8f),    // 発注日
    wholeDate(H1, 21, DateField::Date1).rule(DateRule::SixStyles).at(22, 28.8f),    // 納品予定日
    text(H1, 11).at(32.5f, 28.8f),                                                  // 値札方法
    amount(F, 5, 10, 0).at(80.3f, 28.8f).zero(Zero::Yes).strikeJob().oldText(F, 9), // 税額
    amount(F, 8, 10, 0).at(98.3f, 28.8f).zero(Zero::Yes).strikeJob().oldText(F, 9), // 税抜金額
    text(F, 1, 0).at(46.5f, 29.2f),                                                 // C欄
    text(H1, 15).at(17.5f, 30.2f),                                                  // 納品場所
    text(F, 0, 0).at(32.5f, 30.2f),                                                 // B欄
    text(F, 1, 1).at(46.5f, 30.2f),
    digitCells(F, 6, 10, 0, CostBoxes).at(76.9f, 30.4f),    // 訂正原価合計
    digitCells(F, 9, 10, 0, SellingBoxes).at(94.8f, 30.4f), // 訂正売価合計
    text(H1, 16).at(17.5f, 31.2f),                          // 店出場所
    text(F, 0, 1).at(32.5f, 31.2f),
    text(F, 1, 2).at(46.5f, 31.2f),
    text(F, 10, 0).at(66.5f, 31.7f), // D欄
    slipNoFirst(Place::Foot).at(6, 32.2f),
    text(H1, 17).at(17.5f, 32.2f), // 売場名
    text(F, 0, 2).at(32.5f, 32.2f),
    text(F, 10, 1).at(66.5f, 32.7f),
    slipNoSecond(Place::Foot).at(6, 33.2f),
    text(H1, 18).at(17.5f, 33.2f), // 担当者
    text(F, 0, 3).at(32.5f, 33.2f),
    text(F, 10, 2).at(66.5f, 33.7f),
    text(H1, 19).at(17.5f, 34.2f), // 内線
    text(F, 0, 4).at(32.5f, 34.2f),
    text(F, 10, 3).at(66.5f, 34.7f),
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.kind = 1;
    layout.partnerItem = 14;
    layout.partnerLines = 2;
    layout.detailLines = 8;
    layout.strike = StrikeRule::CorrectedQuantity;
    layout.correctedItem = 5;
    layout.correctedWidth = 6;
    layout.correctedDecimals = 1;
    layout.cancelFirst = 0;
    layout.cancelLast = 15;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& deptTypeTwoLayout() {
    return Layout;
}

} // namespace slipprinters
