/*
 * Holds, for slip kinds 0..8, the inclusive ranges of layout item numbers that may carry
 * conditions, and hands out a kind's table. A kind outside the array gets an empty table.
 */
#include "slipmodel/tables/conditions.h"
#include "slipmodel/tables/kind_tables.h"

namespace slipmodel {

namespace {

const JyoukenItemRange kKind0[] = {{1, 24}, {45, 52}, {59, 62}};
const JyoukenItemRange kKind1[] = {{1, 31}, {50, 61}};
const JyoukenItemRange kKind2[] = {{1, 16}, {18, 18}, {33, 36}};
const JyoukenItemRange kKind3[] = {{1, 14}, {16, 16}, {18, 18}, {39, 45}};
const JyoukenItemRange kKind4[] = {{1, 16}, {19, 19}, {21, 21}, {33, 35}};
const JyoukenItemRange kKind5[] = {{1, 13}, {15, 15}, {27, 30}};
// Kind 6 leaves out items 2 and 8; for example, item 8 falls between {3, 7} and {9, 19}.
const JyoukenItemRange kKind6[] = {{1, 1}, {3, 7}, {9, 19}, {33, 37}, {40, 41}};
const JyoukenItemRange kKind7[] = {{1, 15}, {17, 17}, {30, 39}};
const JyoukenItemRange kKind8[] = {{1, 15}, {17, 17}, {36, 45}};

// Indexed by slip kind: row k holds the ranges of kind k, in the order kindTable reads them.
const JyoukenItemTable kTables[] = {
    tableOf<JyoukenItemTable>(kKind0), tableOf<JyoukenItemTable>(kKind1), tableOf<JyoukenItemTable>(kKind2),
    tableOf<JyoukenItemTable>(kKind3), tableOf<JyoukenItemTable>(kKind4), tableOf<JyoukenItemTable>(kKind5),
    tableOf<JyoukenItemTable>(kKind6), tableOf<JyoukenItemTable>(kKind7), tableOf<JyoukenItemTable>(kKind8),
};

} // namespace

JyoukenItemTable jyoukenItemTable(qint32 DenpyouKind) {
    return kindTable(kTables, DenpyouKind);
}

} // namespace slipmodel
