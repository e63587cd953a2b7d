// Typed-in default item definitions: goods-master lists (slot 0 common, slot kind + 1 per slip kind).
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Slot 0.
constexpr StdItemRow kStdSyouhinSlot0Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 3, 3, false, u""},
};
// Slot 0 holds a single 商品№ row. It has input kind 7 and key filter 3 as in the slip detail
// tables, but IME mode 3 and the flag cleared. Every row in all ten slots of this file has the
// flag cleared.
const StdItemTable kStdSyouhinSlot0 = {kStdSyouhinSlot0Rows, static_cast<int>(std::size(kStdSyouhinSlot0Rows))};
// Slot 1.
constexpr StdItemRow kStdSyouhinSlot1Rows[] = {
    {u"品名", 2, 12, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"A欄", 2, 15, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"単位", 1, 1, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"引合", 2, 6, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"原価", 1, 11, 19, {1, 0, 0, 0, 0}, 2, 4, false, u""},
    {u"売価", 1, 11, 20, {1, 0, 0, 0, 0}, 4, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細D欄", 2, 5, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 1 has ten rows. In every slot from 1 to 9, the rows with input kinds 19 to 24 all use key
// filter 4. 税金区分 is a one-byte input kind 9 row with key filter 3 and the same 0/1 hint in each of
// those slots, and 備考 always closes the list with two 50-byte boxes.
const StdItemTable kStdSyouhinSlot1 = {kStdSyouhinSlot1Rows, static_cast<int>(std::size(kStdSyouhinSlot1Rows))};
// Slot 2.
constexpr StdItemRow kStdSyouhinSlot2Rows[] = {
    {u"品名", 2, 15, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"商品コード", 2, 24, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"単位", 1, 2, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"照合", 2, 6, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"原価", 1, 14, 19, {1, 2, 0, 0, 0}, 2, 4, false, u""},
    {u"売価", 1, 11, 20, {1, 0, 0, 0, 0}, 2, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細備考", 2, 6, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
};
// Slot 2 has ten rows. 原価 is 14 bytes wide with parameters 1 and 2 set to 1 and 2, while 売価 keeps
// 11 bytes and sets only parameter 1. IME mode 2 is used on every row except 品名.
const StdItemTable kStdSyouhinSlot2 = {kStdSyouhinSlot2Rows, static_cast<int>(std::size(kStdSyouhinSlot2Rows))};
// Slot 3.
constexpr StdItemRow kStdSyouhinSlot3Rows[] = {
    {u"品名", 1, 36, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"規格", 1, 36, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"引合", 2, 3, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"単価", 1, 13, 19, {1, 2, 0, 0, 0}, 2, 4, false, u""},
    {u"売単価", 1, 10, 20, {1, 0, 0, 0, 0}, 4, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細備考", 2, 14, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 3 matches the kind 2 detail table in 品名 and 規格 (36 bytes), 引合 (two boxes of 3), 単価 (13
// bytes, parameters 1 and 2) and 明細備考 (two boxes of 14). 売単価 differs: it is 10 bytes here against
// 13 there.
const StdItemTable kStdSyouhinSlot3 = {kStdSyouhinSlot3Rows, static_cast<int>(std::size(kStdSyouhinSlot3Rows))};
// Slot 4.
constexpr StdItemRow kStdSyouhinSlot4Rows[] = {
    {u"品名", 2, 25, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"共通コード", 2, 10, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"内容", 2, 8, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"引合", 2, 2, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"ケース単価", 1, 10, 19, {1, 2, 0, 0, 0}, 2, 4, false, u""},
    {u"ケース入り数", 1, 10, 23, {0, 0, 0, 0, 0}, 2, 4, false, u""},
    {u"ボール単価", 1, 10, 20, {1, 2, 0, 0, 0}, 4, 4, false, u""},
    {u"ボール入り数", 1, 10, 24, {0, 0, 0, 0, 0}, 4, 4, false, u""},
    {u"バラ単価", 1, 10, 21, {1, 2, 0, 0, 0}, 2, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細備考", 2, 12, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 4, one of two 13-row slots, is the only slot that uses input kinds 21 and 24. ケース単価, ボール単価
// and バラ単価 take input kinds 19, 20 and 21, and the two 入り数 rows take 23 and 24, all with key
// filter 4.
const StdItemTable kStdSyouhinSlot4 = {kStdSyouhinSlot4Rows, static_cast<int>(std::size(kStdSyouhinSlot4Rows))};
// Slot 5.
constexpr StdItemRow kStdSyouhinSlot5Rows[] = {
    {u"品名", 2, 40, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"商品検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"引合", 1, 2, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"入数", 1, 5, 23, {1, 0, 0, 0, 0}, 4, 4, false, u""},
    {u"単価", 1, 13, 19, {1, 2, 0, 0, 0}, 4, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細備考", 2, 18, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
};
// Slot 5 places 入数 (input kind 23, parameter 1 set to 1) before 単価. Its 品名, 引合 and 明細備考 sizes
// repeat those of the kind 4 detail table: two boxes of 40, one box of 2 and two boxes of 18.
const StdItemTable kStdSyouhinSlot5 = {kStdSyouhinSlot5Rows, static_cast<int>(std::size(kStdSyouhinSlot5Rows))};
// Slot 6.
constexpr StdItemRow kStdSyouhinSlot6Rows[] = {
    {u"品名", 2, 40, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"商品検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"引合", 2, 2, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"単価", 1, 12, 19, {1, 2, 0, 0, 0}, 2, 4, false, u""},
    {u"売単価", 1, 9, 20, {1, 0, 0, 0, 0}, 2, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細備考", 2, 24, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
};
// Slot 6 repeats the kind 5 detail sizes for 品名 (two boxes of 40), 引合, 単価 (12 bytes), 売単価 (9
// bytes) and 明細備考 (two boxes of 24).
const StdItemTable kStdSyouhinSlot6 = {kStdSyouhinSlot6Rows, static_cast<int>(std::size(kStdSyouhinSlot6Rows))};
// Slot 7.
constexpr StdItemRow kStdSyouhinSlot7Rows[] = {
    {u"商品名", 1, 25, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"型番", 1, 25, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"商品コード", 2, 13, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"発注№", 2, 8, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"単価", 1, 12, 19, {1, 2, 0, 0, 0}, 4, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細チェック", 2, 2, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"明細摘要", 2, 9, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
};
// Slot 7 is the only slot from 1 to 9 without a 検索コード row. Its 商品名, 型番, 商品コード, 発注№, 明細チェック and
// 明細摘要 sizes repeat those of the kind 6 detail table.
const StdItemTable kStdSyouhinSlot7 = {kStdSyouhinSlot7Rows, static_cast<int>(std::size(kStdSyouhinSlot7Rows))};
// Slot 8.
constexpr StdItemRow kStdSyouhinSlot8Rows[] = {
    {u"品名", 1, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"品番", 1, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"サイズ", 1, 7, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"規格", 1, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"単位", 1, 3, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"空欄", 2, 3, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"納入単価", 1, 9, 19, {1, 0, 0, 0, 0}, 4, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細備考", 2, 18, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 8 carries the kind 7 detail columns at the same sizes, from 品名 and 品番 at 50 bytes down to
// 空欄 as two 3-byte boxes. 納入単価 is its single input kind 19 row, with parameter 1 set to 1.
const StdItemTable kStdSyouhinSlot8 = {kStdSyouhinSlot8Rows, static_cast<int>(std::size(kStdSyouhinSlot8Rows))};
// Slot 9.
constexpr StdItemRow kStdSyouhinSlot9Rows[] = {
    {u"品名", 1, 30, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"品番", 1, 30, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"検索コード", 1, 20, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"サイズ①", 1, 7, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"サイズ②", 1, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"サイズ③", 1, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"サイズ④", 1, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"単位", 1, 3, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"空欄", 2, 3, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"納入単価", 1, 9, 19, {1, 0, 0, 0, 0}, 4, 4, false, u""},
    {u"税金区分", 1, 1, 9, {0, 0, 0, 0, 0}, 2, 3, false, u"[0:税込み単価 1:税抜き単価]"},
    {u"明細備考", 2, 18, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"備考", 2, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 9 follows slot 8 but replaces サイズ and 規格 with four 7-byte rows, サイズ① to サイズ④, matching the
// kind 8 detail table. サイズ② to ④ and 税金区分 use IME mode 2; the other rows use 4.
const StdItemTable kStdSyouhinSlot9 = {kStdSyouhinSlot9Rows, static_cast<int>(std::size(kStdSyouhinSlot9Rows))};
} // namespace slipmodel
