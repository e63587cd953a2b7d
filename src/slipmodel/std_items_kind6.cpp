// Typed-in default item definitions: slip kind 6, E format.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Header 1.
constexpr StdItemRow kStdHead1Kind6Rows[] = {
    {u"コード", 1, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"得意先", 1, 30, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納品場所", 4, 38, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先コード", 1, 10, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"出荷日", 1, 10, 3, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先", 3, 25, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求月", 1, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注者", 1, 9, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注№", 1, 10, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納品区分", 1, 5, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注店コード", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"発注店名", 1, 19, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票番号", 1, 10, 26, {36, 13, 0, 0, 0}, 0, 0, true, u""},
    {u"CD(チェックデジット)", 1, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// This table has 14 header rows. 伝票番号 uses input kind 26 with parameters 36 and 13; it is the only
// input kind 26 row among the kind 2 to 7 headers with non-zero parameters. 出荷日 is input kind 3
// with parameter 1 set to 1.
const StdItemTable kStdHead1Kind6 = {kStdHead1Kind6Rows, static_cast<int>(std::size(kStdHead1Kind6Rows))};
// Detail line.
constexpr StdItemRow kStdMeisaiKind6Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 0, 3, false, u""},
    {u"発注№", 2, 8, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"商品コード", 2, 13, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"商品名", 1, 25, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"型番", 1, 25, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量", 1, 12, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"単価", 1, 12, 1, {1, 2, 0, 0, 0}, 0, 0, true, u""},
    {u"金額", 1, 13, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"明細チェック", 2, 2, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"明細摘要", 2, 9, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// There are ten detail rows. Here 商品№ has the flag cleared, unlike the 商品№ rows of kinds 2, 4, 5
// and 7. 数量 uses input kind 1 with parameter 1 set to 1, where those kinds use input kind 2.
const StdItemTable kStdMeisaiKind6 = {kStdMeisaiKind6Rows, static_cast<int>(std::size(kStdMeisaiKind6Rows))};
// Header 2 (footer).
constexpr StdItemRow kStdHead2Kind6Rows[] = {
    {u"摘要", 5, 44, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計数量", 1, 7, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計金額", 1, 13, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"受領確認コード", 1, 12, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"受領確認者", 1, 12, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求日", 1, 10, 4, {0, 0, 0, 0, 0}, 0, 0, false, u""},
};
// There are six footer rows, and 摘要 spans five boxes of 44 bytes. 合計数量 follows the detail 数量 with
// input kind 1 and parameter 1 set to 1. Only 請求日 clears the flag.
const StdItemTable kStdHead2Kind6 = {kStdHead2Kind6Rows, static_cast<int>(std::size(kStdHead2Kind6Rows))};
} // namespace slipmodel
