#pragma once

#include <QString>
#include <QtGlobal>

namespace slipmodel {

// Highest data-layout item number of a slip kind (the footer check item); -1 outside 0..8.
qint16 layOutItemHighest(qint32 DenpyouKind);

// Display name of a data-layout item. The check items (0 and the two highest) are named only while
// intPara_Suppress is 0; anything outside the kind's items, or a kind outside 0..8, gives the empty text.
QString Fnc_GetLayOutItemName(qint32 DenpyouKind, qint16 ItemNo, qint16 LayOutStyle, qint16 intPara_Suppress);

// The title of item 0 of layout style 0 (the slip key's column, "データ確認"), and the title the layout editor's sample
// gives a column that no item uses ("ダミー列"): the read takes either as a column's title in a sample's first line.
QString dataCheckTitle();
QString dummyColumnTitle();

// The typed-in names of items 1 .. highest - 2 of each kind (index 0 is item 1).
struct LayOutItemNameTable {
    const char16_t* const* names;
    int count;
};
LayOutItemNameTable layOutItemNameTable(qint32 DenpyouKind);

} // namespace slipmodel
