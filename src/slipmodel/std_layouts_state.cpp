/*
 * Fills the standard data layouts of every slip kind, for layout styles 0 and 1, into the slip
 * model's state. It also gives the slip number item by the standard slip number that the current
 * settings choose.
 */
#include "slipmodel/std_layouts_state.h"

#include "common/state.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/layout_item_names.h"
#include "slipmodel/tables/slip_catalogue_tables.h"

namespace slipmodel {

bool setAllStdDataLayOuts() {
    SlipModelState& s = state();
    bool ok = true;
    for (qint16 style = 0; style <= 1; ++style) {
        for (qint16 k = DenpyouKindFirst; k <= DenpyouKindLast; ++k) {
            DataLayOutItemList& list = s.DataLayOutItemLists(k, style);
            list.Items.redim(0, layOutItemHighest(k));
            // The fill is called before `&& ok` so that a failing kind does not stop the later
            // kinds from being filled; the result is false if any kind failed.
            ok = Fnc_SetStdDataLayOut(k, list, s.DataLayOutJyoukenLists(k, style), style) && ok;
        }
    }
    return ok;
}

qint16 slipNumberItemOf(qint32 DenpyouKind) {
    return slipNumberItemOf(DenpyouKind, common::state().Setting.DenpyouOption(3, 0));
}

} // namespace slipmodel
