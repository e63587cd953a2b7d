#include "slipprinters/layout_tables.h"

// The confectionery slip (print form type 9, slip kind 3): three partner lines, three dates whole in six
// styles, the slip's own goods code, and six detail lines of two rows whose strike-through follows the three
// corrected counts (cases, balls, pieces) together: any numeric count strikes, any zero count takes the table of
// all columns, and each corrected count is struck only by its own zero (cancellation column c stands for detail
// box c). Items by index in the kind's header-1, detail and footer lists; print items are header-1 item i + 1,
// detail item i + 14, footer item i + 29, own slip number 0.
namespace slipprinters {

namespace {

constexpr Block H1 = Block::Head1;
constexpr Block D = Block::Detail;
constexpr Block F = Block::Footer;

constexpr Row Above[] = {
    slipNoFirst(Place::Head).at(6, 0.2f), // own slip number
    partnerLine(7, 1).at(74.5f, 0.8f),    // 取引先名
    slipNoSecond(Place::Head).at(6, 1.2f),
    partnerLine(7, 2).at(74.5f, 1.8f),
    text(H1, 0).at(11, 2.2f),    // 得意先コード1
    text(H1, 2, 0).at(20, 2.2f), // 得意先名
    partnerLine(7, 3).at(74.5f, 2.8f),
    text(H1, 2, 1).at(20, 3.2f),
    text(H1, 1).at(11, 4.2f), // 得意先コード2
    text(H1, 2, 2).at(20, 4.2f),
    text(H1, 6).at(74.5f, 4.8f),                                                // 取引先コード
    text(H1, 8).at(80.5f, 4.8f),                                                // メーカーコード
    wholeDate(H1, 9, DateField::Date0).rule(DateRule::SixStyles).at(92, 4.8f),  // 仕入年月日
    text(H1, 10).at(103, 4.8f),                                                 // 仕入先伝票№
    text(H1, 3).at(11, 6.2f),                                                   // お届先コード
    text(H1, 4).at(20, 6.2f),                                                   // お届先名
    wholeDate(H1, 11, DateField::Date1).rule(DateRule::SixStyles).at(92, 6.8f), // 卸年月日
    text(H1, 12).at(103, 6.8f),                                                 // 卸伝票№
    text(H1, 5, 0).at(20, 7.2f),                                                // お届先住所
    text(H1, 5, 1).at(20, 8.2f),
};

// Line n: row A at 11.2 + 2n, row B at 12.2 + 2n.
constexpr Row Detail[] = {
    text(D, 1, 0).at(17, 11.2f).describes().strikeColumn(1), // 品名
    text(D, 2, 0).at(42, 11.2f).describes().strikeColumn(3), // 共通コード
    text(D, 3, 0).at(52, 11.2f).describes().strikeColumn(5), // 内容
    corrected(D, 4, 5, 0, true)
        .flag(Flag::CountZero, 0)
        .at(60, 11.2f)
        .strikeColumn(7)
        .oldCountMarker(0), // 訂正ケース数
    corrected(D, 6, 5, 0, true)
        .flag(Flag::CountZero, 1)
        .at(65, 11.2f)
        .strikeColumn(9)
        .oldCountMarker(1), // 訂正ボール数
    // 訂正バラ総数
    corrected(D, 8, 7, 0, true).flag(Flag::CountZero, 2).at(70, 11.2f).strikeColumn(11).oldCountMarker(2),
    text(D, 10, 0).at(77, 11.2f).strikeColumn(13),                                       // 引合
    corrected(D, 12, 9, 0, false).flag(Flag::Correction).at(87, 11.2f).strikeColumn(16), // 訂正税別金額
    text(D, 14, 0).at(96, 11.2f).strikeColumn(18),                                       // 明細備考
    text(D, 0).at(10, 12.2f).describes(),                                                // 商品コード
    text(D, 1, 1).at(17, 12.2f).describes().strikeColumn(2),
    text(D, 2, 1).at(42, 12.2f).describes().strikeColumn(4),
    text(D, 3, 1).at(52, 12.2f).describes().strikeColumn(6),
    amount(D, 5, 5, 0).at(60, 12.2f).zero(Zero::Yes).tested().strikeColumn(8).oldDigits(D, 4, 5),  // ケース数
    amount(D, 7, 5, 0).at(65, 12.2f).zero(Zero::Yes).tested().strikeColumn(10).oldDigits(D, 6, 5), // ボール数
    amount(D, 9, 7, 0).at(70, 12.2f).zero(Zero::Yes).tested().strikeColumn(12).oldDigits(D, 8, 7), // バラ総数
    text(D, 10, 1).at(77, 12.2f).strikeColumn(14),
    amount(D, 11, 8, 2).at(79, 12.2f).zero(Zero::Line).zeroPrice().strikeColumn(15),         // 税別単価
    amount(D, 13, 9, 0).at(87, 12.2f).zero(Zero::Line).strikeColumn(17).oldDigits(D, 12, 9), // 税別金額
    text(D, 14, 1).at(96, 12.2f).strikeColumn(19),
};

constexpr Row Below[] = {
    text(F, 0).at(10, 24),                                     // 取引区分
    text(F, 3).at(26, 24),                                     // メーカー【仕入先】訂正元伝票
    text(F, 4).at(42, 24),                                     // 卸【得意先】訂正元伝票
    amount(F, 7, 5, 0).at(60, 24).zero(Zero::Yes).strikeJob(), // ケース数合計
    amount(F, 8, 5, 0).at(65, 24).zero(Zero::Yes).strikeJob(), // ボール数合計
    amount(F, 9, 7, 0).at(70, 24).zero(Zero::Yes).strikeJob(), // バラ総数合計
    amount(F, 10, 9, 0).at(87, 24).zero(Zero::Total).strikeJob().oldText(F, 11), // 税別金額合計
    slipNoFirst(Place::Foot).at(6, 26),
    text(F, 1).at(10, 26),                             // 専用伝票
    text(F, 5).at(25, 26),                             // 摘要1
    digitsOfText(F, 11, 9).at(87, 26).zero(Zero::Yes), // 訂正税別金額合計
    slipNoSecond(Place::Foot).at(6, 27),
    text(F, 2).at(10, 28), // 定番・特売区分
    text(F, 6).at(25, 28), // 摘要2
    wholeDate(F, 12, DateField::Billing).rule(DateRule::SixStyles).at(103, 28).when(When::Indirect), // 請求日
};

constexpr LayoutTable makeLayout() {
    LayoutTable layout;
    layout.kind = 3;
    layout.partnerItem = 7;
    layout.partnerLines = 3;
    layout.detailLines = 6;
    layout.strike = StrikeRule::CorrectedCounts;
    layout.countItems = {4, 6, 8};
    layout.cancelFirst = 1;
    layout.cancelLast = 19;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    return layout;
}

constexpr LayoutTable Layout = makeLayout();

} // namespace

const LayoutTable& confectioneryLayout() {
    return Layout;
}

} // namespace slipprinters
