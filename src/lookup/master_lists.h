#pragma once

#include "platform/vb/array.h"

#include <QString>
#include <QtGlobal>

// The customer and goods lists over one sort order of their indexes.
namespace lookup {

// Lists the customers whose index key equals StrKey (LngMode 0, one hit), starts with it (1) or sorts at or after
// it (2), in key order, at most LngMaxCount hits (0: no limit); sort orders 0..2. Per hit: the entry's key, its
// first two list texts and the customer's record number in TOKUI.VKT. LngGroup -1 takes every entry, any other
// value only entries of that group, in every block and mode. Sizing of the lists, LngStartNo and the result as
// for Fnc_GetDenpyouList; an entry that names no master record (record number below 1) ends the list with False.
bool Fnc_GetTokuisakiList(qint16 IntSortKind, qint32 LngMaxCount, qint32 LngMode, const QString& StrKey,
                          platform::vb::Array<QString>& StrKeyList, platform::vb::Array<QString>& StrText0List,
                          platform::vb::Array<QString>& StrText1List, platform::vb::Array<qint32>& LngRecNoList,
                          qint32& LngCount, qint32& LngStartNo, qint32 LngGroup);

// The same over the goods index (sort orders 0..3), with the third list text; record numbers in GOODS.VKT.
bool Fnc_GetSyouhinList(qint16 IntSortKind, qint32 LngMaxCount, qint32 LngMode, const QString& StrKey,
                        platform::vb::Array<QString>& StrKeyList, platform::vb::Array<QString>& StrText0List,
                        platform::vb::Array<QString>& StrText1List, platform::vb::Array<QString>& StrText2List,
                        platform::vb::Array<qint32>& LngRecNoList, qint32& LngCount, qint32& LngStartNo,
                        qint32 LngGroup);

} // namespace lookup
