// Typed-in default item definitions: slip kind 8, sports goods II.
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Detail line.
constexpr StdItemRow kStdMeisaiKind8Rows[] = {
    {u"商品№", 1, 8, 7, {0, 0, 0, 0, 0}, 0, 3, true, u""},     {u"品名", 1, 30, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"品番", 1, 30, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},     {u"サイズ①", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量①", 1, 7, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},     {u"サイズ②", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量②", 1, 7, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},     {u"サイズ③", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量③", 1, 7, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},     {u"サイズ④", 1, 7, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"数量④", 1, 7, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},     {u"数量計", 1, 9, 2, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"単位", 1, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},      {u"空欄", 2, 3, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"納入単価", 1, 9, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},  {u"金額", 1, 11, 1, {1, 0, 0, 0, 0}, 0, 0, true, u""},
    {u"明細備考", 2, 18, 0, {0, 0, 0, 0, 0}, 0, 0, true, u""},
};
const StdItemTable kStdMeisaiKind8 = {kStdMeisaiKind8Rows, static_cast<int>(std::size(kStdMeisaiKind8Rows))};
} // namespace slipmodel
