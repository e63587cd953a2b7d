#pragma once

#include "datafiles/item_box_map.h"
#include "datafiles/item_values.h"
#include "datafiles/read_layout.h"

#include <QByteArray>
#include <QtGlobal>
#include <vector>

// Fixed-length records: every item of a block is cut from the record (field extraction, field_extract.h), also when
// the item is not used, so that its box, which then keeps the text it already held (a fixed value, the new slip's
// text), is left and formatted like keyed input.
namespace datafiles {

// The values record `strPara_Data` gives the items of block `Block` of the layout's slip kind (one walk serves the
// nine kinds), in item order: for kind 0's header the sub-type digit of the layout's print form type first, and its
// store codes (items 1..4) not from the record. NULs at a field's end are padding, blanks; one before its end stays
// in the value read (the builder refuses it). A field cut through a double-byte character refuses its value; so does
// a numeric field of text that holds no number, and one that reads as a number beyond the amount's range. A record
// that is a text line (record size kind 5) and ends inside a field marks that field's value as ended by the line
// (`endedByLine`). A failure that stops the values (a kind outside 0..8, an item the layout does not have) comes back
// with the values before it.
BlockValues recordBlockValues(const ReadLayout& Layout, ItemBlock Block, const QByteArray& strPara_Data);

// The bytes of a record that an item of the layout reads: `first` to `last`, counted from 1, both included.
struct FieldBytes {
    qint16 item = 0;
    qint32 first = 0;
    qint32 last = 0;
};
// The fields the layout reads from a record that gives block `Block` (None: every block, as a record that carries the
// whole slip does), and its mark item (item 0): each part of an item that takes two, in item order; the items not
// used or without a place are left out. Raises the run-time error of a kind outside 0..8.
std::vector<FieldBytes> recordFields(const ReadLayout& Layout, ItemBlock Block);

} // namespace datafiles
