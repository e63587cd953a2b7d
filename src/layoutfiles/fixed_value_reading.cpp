#include "layoutfiles/fixed_value_reading.h"

#include "common/sjis_text.h"
#include "platform/text/escape.h"
#include "slipmodel/std_layouts.h"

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

} // namespace

void setFixedValueReading(FixedValueReading reading) {
    registered() = reading;
}

QString fixedValueText(const slipmodel::FixedText<30>& FixValue) {
    return common::Fnc_StrNullCut(FixValue.text(), common::TrimRight);
}

bool fixedValueIsAffix(const slipmodel::DataLayOutItem& Item, qint32 DataFileKind) {
    return DataFileKind == 1 && (affixStyle(Item.GetStyle[0]) || (Item.AddDataOn != 0 && affixStyle(Item.GetStyle[1])));
}

QString fixedValueRefusal(qint32 DenpyouKind, qint16 ItemNo, const QString& ItemName, const QString& FixedValue) {
    if (!registered() || FixedValue.isEmpty())
        return QString();
    const QString words = registered()(DenpyouKind, ItemNo, FixedValue);
    if (words.isEmpty())
        return QString();
    return u'「' + ItemName + QStringLiteral("」の固定値「") + platform::text::escapeControls(FixedValue) + u'」' +
           words;
}

} // namespace layoutfiles
