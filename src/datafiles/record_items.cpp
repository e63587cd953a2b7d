#include "datafiles/record_items.h"

#include "datafiles/data_reader.h"
#include "datafiles/field_extract.h"
#include "datafiles/read_texts.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/tables/slip_catalogue_tables.h"
#include "slipmodel/tables/std_layouts.h"

#include <QList>
#include <algorithm>

namespace datafiles {

namespace {

// Which bytes of a record are the second byte of a double-byte character, found from its first byte on; empty for
// a record of single bytes alone, where no field boundary can cut a character.
QList<bool> trailBytesOf(const QByteArray& record) {
    QList<bool> trail;
    if (std::all_of(record.cbegin(), record.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return trail;
    trail.resize(record.size());
    for (qsizetype i = 0; i < record.size(); ++i) {
        if (platform::text::isLeadByte(static_cast<unsigned char>(record[i])) && i + 1 < record.size())
            trail[++i] = true;
    }
    return trail;
}

// A field of the record (1-based start, length) that a character straddles at its start or its end: the field
// would read a stray byte, or lose half a character. The words that follow the field's value; "" when it is whole.
QString cutCharacterText(const QByteArray& record, const QList<bool>& trail, qint32 start, qint32 length) {
    if (trail.isEmpty() || start <= 0 || length <= 0 || start > record.size())
        return QString();
    const qsizetype from = start - 1;
    const qsizetype last = std::min<qsizetype>(from + length, record.size()) - 1;
    if (trail[from])
        return texts::startsInCharacter();
    if (!trail[last] && platform::text::isLeadByte(static_cast<unsigned char>(record[last])))
        return texts::endsInCharacter();
    return QString();
}

// The faults of a field of the item cut through a character: what it read, and how it is cut.
void noteCutCharacter(const slipmodel::DataLayOutItem& item, const QByteArray& record, const QList<bool>& trail,
                      std::vector<ValueFault>& faults) {
    if (trail.isEmpty())
        return;
    const auto check = [&](qint32 start, qint32 length) {
        const QString cut = cutCharacterText(record, trail, start, length);
        if (!cut.isEmpty())
            faults.push_back({platform::vb::Trim(decodeBytes(platform::text::midBytes(record, start, length))), cut});
        return !cut.isEmpty();
    };
    if (!check(item.StartPos, item.Length) && takesSecondPart(item))
        check(item.StartPos2, item.Length2);
}

} // namespace

BlockValues recordBlockValues(const ReadLayout& Layout, ItemBlock Block, const QByteArray& strPara_Data) {
    BlockValues values;
    try {
        const qint32 DenpyouKind = Layout.kind;
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(DenpyouKind, n))
            platform::vb::raise(platform::vb::ErrSubscript);
        const slipmodel::DataLayOutItemList& list = Layout.items();
        qint32 first = 0;
        qint32 last = -1;
        switch (Block) {
        case ItemBlock::Head1:
            // The department-store store codes (items 1..4) are the window's own; the sub-type follows the layout.
            first = DenpyouKind == 0 ? 5 : 1;
            last = n.headLast;
            if (DenpyouKind == 0)
                addSubTypeDigit(slipmodel::subTypeDigitOf(Layout.printDenpyou), values.items);
            break;
        case ItemBlock::Meisai:
            first = n.meisaiFirst;
            last = n.meisaiLast;
            break;
        case ItemBlock::Head2:
            first = n.footerFirst;
            last = n.footerLast;
            break;
        case ItemBlock::None:
            platform::vb::raise(platform::vb::ErrSubscript);
        }
        values.items.reserve(std::size_t(std::max(last - first + 2, 0)));
        const QList<bool> trail = trailBytesOf(strPara_Data);
        for (qint32 item = first; item <= last; ++item) {
            const slipmodel::DataLayOutItem& layoutItem = list.Items[item];
            ItemValue value;
            value.item = qint16(item);
            // An item not taken from the record leaves the box's own text, which is no value read; the box is left
            // all the same.
            if (layoutItem.UseFlag == 0 || layoutItem.StartPos <= 0 || layoutItem.Length <= 0) {
                value.put = ItemValue::Put::Leave;
                values.items.push_back(std::move(value));
                continue;
            }
            // A field cut through a character reads a byte of its neighbour: that, not what the box made of it. The
            // text keeps a NUL before the field's end, which is no padding (the builder refuses it).
            noteCutCharacter(layoutItem, strPara_Data, trail, value.faults);
            const QString text = recordItemText(layoutItem, strPara_Data);
            value.read = text;
            value.given = true;
            try {
                value.value = recordItemValue(layoutItem, strPara_Data);
                value.changeWhenEqual = true;
                // A number field of blanks is no number sent: the box takes 0, or what the calculation makes.
                value.sendsNumber = !text.isEmpty();
            } catch (const std::exception&) {
                value.put = ItemValue::Put::Unreadable; // a number beyond the amount's range
            }
            // A number the preparation read as 0 is no value the box could tell.
            if (QString part; recordPartNotNumber(layoutItem, strPara_Data, part))
                value.notNumber = platform::vb::Trim(part);
            values.items.push_back(std::move(value));
        }
    } catch (const std::exception& fault) {
        values.fail(fault);
    }
    return values;
}

} // namespace datafiles
