#pragma once

#include "slipmodel/item_definition.h"

#include <QString>
#include <QtGlobal>

// What leaving an entry box does to its text, by the item's input kind.
namespace fieldengine {

enum class LeaveWrite {
    None,       // the input kind is not formatted
    Silent,     // written with the program-update flag: the change processing does not run for it
    WithChange, // a plain assignment: the change processing runs as for typed text
};

// The text a box of the item holds once it is left: numbers formatted with the item's decimals and thousands
// separators (half up, `maxLength` wide), dates normalised, counts defaulting to "0".
LeaveWrite leaveFieldText(const slipmodel::ItemDefinition& item, int maxLength, const QString& text, QString& out);

// What leaving a box did to a value read into it from a data file, by the item's input kind: nothing that changes
// the value (a number formatted, a date normalised, an empty value left empty or given its count's "0"), or the
// value lost: a number's place taken by blank or "0" because the text is no number, a number blanked because it
// is wider than its box, a number rounded to the box's decimals, a date blanked because it is no date.
enum class ReadValueFault : quint8 { None, NotNumber, TooWide, Rounded, NotDate };
ReadValueFault readValueFault(const slipmodel::ItemDefinition& item, const QString& read, const QString& left);

// The text a value read from a data file is written into a box of the item as: a number of a numeric item in its
// half-width form, which the box's width is made for; any other value as it is.
QString readValueBoxText(const slipmodel::ItemDefinition& item, const QString& read);

// The check digit of a slip number: digits at odd positions count once, at even positions three times; any
// other character keeps its position and adds nothing. 0 for an empty text.
int slipNumberCheckDigit(const QString& text);

} // namespace fieldengine
