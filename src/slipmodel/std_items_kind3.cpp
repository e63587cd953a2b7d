// Typed-in default item definitions: slip kind 3, confectionery.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Header 1.
constexpr StdItemRow kStdHead1Kind3Rows[] = {
    {u"得意先コード1", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"得意先コード2", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"得意先名", 3, 30, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"お届先コード", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"お届先名", 1, 30, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"お届先住所", 2, 30, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先コード", 1, 5, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先名", 3, 38, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"メーカーコード", 1, 10, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"仕入年月日", 1, 10, 3, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"仕入先伝票№", 1, 11, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"卸年月日", 1, 10, 3, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"卸伝票№", 1, 11, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// All 13 header rows use IME mode 0, key filter 0 and the flag set. The two dates, 仕入年月日 and 卸年月日,
// use input kind 3 with parameter 1 left at 0, whereas kind 2's 発行年月日 has 1. std::size keeps the
// count in step with the array.
const StdItemTable kStdHead1Kind3 = {kStdHead1Kind3Rows, static_cast<int>(std::size(kStdHead1Kind3Rows))};
// Detail line.
constexpr StdItemRow kStdMeisaiKind3Rows[] = {
    {u"商品コード", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 3, true, u""},
    {u"品名", 2, 25, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"共通コード", 2, 10, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"内容", 2, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正ケース数", 1, 10, 16, {0, 2, 6, 8, 0}, 0, 0, true, u""},
    {u"ケース数", 1, 10, 13, {0, 2, 7, 9, 4}, 0, 0, true, u""},
    {u"訂正ボール数", 1, 10, 17, {0, 2, 4, 8, 0}, 0, 0, true, u""},
    {u"ボール数", 1, 10, 14, {0, 2, 5, 9, 6}, 0, 0, true, u""},
    {u"訂正バラ総数", 1, 10, 18, {0, 2, 4, 6, 0}, 0, 0, true, u""},
    {u"バラ総数", 1, 10, 15, {0, 2, 5, 7, 8}, 0, 0, true, u""},
    {u"引合", 2, 2, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"税別単価", 1, 10, 1, {1, 2, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正税別金額", 1, 10, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"税別金額", 1, 10, 1, {1, 0, 0, 0, 12}, 0, 0, true, u""},
    {u"明細備考", 2, 17, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// The six count rows form two triples: 訂正ケース数, 訂正ボール数 and 訂正バラ総数 at positions 4, 6 and 8, and
// ケース数, ボール数 and バラ総数 at 5, 7 and 9. Each of these rows has parameter 2 set to 2, and its
// parameters 3 and 4 hold the positions of the other two rows in its triple (for example ケース数 has
// 7 and 9). Each plain row's parameter 5 is the position of its 訂正 row (4, 6, 8), as 税別金額's 12 is.
// 商品コード keeps key filter 3 with input kind 0.
const StdItemTable kStdMeisaiKind3 = {kStdMeisaiKind3Rows, static_cast<int>(std::size(kStdMeisaiKind3Rows))};
// Header 2 (footer).
constexpr StdItemRow kStdHead2Kind3Rows[] = {
    {u"取引区分", 1, 16, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"専用伝票", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"定番・特売区分", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"メーカー【仕入先】訂正元伝票", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"卸【得意先】訂正元伝票", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"摘要1", 1, 33, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"摘要2", 1, 33, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"ケース数合計", 1, 10, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"ボール数合計", 1, 10, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"バラ総数合計", 1, 10, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"税別金額合計", 1, 11, 1, {1, 0, 0, 0, 11}, 0, 0, true, u""},
    {u"訂正税別金額合計", 1, 11, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求日", 1, 10, 4, {0, 0, 0, 0, 0}, 0, 0, false, u""},
};
// Only 税別金額合計 links by parameter 5, with 11, the position of the next row 訂正税別金額合計. The three
// count totals use input kind 2 with all parameters 0, and 請求日 alone clears the flag.
const StdItemTable kStdHead2Kind3 = {kStdHead2Kind3Rows, static_cast<int>(std::size(kStdHead2Kind3Rows))};
} // namespace slipmodel
