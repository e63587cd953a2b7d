#pragma once

#include <QtGlobal>

namespace slipmodel {

struct ItemDefinition;

// What an item's value is to a data read, and so what it gets when it does not fit its box: a number and a date are
// read whole (a number by the strict rule of the data read, a date with its blanks trimmed) and refused when the box
// would blank, round or replace them; a code (a slip, goods or partner number, a class, a check mark) is read with
// its full-width digits, letters and signs as half-width and refused when it is still wider than its box, as a code
// cut short is another code; free text (names, places, remarks) is cut at a whole character, and the cut is said.
enum class ValueKind : quint8 { Number, Date, Code, FreeText };

// The value kind of item `item` (its index in the block's item list) of block `block` (Head1, Meisai, Head2) of slip
// kind `kind` (0..8), whose definition is `definition`: numbers and dates by the input kind; of the plain text items,
// those of the kind's table of codes are codes, the others free text. A text item that also takes numbers (input kind
// 8) is a number when it holds one.
ValueKind valueKindOf(qint32 kind, qint32 block, qint32 item, const ItemDefinition& definition);

// True when the plain text item `item` of block `block` of slip kind `kind` is a code.
bool isCodeItem(qint32 kind, qint32 block, qint32 item);

} // namespace slipmodel
