#pragma once

#include "slipmodel/slip_records.h"

#include <QtGlobal>
#include <vector>

namespace slipmodel {

// A read slip as the read-slip buffer keeps it: its header, and only the detail lines that hold something, each with
// its slot among the ReadSlipMeisaiCount lines of the window. The whole record takes every slot of the window whether
// the slip has a line there or not (5.8 KB a slip), and a read keeps thousands. record() gives back the record as it
// was kept, field for field.
class StoredReadSlip {
public:
    StoredReadSlip() = default;
    explicit StoredReadSlip(const ReadDenpyouRecord& record);

    ReadDenpyouRecord record() const;
    const DenpyouHeadRecord& head() const { return head_; }
    // The detail lines kept: those that differ from a blank line.
    qsizetype linesKept() const { return qsizetype(lines_.size()); }

private:
    struct Line {
        int slot = 0;
        DenpyouMeisaiRecord record;
    };
    DenpyouHeadRecord head_;
    std::vector<Line> lines_;
};

} // namespace slipmodel
