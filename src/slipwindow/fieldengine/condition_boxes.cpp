// Typed-in table of the header boxes that take part in the condition rules, per slip kind.
// Row: block (0 header 1, 2 header 2), first box, last box, first data-layout item, target only.
#include "slipwindow/fieldengine/condition_boxes.h"

#include <iterator>

namespace fieldengine {

namespace {

// Each row pairs boxes firstBox..lastBox of its block in order with items from firstItem. In kind
// 0, header 2 boxes 0..7 are items 45..52.
constexpr ConditionBoxRow kKind0[] = {
    {0, 1, 23, 1, false},  {0, 25, 25, 24, false}, {2, 0, 7, 45, false},
    {2, 8, 11, 59, false}, {0, 26, 26, 25, true},  {0, 27, 27, 26, true},
};
constexpr ConditionBoxRow kKind1[] = {
    {0, 1, 31, 1, false}, {2, 0, 7, 50, false}, {2, 16, 19, 58, false}, {0, 32, 32, 32, true}, {0, 33, 33, 33, true},
};
constexpr ConditionBoxRow kKind2[] = {
    {0, 0, 8, 1, false},    {0, 9, 9, 13, false},   {0, 10, 10, 14, false}, {0, 11, 11, 16, false},
    {0, 12, 12, 10, false}, {0, 13, 13, 11, false}, {0, 14, 14, 12, false}, {0, 15, 15, 15, false},
    {0, 17, 17, 18, false}, {2, 0, 3, 33, false},   {0, 16, 16, 17, true},  {2, 10, 10, 43, true},
};
constexpr ConditionBoxRow kKind3[] = {
    {0, 0, 13, 1, false}, {0, 15, 15, 16, false}, {0, 17, 17, 18, false},
    {2, 0, 6, 39, false}, {0, 14, 14, 15, true},  {0, 16, 16, 17, true},
};
constexpr ConditionBoxRow kKind4[] = {
    {0, 0, 11, 1, false},   {0, 12, 12, 15, false}, {0, 14, 14, 13, false}, {0, 15, 15, 16, false},
    {0, 16, 16, 19, false}, {0, 17, 17, 14, false}, {0, 20, 20, 21, false}, {2, 0, 2, 33, false},
    {0, 13, 13, 18, true},  {0, 18, 18, 17, true},  {0, 19, 19, 20, true},
};
constexpr ConditionBoxRow kKind5[] = {
    {0, 1, 13, 1, false},
    {0, 15, 15, 15, false},
    {2, 0, 3, 27, false},
    {0, 14, 14, 14, true},
};
constexpr ConditionBoxRow kKind6[] = {
    {0, 0, 0, 2, false},  {0, 1, 1, 1, false},  {0, 2, 6, 3, false}, {0, 8, 18, 9, false},
    {2, 0, 4, 33, false}, {2, 7, 8, 40, false}, {0, 7, 7, 8, true},
};
constexpr ConditionBoxRow kKind7[] = {
    {0, 1, 15, 1, false},
    {0, 17, 17, 17, false},
    {2, 0, 9, 30, false},
    {0, 16, 16, 16, true},
};
constexpr ConditionBoxRow kKind8[] = {
    {0, 1, 15, 1, false},
    {0, 17, 17, 17, false},
    {2, 0, 9, 36, false},
    {0, 16, 16, 16, true},
};

// The count comes from the array's own size, so each row list and its count cannot drift apart.
template <std::size_t N>
constexpr ConditionBoxTable tableOf(const ConditionBoxRow (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

// Indexed by slip kind, so the order must stay kind 0 to kind 8.
constexpr ConditionBoxTable kTables[] = {
    tableOf(kKind0), tableOf(kKind1), tableOf(kKind2), tableOf(kKind3), tableOf(kKind4),
    tableOf(kKind5), tableOf(kKind6), tableOf(kKind7), tableOf(kKind8),
};

} // namespace

// A kind outside the array gives a null table of count 0, so the lookups below find nothing.
ConditionBoxTable conditionBoxTable(qint32 DenpyouKind) {
    if (DenpyouKind < 0 || DenpyouKind >= static_cast<qint32>(std::size(kTables)))
        return {nullptr, 0};
    return kTables[DenpyouKind];
}

// Target-only rows are skipped, and the first row whose box range holds the box wins. Kind 0,
// header 1, box 5 falls in {0,1,23,1} and gives item 5.
bool conditionItemOfBox(qint32 DenpyouKind, qint32 HeadKind, qint32 box, qint32& item) {
    const ConditionBoxTable t = conditionBoxTable(DenpyouKind);
    for (int i = 0; i < t.count; ++i) {
        const ConditionBoxRow& r = t.rows[i];
        if (!r.targetOnly && r.block == HeadKind && box >= r.firstBox && box <= r.lastBox) {
            item = r.firstItem + (box - r.firstBox);
            return true;
        }
    }
    return false;
}

// Every row is searched, target-only ones too, and the first row whose item range holds the item
// gives the box. In kind 2, item 10 is header-1 box 12.
bool conditionBoxOfItem(qint32 DenpyouKind, qint32 item, qint32& HeadKind, qint32& box) {
    const ConditionBoxTable t = conditionBoxTable(DenpyouKind);
    for (int i = 0; i < t.count; ++i) {
        const ConditionBoxRow& r = t.rows[i];
        const qint32 last = r.firstItem + (r.lastBox - r.firstBox);
        if (item >= r.firstItem && item <= last) {
            HeadKind = r.block;
            box = r.firstBox + (item - r.firstItem);
            return true;
        }
    }
    return false;
}

} // namespace fieldengine
