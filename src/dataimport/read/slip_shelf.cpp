#include "dataimport/read/slip_shelf.h"

#include "platform/vb/array.h"
#include "slipmodel/slipmodel_state.h"

#include <algorithm>

namespace dataimport {

void KeptSlips::fileCounted(qint32 first, qint32 slips) {
    slipmodel::SlipModelState& sm = slipmodel::state();
    sm.ReadSlipCount = first + slips;
    sm.ReadSlipBuffer.redimPreserve(0, sm.ReadSlipCount - 1);
}

slipmodel::ReadDenpyouRecord& KeptSlips::slot(qint32 slot) {
    slipmodel::SlipModelState& sm = slipmodel::state();
    // The buffer follows, so that the count never names a slip that is not there.
    if (slot > sm.ReadSlipBuffer.ubound()) {
        sm.ReadSlipBuffer.redimPreserve(0, slot);
        sm.ReadSlipCount = slot + 1;
    }
    return sm.ReadSlipBuffer[slot];
}

void KeptSlips::readEnded(qint32 stored) {
    slipmodel::SlipModelState& sm = slipmodel::state();
    // A buffer that could not be had at all holds no slip (and has no bounds to ask for).
    const qint32 kept = sm.ReadSlipBuffer.isAllocated() ? std::min(stored, sm.ReadSlipBuffer.ubound() + 1) : 0;
    if (kept <= 0)
        sm.ReadSlipBuffer = platform::vb::Array<slipmodel::ReadDenpyouRecord>();
    else if (sm.ReadSlipBuffer.ubound() != kept - 1)
        sm.ReadSlipBuffer.redimPreserve(0, kept - 1);
    sm.ReadSlipCount = kept;
}

} // namespace dataimport
