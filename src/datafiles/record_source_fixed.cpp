#include "datafiles/record_source_fixed.h"

#include "datafiles/data_reader.h"
#include "datafiles/field_extract.h"
#include "datafiles/read_texts.h"
#include "datafiles/record_items.h"
#include "platform/vb/runtime_error.h"

namespace datafiles {

FixedSource::FixedSource(const ReadLayout& layout)
    : RecordSource(layout) {
    marksFault_ = marks_.read(layout_, true);
    if (!layout_.readsKind() || !marksFault_.isEmpty())
        return;
    // Every record is told by its mark: a layout without the item cannot tell one.
    try {
        markItem_ = layout_.items().Items[0];
    } catch (const std::exception& fault) {
        marksFault_ = platform::vb::causeOf(fault);
    }
}

void FixedSource::classify(Record& record, Pass pass) {
    record.mark = Fnc_GetReadDataCheck(markItem_, record.bytes);
    if (layout_.header.LayOutStyle == 0) {
        record.slipUnread = cutByFileEnd(record) && !markWithin(markItem_, record.bytes);
        byKey(record);
    } else {
        byMark(record, pass);
    }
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
    case RecordFit::Whole:
        break;
    }
    if (endsInHalfCharacter(record.bytes))
        return texts::halfCharacterAtEnd();
    return QString();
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
