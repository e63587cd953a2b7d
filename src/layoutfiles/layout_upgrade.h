#pragma once

#include "slipmodel/tables/conditions.h"
#include "slipmodel/tables/std_layouts.h"

#include <QtGlobal>

namespace layoutfiles {

struct DataLayOutItemV1;

// Where the items of a version-1 block go in version 2: runs of consecutive version-1 items that land on
// consecutive version-2 items. Version 2 added items to kinds 2, 3, 4 and 6, so their later items moved up.
struct V1ItemRun {
    qint16 oldFirst;
    qint16 oldLast;
    qint16 newFirst;
};
struct V1ItemMap {
    const V1ItemRun* runs = nullptr;
    int runCount = 0;
    int count = 0; // version-1 items per block

    // The version-2 item of version-1 item oldItem; -1 when oldItem is no version-1 item of the kind.
    qint16 newItem(int oldItem) const;
};
// The map of a slip kind 0..8 (its per-kind converter in the original naming in the table file); an empty map
// for any other kind.
V1ItemMap v1ItemMap(qint32 DenpyouKind);

// Upgrades the version-1 blocks of the kind that the print form type names (0..6 and 15 kind 0, 7..14 kinds 1..8,
// any other type nothing) from DataLayOutV1Blocks into the kind's item and condition lists of both layout
// styles. True in every case.
bool Fnc_ChangeDataLayOutV1(qint32 PrintDenpyou);
// The converter of one slip kind: layout style 0, then 1. For each style the condition list is emptied, every
// version-1 item is converted into its version-2 item, the footer flag taken over, an item version 1 did not have
// moved to a free column where a converted item holds its column, and the conditions sorted by item and sequence.
// False when a run-time error stopped it; what was converted until then stays.
bool Fnc_ChangeDataLayOutV1Kind(qint32 DenpyouKind);
// Overwrites Target from Source and appends Source's inline conditions to Conds. A condition belongs to the item
// whose column number it names, so its ItemNo is the converted item's ColumnNo; its targets are renumbered
// through the kind's map (0, "none", becomes -1). A StartPos, Length, Decimals or target outside the 16-bit
// range stops the item at that field (False).
bool Fnc_ChangeLayOutItemV1(const DataLayOutItemV1& Source, slipmodel::DataLayOutItem& Target,
                            slipmodel::DataLayOutJyoukenList& Conds, const V1ItemMap& Map);

} // namespace layoutfiles
