#pragma once

#include "printing/print_positions.h"

namespace printing {

// Program-wide variables of the print engine.
struct PrintingState {
    PrintPositionTables Positions;
    // Set once the print position files of an old data set were upgraded and written in this run.
    bool PrintStateUpgraded = false;
};

PrintingState& state();
// Back to the state of a fresh start (tests).
void resetState();

} // namespace printing
