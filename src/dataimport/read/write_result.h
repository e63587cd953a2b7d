#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>
#include <vector>

// What writing values read into the slip's entry boxes found, handed back by every setter (the columns of a CSV
// line, the items of a fixed-length record, the layout's fixed values, the blank-line texts): why it stopped, and
// what the boxes did not keep of the values.
namespace dataimport {

// A value read that its box did not keep as it stands.
struct ReadValueNote {
    enum class Kind : quint8 {
        Refused, // blanked, rounded, replaced or cut where it must not be: its slip is not stored or printed
        Cut,     // free text cut at a whole character to its box's width: the slip is stored and printed
        Said,    // read as the data gives it, and said (a year that two digits print as another century's)
    };
    Kind kind = Kind::Refused;
    // As the message names it: "「数量」の値「3X」は数値ではありません。", or for a cut
    // "「商品名」の値「…」は欄の幅を超えるため「…」として読み込みました。".
    QString text;
    // The box (block slipmodel::Meisai or Head2 and its index; -1 for another block) and the calculation's count of
    // writes when the value was set: a number the calculation has written over since is not the slip's value.
    qint32 block = -1;
    qint32 box = -1;
    quint64 calcWrites = 0;
    // The value was a number its box blanked (too wide) or rounded: where the calculation fills the box, its own
    // value stands instead, and is held against the data's (an amount, a total). Any other fault refuses the slip
    // whatever the calculation writes over the value since (a 金額 that is no number).
    bool calcMayReplace = false;
};

// A number read into a detail box, which the slip's calculation may fill (a line's 金額): what the data gives, held
// against what the calculation makes of its line once the line is written.
struct SentNumber {
    qint32 box = -1;        // its index in the kind's detail boxes
    quint64 calcWrites = 0; // the calculation's count of writes when it was set
    QString read;           // as the data gives it
    QString number;         // its plain text ("1200.5")
};

// A footer (header-2) value set from the data: its box's index in the kind's array, the value as the data gives it
// (a fixed-length field as it stands, trimmed) and as it went into the box.
struct FooterValue {
    qint32 box = -1;
    QString read;
    QString value;
};

struct WriteResult {
    // The setter stopped at a failure (`fault` its cause): the boxes after the failing one keep their texts.
    bool failed = false;
    QString fault;
    // What the boxes did not keep of the values written, in the order they were written.
    std::vector<ReadValueNote> notes;
    // The footer values written, in the order they were written.
    std::vector<FooterValue> footerValues;
    // The numbers written into detail boxes, in the order they were written.
    std::vector<SentNumber> sentNumbers;

    // True when the setter wrote its whole block.
    explicit operator bool() const { return !failed; }
    // The setter stopped at `failure`.
    WriteResult& fail(const std::exception& failure);
};

} // namespace dataimport
