// The checks of a record's bounds, for every file form: what a record holds against what the layout reads from a
// record of its kind, by the facts its source measured of it (its shape, its fields or bytes, its NUL bytes). Each
// check names the rule of docs/reading.md it keeps.
#include "datafiles/data_reader.h"
#include "datafiles/read_texts.h"
#include "datafiles/record_source.h"
#include "platform/text/escape.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace datafiles {

namespace {

// reading.md 5.19, 5.20: a fixed-length record against its record size and the layout's line ends.
std::optional<QString> shapeFault(const RecordShape& shape, const std::function<QString(qint64)>& nameOf) {
    switch (shape.fit) {
    case RecordFit::Short:
        return shape.atEnd ? texts::shortAtFileEnd(shape.found, shape.expected)
                           : texts::shortAtLineEnd(shape.found, shape.expected);
    case RecordFit::LineEndLate:
        return shape.atEnd ? texts::noLineEndToFileEnd(shape.expected, shape.found)
                           : texts::noLineEndToNextLine(shape.expected, shape.found);
    case RecordFit::InLongLine:
        return shape.found < shape.expected ? texts::restOfLongLine(nameOf(shape.lineOf), shape.found, shape.expected)
                                            : texts::inLongLine(nameOf(shape.lineOf));
    case RecordFit::Shifted:
        return texts::shiftedByNul(shape.shift, shape.found);
    case RecordFit::Whole:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> RecordSource::boundsFault(const Record& record) const {
    const Reach& reach = record.reach;
    // reading.md 5.7: text of another encoding is not printed as the Shift-JIS its bytes happen to make.
    if (record.utf8 && record.role != Role::PassedOver)
        return texts::utf8Record();
    if (reach.utf8Field >= 0)
        return texts::utf8Field(fixedLength(), reach.utf8Field);
    if (fixedLength()) {
        // reading.md 1.8: records without line ends in a file of no whole number of them, from the first whose key or
        // mark does not read.
        if (record.misaligned)
            return texts::recordsOffPlace(headerCarriesFooter(), smallRecordSize(layout_.header.RecordSizeKind));
        if (std::optional<QString> fault = shapeFault(record.shape, [this](qint64 n) { return recordName(n); }))
            return fault;
        // reading.md 5.21: a character cut by the record's end.
        if (endsInHalfCharacter(record.bytes))
            return texts::halfCharacterAtEnd();
        // reading.md 5.19: NUL bytes from inside the record to its end over two fields it reads or more.
        if (record.nulFrom > 0)
            return texts::nulTail(record.nulFrom, recordsAreLines(), record.shape.atEnd || record.fileEndsInside,
                                  reach.nulItem, reach.nulItems);
        if (layout_.header.RecordSizeKind != 5 || reach.read <= 0)
            return std::nullopt;
        // reading.md 5.19, one record a line: a line the end of the file cut before the last byte the layout reads
        // (a line still being written; one that ends inside a number or a date is refused with its value, and one
        // that ends before fields of free text left out blanks), or more than blanks after that byte (another record
        // after it, its line end lost, or data the layout does not read: not to be dropped unsaid).
        const qsizetype bytes = record.bytes.size();
        if (record.fileEndsInside && bytes < reach.read)
            return texts::lineCutByFileEnd(bytes, reach.read);
        const QByteArray after = record.bytes.mid(reach.read);
        if (!std::all_of(after.cbegin(), after.cend(), [](char c) { return c == ' '; }))
            return texts::lineLongerThanFields(bytes, reach.read,
                                               platform::text::valueInMessage(platform::vb::RTrim(decodeBytes(after))));
        return std::nullopt;
    }
    // A CSV record of no mark is no line of a slip.
    if (!layout_.readsKind() || record.role == Role::Stray || record.role == Role::PassedOver)
        return std::nullopt;
    // reading.md 5.5: a line that the end of the file cut inside a character, or before the fields the layout reads.
    if (record.fileEndsInside) {
        if (endsInHalfCharacter(record.bytes))
            return texts::fileEndsInCharacter();
        if (record.csv.fields < reach.read)
            return texts::fileEndsInLine(record.csv.fields, reach.read);
    }
    // reading.md 5.3: a CSV line holds no padding; a NUL in a field whose value the slip takes is refused with its
    // item by the slip's boxes, one in any other field here.
    if (reach.nulColumn > ReadDataFieldLast)
        return texts::nulPastColumns(ReadDataFieldLast);
    if (reach.nulColumn >= 0)
        return texts::nulInColumn(reach.nulColumn, platform::text::valueInMessage(reach.nulValue));
    // reading.md 3.8: a line with more fields than the layout reads and than every other line of its kind, or than the
    // other lines of its slip (two lines joined by a lost line end, a comma in a value that shifted the fields after
    // it), one whose fields after the usual count read as another line of its slip, or one whose key went off its
    // place so.
    const qint32 fields = record.csv.fields;
    if (fields > reach.read &&
        ((reach.others > 0 && fields > reach.others) || (reach.slipOthers > 0 && fields > reach.slipOthers) ||
         record.joinedOwn || record.keyAstray))
        return texts::moreFieldsThanLines(fields > ReadDataFieldLast ? csvFieldCount(record.bytes) : fields,
                                          reach.usual);
    return std::nullopt;
}

QString RecordSource::splitLineWords(const ShortLine& line, const Record& next) const {
    // reading.md 5.3 (a line break inside an unquoted field): a slip of the same sender's keys, or a line as long as a
    // line of its own, is a slip.
    if (line.title.isEmpty() || sameNumberForm(next.mark, line.key) ||
        line.fields + next.csv.fields - 1 > next.reach.read)
        return QString();
    return texts::lineEndsInValue(line.title, platform::text::valueInMessage(line.value), recordName(next.at));
}

} // namespace datafiles
