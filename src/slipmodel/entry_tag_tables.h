/*
 * Declares the box-range rows and per-kind tables that map entry boxes to items.
 */
#pragma once

namespace slipmodel {

struct BoxRange {
    int first;
    int last;
    int item;
    bool step;
    int label;
    int column;
};

struct BoxTable {
    const BoxRange* rows;
    int count;
};

extern const BoxTable kEntryBoxTables[9][3];

} // namespace slipmodel
