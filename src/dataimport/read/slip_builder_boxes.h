#pragma once

#include "datafiles/item_box_map.h"
#include "datafiles/item_values.h"
#include "dataimport/read/write_result.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace slipwindow {
class Form1;
}
namespace fieldengine {
class FieldEngine;
enum class ReadValueFault : quint8; // slipwindow/fieldengine/leave_format.h
} // namespace fieldengine
namespace platform::ui {
class TextBox;
template <class T>
class ControlArray;
} // namespace platform::ui

// The slip builder's hands on the main window: the entry boxes of a slip's items, and the writing of the values a
// record or the data layout gives them, each taken as keyed input is (the box's reading of the value, its change and
// leave-field processing). The record sources hand out values and know no window; only the slip builder writes into
// it, through these.
namespace dataimport {

// The entry box of an item of a block on the window, its index and the array number the field engine takes with it.
struct PlacedBox {
    platform::ui::TextBox* box;
    qint16 index;
    qint16 arrayNumber;
    datafiles::ItemBlock block = datafiles::ItemBlock::None;
};

class SlipBoxes {
public:
    explicit SlipBoxes(slipwindow::Form1& form)
        : form_(form) {}

    slipwindow::Form1& form() const { return form_; }
    fieldengine::FieldEngine& fields() const;

    // The entry-box array of a block of the kind on the window (kind 8: kind 7's header-1 and footer arrays). Error 9
    // for a kind outside 0..8 or block None.
    platform::ui::ControlArray<platform::ui::TextBox>& boxes(qint32 DenpyouKind, datafiles::ItemBlock block) const;
    // The entry box of an item: header 1 and the footer by the map, a detail item on line `LineNo` (from 1). Error 9
    // for an item outside the kind's blocks, 340 for an index the array does not hold.
    PlacedBox place(qint32 DenpyouKind, qint32 ItemNo, qint32 LineNo) const;

    // The values into the boxes of their items of slip kind `DenpyouKind` (detail items on line `LineNo`), in their
    // order, each as its `put` says. What the boxes did not keep of them comes back with the result, with the footer
    // values of the data and the numbers written into detail boxes; so does a failure that stopped the writing (a box
    // the kind does not have, or the failure that stopped the making of the values after the last of them): the boxes
    // written before keep their texts, and the read refuses the slip.
    WriteResult write(qint32 DenpyouKind, qint32 LineNo, const datafiles::BlockValues& values) const;
    // The footer values of the data among `values` (a block of slip kind `DenpyouKind`), as write() gives them back,
    // without writing them. Error 9 for an item outside the kind's blocks.
    std::vector<FooterValue> footerValuesOf(qint32 DenpyouKind, const datafiles::BlockValues& values) const;
    // The values of detail line `LineNo` (from 1) as write() writes them; a line beyond the kind's lines per slip, or
    // below 1, takes nothing.
    WriteResult writeLine(qint32 DenpyouKind, qint32 LineNo, const datafiles::BlockValues& values) const;

    // A value read from a data file into the entry box of an item, as keyed input: made ready by the item's value kind
    // (fieldengine::prepareReadValue), written into the box, whose change processing runs as for typed text (with
    // changeWhenEqual, also when the text is the box's already), and the box left; what the box did not keep of it is
    // added to `notes`: a value refused (no number, no date, a number or code wider than its box, a number rounded,
    // bytes of no Shift-JIS character), which refuses its slip (a number blanked or rounded not where the calculation
    // writes over it), or free text cut to the box's width. A number written into a detail box is added to `sent`, if
    // given. `given`: a value the data file sends (not the layout's), whose date is judged as a date sent.
    void putReadValue(const PlacedBox& placed, const QString& read, std::vector<ReadValueNote>& notes,
                      bool changeWhenEqual = false, std::vector<SentNumber>* sent = nullptr, bool given = false) const;
    // A date the data file sent (`read`), which its box read as `date` ("yyyy/mm/dd"): a day alone is refused, a year
    // two digits would print as another century's said.
    void judgeSentDate(const PlacedBox& placed, const QString& read, const QString& date, quint64 calcWrites,
                       std::vector<ReadValueNote>& notes) const;
    // Free text `read` that the box took cut to its width, noted with the value kept.
    void noteCutValue(const PlacedBox& placed, const QString& read, quint64 calcWrites,
                      std::vector<ReadValueNote>& notes) const;
    // A refusal of the value of the box, in its message's words ("「商品コード」の値「…」は、…").
    static void noteRefusedText(const PlacedBox& placed, const QString& text, std::vector<ReadValueNote>& notes);
    // The same note for a fault found before the box (none: nothing).
    void noteRefusedValue(const PlacedBox& placed, const QString& read, fieldengine::ReadValueFault fault,
                          std::vector<ReadValueNote>& notes) const;
    // The words of a refused value of the box: "「数量」の値「3X」" and `words` (the value's controls escaped, and
    // bytes of no Shift-JIS character shown as bytes, "\xF0\x9F\x8D\x8E").
    QString refusedValueText(const PlacedBox& placed, const QString& read, const QString& words) const;

private:
    slipwindow::Form1& form_;
};

} // namespace dataimport
