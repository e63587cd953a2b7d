// Typed-in map of layout items to entry boxes, one table per slip kind.
// Row: block, first item, last item, box difference (box or line offset = item + difference).
#include "datafiles/item_box_map_table.h"

#include <iterator>

namespace datafiles {

namespace {

constexpr ItemBlock H = ItemBlock::Head1;
constexpr ItemBlock M = ItemBlock::Meisai;
constexpr ItemBlock F = ItemBlock::Head2;

// Department-store purchase slip: header item 24 skips box 24, the sub-type digit.
constexpr ItemBoxRow kKind0[] = {
    {H, 1, 23, 0}, {H, 24, 26, 1}, {M, 27, 44, -26}, {F, 45, 52, -45}, {F, 53, 58, -41}, {F, 59, 62, -51},
};
constexpr ItemBoxRow kKind1[] = {
    {H, 1, 33, 0}, {M, 34, 49, -33}, {F, 50, 57, -50}, {F, 58, 61, -42}, {F, 62, 69, -54},
};
constexpr ItemBoxRow kKind2[] = {
    {H, 1, 9, -1},   {H, 10, 12, 2},  {H, 13, 13, -4}, {H, 14, 14, -4},  {H, 15, 15, 0},
    {H, 16, 16, -5}, {H, 17, 17, -1}, {H, 18, 18, -1}, {M, 19, 32, -18}, {F, 33, 43, -33},
};
// Confectionery: no hidden goods-number box, the first detail item takes offset 0.
constexpr ItemBoxRow kKind3[] = {
    {H, 1, 18, -1},
    {M, 19, 38, -19},
    {F, 39, 50, -39},
};
constexpr ItemBoxRow kKind4[] = {
    {H, 1, 12, -1},  {H, 13, 13, 1},  {H, 14, 14, 3},  {H, 15, 15, -3}, {H, 16, 16, -1},  {H, 17, 17, 1},
    {H, 18, 18, -5}, {H, 19, 19, -3}, {H, 20, 20, -1}, {H, 21, 21, -1}, {M, 22, 32, -21}, {F, 33, 39, -33},
};
constexpr ItemBoxRow kKind5[] = {
    {H, 1, 15, 0},
    {M, 16, 26, -15},
    {F, 27, 33, -27},
};
// E format: the customer name (item 1) stands in box 1, its code (item 2) in box 0.
constexpr ItemBoxRow kKind6[] = {
    {H, 1, 1, 0}, {H, 2, 2, -2}, {H, 3, 19, -1}, {M, 20, 32, -19}, {F, 33, 41, -33},
};
constexpr ItemBoxRow kKind7[] = {
    {H, 1, 17, 0},
    {M, 18, 29, -17},
    {F, 30, 42, -30},
};
// Sports goods II: header 1 and the footer are kind 7's arrays.
constexpr ItemBoxRow kKind8[] = {
    {H, 1, 17, 0},
    {M, 18, 35, -17},
    {F, 36, 48, -36},
};

template <std::size_t N>
constexpr ItemBoxTable table(const ItemBoxRow (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

} // namespace

const ItemBoxTable kItemBoxTables[9] = {
    table(kKind0), table(kKind1), table(kKind2), table(kKind3), table(kKind4),
    table(kKind5), table(kKind6), table(kKind7), table(kKind8),
};

} // namespace datafiles
