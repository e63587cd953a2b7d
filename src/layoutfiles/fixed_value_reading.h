#pragma once

#include "slipmodel/tables/fixed_text.h"

#include <QString>
#include <QtGlobal>

namespace slipmodel {
struct DataLayOutItem;
}

// A fixed value (固定値) of a layout item is written into the item's entry box as a value of the data file is, so
// it is read as one: its full-width digits as half-width, a date read whole, a code or a number refused where its
// box would not keep it. That reading belongs to the data read, which knows the box of every item; it registers it
// at the program's start. The layout files refuse a file holding a fixed value it refuses, and the item editor
// refuses one when it is entered.
namespace layoutfiles {

// The words that follow "「item」の固定値「value」" when the data read does not take `FixedValue` for item `ItemNo`
// of slip kind `DenpyouKind` on the form of print form type `PrintDenpyou` ("は日付ではありません。", ...); the
// empty text when it takes it. Items without a box (the data check and the record marks) take any value.
using FixedValueReading = QString (*)(qint32 PrintDenpyou, qint32 DenpyouKind, qint16 ItemNo,
                                      const QString& FixedValue);

// Registers the data read's reading (the program's start; tests). Null: none, and a fixed value of an item with a box
// cannot be judged, which refuses it.
void setFixedValueReading(FixedValueReading reading);

// A fixed value that a fixed-length layout puts before or after the value of the record (conversion styles 6 to 9
// of a part the item takes) is part of that value, not a value of its own: it is not read alone.
bool fixedValueIsAffix(const slipmodel::DataLayOutItem& Item, qint32 DataFileKind);

// Why the fixed value `FixedValue` of item `ItemNo` is refused, named: "「出荷日」の固定値「…」は日付ではありません。";
// the empty text when the data read takes it. The record marks (the check items) take any value; any other item's
// fixed value is refused when no reading is registered ("…を確かめられません（固定値の読み方が登録されていません）。"),
// as a program that forgot to register it would otherwise take every value unread. `ItemName` names the item.
QString fixedValueRefusal(qint32 PrintDenpyou, qint32 DenpyouKind, qint16 ItemNo, const QString& ItemName,
                          const QString& FixedValue);

} // namespace layoutfiles
