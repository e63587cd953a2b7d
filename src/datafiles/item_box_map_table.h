#pragma once

#include "datafiles/item_box_map.h"

namespace datafiles {

// A run of layout items of one block whose boxes (or detail-line offsets) lie at item + difference.
struct ItemBoxRow {
    ItemBlock block;
    qint16 first;
    qint16 last;
    qint16 difference;
};
struct ItemBoxTable {
    const ItemBoxRow* rows;
    int count;
};

// Per slip kind 0..8.
extern const ItemBoxTable kItemBoxTables[9];

} // namespace datafiles
