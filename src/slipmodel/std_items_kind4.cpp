// Typed-in default item definitions: slip kind 4, cross-industry.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Header 1.
constexpr StdItemRow kStdHead1Kind4Rows[] = {
    {u"得意先コード1", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"得意先コード2", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"得意先", 2, 29, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"お届先コード", 1, 9, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"お届先名", 1, 29, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"お届先住所", 2, 29, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先", 3, 26, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引区分", 1, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注番号", 1, 11, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注日", 1, 10, 3, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"分類コード", 1, 6, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票区分", 1, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先コード", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票番号", 1, 11, 26, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"年月日", 1, 10, 3, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"実納品日", 1, 10, 3, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"明細備考名", 1, 18, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// This table has 17 header rows. 発注日 and 年月日 use input kind 3 with parameter 1 set to 1, 実納品日 uses
// the same kind with 0, and 伝票番号 uses input kind 26. All other rows are input kind 0 with the flag
// set.
const StdItemTable kStdHead1Kind4 = {kStdHead1Kind4Rows, static_cast<int>(std::size(kStdHead1Kind4Rows))};
// Detail line.
constexpr StdItemRow kStdMeisaiKind4Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 0, 3, true, u""}, {u"品名", 2, 40, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"入数", 1, 5, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},  {u"ケース数", 1, 5, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量", 1, 5, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},  {u"納品数量", 1, 5, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"引合", 1, 2, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},  {u"単価", 1, 13, 1, {1, 2, 0, 0, 0}, 0, 0, true, u""},
    {u"金額", 1, 13, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""}, {u"明細備考", 2, 18, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// The ten detail rows are written two per source line; a row's position comes from its order in
// the array, not from the layout. Unlike kinds 2 and 3, no row here carries a parameter 5 link.
// The four quantity rows 入数, ケース数, 数量 and 納品数量 all use input kind 2.
const StdItemTable kStdMeisaiKind4 = {kStdMeisaiKind4Rows, static_cast<int>(std::size(kStdMeisaiKind4Rows))};
// Header 2 (footer).
constexpr StdItemRow kStdHead2Kind4Rows[] = {
    {u"摘要", 3, 40, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計ケース数", 1, 5, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計数量", 1, 9, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計納品数量", 1, 9, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計金額", 1, 13, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求日", 1, 10, 4, {0, 0, 0, 0, 0}, 0, 0, false, u""},
};
// There are six footer rows. 摘要 spans three boxes of 40 bytes, the three counts use input kind 2,
// and 合計金額 uses input kind 1 with parameter 1 set to 1. 請求日 (input kind 4) is the only row with
// the flag cleared.
const StdItemTable kStdHead2Kind4 = {kStdHead2Kind4Rows, static_cast<int>(std::size(kStdHead2Kind4Rows))};
} // namespace slipmodel
