/*
 * Reads fixed-length records for both layout styles. Each record is classified by the mark
 * Fnc_GetReadDataCheck cuts from it, as a slip key in style 0 and as a record mark in style 1, and
 * its blocks are written by the record_items setters. A record is counted as text when it is valid
 * CP932, or when it is cut through a double-byte character at its last byte. shapeFault turns the
 * base's last RecordShape into a message; a cut character is reported only when the record is
 * otherwise whole. Header values and the counted slip number are cut from the record through the
 * current kind's item list.
 */
#include "dataimport/read/record_source_fixed.h"

#include "dataimport/read/data_reader.h"
#include "dataimport/read/field_extract.h"
#include "dataimport/read/read_texts.h"
#include "dataimport/read/record_items.h"
#include "platform/text/cp932.h"
#include "slipmodel/slipmodel_state.h"

namespace dataimport {

namespace {

// Whether the bytes end in the first byte of a double-byte character, the rest being whole characters: a character
// cut by the end of a fixed-length record.
bool endsInHalfCharacter(const QByteArray& record) {
    // Example: whole characters followed by one lead byte fail as CP932 in full, but the bytes
    // before the last pass, so the record counts as cut through its last character.
    return !record.isEmpty() && platform::text::isLeadByte(static_cast<unsigned char>(record.back())) &&
           platform::text::isValidCp932(record.constData(), record.size() - 1);
}

} // namespace

void FixedSource::prepare(qint32 kind) {
    // true: the marks of a fixed-length layout are read.
    marksFault_ = marks_.read(kind, true);
    RecordSource::prepare(kind);
}

QString FixedSource::recordName(qint64 number) const {
    // Records of record size kind 5 are text lines.
    return header_.RecordSizeKind != 5 ? texts::recordName(number) : texts::lineName(number);
}

bool FixedSource::isText(const QByteArray& record) const {
    // A record cut through its last character still counts as text; shapeFault reports the cut.
    return platform::text::isValidCp932(record) || endsInHalfCharacter(record);
}

bool FixedSource::isBlank(const QByteArray& record) const {
    return isBlankRecord(record);
}

qint32 FixedSource::skipped() const {
    // The records skipped at the head of the file come from the layout's SkipRecords.
    return header_.SkipRecords;
}

Record FixedSource::classify(const QByteArray& record, Pass pass) {
    const QString mark = Fnc_GetReadDataCheck(record);
    // The same cut value serves as the slip key in style 0 and as the record mark otherwise.
    return style_ == 0 ? byKey(mark) : byMark(mark, pass);
}

QString FixedSource::passedOverNote() {
    return marks_.passedOverNote(true, [this](qint64 n) { return recordName(n); });
}

QString FixedSource::shapeFault(const QByteArray& record) const {
    const RecordShape shape = lastShape();
    // Any fit other than Whole returns its own message, and the half-character check is never
    // reached.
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
    if (endsInHalfCharacter(record))
        return texts::halfCharacterAtEnd();
    return QString();
}

QString FixedSource::headerValue(const HeaderItem& item, const QByteArray& record) const {
    const slipmodel::SlipModelState& sm = slipmodel::state();
    // Only item.item is used, as an index into the current kind's item list for style_;
    // item.column plays no part.
    return recordItemValue(sm.DataLayOutItemLists(sm.NowDenpyouKind, style_).Items[item.item], record);
}

QString FixedSource::countedNumberText(const QByteArray& record, const QString&) const {
    // A number that cannot be read here cannot be read by the fill either, which refuses its slip for it.
    try {
        return headerValue(slipNumberItem(), record);
    } catch (const std::exception&) {
        return QString();
    }
}

WriteResult FixedSource::writeHeader(slipwindow::Form1& form, const QByteArray& record) const {
    return Fnc_SetHeaderDataRecord(form, record);
}

WriteResult FixedSource::writeDetail(slipwindow::Form1& form, const QByteArray& record, qint32 line) const {
    return Fnc_SetMeisaiDataRecord(form, record, line);
}

WriteResult FixedSource::writeFooter(slipwindow::Form1& form, const QByteArray& record) const {
    return Fnc_SetFooterDataRecord(form, record);
}

} // namespace dataimport
