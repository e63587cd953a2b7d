#pragma once

#include "platform/vb/typed_marks.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/value_kinds.h"

#include <QString>
#include <QtGlobal>
#include <optional>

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

// What a value read from a data file does not keep in its box: nothing (a number formatted, a date normalised, a
// code made half-width, an empty value left empty or given its count's "0"), or the value lost: text that is no
// number in a number item, a number or code wider than its box (blanked or cut), a number rounded to the box's
// decimals, a date item value that is no date.
enum class ReadValueFault : quint8 { None, NotNumber, TooWide, Rounded, NotDate };

// A value read from a data file made ready for its box by the item's value kind, before the box's width applies.
// A number is read whole by the strict rule of the data read and written plainly ("  1,200.50 " as 1200.5); a date
// is trimmed and read whole, and written as the box shows a date ("2026年12月15日" as 2026/12/15); a code gets its
// full-width forms as half-width and its blanks around it trimmed; free text is written as it is, the box cutting
// it at a whole character. A text item that also takes numbers (input kind 8) is free text when it holds no number.
struct ReadValue {
    QString boxText;                             // what is written into the box
    ReadValueFault fault = ReadValueFault::None; // found before the box: no number, no date, a code too wide
    QString number;                              // a number read: its plain text; else empty
    bool cut = false;                            // free text wider than the box
};
ReadValue prepareReadValue(const slipmodel::ItemDefinition& item, slipmodel::ValueKind kind, const QString& read,
                           int maxLength);
// What leaving the box did to the prepared value: a number blanked because it is too wide for the box, or rounded
// to its decimals; a date emptied.
ReadValueFault readValueFault(const slipmodel::ItemDefinition& item, const ReadValue& prepared, const QString& left);

// The words after "「item」の値「value」" that say what a value does not keep in its box ("は数値ではありません。",
// ...); empty for None.
QString readValueFaultText(ReadValueFault fault);

// What leaving a box does to a value keyed into it, by the item's value kind, as the data read judges a value read:
// NotNumber for text that is no number in a number item, TooWide for a number that is blanked as wider than the
// box, NotDate for a date item's value that is no date; None for whatever leaving keeps, a number rounded to the
// box's decimals included. `left` is the text leaving the box would write (leaveFieldText).
ReadValueFault keyedValueFault(const slipmodel::ItemDefinition& item, slipmodel::ValueKind kind, const QString& keyed,
                               const QString& left);

// The rule by which a box of the item reads an input method's marks (platform/vb/typed_marks.h): a date box the
// date's, a number box the marks of the keys its filter takes; none for codes and free text.
std::optional<platform::vb::EntryRule> typedMarkRule(const slipmodel::ItemDefinition& item, slipmodel::ValueKind kind);

// The check digit of a slip number: digits at odd positions count once, at even positions three times; any
// other character keeps its position and adds nothing. 0 for an empty text.
int slipNumberCheckDigit(const QString& text);

} // namespace fieldengine
