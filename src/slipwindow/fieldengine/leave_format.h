#pragma once

#include "platform/text/typed_marks.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/value_kinds.h"

#include <QDate>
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

// The date `days` days after `from`, as the slip's date boxes write it ("yyyy/MM/dd"): the follow-up dates of the
// leave-field processing; none for a result outside the calendar (years 100 to 9999).
std::optional<QString> dateAfter(const QDate& from, qint32 days);

// What a value read from a data file or keyed into a box does not keep in its box: nothing (a number formatted, a
// date normalised, a code made half-width, an empty value left empty or given its count's "0"), or the value lost:
// text that is no number in a number item (a comma anywhere but between groups of three digits included), a number
// or code wider than its box (blanked or cut), a number rounded to the box's decimals, a date item value that is no
// date or gives no day.
enum class ReadValueFault : quint8 { None, NotNumber, TooWide, Rounded, NotDate, NoDay };

// The one reading of a value for its box, whether a data file sent it or a clerk keyed it: by the item's value kind,
// before the box's width applies. A number is read whole by the strict rule of the data read
// (platform::vb::dataNumberText: thousands commas only between groups of three digits) and written plainly
// ("  1,200.50 " as 1200.5); a date is read whole by common::readItemDate, and written as the box shows a date
// ("2026年12月15日" as 2026/12/15); a code gets its full-width forms as half-width and its blanks around it trimmed;
// free text is written as it is, the box cutting it at a whole character. A text item that also takes numbers (input
// kind 8) is free text when it holds no number.
struct ReadValue {
    QString boxText;                             // what is written into the box
    ReadValueFault fault = ReadValueFault::None; // found before the box: no number, no date, a code too wide
    QString number;                              // a number read: its plain text; else empty
    bool cut = false;                            // free text wider than the box
    slipmodel::ValueKind kind = slipmodel::ValueKind::FreeText; // the box's kind of value
};
ReadValue prepareReadValue(const slipmodel::ItemDefinition& item, slipmodel::ValueKind kind, const QString& read,
                           int maxLength);
// What leaving the box did to the prepared value: a number blanked because it is too wide for the box, or rounded
// to its decimals; a date emptied.
ReadValueFault readValueFault(const slipmodel::ItemDefinition& item, const ReadValue& prepared, const QString& left);

// The words after "「item」の値「value」" that say what a value does not keep in its box ("は数値ではありません。",
// ...); empty for None.
QString readValueFaultText(ReadValueFault fault);

// A calculated value that its box cannot show, named by the item's title and, on a detail line, the line (from 0; -1
// for a footer item): "1 行目の「金額」の計算結果 19999998000 が欄の桁数を超えています。"
QString calcOverflowText(qint32 line, const QString& title, const QString& value);

// A control character in a value (a C0 control, DEL or a C1 control): no value of a slip holds one, whether a data
// file sent it (a tab, a line break inside a quoted field, an escape sequence) or a clerk pasted it (a spreadsheet
// row, a cell of two lines), for the box would show it as a blank or as nothing and the paper would print a gap where
// the value has a character. The words that refuse the value, naming its first one ("はタブ（0x09）を含んでいます。",
// "は改行（0x0A）を含んでいます。", "は NUL 文字（0x00）を含んでいます。"); empty for a value without one.
QString controlCharacterWords(const QString& value);

// The number fields of the form that a value is tried against: every one (a fixed value of a data layout, which
// serves every printer pattern), or those the current printer pattern prints (a value keyed into the window).
enum class FormFields : quint8 { Every, Printed };
// The words that refuse a value of item `item` of `block` (its index in the block's item list) whose box holds `left`
// once left, its reading having found `fault` (readValueFault): the fault's words, else, for a number that a field of
// the form of `printDenpyou` would print blank, slipprinters::blankedNumberWords; empty when box and form keep it.
QString valueRefusalWords(ReadValueFault fault, qint32 printDenpyou, slipmodel::HeadKind block, qint32 item,
                          const QString& left, FormFields fields);

// What leaving a box of `maxLength` bytes would do to a value keyed into it: the fault of prepareReadValue, then what
// readValueFault finds in the text leaving the box writes (leaveFieldText), exactly as a value read from a data file
// is judged; None for codes and free text, which the box's width held as they were typed. `left`, when asked for, is
// that text (the value as keyed where leaving does not come to write it).
ReadValueFault keyedValueFault(const slipmodel::ItemDefinition& item, slipmodel::ValueKind kind, const QString& keyed,
                               int maxLength, QString* left = nullptr);

// Whether a box of an item of input kind `inputKind` takes what is keyed whatever its width: a date, which is read
// whole when the box is left ("2026年12月24日" is wider than the 2026/12/24 it gives) and kept as typed when no
// reading makes a date of it. Any other box is cut at its item's width as it is keyed.
bool keyedWhole(qint16 inputKind);
// The MaxLength of a box of such an item of `byteWidth` bytes: that width, or none (0) where it is keyed whole.
int keyedBoxWidth(qint16 inputKind, qint16 byteWidth);

// The rule by which a box of the item reads an input method's marks (platform/text/typed_marks.h): a date box the
// date's, a number box the marks of the keys its filter takes; none for codes and free text.
std::optional<platform::text::EntryRule> typedMarkRule(const slipmodel::ItemDefinition& item,
                                                       slipmodel::ValueKind kind);

// The check digit of a slip number: digits at odd positions count once, at even positions three times; any
// other character keeps its position and adds nothing. 0 for an empty text.
int slipNumberCheckDigit(const QString& text);

} // namespace fieldengine
