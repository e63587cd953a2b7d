#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>
#include <optional>
#include <vector>

// What a record of a data file, or the data layout's fixed values, give the items of a slip, item by item: the record
// sources and the fixed values hand them out without a window, and the slip builder alone writes them into the boxes.
namespace datafiles {

// A fault a value was found with before its box takes it, refused with it: the value as the message shows it and the
// words of the refusal that follow it ("は、閉じた引用符（"）の後に文字が続いています。").
struct ValueFault {
    QString shown;
    QString words;
};

struct ItemValue {
    enum class Put : quint8 {
        Read,       // `value` read into the box as a value of the data: the box's reading, change and leave-field
                    // processing, as for keyed input
        AsItStands, // `value` written as it stands, then the box left (a blank fixed value, or one the layout puts
                    // before or after a fixed-length value)
        Leave,      // the box keeps its own text and is left (an item a fixed-length record does not give)
        Unreadable, // no value could be made of the data (a number beyond the amount's range): the box is left, and
                    // the value `read` is refused as wider than its box
        SubType,    // the department store's sub-type box (no item's) takes the digit `value` of the layout's print
                    // form type
    };
    Put put = Put::Read;
    qint16 item = -1; // the layout item
    QString value;
    QString read;                     // as the data gives it: a footer's value, held against the slip's totals
    bool given = false;               // a value of the data file, not of the layout
    bool changeWhenEqual = false;     // the change processing runs also when the box holds the value already
    bool sendsNumber = false;         // a number written into a detail box is held against the line's calculation
    std::vector<ValueFault> faults;   // found before the box takes the value
    std::optional<QString> notNumber; // a part of a numeric field that holds text but no number (read as 0)
    bool endedByLine = false;         // the record's line ended inside the field: `read` is its beginning only
    bool endedBeforeField = false;    // the record's line ended before the field began: nothing of it was read
    bool endedByNul = false;          // NUL bytes run from inside the field to the record's end: `read` is the
                                      // beginning of a value whose rest was not written, or was lost
};

// The values of the items of one block (or of the fixed values' blocks), in the order they are written. `failed`:
// making them stopped at a failure (`fault` its cause) after the values given; the read then refuses the slip.
struct BlockValues {
    std::vector<ItemValue> items;
    bool failed = false;
    QString fault;

    BlockValues& fail(const std::exception& failure);
};

// The value that gives the department store's sub-type box the digit `digit` of the layout's print form type; none for
// an empty digit (a type of another kind, whose box is left alone).
inline void addSubTypeDigit(const QString& digit, std::vector<ItemValue>& values) {
    if (digit.isEmpty())
        return;
    ItemValue& value = values.emplace_back();
    value.put = ItemValue::Put::SubType;
    value.value = digit;
}

} // namespace datafiles
