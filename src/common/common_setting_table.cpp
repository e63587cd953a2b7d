#include "common/common_setting.h"

#include <limits>

namespace common {

namespace {

constexpr OptionChoices K = OptionChoices::Kept;
constexpr OptionChoices T = OptionChoices::Two;
constexpr OptionChoices R = OptionChoices::Rounding;

// Per slip kind: its key in the sections "伝票登録" and "消費税", its number of options, and each option's default and
// the choices the calculation settings offer for it: the cost rounding (R), the standard slip number of kind 3, the
// totals of corrected quantities and the check digit of kind 6 (T).
const SettingKindRow Rows[SettingKindCount] = {
    {u"百貨店1仕入", 8, {{{1, K}, {8, K}, {0, K}, {1, K}, {0, K}, {1, K}, {0, K}, {0, T}}}},
    {u"百貨店2仕入Ⅱ", 9, {{{1, K}, {8, K}, {0, K}, {1, K}, {0, K}, {1, K}, {1, R}, {0, K}, {0, T}}}},
    {u"家具統一", 9, {{{1, K}, {8, K}, {0, K}, {1, K}, {0, K}, {1, K}, {1, R}, {0, K}, {0, T}}}},
    {u"菓子統一", 8, {{{0, T}, {1, K}, {8, K}, {0, K}, {1, K}, {1, R}, {0, K}, {0, T}}}},
    {u"業際統一",
     14,
     {{{1, K},
       {8, K},
       {0, K},
       {1, K},
       {1, K},
       {1, K},
       {1, K},
       {0, K},
       {0, K},
       {1, K},
       {1, K},
       {1, R},
       {0, K},
       {0, T}}}},
    {u"C様式", 6, {{{1, K}, {8, K}, {0, K}, {1, K}, {1, R}, {0, T}}}},
    {u"E様式", 7, {{{1, K}, {8, K}, {0, K}, {1, K}, {1, R}, {0, T}, {0, T}}}},
    {u"Ⅰ型スポーツ", 5, {{{1, K}, {8, K}, {0, K}, {1, K}, {0, T}}}},
    {u"Ⅱ型スポーツ", 5, {{{1, K}, {8, K}, {0, K}, {1, K}, {0, T}}}},
};

} // namespace

const SettingKindRow* settingKindTable() {
    return Rows;
}

qint16 optionLowest(OptionChoices choices) {
    return choices == OptionChoices::Kept ? std::numeric_limits<qint16>::min() : qint16(0);
}

qint16 optionHighest(OptionChoices choices) {
    switch (choices) {
    case OptionChoices::Two:
        return 1;
    case OptionChoices::Rounding:
        return 2;
    case OptionChoices::Kept:
        break;
    }
    return std::numeric_limits<qint16>::max();
}

} // namespace common
