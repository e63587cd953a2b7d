#include "datafiles/record_source_fixed.h"

#include "datafiles/data_reader.h"
#include "datafiles/field_extract.h"
#include "datafiles/read_texts.h"
#include "datafiles/record_items.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <set>

namespace datafiles {

FixedSource::FixedSource(const ReadLayout& layout)
    : RecordSource(layout) {
    marksFault_ = marks_.read(layout_, true);
    if (!layout_.readsKind() || !marksFault_.isEmpty())
        return;
    // Every record is told by its mark: a layout without the item cannot tell one.
    try {
        markItem_ = layout_.items().Items[0];
        if (layout_.header.LayOutStyle == 0) {
            fields_.fill(recordFields(layout_, ItemBlock::None));
        } else {
            fields_[0] = recordFields(layout_, ItemBlock::Head1);
            fields_[1] = recordFields(layout_, ItemBlock::Meisai);
            fields_[2] = recordFields(layout_, ItemBlock::Head2);
        }
    } catch (const std::exception& fault) {
        marksFault_ = platform::vb::causeOf(fault);
    }
}

void FixedSource::classify(Record& record, Pass pass) {
    if (layout_.header.RecordSizeKind == 5)
        shiftPastLeadingNul(record);
    record.mark = Fnc_GetReadDataCheck(markItem_, record.bytes);
    if (layout_.header.LayOutStyle == 0) {
        // Every record carries the whole slip: its NUL bytes are judged before its key tells its slip, which they may
        // have taken.
        record.role = Role::Start;
        record.nulFrom = nulTailOf(record);
        record.slipUnread = (cutByFileEnd(record) && !markWithin(markItem_, record.bytes)) ||
                            (record.nulFrom > 0 && !markWithin(markItem_, record.bytes.left(record.nulFrom - 1)));
        // A line with more after its fields: what follows them may be the next record, its line end lost.
        if (layout_.header.RecordSizeKind == 5 && !fields_[0].empty()) {
            const QByteArray more = record.bytes.mid(lastByte(fields_[0]));
            if (!isBlankRecord(more))
                record.moreKey = Fnc_GetReadDataCheck(markItem_, more);
        }
        byKey(record);
    } else {
        byMark(record, pass);
        record.nulFrom = nulTailOf(record);
    }
}

void FixedSource::shiftPastLeadingNul(Record& record) const {
    const QByteArray& bytes = record.bytes;
    const qsizetype lead =
        qsizetype(std::find_if(bytes.cbegin(), bytes.cend(), [](char c) { return c != '\0'; }) - bytes.cbegin());
    if (lead == 0 || lead == bytes.size())
        return;
    qint32 last = 0;
    for (const std::vector<FieldBytes>& fields : fields_)
        last = std::max(last, lastByte(fields));
    // Only a line longer than any record by its NUL bytes alone was shifted by them; NUL bytes over its first bytes
    // are a NUL in its first field.
    if (bytes.size() <= last || bytes.size() - lead > last)
        return;
    record.shape.fit = RecordFit::Shifted;
    record.shape.shift = int(lead);
    record.shape.found = bytes.size();
    record.bytes = bytes.mid(lead);
}

const std::vector<FieldBytes>* FixedSource::fieldsOf(Role role) const {
    switch (role) {
    case Role::Start:
        return &fields_[0];
    case Role::Detail:
        return &fields_[1];
    case Role::Footer:
        return &fields_[2];
    case Role::PassedOver:
    case Role::Stray:
        break;
    }
    return nullptr;
}

qint32 FixedSource::lastByte(const std::vector<FieldBytes>& fields) {
    qint32 last = 0;
    for (const FieldBytes& field : fields)
        last = std::max(last, field.last);
    return last;
}

qint64 FixedSource::nulTailOf(const Record& record) const {
    const std::vector<FieldBytes>* fields = fieldsOf(record.role);
    const QByteArray& bytes = record.bytes;
    qsizetype from = bytes.size();
    while (from > 0 && bytes[from - 1] == '\0')
        --from;
    if (!fields || from == bytes.size() || from == 0)
        return 0;
    // The NUL bytes are bytes from + 1 to the record's end; the fields they reach into.
    const auto reached = std::count_if(fields->cbegin(), fields->cend(), [&](const FieldBytes& field) {
        return field.last > from && field.first <= bytes.size();
    });
    return reached >= 2 ? from + 1 : 0;
}

QString FixedSource::lineFault(const Record& record) const {
    const std::vector<FieldBytes>* fields = fieldsOf(record.role);
    if (layout_.header.RecordSizeKind != 5 || !fields || fields->empty())
        return QString();
    const qint32 last = lastByte(*fields);
    const qsizetype bytes = record.bytes.size();
    // A line the end of the file cut may be a line still being written; one that ends inside a number or a date is
    // refused with its value (recordBlockValues), and one that ends before fields of free text left out blanks.
    if (record.fileEndsInside && bytes < last)
        return texts::lineCutByFileEnd(bytes, last);
    // Another record after it, its line end lost, or data the layout does not read: not to be dropped unsaid.
    const QByteArray after = record.bytes.mid(last);
    if (!std::all_of(after.cbegin(), after.cend(), [](char c) { return c == ' '; }))
        return texts::lineLongerThanFields(bytes, last,
                                           platform::text::valueInMessage(platform::vb::RTrim(decodeBytes(after))));
    return QString();
}

QString FixedSource::formFault(const Record& record) const {
    const RecordShape& shape = record.shape;
    switch (shape.fit) {
    case RecordFit::Short:
        return shape.atEnd ? texts::shortAtFileEnd(shape.found, shape.expected)
                           : texts::shortAtLineEnd(shape.found, shape.expected);
    case RecordFit::LineEndLate:
        return shape.atEnd ? texts::noLineEndToFileEnd(shape.expected, shape.found)
                           : texts::noLineEndToNextLine(shape.expected, shape.found);
    case RecordFit::InLongLine:
        return texts::inLongLine(recordName(shape.lineOf));
    case RecordFit::Shifted:
        return texts::shiftedByNul(shape.shift, shape.found);
    case RecordFit::Whole:
        break;
    }
    if (endsInHalfCharacter(record.bytes))
        return texts::halfCharacterAtEnd();
    if (record.nulFrom > 0) {
        // Named by the first field the NUL bytes reach into, and how many items they blank.
        const std::vector<FieldBytes>& fields = *fieldsOf(record.role);
        std::set<qint16> items;
        const FieldBytes* first = nullptr;
        for (const FieldBytes& field : fields) {
            if (field.last < record.nulFrom || field.first > record.bytes.size())
                continue;
            items.insert(field.item);
            if (!first || field.first < first->first)
                first = &field;
        }
        return texts::nulTail(record.nulFrom, recordsAreLines(), record.shape.atEnd || record.fileEndsInside,
                              itemName(first->item), qsizetype(items.size()));
    }
    return lineFault(record);
}

QString FixedSource::headerValue(const HeaderItem& item, const Record& record) const {
    return recordItemValue(layout_.items().Items[item.item], record.bytes);
}

QString FixedSource::countedNumberText(const Record& record) const {
    // A number that cannot be read here cannot be read by the fill either, which refuses its slip for it.
    try {
        return headerValue(slipNumberItem(), record);
    } catch (const std::exception&) {
        return QString();
    }
}

BlockValues FixedSource::values(const Record& record, ItemBlock block) const {
    if (!layout_.readsKind())
        return {};
    return recordBlockValues(layout_, block, record.bytes);
}

} // namespace datafiles
