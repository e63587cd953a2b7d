/*
 * Lists the print items that are on by default for each print form type as up to three inclusive
 * runs. defaultPrintOk answers for one item, and Fnc_ReadPrintState sets DPrintOk from it on a
 * reset and for type 15 when it widens an old data set.
 */
#include "printing/print_positions.h"

#include <iterator>

namespace printing {

namespace {

// Print items on by default, as inclusive runs of print item numbers per print form type 0..16.
struct OkRun {
    qint16 first;
    qint16 last;
};
struct OkRow {
    OkRun runs[3];
    // Only the first count runs are read; an unused slot is {0, 0} and would otherwise switch item
    // 0 on.
    int count;
};

const OkRow kDefaultOk[] = {
    {{{2, 14}, {16, 18}, {22, 44}}, 3}, // 0
    {{{2, 14}, {16, 18}, {22, 44}}, 3}, // 1
    {{{2, 14}, {16, 18}, {22, 44}}, 3}, // 2
    {{{2, 14}, {16, 18}, {22, 44}}, 3}, // 3
    {{{2, 14}, {16, 18}, {22, 44}}, 3}, // 4
    {{{2, 14}, {16, 18}, {22, 44}}, 3}, // 5
    {{{2, 14}, {16, 18}, {22, 44}}, 3}, // 6
    {{{2, 22}, {24, 47}, {}}, 2},       // 7
    {{{1, 34}, {}, {}}, 1},             // 8
    {{{1, 40}, {}, {}}, 1},             // 9
    {{{1, 32}, {}, {}}, 1},             // 10
    {{{2, 20}, {}, {}}, 1},             // 11
    {{{1, 14}, {16, 29}, {}}, 2},       // 12
    {{{2, 29}, {}, {}}, 1},             // 13
    {{{2, 35}, {}, {}}, 1},             // 14
    {{{2, 14}, {16, 20}, {22, 44}}, 3}, // 15
    {{{}, {}, {}}, 0},                  // 16: none
};

} // namespace

bool defaultPrintOk(qint32 PrintDenpyou, qint32 PrintItemNo) {
    if (PrintDenpyou < 0 || PrintDenpyou >= qint32(std::size(kDefaultOk)))
        return false;
    const OkRow& row = kDefaultOk[PrintDenpyou];
    // For example, type 7 with item 23 falls between the runs 2..22 and 24..47, so it is off. Type
    // 16 has no runs, so every item of it is off.
    for (int i = 0; i < row.count; ++i) {
        if (PrintItemNo >= row.runs[i].first && PrintItemNo <= row.runs[i].last)
            return true;
    }
    return false;
}

} // namespace printing
