#include "datafiles/record_source_fixed.h"

#include "common/text/sjis_text.h"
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

namespace vb = platform::vb;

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
        record.slipUnread = ((cutByFileEnd(record) || lineRest(record)) && !markWithin(markItem_, record.bytes)) ||
                            (record.nulFrom > 0 && !markWithin(markItem_, record.bytes.left(record.nulFrom - 1)));
        // A line with more after its fields: what follows them may be the next record, its line end lost.
        if (const QByteArray more = restOfLine(record, fields_[0]); !more.isEmpty())
            record.moreKey = Fnc_GetReadDataCheck(markItem_, more);
        // In a file of no whole number of records, a key of another form than the slip's before is where the records
        // went off their places.
        byKey(record, record.shape.offSize);
        record.misaligned = record.keyAstray;
    } else {
        byMark(record, pass);
        record.nulFrom = nulTailOf(record);
        record.misaligned =
            record.shape.offSize && (record.mistyped || record.role == Role::PassedOver || record.role == Role::Stray);
        // A header after the fields of a line: the next slip's, its line end lost.
        if (const std::vector<FieldBytes>* fields = fieldsOf(record.role)) {
            Record rest;
            rest.bytes = restOfLine(record, *fields);
            if (!rest.bytes.isEmpty() && vb::Trim(Fnc_GetReadDataCheck(markItem_, rest.bytes)) == marks_.header())
                record.headerAfter = vb::Trim(countedNumberText(rest));
        }
    }
    measure(record);
}

QByteArray FixedSource::restOfLine(const Record& record, const std::vector<FieldBytes>& fields) const {
    if (layout_.header.RecordSizeKind != 5 || fields.empty())
        return QByteArray();
    // NUL bytes or a line end's bytes written where the line end was stand before it.
    QByteArray more = record.bytes.mid(lastByte(fields));
    const qsizetype lead =
        qsizetype(std::find_if(more.cbegin(), more.cend(), [](char c) { return c != '\0' && c != '\r' && c != '\n'; }) -
                  more.cbegin());
    more.remove(0, lead);
    return isBlankRecord(more) ? QByteArray() : more;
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
    // The NUL bytes are bytes from + 1 to the record's end; the fields they reach into. To the end of the file they
    // are a file not written whole, whatever field they begin in (reading.md 5.19).
    const auto reached = std::count_if(fields->cbegin(), fields->cend(), [&](const FieldBytes& field) {
        return field.last > from && field.first <= bytes.size();
    });
    const bool toFileEnd = record.fileEndsInside || (record.shape.atEnd && record.shape.fit == RecordFit::Whole);
    return reached >= 2 || (reached == 1 && toFileEnd) ? from + 1 : 0;
}

void FixedSource::measure(Record& record) const {
    const std::vector<FieldBytes>* fields = fieldsOf(record.role);
    if (!fields)
        return;
    record.reach.read = lastByte(*fields);
    if (!record.utf8 && std::any_of(record.bytes.cbegin(), record.bytes.cend(), [](char c) { return c & 0x80; })) {
        for (const FieldBytes& field : *fields) {
            if (field.first >= 1 && field.first <= record.bytes.size() &&
                common::isUtf8Text(record.bytes.constData() + field.first - 1,
                                   std::min<qsizetype>(field.last, record.bytes.size()) - field.first + 1)) {
                record.reach.utf8Field = field.first;
                break;
            }
        }
    }
    if (record.nulFrom <= 0)
        return;
    // Named by the first field the NUL bytes reach into, and how many items they blank.
    std::set<qint16> items;
    const FieldBytes* first = nullptr;
    for (const FieldBytes& field : *fields) {
        if (field.last < record.nulFrom || field.first > record.bytes.size())
            continue;
        items.insert(field.item);
        if (!first || field.first < first->first)
            first = &field;
    }
    if (first)
        record.reach.nulItem = itemName(first->item);
    record.reach.nulItems = qsizetype(items.size());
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
