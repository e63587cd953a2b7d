// Typed-in default item definitions: slip kind 7, sports goods I.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Header 1.
constexpr StdItemRow kStdHead1Kind7Rows[] = {
    {u"得意先№", 1, 8, 6, {0, 0, 0, 0, 0}, 0, 0, false, u""},
    {u"お得意先", 6, 32, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"a欄のタイトル", 1, 11, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"a欄の内容", 1, 11, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先コード", 1, 10, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"取引先", 6, 26, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"年月日", 1, 10, 3, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"伝票番号", 1, 10, 26, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// The eight header rows are shaped like kind 5's. 得意先№ is input kind 6 with the flag cleared, お得意先
// spans six boxes, and a欄のタイトル and a欄の内容 are a pair of 11-byte fields.
const StdItemTable kStdHead1Kind7 = {kStdHead1Kind7Rows, static_cast<int>(std::size(kStdHead1Kind7Rows))};
// Detail line.
constexpr StdItemRow kStdMeisaiKind7Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 0, 3, true, u""},     {u"品名", 1, 50, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"品番", 1, 50, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},     {u"サイズ", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"規格", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},      {u"数量", 1, 9, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"単位", 1, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},      {u"空欄", 2, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納入単価", 1, 9, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},  {u"金額", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"明細備考", 2, 18, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
// These 11 detail rows are written two per source line. 品名 and 品番 are 50 bytes wide and 空欄 spans
// two boxes. Besides 商品№, only 数量 (input kind 2), 納入単価 and 金額 (input kind 1, parameter 1 set to 1)
// use a non-zero input kind.
const StdItemTable kStdMeisaiKind7 = {kStdMeisaiKind7Rows, static_cast<int>(std::size(kStdMeisaiKind7Rows))};
// Header 2 (footer).
constexpr StdItemRow kStdHead2Kind7Rows[] = {
    {u"送り先・備考", 4, 27, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"運送方法", 1, 13, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"d欄", 1, 13, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"諸掛", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"個数", 1, 7, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"運賃", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"運賃区分", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"品代合計", 1, 12, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"消費税等", 1, 9, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"総合計", 1, 13, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"請求日", 1, 10, 4, {0, 0, 0, 0, 0}, 0, 0, false, u""},
};
// There are 11 footer rows. 運賃 is input kind 0 although 個数 is input kind 2. The three money rows
// 品代合計, 消費税等 and 総合計 use input kind 1 with parameter 1 set to 1, and 請求日 alone clears the flag.
const StdItemTable kStdHead2Kind7 = {kStdHead2Kind7Rows, static_cast<int>(std::size(kStdHead2Kind7Rows))};
} // namespace slipmodel
