#include "dataimport/read/slip_builder_boxes.h"

#include "common/text/date_text.h"
#include "datafiles/read_texts.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"

#include <algorithm>
#include <optional>

namespace dataimport {

namespace vb = platform::vb;

fieldengine::FieldEngine& SlipBoxes::fields() const {
    return form_.fields();
}

platform::ui::ControlArray<platform::ui::TextBox>& SlipBoxes::boxes(qint32 DenpyouKind,
                                                                    datafiles::ItemBlock block) const {
    slipwindow::TextArray* boxes = nullptr;
    if (DenpyouKind >= 0 && DenpyouKind <= 8) {
        switch (block) {
        case datafiles::ItemBlock::Head1:
            boxes = form_.head1Boxes(DenpyouKind);
            break;
        case datafiles::ItemBlock::Meisai:
            boxes = form_.meisaiBoxes(DenpyouKind);
            break;
        case datafiles::ItemBlock::Head2:
            boxes = form_.head2Boxes(DenpyouKind);
            break;
        case datafiles::ItemBlock::None:
            break;
        }
    }
    if (!boxes)
        vb::raise(vb::ErrSubscript);
    return *boxes;
}

PlacedBox SlipBoxes::place(qint32 DenpyouKind, qint32 ItemNo, qint32 LineNo) const {
    const datafiles::ItemBox where = datafiles::itemBoxOf(DenpyouKind, ItemNo);
    if (where.block == datafiles::ItemBlock::None)
        vb::raise(vb::ErrSubscript);
    const qint16 index = where.block == datafiles::ItemBlock::Meisai
                             ? datafiles::meisaiBoxIndex(DenpyouKind, LineNo, where.box)
                             : where.box;
    platform::ui::TextBox& box = boxes(DenpyouKind, where.block)(index);
    return {&box, index, datafiles::arrayNumberOf(DenpyouKind, where.block), where.block};
}

namespace {

// A value of the data read into a footer box.
bool isFooterValue(const datafiles::ItemValue& value, const PlacedBox& placed) {
    return value.put == datafiles::ItemValue::Put::Read && value.given && placed.block == datafiles::ItemBlock::Head2;
}

} // namespace

std::vector<FooterValue> SlipBoxes::footerValuesOf(qint32 DenpyouKind, const datafiles::BlockValues& values) const {
    std::vector<FooterValue> footer;
    for (const datafiles::ItemValue& value : values.items) {
        if (value.put != datafiles::ItemValue::Put::Read)
            continue;
        const PlacedBox placed = place(DenpyouKind, value.item, 0);
        if (isFooterValue(value, placed))
            footer.push_back({placed.index, value.read, value.value});
    }
    return footer;
}

WriteResult SlipBoxes::write(qint32 DenpyouKind, qint32 LineNo, const datafiles::BlockValues& values) const {
    WriteResult result;
    try {
        fieldengine::FieldEngine& engine = fields();
        for (const datafiles::ItemValue& value : values.items) {
            if (value.put == datafiles::ItemValue::Put::SubType) {
                platform::ui::TextBox& box = boxes(0, datafiles::ItemBlock::Head1)(slipmodel::SubTypeBoxIndex);
                box.setText(value.value);
                engine.Fnc_Text_T_LostFocus(box, slipmodel::SubTypeBoxIndex, 0);
                continue;
            }
            const PlacedBox placed = place(DenpyouKind, value.item, LineNo);
            for (const datafiles::ValueFault& fault : value.faults)
                noteRefusedText(placed, refusedValueText(placed, fault.shown, fault.words), result.notes);
            // A control character is no character of any value, as a clerk's paste finds too.
            if (const QString words = value.given ? fieldengine::controlCharacterWords(value.read) : QString();
                !words.isEmpty())
                noteRefusedText(placed, refusedValueText(placed, value.read, words), result.notes);
            switch (value.put) {
            case datafiles::ItemValue::Put::Read:
                putReadValue(placed, value.value, result.notes, value.changeWhenEqual,
                             value.sendsNumber ? &result.sentNumbers : nullptr, value.given);
                if (isFooterValue(value, placed))
                    result.footerValues.push_back({placed.index, value.read, value.value});
                break;
            case datafiles::ItemValue::Put::AsItStands:
                placed.box->setText(value.value);
                engine.Fnc_Text_T_LostFocus(*placed.box, placed.index, placed.arrayNumber);
                break;
            case datafiles::ItemValue::Put::Leave:
                engine.Fnc_Text_T_LostFocus(*placed.box, placed.index, placed.arrayNumber);
                break;
            case datafiles::ItemValue::Put::Unreadable:
                engine.Fnc_Text_T_LostFocus(*placed.box, placed.index, placed.arrayNumber);
                noteRefusedValue(placed, value.read, fieldengine::ReadValueFault::TooWide, result.notes);
                break;
            case datafiles::ItemValue::Put::SubType:
                break;
            }
            if (value.notNumber)
                noteRefusedValue(placed, *value.notNumber, fieldengine::ReadValueFault::NotNumber, result.notes);
            // A number or a date whose line ended inside its field is its beginning only (`00002` of `000025000`);
            // one whose line ended before it may have been lost with the line's end, which the line cannot tell from
            // a value not sent. Free text and codes end where the sender trimmed their blanks.
            // So is one whose field NUL bytes took from inside it to the record's end (reading.md 5.19).
            if (value.endedByLine || value.endedBeforeField || value.endedByNul) {
                const slipmodel::ValueKind kind = engine.prepareReadValue(*placed.box, placed.index, value.read).kind;
                if (kind == slipmodel::ValueKind::Number || kind == slipmodel::ValueKind::Date)
                    noteRefusedText(placed,
                                    refusedValueText(placed, value.read,
                                                     value.endedByLine  ? datafiles::texts::endedByLineWords()
                                                     : value.endedByNul ? datafiles::texts::endedByNulWords()
                                                                        : datafiles::texts::endedBeforeFieldWords()),
                                    result.notes);
            }
        }
    } catch (const std::exception& fault) {
        return result.fail(fault);
    }
    if (values.failed) {
        result.failed = true;
        result.fault = values.fault;
    }
    return result;
}

namespace {

// calcWrites: the calculation's count of writes before the value was written into the box; a write of the box's
// since, during its own change or leave-field processing too, puts the calculation's value in the data's place.
ReadValueNote& note(const PlacedBox& placed, ReadValueNote::Kind kind, const QString& text, quint64 calcWrites,
                    std::vector<ReadValueNote>& notes) {
    ReadValueNote& n = notes.emplace_back();
    n.kind = kind;
    n.text = text;
    // The calculation fills detail and footer boxes alone.
    n.block = placed.block == datafiles::ItemBlock::Meisai || placed.block == datafiles::ItemBlock::Head2
                  ? datafiles::headKindOf(placed.block)
                  : -1;
    n.box = placed.index;
    n.calcWrites = calcWrites;
    return n;
}

// Characters of the user-defined area of Shift-JIS (lead bytes F0 to F9): the code page keeps their places, and no
// font prints them, nor does a sender write them. They come of bytes of another encoding read as Shift-JIS.
bool isUserDefined(QChar c) {
    return c.unicode() >= 0xE000 && c.unicode() <= 0xE757;
}

// The first byte of a character that stood alone in its field (datafiles::decodeField): the byte itself.
std::optional<char> loneByteOf(QChar c) {
    if (c.unicode() < 0xDC80 || c.unicode() > 0xDCFF)
        return std::nullopt;
    return char(c.unicode() - 0xDC00);
}

bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The first run of a value's characters that stand for bytes of no character, and those bytes: a character of the
// user-defined area, with the characters after it whose bytes complete the UTF-8 sequence its bytes begin (an emoji
// of a UTF-8 text, F0 9F 8D 8E, reads as such a character and a kanji). `from` is -1 for none.
struct NoCharacter {
    qsizetype from = -1;
    qsizetype to = -1;
    QByteArray bytes;
};

NoCharacter noCharacterIn(const QString& value, qsizetype start = 0) {
    NoCharacter found;
    const auto at = std::find_if(value.cbegin() + start, value.cend(),
                                 [](QChar c) { return isUserDefined(c) || loneByteOf(c).has_value(); });
    if (at == value.cend())
        return found;
    found.from = at - value.cbegin();
    found.to = found.from + 1;
    if (const std::optional<char> lone = loneByteOf(*at)) {
        found.bytes = QByteArray(1, *lone);
        return found;
    }
    found.bytes = platform::text::toCp932(QString(*at));
    // A lead byte of a four-byte UTF-8 sequence (F0 to F4) takes three continuation bytes after it.
    if (found.bytes.size() != 2 || static_cast<unsigned char>(found.bytes[0]) > 0xF4 ||
        !isUtf8Continuation(found.bytes[1]))
        return found;
    QByteArray sequence = found.bytes;
    qsizetype to = found.to;
    while (sequence.size() < 4 && to < value.size())
        sequence += platform::text::toCp932(QString(value[to++]));
    if (sequence.size() == 4 && std::all_of(sequence.cbegin() + 1, sequence.cend(), isUtf8Continuation)) {
        found.bytes = sequence;
        found.to = to;
    }
    return found;
}

QString hexBytes(const QByteArray& bytes, const QString& before, const QString& between) {
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text += (i > 0 ? between : QString()) + before +
                QString::number(static_cast<unsigned char>(bytes[i]), 16).rightJustified(2, u'0').toUpper();
    return text;
}

// A value as a message shows it: controls escaped, bytes of no character as bytes ("\xF0\x9F\x8D\x8E"), and a long
// one cut with its length said (platform::text::valueInMessage).
QString shownValue(const QString& value) {
    const platform::text::ValueShownPart part = platform::text::valueShownPart(value);
    const QString& read = part.part;
    QString shown;
    qsizetype done = 0;
    for (NoCharacter run = noCharacterIn(read); run.from >= 0; run = noCharacterIn(read, done)) {
        shown += platform::text::valueInMessage(read.mid(done, run.from - done)) +
                 hexBytes(run.bytes, QStringLiteral("\\x"), QString());
        done = run.to;
    }
    return shown + platform::text::valueInMessage(read.mid(done)) + part.after;
}

} // namespace

QString SlipBoxes::refusedValueText(const PlacedBox& placed, const QString& read, const QString& words) const {
    return datafiles::texts::valueWords(fields().itemTitleOf(*placed.box, placed.index), shownValue(read), words);
}

WriteResult SlipBoxes::writeLine(qint32 DenpyouKind, qint32 LineNo, const datafiles::BlockValues& values) const {
    try {
        if (DenpyouKind < 0 || DenpyouKind > 8 || LineNo < 1 || LineNo > slipmodel::state().MeisaiGyouMax[DenpyouKind])
            return {};
    } catch (const std::exception& fault) {
        return WriteResult().fail(fault);
    }
    return write(DenpyouKind, LineNo, values);
}

void SlipBoxes::putReadValue(const PlacedBox& placed, const QString& read, std::vector<ReadValueNote>& notes,
                             bool changeWhenEqual, std::vector<SentNumber>* sent, bool given) const {
    fieldengine::FieldEngine& fields = this->fields();
    platform::ui::TextBox& box = *placed.box;
    if (const NoCharacter bytes = noCharacterIn(read); bytes.from >= 0)
        noteRefusedText(
            placed,
            refusedValueText(placed, read,
                             datafiles::texts::noCharacterBytes(hexBytes(bytes.bytes, QString(), QStringLiteral(" ")))),
            notes);
    const fieldengine::ReadValue prepared = fields.prepareReadValue(box, placed.index, read);
    const quint64 calcWrites = fields.calcWriteCount();
    if (sent && placed.block == datafiles::ItemBlock::Meisai && !prepared.number.isEmpty())
        sent->push_back({placed.index, calcWrites, read, prepared.number});
    if (changeWhenEqual && prepared.boxText == box.text())
        fields.Fnc_Text_T_Change(box, placed.index, placed.arrayNumber);
    else
        box.setText(prepared.boxText);
    if (prepared.cut)
        noteCutValue(placed, read, calcWrites, notes);
    fields.Fnc_Text_T_LostFocus(box, placed.index, placed.arrayNumber);
    const fieldengine::ReadValueFault fault = fields.readValueFault(box, placed.index, prepared);
    if (fault != fieldengine::ReadValueFault::None)
        note(placed, ReadValueNote::Kind::Refused,
             refusedValueText(placed, read, fieldengine::readValueFaultText(fault)), calcWrites, notes)
            .calcMayReplace =
            fault == fieldengine::ReadValueFault::TooWide || fault == fieldengine::ReadValueFault::Rounded;
    else if (given && prepared.kind == slipmodel::ValueKind::Date)
        judgeSentDate(placed, read, prepared.boxText, calcWrites, notes);
}

void SlipBoxes::judgeSentDate(const PlacedBox& placed, const QString& read, const QString& date, quint64 calcWrites,
                              std::vector<ReadValueNote>& notes) const {
    // reading.md 2.4, 2.5: a day alone sent in a data file is no date, for nothing in the file says its month; a year
    // that prints as two digits reading as another century's is said.
    QString sent;
    if (platform::vb::Trim(read).isEmpty())
        return;
    if (common::readItemDate(read, sent, common::DateFrom::DataFile) != common::ItemDate::Date) {
        note(placed, ReadValueNote::Kind::Refused,
             refusedValueText(placed, read, fieldengine::readValueFaultText(fieldengine::ReadValueFault::NotDate)),
             calcWrites, notes);
        return;
    }
    if (const int readAs = common::twoDigitYearReadAs(date); readAs != 0)
        note(placed, ReadValueNote::Kind::Said,
             refusedValueText(placed, read,
                              datafiles::texts::twoDigitYearWords(date.mid(2, 2), QString::number(readAs))),
             calcWrites, notes);
}

void SlipBoxes::noteCutValue(const PlacedBox& placed, const QString& read, quint64 calcWrites,
                             std::vector<ReadValueNote>& notes) const {
    note(placed, ReadValueNote::Kind::Cut,
         datafiles::texts::valueCut(fields().itemTitleOf(*placed.box, placed.index), shownValue(read),
                                    shownValue(placed.box->text())),
         calcWrites, notes);
}

void SlipBoxes::noteRefusedText(const PlacedBox& placed, const QString& text, std::vector<ReadValueNote>& notes) {
    note(placed, ReadValueNote::Kind::Refused, text, 0, notes);
}

void SlipBoxes::noteRefusedValue(const PlacedBox& placed, const QString& read, fieldengine::ReadValueFault fault,
                                 std::vector<ReadValueNote>& notes) const {
    if (fault != fieldengine::ReadValueFault::None)
        note(placed, ReadValueNote::Kind::Refused,
             refusedValueText(placed, read, fieldengine::readValueFaultText(fault)), fields().calcWriteCount(), notes);
}

} // namespace dataimport
