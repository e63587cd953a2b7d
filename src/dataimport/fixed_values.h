#pragma once

#include <QString>
#include <QtGlobal>

namespace slipwindow {
class Form1;
}
namespace slipmodel {
struct DataLayOutItem;
}

// The fixed values of the data layout, written into the entry boxes of a new read slip before its data: every
// item of a block receives its fixed value (cut at its first NUL, trailing blanks removed; a blank one empties
// the box) and its box's leave-field processing, used or not.
namespace dataimport {

// The fixed value of a layout item as the import writes it.
QString fixedValueOf(const slipmodel::DataLayOutItem& Item);

// Header-1 then footer items of the current slip kind, in ascending item number. True.
bool Fnc_SetDefDataDispHeader(slipwindow::Form1& form);
// The detail items of line LngPara_LineNo (from 1) of the current slip kind; nothing for a line beyond the kind's
// lines per slip, and a line below 1 writes nothing either. True.
bool Fnc_SetDefDataDispMeisai(slipwindow::Form1& form, qint32 LngPara_LineNo);

// The per-kind members: header-1 and footer, or one detail line, of kind `DenpyouKind`. False when a failure
// stopped them; the boxes written before keep their texts.
bool setDefDataHeader(slipwindow::Form1& form, qint32 DenpyouKind);
bool setDefDataMeisai(slipwindow::Form1& form, qint32 DenpyouKind, qint32 LngPara_LineNo);

} // namespace dataimport
