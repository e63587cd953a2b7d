#include "layoutfiles/fixed_value_reading.h"

#include "layoutfiles/layout_texts.h"
#include "platform/text/escape.h"
#include "slipmodel/tables/std_layouts.h"

namespace layoutfiles {

namespace {

// Outside the resettable state: the data read registers its reading once, when the program starts.
FixedValueReading& registered() {
    static FixedValueReading reading = nullptr;
    return reading;
}

bool affixStyle(qint16 style) {
    return style >= 6 && style <= 9;
}

// The data check or header mark (item 0) and the detail and footer marks: no box reads them, and the read compares
// them as they stand.
bool isMarkItem(qint32 DenpyouKind, qint16 ItemNo) {
    slipmodel::LayOutNumbering n;
    return ItemNo == 0 ||
           (slipmodel::layOutNumbering(DenpyouKind, n) && (ItemNo == n.meisaiCheck || ItemNo == n.footerCheck));
}

} // namespace

void setFixedValueReading(FixedValueReading reading) {
    registered() = reading;
}

bool fixedValueIsAffix(const slipmodel::DataLayOutItem& Item, qint32 DataFileKind) {
    return DataFileKind == 1 && (affixStyle(Item.GetStyle[0]) || (Item.AddDataOn != 0 && affixStyle(Item.GetStyle[1])));
}

QString fixedValueRefusal(qint32 PrintDenpyou, qint32 DenpyouKind, qint16 ItemNo, const QString& ItemName,
                          const QString& FixedValue) {
    if (FixedValue.isEmpty() || isMarkItem(DenpyouKind, ItemNo))
        return QString();
    const QString words = registered() ? registered()(PrintDenpyou, DenpyouKind, ItemNo, FixedValue)
                                       : QStringLiteral("を確かめられません（固定値の読み方が登録されていません）。");
    if (words.isEmpty())
        return QString();
    return texts::fixedValueRefused(ItemName, platform::text::escapeControls(FixedValue), words);
}

} // namespace layoutfiles
