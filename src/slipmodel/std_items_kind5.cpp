// Typed-in default item definitions: slip kind 5, C format.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Header 1.
constexpr StdItemRow kStdHead1Kind5Rows[] = {
    {u"得意先№", 1, 8, 6, {0, 0, 0, 0, 0}, 0, 0, false, u""},
    {u"お得意先", 6, 31, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先", 5, 31, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"分類コードA", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"分類コードB", 1, 15, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"年月日", 1, 10, 3, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票番号", 1, 10, 26, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// The first row, 得意先№, uses input kind 6 and, unlike the other six rows, has the flag cleared.
// お得意先 and 取引先 span six and five boxes of 31 bytes.
const StdItemTable kStdHead1Kind5 = {kStdHead1Kind5Rows, static_cast<int>(std::size(kStdHead1Kind5Rows))};
// Detail line.
constexpr StdItemRow kStdMeisaiKind5Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 0, 3, true, u""},     {u"品名", 2, 40, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量", 1, 9, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},      {u"引合", 2, 2, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"単価", 1, 12, 1, {1, 2, 0, 0, 0}, 0, 0, true, u""},     {u"金額", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"売単価", 1, 9, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},    {u"売金額", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"明細備考", 2, 24, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// These nine rows are written two per source line. 単価 carries parameters 1 and 2 set to 1 and 2,
// while 金額, 売単価 and 売金額 set only parameter 1. 商品№ keeps input kind 7 with key filter 3.
const StdItemTable kStdMeisaiKind5 = {kStdMeisaiKind5Rows, static_cast<int>(std::size(kStdMeisaiKind5Rows))};
// Header 2 (footer).
constexpr StdItemRow kStdHead2Kind5Rows[] = {
    {u"摘要", 4, 37, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計数量", 1, 9, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計金額", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"合計売価金額", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求日", 1, 10, 4, {0, 0, 0, 0, 0}, 0, 0, false, u""},
};
// The five footer totals carry no parameter 5 link, and 請求日 is again the only row with the flag
// cleared.
const StdItemTable kStdHead2Kind5 = {kStdHead2Kind5Rows, static_cast<int>(std::size(kStdHead2Kind5Rows))};
} // namespace slipmodel
