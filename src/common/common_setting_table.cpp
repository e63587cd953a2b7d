#include "common/common_setting.h"

namespace common {

namespace {

// Per slip kind: its key in the sections "伝票登録" and "消費税", its number of options, its default list, and the
// highest choice of each option that the calculation settings offer: the cost rounding (2), the standard slip
// number of kind 3, the totals of corrected quantities and the check digit of kind 6 (1).
const SettingKindRow Rows[SettingKindCount] = {
    {u"百貨店1仕入", 8, u"1|8|0|1|0|1|0|0|", u"|||||||1|"},
    {u"百貨店2仕入Ⅱ", 9, u"1|8|0|1|0|1|1|0|0|", u"||||||2||1|"},
    {u"家具統一", 9, u"1|8|0|1|0|1|1|0|0|", u"||||||2||1|"},
    {u"菓子統一", 8, u"0|1|8|0|1|1|0|0|", u"1|||||2||1|"},
    {u"業際統一", 14, u"1|8|0|1|1|1|1|0|0|1|1|1|0|0|", u"|||||||||||2||1|"},
    {u"C様式", 6, u"1|8|0|1|1|0|", u"||||2|1|"},
    {u"E様式", 7, u"1|8|0|1|1|0|0|", u"||||2|1|1|"},
    {u"Ⅰ型スポーツ", 5, u"1|8|0|1|0|", u"||||1|"},
    {u"Ⅱ型スポーツ", 5, u"1|8|0|1|0|", u"||||1|"},
};

} // namespace

const SettingKindRow* settingKindTable() {
    return Rows;
}

} // namespace common
