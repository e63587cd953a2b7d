// Typed-in default item definitions: slip kind 0, department-store purchase slip.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Header 1.
constexpr StdItemRow kStdHead1Kind0Rows[] = {
    {u"得意先№", 1, 8, 6, {0, 0, 0, 0, 0}, 0, 0, false, u""},
    {u"百貨店コード", 2, 4, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"店別", 2, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"百貨店名", 2, 18, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"品別番号", 2, 13, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"税種", 2, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先コード", 2, 10, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先名", 3, 25, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票番号", 1, 11, 26, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納品場所", 2, 20, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"店出場所", 2, 20, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売場名", 1, 9, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"内線電話", 1, 9, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"担当者", 1, 9, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票種類", 1, 1, 2, {0, 0, 0, 0, 0}, 0, 0, false, u""},
    {u"明細A欄", 1, 13, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"日付", 1, 10, 3, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納期", 1, 10, 3, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"種別(右)", 1, 2, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"仕入伝票種類", 1, 20, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// Since std_item_tables.h declares this table extern, this namespace-scope const definition has
// external linkage; without that declaration in view it would be internal, and other files could
// not link to it. The count comes from std::size of the constexpr row array, so adding or removing
// a row keeps the count right without a separate constant. Here it is 20, and the rows pointer
// refers to static storage that lasts for the whole program.
const StdItemTable kStdHead1Kind0 = {kStdHead1Kind0Rows, static_cast<int>(std::size(kStdHead1Kind0Rows))};
// Detail line.
constexpr StdItemRow kStdMeisaiKind0Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 0, 3, false, u""},
    {u"A欄の内容", 2, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"品名", 2, 12, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注数量", 1, 9, 12, {0, 0, 0, 5, 0}, 0, 0, true, u""},
    {u"訂正納品数量", 1, 9, 5, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納品数量", 1, 9, 2, {0, 0, 0, 0, 4}, 0, 0, true, u""},
    {u"単位", 1, 1, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"原価単価", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正原価金額", 1, 11, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"原価金額", 1, 11, 1, {1, 0, 0, 0, 8}, 0, 0, true, u""},
    {u"引合", 2, 6, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売価単価", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"訂正売価金額", 1, 11, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売価金額", 1, 11, 1, {1, 0, 0, 0, 12}, 0, 0, true, u""},
    {u"D欄", 2, 5, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// The count is taken from the array itself, 15 rows for this detail line. Only the first row has
// its reserved flag false and a key filter other than 0. Changing one row's fields changes only
// what this table hands out, since the rows are constant data read through the pointer.
const StdItemTable kStdMeisaiKind0 = {kStdMeisaiKind0Rows, static_cast<int>(std::size(kStdMeisaiKind0Rows))};
// Header 2 (footer).
constexpr StdItemRow kStdHead2Kind0Rows[] = {
    {u"B欄", 4, 13, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"C欄", 4, 12, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"摘要", 4, 40, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納品合計数", 1, 9, 2, {0, 0, 0, 0, 4}, 0, 0, true, u""},
    {u"納品訂正合計数", 1, 9, 5, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計原価金額", 1, 11, 1, {1, 0, 0, 0, 6}, 0, 0, true, u""},
    {u"合計訂正原価金額", 1, 11, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計売価金額", 1, 11, 1, {1, 0, 0, 0, 8}, 0, 0, true, u""},
    {u"合計訂正売価金額", 1, 11, 8, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求日", 1, 10, 4, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// This footer table holds 10 rows. Like the others, it pairs a pointer to the constexpr rows with
// their count, so a reader must stay within count entries; there is no end marker row.
const StdItemTable kStdHead2Kind0 = {kStdHead2Kind0Rows, static_cast<int>(std::size(kStdHead2Kind0Rows))};
} // namespace slipmodel
