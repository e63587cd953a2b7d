#pragma once

#include "datafiles/item_values.h"
#include "datafiles/read_layout.h"

#include <QString>
#include <QtGlobal>

namespace slipmodel {
struct DataLayOutItem;
}

// The fixed values of the data layout, which the entry boxes of a new read slip take before its data: every
// item of a block receives its fixed value (cut at its first NUL, trailing blanks removed; a blank one empties
// the box), that of a number or date item first read as its box reads what is keyed (fixedValueAsKeyed), then
// read as a value of the data file is (full-width digits as half-width, a date read whole), and its box's
// leave-field processing, used or not. A fixed value that a fixed-length layout puts before or after the record's
// value is written as it stands.
namespace dataimport {

// The layout's fixed values of its slip kind: its header-1 then footer items, or the items of a detail line, in
// ascending item number. A failure that stops them (a kind outside 0..8) comes back with the values before it: the
// slip then lacks values its layout gives it, and the read refuses it.
datafiles::BlockValues fixedHeaderValues(const datafiles::ReadLayout& Layout);
datafiles::BlockValues fixedDetailValues(const datafiles::ReadLayout& Layout);

// A fixed value is keyed in the item editor: the fixed value of a number or date item as its box reads what is keyed
// there, the input method's marks of the minus, the point, the comma and the slash read where they make sense
// (fieldengine::typedMarkRule); any other value as it stands. The import and the judgement below read it so.
QString fixedValueAsKeyed(qint32 DenpyouKind, qint16 ItemNo, const QString& FixedValue);

// The fixed value `FixedValue` of layout item `ItemNo` of slip kind `DenpyouKind` read as a value of the data file
// is read into the item's box (the reading of the item's value kind, the box's cut to its width and its leave-field
// formatting) and tried against its number field on the form of print form type `PrintDenpyou`, without touching any
// box: the words that refuse it ("は日付ではありません。", "はタブ（0x09）を含んでいます。", as a value of the
// file is refused; "が欄の桁数を超えています。" also for free text the box would cut, as a fixed value is never
// printed cut;
// "は伝票の印刷欄（6 桁）に入りません。" for a number its field would print blank; "を確かめられません（…）。" with the
// cause when the reading itself fails), or the empty text when it is taken. Items without a box take any value.
QString fixedValueReadingWords(qint32 PrintDenpyou, qint32 DenpyouKind, qint16 ItemNo, const QString& FixedValue);
// Registers that reading with the layout files, which refuse a layout holding a fixed value it refuses and let the
// item editor refuse one when it is entered (the program's start).
void registerFixedValueReading();

} // namespace dataimport
