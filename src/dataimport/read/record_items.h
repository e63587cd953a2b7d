#pragma once

#include "dataimport/read/item_box_map.h"
#include "dataimport/read/write_result.h"

#include <QByteArray>
#include <QtGlobal>

namespace slipwindow {
class Form1;
}

// Fixed-length records into slips: every item of a block is cut from the record into its entry box (field
// extraction) and the box then gets its leave-field processing, also when the item is not used, so the text the
// box already held (a fixed value, the new slip's text) is formatted like keyed input.
namespace dataimport {

// The header-1 items of the current slip kind from a record. For kind 0 the sub-type box takes the digit of the
// layout's print form type first, and items 1..4 (the store codes) are not taken from the record. What the boxes did
// not keep of the values comes back with the result; so does a failure that stopped the setter (the read then
// refuses the slip).
WriteResult Fnc_SetHeaderDataRecord(slipwindow::Form1& form, const QByteArray& strPara_Data);
// The detail items of line LngPara_LineNo (from 1); nothing for a line beyond the kind's lines per slip, nor for a
// line below 1. As above.
WriteResult Fnc_SetMeisaiDataRecord(slipwindow::Form1& form, const QByteArray& strPara_Data, qint32 LngPara_LineNo);
// The footer items. As above, with the footer values written.
WriteResult Fnc_SetFooterDataRecord(slipwindow::Form1& form, const QByteArray& strPara_Data);

// The per-kind setter of one block (one walk serves the nine kinds). A field holding a NUL before its end (NULs at
// its end are padding, blanks) refuses its value. Failed when a failure stopped it.
WriteResult setRecordBlock(slipwindow::Form1& form, qint32 DenpyouKind, ItemBlock Block, const QByteArray& strPara_Data,
                           qint32 LngPara_LineNo);

} // namespace dataimport
