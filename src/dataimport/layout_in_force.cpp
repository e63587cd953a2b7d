/*
 * Builds the layout a read of one slip kind uses, from the slip model's state: its header and
 * print form type, plus the standard slip number from setting option (3, 0). When the layout reads
 * its kind, it also copies in the item lists of styles 0 and 1.
 */
#include "dataimport/layout_in_force.h"

#include "common/state.h"
#include "slipmodel/slipmodel_state.h"

namespace dataimport {

datafiles::ReadLayout layoutInForce(qint32 kind) {
    const slipmodel::SlipModelState& sm = slipmodel::state();
    datafiles::ReadLayout layout;
    layout.header = sm.LayOutHeader;
    layout.kind = kind;
    // The layout's print form type, where the program keeps it.
    layout.printDenpyou = sm.DispPrintDenpyou;
    layout.stdDenpyouNo = common::state().Setting.DenpyouOption(3, 0);
    if (layout.readsKind()) {
        for (qint32 style = 0; style <= 1; ++style)
            layout.itemLists[std::size_t(style)] = sm.DataLayOutItemLists(kind, style);
    }
    return layout;
}

} // namespace dataimport
