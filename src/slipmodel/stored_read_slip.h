#pragma once

#include "slipmodel/slip_records.h"

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace slipmodel {

// A read slip as the read-slip buffer keeps it: its header, and only the detail lines that hold something, each with
// its slot among the ReadSlipMeisaiCount lines of the window. The whole record takes every slot of the window whether
// the slip has a line there or not (5.8 KB a slip), and a read keeps thousands. record() gives back the record as it
// was kept, field for field.
//
// With it go what the record does not hold: where the slip stands in the file it was read from, and what the window's
// prints made of it, so that the move of the read files keeps a file one of whose slips did not print (or may have)
// and names that slip.
class StoredReadSlip {
public:
    // The slip's place in its file (the file of its header's ReadFileNo): the file's slips counted from 1, those the
    // read refused among them, and its number as the data gives it (0 and "": not known).
    struct Place {
        qint32 slipOfFile = 0;
        QString number;
    };
    // What the prints of the slip made of it, the most that one did: a slip on paper stays printed whatever a later
    // print of it does, and one that a print server may have printed stays so after a print that surely did not.
    enum class Printed : quint8 { NotTried, NotPrinted, MayHavePrinted, Printed };

    StoredReadSlip() = default;
    explicit StoredReadSlip(const ReadDenpyouRecord& record);

    ReadDenpyouRecord record() const;
    const DenpyouHeadRecord& head() const { return head_; }
    // The detail lines kept: those that differ from a blank line.
    qsizetype linesKept() const { return qsizetype(lines_.size()); }
    // The slip kept anew from `record` (the window's edits stored into it), its place and prints kept with it.
    void keep(const ReadDenpyouRecord& record);

    const Place& place() const { return place_; }
    void setPlace(Place place) { place_ = std::move(place); }
    Printed printed() const { return printed_; }
    // A print of the slip tried, and what it made of it.
    void notePrint(Printed printed) { printed_ = printed > printed_ ? printed : printed_; }

private:
    struct Line {
        int slot = 0;
        DenpyouMeisaiRecord record;
    };
    DenpyouHeadRecord head_;
    std::vector<Line> lines_;
    Place place_;
    Printed printed_ = Printed::NotTried;
};

} // namespace slipmodel
