/*
 * Packs a read slip record into its header and its non-blank detail lines, each kept with its
 * slot, and unpacks it again. The constructor counts the held lines first, so the vector is
 * reserved once. keep rebuilds through the constructor and leaves place and print state as they
 * were.
 */
#include "slipmodel/stored_read_slip.h"

namespace slipmodel {

StoredReadSlip::StoredReadSlip(const ReadDenpyouRecord& record)
    : head_(record) {
    static const DenpyouMeisaiRecord blank;
    bool holds[ReadSlipMeisaiCount];
    std::size_t count = 0;
    for (int slot = 0; slot < ReadSlipMeisaiCount; ++slot)
        count += (holds[slot] = !(record.Meisai[std::size_t(slot)] == blank)) ? 1 : 0;
    // Exactly as many as it holds: thousands of slips keep no spare room.
    lines_.reserve(count);
    for (int slot = 0; slot < ReadSlipMeisaiCount; ++slot) {
        if (holds[slot])
            lines_.push_back({slot, record.Meisai[std::size_t(slot)]});
    }
}

void StoredReadSlip::keep(const ReadDenpyouRecord& record) {
    StoredReadSlip kept(record);
    // Only the header and lines are moved over, so place_ and printed_ keep their values.
    head_ = std::move(kept.head_);
    lines_ = std::move(kept.lines_);
}

ReadDenpyouRecord StoredReadSlip::record() const {
    ReadDenpyouRecord record;
    // Slots without a kept line are left as the fresh record has them.
    static_cast<DenpyouHeadRecord&>(record) = head_;
    for (const Line& line : lines_)
        record.Meisai[std::size_t(line.slot)] = line.record;
    return record;
}

} // namespace slipmodel
