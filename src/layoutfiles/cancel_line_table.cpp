#include "layoutfiles/cancel_lines.h"
#include "slipmodel/tables/kind_tables.h"

namespace layoutfiles {

namespace {

// Per slip kind: first and last detail item, the items struck when the corrected quantity is not 0, the items
// not struck when it is 0, and the fill value (true for kinds 0..3, whose slips have corrected columns).
constexpr qint16 kOne0[] = {31, 33, 37, 42};
constexpr qint16 kAllExcept0[] = {32};
constexpr qint16 kOne1[] = {38, 44, 47};
constexpr qint16 kAllExcept1[] = {40};
constexpr qint16 kOne2[] = {22, 27, 30};
constexpr qint16 kAllExcept2[] = {21};
constexpr qint16 kOne3[] = {27, 29, 31, 36};
constexpr qint16 kAllExcept3[] = {26, 28, 30};

constexpr CancelLineKindRow kRows[] = {
    {27, 44, kOne0, 4, kAllExcept0, 1, true}, // 0 department-store purchase slip
    {34, 49, kOne1, 3, kAllExcept1, 1, true}, // 1 type II
    {19, 32, kOne2, 3, kAllExcept2, 1, true}, // 2 furniture
    {19, 38, kOne3, 4, kAllExcept3, 3, true}, // 3 confectionery
    {22, 32, nullptr, 0, nullptr, 0, false},  // 4 cross-industry
    {16, 26, nullptr, 0, nullptr, 0, false},  // 5 C format
    {20, 32, nullptr, 0, nullptr, 0, false},  // 6 E format
    {18, 29, nullptr, 0, nullptr, 0, false},  // 7 sports goods I
    {18, 35, nullptr, 0, nullptr, 0, false},  // 8 sports goods II
};

} // namespace

CancelLineKindRow cancelLineKindRow(qint32 DenpyouKind) {
    return slipmodel::kindTable(kRows, DenpyouKind);
}

} // namespace layoutfiles
