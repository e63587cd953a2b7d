#pragma once

#include <QString>
#include <QtGlobal>

namespace slipmodel {

// Entry boxes on one detail line of the main window, per slip kind 0..8.
qint32 meisaiFieldsPerLine(qint32 DenpyouKind); // 0 outside 0..8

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
