#pragma once

#include "platform/vb/array.h"

#include <QtGlobal>

namespace layoutfiles {

// The default struck detail columns of a slip kind. Mode -1: the columns struck when a line's corrected
// quantity is not 0; mode 0: those struck when it is 0; any other mode: none. The result becomes a new array
// 0 To 20; column c stands for detail layout item first + c of the kind.
bool Fnc_GetStdCancellationLine(qint16 DenpyouKind, qint16 Mode, platform::vb::Array<bool>& Result);

// Fills CancelLineTableOne (mode -1) and CancelLineTableAll (mode 0) of every slip kind with the defaults.
bool setStdCancelLineTables();

// The typed-in defaults of one slip kind: its detail items, the items struck in mode -1, the items left out
// in mode 0, and the value the struck columns get.
struct CancelLineKindRow {
    qint16 first;
    qint16 last;
    const qint16* one;
    int oneCount;
    const qint16* allExcept;
    int allExceptCount;
    bool fill;
};
// The row of a slip kind 0..8; an empty row (no columns) for any other kind.
CancelLineKindRow cancelLineKindRow(qint32 DenpyouKind);

} // namespace layoutfiles
