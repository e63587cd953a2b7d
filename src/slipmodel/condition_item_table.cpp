/*
 * Lists, per slip kind 0 to 8, the item-number ranges that jyoukenItemTable hands out as a pointer
 * into a fixed array together with its count.
 */
#include "slipmodel/conditions.h"

#include <iterator>

namespace slipmodel {

namespace {

// Each pair is a low and a high number, and a single number is written as an equal pair such as
// {18, 18}. Within a kind the pairs ascend and do not overlap.
const JyoukenItemRange kKind0[] = {{1, 24}, {45, 52}, {59, 62}};
const JyoukenItemRange kKind1[] = {{1, 31}, {50, 61}};
const JyoukenItemRange kKind2[] = {{1, 16}, {18, 18}, {33, 36}};
const JyoukenItemRange kKind3[] = {{1, 14}, {16, 16}, {18, 18}, {39, 45}};
const JyoukenItemRange kKind4[] = {{1, 16}, {19, 19}, {21, 21}, {33, 35}};
const JyoukenItemRange kKind5[] = {{1, 13}, {15, 15}, {27, 30}};
const JyoukenItemRange kKind6[] = {{1, 1}, {3, 7}, {9, 19}, {33, 37}, {40, 41}};
const JyoukenItemRange kKind7[] = {{1, 15}, {17, 17}, {30, 39}};
const JyoukenItemRange kKind8[] = {{1, 15}, {17, 17}, {36, 45}};

} // namespace

// Any kind outside 0 to 8 gets a null pointer and a count of 0, so a caller that loops up to the
// count reads nothing.
JyoukenItemTable jyoukenItemTable(qint32 DenpyouKind) {
    switch (DenpyouKind) {
    case 0:
        return {kKind0, int(std::size(kKind0))};
    case 1:
        return {kKind1, int(std::size(kKind1))};
    case 2:
        return {kKind2, int(std::size(kKind2))};
    case 3:
        return {kKind3, int(std::size(kKind3))};
    case 4:
        return {kKind4, int(std::size(kKind4))};
    case 5:
        return {kKind5, int(std::size(kKind5))};
    case 6:
        return {kKind6, int(std::size(kKind6))};
    case 7:
        return {kKind7, int(std::size(kKind7))};
    case 8:
        return {kKind8, int(std::size(kKind8))};
    default:
        return {nullptr, 0};
    }
}

} // namespace slipmodel
