// Typed-in default item definitions: slip kind 1, department-store purchase slip type II.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Header 1.
constexpr StdItemRow kStdHead1Kind1Rows[] = {
    {u"得意先№", 1, 8, 6, {0, 0, 0, 0, 0}, 0, 0, false, u""},
    {u"IDコード", 2, 6, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"百貨店コード", 2, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"店コード", 2, 2, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"百貨店名", 2, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"仕入形態", 2, 6, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"品別番号", 2, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"A(百貨店)", 2, 11, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"値札", 2, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"税種", 2, 11, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票番号", 1, 11, 26, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"値札方法", 1, 13, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先コード", 2, 11, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"BR", 2, 2, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先名", 2, 18, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納品場所", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"店出場所", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売場名", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"担当者", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"内線", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注日", 1, 10, 3, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納品予定日", 1, 10, 3, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// The count comes from std::size, so this header table reports 22 rows with no hand-kept constant.
// The extern declaration in std_item_tables.h gives this const definition external linkage.
// Without it, the definition would be local to this file and the catalogue could not reach
// kStdHead1Kind1. As in kind 0, only the first row has its reserved flag false.
const StdItemTable kStdHead1Kind1 = {kStdHead1Kind1Rows, static_cast<int>(std::size(kStdHead1Kind1Rows))};
// Detail line.
constexpr StdItemRow kStdMeisaiKind1Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 0, 3, false, u""},
    {u"商品コード", 2, 24, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"品名", 2, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注数量", 1, 7, 2, {0, 1, 0, 0, 5}, 0, 0, true, u""},
    {u"単位", 1, 2, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正数量", 1, 7, 5, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"照合", 1, 6, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"原単価", 1, 14, 1, {1, 2, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正原価金額", 1, 14, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"原価金額", 1, 14, 1, {1, 0, 0, 0, 8}, 0, 0, true, u""},
    {u"売単価", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正売価金額", 1, 11, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売価金額", 1, 11, 1, {1, 0, 0, 0, 11}, 0, 0, true, u""},
    {u"明細備考", 2, 6, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// This detail table has 14 rows, one fewer than kind 0's, so code that walks both must use each
// table's own count rather than assume a fixed number of detail items. The first row again has key
// filter 3 and its reserved flag false.
const StdItemTable kStdMeisaiKind1 = {kStdMeisaiKind1Rows, static_cast<int>(std::size(kStdMeisaiKind1Rows))};
// Header 2 (footer).
constexpr StdItemRow kStdHead2Kind1Rows[] = {
    {u"B欄", 5, 13, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"C欄", 3, 19, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注合計数", 1, 9, 2, {0, 1, 0, 0, 3}, 0, 0, true, u""},
    {u"訂正合計数", 1, 9, 5, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"原価金額合計", 1, 14, 1, {1, 0, 0, 0, 6}, 0, 0, true, u""},
    {u"税額", 1, 9, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正原価合計", 1, 14, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売価金額合計", 1, 14, 1, {1, 0, 0, 0, 9}, 0, 0, true, u""},
    {u"税抜金額", 1, 14, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正売価合計", 1, 14, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"D欄", 4, 48, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求日", 1, 10, 4, {0, 0, 0, 0, 0}, 0, 0, false, u""},
};
// Here the footer has 12 rows, and it is the only table in this file whose last row also has its
// reserved flag false. The rows array has static storage, so the pointer kept in this table stays
// valid for the whole program, and the table may be copied freely by value.
const StdItemTable kStdHead2Kind1 = {kStdHead2Kind1Rows, static_cast<int>(std::size(kStdHead2Kind1Rows))};
} // namespace slipmodel
