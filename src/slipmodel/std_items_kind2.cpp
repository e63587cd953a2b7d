// Typed-in default item definitions: slip kind 2, furniture.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Header 1.
constexpr StdItemRow kStdHead1Kind2Rows[] = {
    {u"得意先コード", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"得意先名", 4, 27, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"営業所コード", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"営業所名", 2, 27, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引区分", 1, 5, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"注文番号", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"ご注文者", 1, 14, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先コード", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先名", 3, 31, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"明細備考名", 1, 14, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発行年月日", 1, 10, 3, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票番号", 1, 11, 26, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// std::size counts the 12 rows at compile time and the cast turns that count into an int, so
// adding or removing a row needs no edit here. Only 発行年月日 (input kind 3, parameter 1 set to 1) and
// 伝票番号 (input kind 26) use a non-zero input kind; every other row is input kind 0 with the flag
// set.
const StdItemTable kStdHead1Kind2 = {kStdHead1Kind2Rows, static_cast<int>(std::size(kStdHead1Kind2Rows))};
// Detail line.
constexpr StdItemRow kStdMeisaiKind2Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 0, 3, true, u""},
    {u"品名", 1, 36, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"規格", 1, 36, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正数量", 1, 7, 5, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量", 1, 7, 2, {0, 0, 0, 0, 3}, 0, 0, true, u""},
    {u"引合", 2, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"単価", 1, 13, 1, {1, 2, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正金額", 1, 13, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"金額", 1, 13, 1, {1, 0, 0, 0, 7}, 0, 0, true, u""},
    {u"売単価", 1, 13, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正売価金額", 1, 13, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売価金額", 1, 13, 1, {1, 0, 0, 0, 10}, 0, 0, true, u""},
    {u"明細備考", 2, 14, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// In this 13-row detail table, parameter 5 of 数量, 金額 and 売価金額 (3, 7, 10) equals the zero-based
// position of the 訂正 row directly above each one. Reordering rows changes which row those numbers
// match. 商品№ is the only row with a key filter (3).
const StdItemTable kStdMeisaiKind2 = {kStdMeisaiKind2Rows, static_cast<int>(std::size(kStdMeisaiKind2Rows))};
// Header 2 (footer).
constexpr StdItemRow kStdHead2Kind2Rows[] = {
    {u"摘要1", 2, 34, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"摘要2", 2, 34, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量合計", 1, 10, 2, {0, 0, 0, 0, 3}, 0, 0, true, u""},
    {u"訂正数量合計", 1, 10, 5, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"金額合計", 1, 13, 1, {1, 0, 0, 0, 5}, 0, 0, true, u""},
    {u"訂正金額合計", 1, 13, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売価金額合計", 1, 13, 1, {1, 0, 0, 0, 7}, 0, 0, true, u""},
    {u"訂正売価金額合計", 1, 13, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"受領年月日", 1, 10, 3, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求日", 1, 10, 4, {0, 0, 0, 0, 0}, 0, 0, false, u""},
};
// In the footer the 訂正 row comes after its total instead. 数量合計, 金額合計 and 売価金額合計 carry 3, 5 and 7
// in parameter 5, which are the positions of 訂正数量合計, 訂正金額合計 and 訂正売価金額合計. 請求日 (input kind 4) is
// the only row with the flag cleared.
const StdItemTable kStdHead2Kind2 = {kStdHead2Kind2Rows, static_cast<int>(std::size(kStdHead2Kind2Rows))};
} // namespace slipmodel
