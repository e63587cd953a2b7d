#include "dataimport/read/slip_shelf.h"

#include "platform/vb/array.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slipmodel_state.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace dataimport {

namespace {

// A read keeps as many slips as whole records would fill in 2 GB, as in a 32-bit process (run-time error 7 beyond):
// the compact form changes the memory the slips take, not how many a read may hold.
void checkRoomFor(qint64 slips) {
    if (slips > std::numeric_limits<int>::max() / qint64(sizeof(slipmodel::ReadDenpyouRecord)))
        platform::vb::raise(platform::vb::ErrOutOfMemory);
}

} // namespace

void KeptSlips::fileCounted(qint32 first, qint32 slips) {
    keepFilled();
    slipmodel::SlipModelState& sm = slipmodel::state();
    sm.ReadSlipCount = first + slips;
    checkRoomFor(sm.ReadSlipCount);
    sm.ReadSlipBuffer.redimPreserve(0, sm.ReadSlipCount - 1);
}

slipmodel::ReadDenpyouRecord& KeptSlips::slot(qint32 slot) {
    if (slot == filledSlot_)
        return filled_;
    keepFilled();
    slipmodel::SlipModelState& sm = slipmodel::state();
    // The buffer follows, so that the count never names a slip that is not there.
    if (slot > sm.ReadSlipBuffer.ubound()) {
        checkRoomFor(qint64(slot) + 1);
        sm.ReadSlipBuffer.redimPreserve(0, slot);
        sm.ReadSlipCount = slot + 1;
    }
    // From what the slot holds: a slip stored there and then refused is written over by the next, as in place.
    filled_ = sm.ReadSlipBuffer[slot].record();
    filledPlace_ = {};
    filledSlot_ = slot;
    return filled_;
}

void KeptSlips::placed(qint32 slot, qint32 slipOfFile, const QString& number) {
    if (slot == filledSlot_)
        filledPlace_ = {slipOfFile, number};
}

void KeptSlips::keepFilled() {
    if (filledSlot_ < 0)
        return;
    slipmodel::SlipModelState& sm = slipmodel::state();
    if (sm.ReadSlipBuffer.isAllocated() && filledSlot_ >= sm.ReadSlipBuffer.lbound() &&
        filledSlot_ <= sm.ReadSlipBuffer.ubound()) {
        slipmodel::StoredReadSlip kept(filled_);
        kept.setPlace(filledPlace_);
        sm.ReadSlipBuffer[filledSlot_] = std::move(kept);
    }
    filledPlace_ = {};
    filledSlot_ = -1;
}

void KeptSlips::readEnded(qint32 stored) {
    keepFilled();
    slipmodel::SlipModelState& sm = slipmodel::state();
    // A buffer that could not be had at all holds no slip (and has no bounds to ask for).
    const qint32 kept = sm.ReadSlipBuffer.isAllocated() ? std::min(stored, sm.ReadSlipBuffer.ubound() + 1) : 0;
    if (kept <= 0)
        sm.ReadSlipBuffer = {};
    else if (sm.ReadSlipBuffer.ubound() != kept - 1)
        sm.ReadSlipBuffer.redimPreserve(0, kept - 1);
    sm.ReadSlipCount = kept;
}

} // namespace dataimport
