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

// The items of block `Block` that a record gives, `first` to `last` (none: last before first): the department-store
// store codes (items 1..4) are the window's own. Raises the run-time error of a kind outside 0..8.
struct ItemRange {
    qint32 first = 0;
    qint32 last = -1;
};
ItemRange blockItems(qint32 DenpyouKind, ItemBlock Block) {
    slipmodel::LayOutNumbering n;
    if (!slipmodel::layOutNumbering(DenpyouKind, n))
        platform::vb::raise(platform::vb::ErrSubscript);
    switch (Block) {
    case ItemBlock::Head1:
        return {DenpyouKind == 0 ? 5 : 1, n.headLast};
    case ItemBlock::Meisai:
        return {n.meisaiFirst, n.meisaiLast};
    case ItemBlock::Head2:
        return {n.footerFirst, n.footerLast};
    case ItemBlock::None:
        break;
    }
    platform::vb::raise(platform::vb::ErrSubscript);
}

// Whether the item is taken from the record.
bool placed(const slipmodel::DataLayOutItem& item) {
    return item.UseFlag != 0 && item.StartPos > 0 && item.Length > 0;
}

// Whether a part of a field (1-based start, length) begins in the line's bytes and ends after them.
bool endsInside(qsizetype bytes, qint32 start, qint32 length) {
    return start <= bytes && qsizetype(start) + length - 1 > bytes;
}

} // namespace

std::vector<FieldBytes> recordFields(const ReadLayout& Layout, ItemBlock Block) {
    const slipmodel::DataLayOutItemList& list = Layout.items();
    std::vector<FieldBytes> fields;
    const auto add = [&](qint32 item) {
        const slipmodel::DataLayOutItem& at = list.Items[item];
        if (!placed(at))
            return;
        fields.push_back({qint16(item), at.StartPos, at.StartPos + at.Length - 1});
        if (takesSecondPart(at))
            fields.push_back({qint16(item), at.StartPos2, at.StartPos2 + at.Length2 - 1});
    };
    add(0);
    for (const ItemBlock block : {ItemBlock::Head1, ItemBlock::Meisai, ItemBlock::Head2}) {
        if (Block != ItemBlock::None && Block != block)
            continue;
        const ItemRange range = blockItems(Layout.kind, block);
        for (qint32 item = range.first; item <= range.last; ++item)
            add(item);
    }
    return fields;
}

BlockValues recordBlockValues(const ReadLayout& Layout, ItemBlock Block, const QByteArray& strPara_Data) {
    BlockValues values;
    try {
        const qint32 DenpyouKind = Layout.kind;
        const ItemRange range = blockItems(DenpyouKind, Block);
        const slipmodel::DataLayOutItemList& list = Layout.items();
        // The sub-type follows the layout.
        if (Block == ItemBlock::Head1 && DenpyouKind == 0)
            addSubTypeDigit(slipmodel::subTypeDigitOf(Layout.printDenpyou), values.items);
        values.items.reserve(std::size_t(std::max(range.last - range.first + 2, 0)));
        const QList<bool> trail = trailBytesOf(strPara_Data);
        // A record that is a text line may end anywhere: a field it ends inside gives only its beginning.
        const bool line = Layout.header.RecordSizeKind == 5;
        // The first of the NUL bytes the record ends with (from 1; beyond the record: none), which may stand where the
        // rest of a field was not written.
        qsizetype nulFrom = strPara_Data.size();
        while (nulFrom > 0 && strPara_Data[nulFrom - 1] == '\0')
            --nulFrom;
        ++nulFrom;
        const auto nulInside = [&](qint32 start, qint32 length) {
            return length > 0 && nulFrom <= strPara_Data.size() && nulFrom > start && nulFrom <= start + length - 1;
        };
        for (qint32 item = range.first; item <= range.last; ++item) {
            const slipmodel::DataLayOutItem& layoutItem = list.Items[item];
            ItemValue value;
            value.item = qint16(item);
            // An item not taken from the record leaves the box's own text, which is no value read; the box is left
            // all the same.
            if (!placed(layoutItem)) {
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
            value.endedBeforeField = line && layoutItem.StartPos > strPara_Data.size();
            value.endedByLine =
                line && !value.endedBeforeField &&
                (endsInside(strPara_Data.size(), layoutItem.StartPos, layoutItem.Length) ||
                 (takesSecondPart(layoutItem) && layoutItem.StartPos2 + layoutItem.Length2 - 1 > strPara_Data.size()));
            value.endedByNul = nulInside(layoutItem.StartPos, layoutItem.Length) ||
                               (takesSecondPart(layoutItem) && nulInside(layoutItem.StartPos2, layoutItem.Length2));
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
