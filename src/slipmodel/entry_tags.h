#pragma once

// A detail box's item follows from its offset on its line (kind's shape, slip_catalogue.h).
#include "slipmodel/slip_catalogue.h"

#include <QString>
#include <QtGlobal>

namespace slipmodel {

// The item of an entry box from its tag ("nnnn|frame|block|"), its index and the slip kind. Sets the running
// number and the block from the tag and both labels (-1 when none); 0 for a box without an item.
qint32 Fnc_GetItemFromTag(qint16 intPara_Index, qint32& lngPara_HeadKind, qint32 lngPara_DenpyouKind,
                          const QString& strPara_Tag, qint32& lngPara_SerialNo, qint32& lngPara_LabelIndex,
                          qint32& lngPara_ColumnIndex);

// One box of a kind's fixed box-to-item table.
struct EntryBoxItem {
    qint32 item = 0;
    qint32 label = -1;
    qint32 column = -1;
};
// The table entry of a box (detail boxes by their index within one line); false for a box without an item.
bool entryBoxItem(qint32 DenpyouKind, qint32 HeadKind, qint32 box, EntryBoxItem& out);

} // namespace slipmodel
