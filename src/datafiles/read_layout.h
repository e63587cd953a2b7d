#pragma once

#include "slipmodel/tables/layout_header.h"
#include "slipmodel/tables/std_layouts.h"

#include <QtGlobal>
#include <array>

// The data layout a read reads its files through, handed to the read as one value. Whoever starts a read makes it
// once, from the layout in force; the record sources, their reader and the walks of a record's items read their
// layout from it alone, never from the program's state, so that they can be made and tried without a window.
namespace datafiles {

struct ReadLayout {
    // The layout's header: the file form, its records, its slip boundaries and its options.
    slipmodel::DataLayOutHeader header;
    // The slip kind the read builds its slips of.
    qint32 kind = -1;
    // The layout's print form type.
    qint32 printDenpyou = 0;
    // The standard slip number of the calculation settings of slip kind 3 (0 the purchase number, 1 the wholesale
    // number): which item holds the slip number of a kind-3 slip.
    qint32 stdDenpyouNo = 0;
    // The kind's items in layout styles 0 and 1 (unallocated for a kind outside 0..8).
    std::array<slipmodel::DataLayOutItemList, 2> itemLists;

    // Whether the kind is one of the slip kinds 0..8.
    bool readsKind() const { return kind >= 0 && kind <= 8; }
    // The kind's items in layout style `style`; error 9 for a style other than 0 and 1.
    const slipmodel::DataLayOutItemList& items(qint32 style) const;
    // The kind's items in the layout's own style.
    const slipmodel::DataLayOutItemList& items() const { return items(header.LayOutStyle); }
    // The layout item that holds the slip number of the read's slip kind (-1 for a kind outside 0..8).
    qint16 slipNumberItem() const { return slipmodel::slipNumberItemOf(kind, stdDenpyouNo); }
};

} // namespace datafiles
