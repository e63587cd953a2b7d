#include "datafiles/record_source_fixed.h"

#include "datafiles/data_reader.h"
#include "datafiles/field_extract.h"
#include "datafiles/read_texts.h"
#include "datafiles/record_items.h"
#include "platform/text/cp932.h"
#include "slipmodel/slipmodel_state.h"

namespace dataimport {

namespace {

// Whether the bytes end in the first byte of a double-byte character, the rest being whole characters: a character
// cut by the end of a fixed-length record.
bool endsInHalfCharacter(const QByteArray& record) {
    return !record.isEmpty() && platform::text::isLeadByte(static_cast<unsigned char>(record.back())) &&
           platform::text::isValidCp932(record.constData(), record.size() - 1);
}

} // namespace

void FixedSource::prepare() {
    marksFault_ = marks_.read(kind_, true);
    RecordSource::prepare();
}

QString FixedSource::recordName(qint64 number) const {
    // Records of record size kind 5 are text lines.
    return header_.RecordSizeKind != 5 ? texts::recordName(number) : texts::lineName(number);
}

bool FixedSource::isText(const Record& record) const {
    return platform::text::isValidCp932(record.bytes) || endsInHalfCharacter(record.bytes);
}

bool FixedSource::isBlank(const QByteArray& record) const {
    return isBlankRecord(record);
}

qint32 FixedSource::skipped() const {
    return header_.SkipRecords;
}

void FixedSource::classify(Record& record, Pass pass) {
    record.mark = Fnc_GetReadDataCheck(record.bytes);
    if (style_ == 0)
        byKey(record);
    else
        byMark(record, pass);
}

QString FixedSource::passedOverNote() {
    return marks_.passedOverNote(true, [this](qint64 n) { return recordName(n); });
}

QString FixedSource::shapeFault(const Record& record) const {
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
    return recordItemValue(slipmodel::state().DataLayOutItemLists(kind_, style_).Items[item.item], record.bytes);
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
    if (kind_ < 0 || kind_ > 8)
        return {};
    return recordBlockValues(kind_, block, record.bytes);
}

} // namespace dataimport
