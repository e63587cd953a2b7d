#pragma once

#include <QtGlobal>

namespace fieldengine {

// Opens a gap at record `LngPara_StartPointer` of saved-slip search table `IntPara_Kind` (0..4, the files
// DHEADS1S.VKT .. DHEADS5S.VKT of 128-byte records): records start .. N move one record towards the end, N
// being the table's record count in management record 32 + table. The new record and the count are the
// caller's. True when done or nothing was to move; on a fault the table keeps its records as they were and
// the result is False.
bool Fnc_SearchRecodeKeyInsertMove3(qint16& IntPara_Kind, qint32& LngPara_StartPointer);

} // namespace fieldengine
