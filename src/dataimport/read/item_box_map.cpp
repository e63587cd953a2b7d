#include "dataimport/read/item_box_map.h"

#include "dataimport/read/item_box_map_table.h"
#include "dataimport/read/read_texts.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slip_catalogue.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <array>
#include <limits>

namespace dataimport {

namespace vb = platform::vb;

namespace {

// The highest layout item number of any kind (the footer mark item of kind 1) and one past it.
constexpr int kItemSlots = 72;

// Item number -> box of every kind, expanded once from the typed-in runs.
using KindMap = std::array<ItemBox, kItemSlots>;

const std::array<KindMap, 9>& expandedMaps() {
    static const std::array<KindMap, 9> maps = [] {
        std::array<KindMap, 9> m{};
        for (int k = 0; k < 9; ++k) {
            const ItemBoxTable& t = kItemBoxTables[k];
            for (int r = 0; r < t.count; ++r) {
                const ItemBoxRow& row = t.rows[r];
                for (int item = row.first; item <= row.last; ++item)
                    m[k][item] = ItemBox{row.block, static_cast<qint16>(item + row.difference)};
            }
        }
        return m;
    }();
    return maps;
}

} // namespace

ItemBox itemBoxOf(qint32 DenpyouKind, qint32 ItemNo) {
    if (DenpyouKind < 0 || DenpyouKind > 8 || ItemNo < 0 || ItemNo >= kItemSlots)
        return {};
    return expandedMaps()[DenpyouKind][ItemNo];
}

qint16 arrayNumberOf(qint32 DenpyouKind, ItemBlock block) {
    if (DenpyouKind == 8 && block != ItemBlock::Meisai)
        return 7;
    return static_cast<qint16>(DenpyouKind);
}

platform::ui::ControlArray<platform::ui::TextBox>& boxArrayOf(slipwindow::Form1& form, qint32 DenpyouKind,
                                                              ItemBlock block) {
    slipwindow::TextArray* boxes = nullptr;
    if (DenpyouKind >= 0 && DenpyouKind <= 8) {
        switch (block) {
        case ItemBlock::Head1:
            boxes = form.head1Boxes(DenpyouKind);
            break;
        case ItemBlock::Meisai:
            boxes = form.meisaiBoxes(DenpyouKind);
            break;
        case ItemBlock::Head2:
            boxes = form.head2Boxes(DenpyouKind);
            break;
        case ItemBlock::None:
            break;
        }
    }
    if (!boxes)
        vb::raise(vb::ErrSubscript);
    return *boxes;
}

qint16 meisaiBoxIndex(qint32 DenpyouKind, qint32 LineNo, qint16 Offset) {
    const qint64 perLine = slipwindow::state().MeisaiFieldsPerLine[DenpyouKind];
    const qint64 base = (static_cast<qint64>(LineNo) - 1) * perLine;
    if (base < std::numeric_limits<qint32>::min() || base > std::numeric_limits<qint32>::max())
        vb::raise(vb::ErrOverflow);
    const qint64 index = base + Offset;
    if (index < std::numeric_limits<qint16>::min() || index > std::numeric_limits<qint16>::max())
        vb::raise(vb::ErrOverflow);
    return static_cast<qint16>(index);
}

PlacedBox placeItem(slipwindow::Form1& form, qint32 DenpyouKind, qint32 ItemNo, qint32 LineNo) {
    const ItemBox where = itemBoxOf(DenpyouKind, ItemNo);
    if (where.block == ItemBlock::None)
        vb::raise(vb::ErrSubscript);
    const qint16 index = where.block == ItemBlock::Meisai ? meisaiBoxIndex(DenpyouKind, LineNo, where.box) : where.box;
    platform::ui::TextBox& box = boxArrayOf(form, DenpyouKind, where.block)(index);
    return {&box, index, arrayNumberOf(DenpyouKind, where.block), where.block};
}

namespace {

qint32 calcBlockOf(ItemBlock block) {
    switch (block) {
    case ItemBlock::Meisai:
        return slipmodel::Meisai;
    case ItemBlock::Head2:
        return slipmodel::Head2;
    default:
        return -1;
    }
}

// calcWrites: the calculation's count of writes before the value was written into the box; a write of the box's
// since, during its own change or leave-field processing too, puts the calculation's value in the data's place.
ReadValueNote& note(const PlacedBox& placed, ReadValueNote::Kind kind, const QString& text, quint64 calcWrites,
                    std::vector<ReadValueNote>& notes) {
    ReadValueNote& n = notes.emplace_back();
    n.kind = kind;
    n.text = text;
    n.block = calcBlockOf(placed.block);
    n.box = placed.index;
    n.calcWrites = calcWrites;
    return n;
}

// Characters of the user-defined area of Shift-JIS (lead bytes F0 to F9): the code page keeps their places, and no
// font prints them, nor does a sender write them. They come of bytes of another encoding read as Shift-JIS.
bool isUserDefined(QChar c) {
    return c.unicode() >= 0xE000 && c.unicode() <= 0xE757;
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
    const auto at = std::find_if(value.cbegin() + start, value.cend(), isUserDefined);
    if (at == value.cend())
        return found;
    found.from = at - value.cbegin();
    found.to = found.from + 1;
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

// A value as a message shows it: controls escaped, and bytes of no character as bytes ("\xF0\x9F\x8D\x8E").
QString shownValue(const QString& read) {
    QString shown;
    qsizetype done = 0;
    for (NoCharacter run = noCharacterIn(read); run.from >= 0; run = noCharacterIn(read, done)) {
        shown += platform::text::escapeControls(read.mid(done, run.from - done)) +
                 hexBytes(run.bytes, QStringLiteral("\\x"), QString());
        done = run.to;
    }
    return shown + platform::text::escapeControls(read.mid(done));
}

} // namespace

QString refusedValueText(slipwindow::Form1& form, const PlacedBox& placed, const QString& read, const QString& words) {
    return texts::valueWords(form.fields().itemTitleOf(*placed.box, placed.index), shownValue(read), words);
}

void putReadValue(slipwindow::Form1& form, const PlacedBox& placed, const QString& read,
                  std::vector<ReadValueNote>& notes, bool changeWhenEqual, std::vector<SentNumber>* sent) {
    fieldengine::FieldEngine& fields = form.fields();
    platform::ui::TextBox& box = *placed.box;
    if (const NoCharacter bytes = noCharacterIn(read); bytes.from >= 0)
        noteRefusedText(
            placed,
            refusedValueText(form, placed, read,
                             texts::noCharacterBytes(hexBytes(bytes.bytes, QString(), QStringLiteral(" ")))),
            notes);
    const fieldengine::ReadValue prepared = fields.prepareReadValue(box, placed.index, read);
    const quint64 calcWrites = fields.calcWriteCount();
    if (sent && placed.block == ItemBlock::Meisai && !prepared.number.isEmpty())
        sent->push_back({placed.index, calcWrites, read, prepared.number});
    if (changeWhenEqual && prepared.boxText == box.text())
        fields.Fnc_Text_T_Change(box, placed.index, placed.arrayNumber);
    else
        box.setText(prepared.boxText);
    if (prepared.cut)
        noteCutValue(form, placed, read, calcWrites, notes);
    fields.Fnc_Text_T_LostFocus(box, placed.index, placed.arrayNumber);
    const fieldengine::ReadValueFault fault = fields.readValueFault(box, placed.index, prepared);
    if (fault != fieldengine::ReadValueFault::None)
        note(placed, ReadValueNote::Kind::Refused,
             refusedValueText(form, placed, read, fieldengine::readValueFaultText(fault)), calcWrites, notes)
            .calcMayReplace =
            fault == fieldengine::ReadValueFault::TooWide || fault == fieldengine::ReadValueFault::Rounded;
}

void noteCutValue(slipwindow::Form1& form, const PlacedBox& placed, const QString& read, quint64 calcWrites,
                  std::vector<ReadValueNote>& notes) {
    note(placed, ReadValueNote::Kind::Cut,
         texts::valueCut(form.fields().itemTitleOf(*placed.box, placed.index), shownValue(read),
                         shownValue(placed.box->text())),
         calcWrites, notes);
}

void noteRefusedText(const PlacedBox& placed, const QString& text, std::vector<ReadValueNote>& notes) {
    note(placed, ReadValueNote::Kind::Refused, text, 0, notes);
}

void noteRefusedValue(slipwindow::Form1& form, const PlacedBox& placed, const QString& read,
                      fieldengine::ReadValueFault fault, std::vector<ReadValueNote>& notes) {
    if (fault != fieldengine::ReadValueFault::None)
        note(placed, ReadValueNote::Kind::Refused,
             refusedValueText(form, placed, read, fieldengine::readValueFaultText(fault)),
             form.fields().calcWriteCount(), notes);
}

} // namespace dataimport
