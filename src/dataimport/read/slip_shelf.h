#pragma once

#include "slipmodel/slip_records.h"
#include "slipmodel/stored_read_slip.h"

#include <QString>
#include <QtGlobal>

// Where each slip of a read goes once it is whole. Whoever starts the read picks: the window keeps every slip in the
// read-slip buffer, to page through and print again; the batch run prints each slip as it is read and keeps none, so
// that its memory does not grow with its files.
namespace dataimport {

class SlipShelf {
public:
    virtual ~SlipShelf() = default;
    // The slips of a file are about to be read into slots `first` to `first + slips - 1`.
    virtual void fileCounted(qint32 first, qint32 slips) = 0;
    // Where the slip of slot `slot` is stored (counted or not: a file changed between its passes in a way its stamp
    // does not tell may hold more slips than were counted).
    virtual slipmodel::ReadDenpyouRecord& slot(qint32 slot) = 0;
    // The slip stored into slot `slot` is read: the `slipOfFile`-th of its file, numbered `number` as the data gives
    // it.
    virtual void placed(qint32 /*slot*/, qint32 /*slipOfFile*/, const QString& /*number*/) {}
    // Whether the slips stay, to be paged through (what the calculation could not hold of each is kept with it).
    virtual bool keepsSlips() const = 0;
    // Whether a slip without a detail line stays, for the clerk to key its lines; else it is refused as its print
    // would refuse it.
    virtual bool takesSlipsWithoutLines() const { return false; }
    // The read is over (or ended by a failure) with `stored` slips read: the buffer holds as many as it kept.
    virtual void readEnded(qint32 stored) = 0;
};

// The window's read: every slip in the read-slip buffer (ReadSlipBuffer, ReadSlipCount), kept as it is stored there
// (StoredReadSlip: its lines with data only, and its place in its file) once the read has gone on to another slot or
// ended; the slot being filled is a whole record meanwhile. A read whose slips all go to print next (`toPrint`,
// 読込印刷) takes no slip without a detail line, as the batch run takes none.
class KeptSlips final : public SlipShelf {
public:
    explicit KeptSlips(bool toPrint = false)
        : toPrint_(toPrint) {}
    bool takesSlipsWithoutLines() const override { return !toPrint_; }
    void fileCounted(qint32 first, qint32 slips) override;
    slipmodel::ReadDenpyouRecord& slot(qint32 slot) override;
    void placed(qint32 slot, qint32 slipOfFile, const QString& number) override;
    bool keepsSlips() const override { return true; }
    void readEnded(qint32 stored) override;

private:
    // The slot being filled into the buffer, where it is still there.
    void keepFilled();

    const bool toPrint_;
    slipmodel::ReadDenpyouRecord filled_;
    slipmodel::StoredReadSlip::Place filledPlace_;
    qint32 filledSlot_ = -1; // none
};

// The batch run: no slip is kept; each is stored only to be checked and printed, in the place of the one before, and
// the read-slip buffer stays empty.
class SlipsNotKept final : public SlipShelf {
public:
    void fileCounted(qint32, qint32) override {}
    slipmodel::ReadDenpyouRecord& slot(qint32) override { return slip_; }
    bool keepsSlips() const override { return false; }
    void readEnded(qint32) override {}

private:
    slipmodel::ReadDenpyouRecord slip_;
};

} // namespace dataimport
