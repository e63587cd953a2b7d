#pragma once

// The layout a read of the record sources is given, made as a test makes it: from the standard layouts alone, with no
// program-wide state.

#include "datafiles/read_layout.h"
#include "slipmodel/tables/layout_item_names.h"
#include "slipmodel/tables/std_layouts.h"

#include <QtGlobal>

namespace datafilestest {

// The standard layouts of slip kind `kind` (both styles) for the print form type `printDenpyou`, the E format's by
// default; the header as a new layout's. A kind whose standard layouts cannot be had stops the test.
inline datafiles::ReadLayout standardLayout(qint32 kind = 6, qint32 printDenpyou = 12) {
    datafiles::ReadLayout layout;
    layout.kind = kind;
    layout.printDenpyou = printDenpyou;
    for (qint16 style : {0, 1}) {
        slipmodel::DataLayOutItemList& list = layout.itemLists[std::size_t(style)];
        list.Items.redim(0, slipmodel::layOutItemHighest(kind));
        slipmodel::DataLayOutJyoukenList conditions;
        if (!slipmodel::Fnc_SetStdDataLayOut(qint16(kind), list, conditions, style))
            qFatal("no standard layout of slip kind %d, style %d", int(kind), int(style));
    }
    return layout;
}

} // namespace datafilestest
