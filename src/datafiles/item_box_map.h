#pragma once

#include "slipmodel/tables/slip_catalogue_tables.h"

#include <QString>
#include <QtGlobal>

// Which entry box of the slip window receives each item of a data layout. One map per slip kind, shared by the
// three ways a value reaches a slip: fixed-length records, CSV columns and the layout's fixed values.
namespace datafiles {

enum class ItemBlock : qint8 { None, Head1, Meisai, Head2 };

// Where a layout item goes: the block and, for header 1 and the footer, the box index in the kind's array; for
// a detail item, the offset within a detail line. Check items and numbers outside the kind give block None.
struct ItemBox {
    ItemBlock block = ItemBlock::None;
    qint16 box = -1;
};

// The box of an item; block None outside the kind's blocks (or for a kind outside 0..8).
ItemBox itemBoxOf(qint32 DenpyouKind, qint32 ItemNo);

// The block of the slip model an item block is (header 1 for block None, which holds no box).
slipmodel::HeadKind headKindOf(ItemBlock block);

// The array number the field engine takes with a box: the slip kind, except 7 for the header-1 and footer boxes
// of kind 8, which are kind 7's.
qint16 arrayNumberOf(qint32 DenpyouKind, ItemBlock block);

// The box index of a detail item's offset on line `LineNo` (from 1): (line - 1) x the kind's boxes per line +
// offset, worked out in 32 bits and narrowed to the 16-bit index of a control array; an overflow at either step
// raises error 6. A line below 1 gives a negative index, which no array holds.
qint16 meisaiBoxIndex(qint32 DenpyouKind, qint32 LineNo, qint16 Offset);

} // namespace datafiles
