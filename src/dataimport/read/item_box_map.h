#pragma once

#include "dataimport/read/write_result.h"
#include "slipmodel/slip_catalogue.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace slipwindow {
class Form1;
}
namespace fieldengine {
enum class ReadValueFault : quint8; // slipwindow/fieldengine/leave_format.h
}
namespace platform::ui {
class TextBox;
template <class T>
class ControlArray;
} // namespace platform::ui

// Which entry box of the slip window receives each item of a data layout. One map per slip kind, shared by the
// three ways a value reaches a slip: fixed-length records, CSV columns and the layout's fixed values.
namespace dataimport {

enum class ItemBlock : qint8 { None, Head1, Meisai, Head2 };

// Where a layout item goes: the block and, for header 1 and the footer, the box index in the kind's array; for
// a detail item, the offset within a detail line. Check items and numbers outside the kind give block None.
struct ItemBox {
    ItemBlock block = ItemBlock::None;
    qint16 box = -1;
};

// The box of an item; block None outside the kind's blocks (or for a kind outside 0..8).
ItemBox itemBoxOf(qint32 DenpyouKind, qint32 ItemNo);

// The array number the field engine takes with a box: the slip kind, except 7 for the header-1 and footer boxes
// of kind 8, which are kind 7's.
qint16 arrayNumberOf(qint32 DenpyouKind, ItemBlock block);

// The entry-box array of a block of the kind on the window (kind 8: kind 7's header-1 and footer arrays). Error 9
// for a kind outside 0..8 or block None.
platform::ui::ControlArray<platform::ui::TextBox>& boxArrayOf(slipwindow::Form1& form, qint32 DenpyouKind,
                                                              ItemBlock block);

// The box index of a detail item's offset on line `LineNo` (from 1): (line - 1) x the kind's boxes per line +
// offset, worked out in 32 bits and narrowed to the 16-bit index of a control array; an overflow at either step
// raises error 6. A line below 1 gives a negative index, which no array holds.
qint16 meisaiBoxIndex(qint32 DenpyouKind, qint32 LineNo, qint16 Offset);

// The entry box of an item of a block on the window and its index: header 1 and the footer by the map, a detail
// item on line `LineNo`. Error 9 for an item outside the block, 340 for an index the array does not hold.
struct PlacedBox {
    platform::ui::TextBox* box;
    qint16 index;
    qint16 arrayNumber;
    ItemBlock block = ItemBlock::None;
};
PlacedBox placeItem(slipwindow::Form1& form, qint32 DenpyouKind, qint32 ItemNo, qint32 LineNo);

// A value read from a data file into the entry box of an item, as keyed input: made ready by the item's value kind
// (fieldengine::prepareReadValue), written into the box, whose change processing runs as for typed text (with
// changeWhenEqual, also when the text is the box's already), and the box left; what the box did not keep of it is
// added to `notes`: a value refused (no number, no date, a number or code wider than its box, a number rounded, bytes
// of no Shift-JIS character), which refuses its slip (a number blanked or rounded not where the calculation writes
// over it), or free text cut to the box's width. A number written into a detail box is added to `sent`, if given.
void putReadValue(slipwindow::Form1& form, const PlacedBox& placed, const QString& read,
                  std::vector<ReadValueNote>& notes, bool changeWhenEqual = false,
                  std::vector<SentNumber>* sent = nullptr);
// Free text `read` that the box took cut to its width, noted with the value kept.
void noteCutValue(slipwindow::Form1& form, const PlacedBox& placed, const QString& read, quint64 calcWrites,
                  std::vector<ReadValueNote>& notes);
// A refusal of the value of the box, in its message's words ("「商品コード」の値「…」は、…").
void noteRefusedText(const PlacedBox& placed, const QString& text, std::vector<ReadValueNote>& notes);
// The same note for a fault found before the box (none: nothing).
void noteRefusedValue(slipwindow::Form1& form, const PlacedBox& placed, const QString& read,
                      fieldengine::ReadValueFault fault, std::vector<ReadValueNote>& notes);
// The words of a refused value of the box: "「数量」の値「3X」" and `words` (the value's controls escaped, and bytes of
// no Shift-JIS character shown as bytes, "\xF0\x9F\x8D\x8E").
QString refusedValueText(slipwindow::Form1& form, const PlacedBox& placed, const QString& read, const QString& words);

// The department-store sub-type box (header-1 box 24 of kind 0) and the digit the print form type gives it:
// "0".."6" for types 0..6, "7" for type 15, "" for any other type (the box is then left alone).
inline constexpr qint16 SubTypeBoxIndex = 24;
using slipmodel::subTypeDigitOf;

} // namespace dataimport
