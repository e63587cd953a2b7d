/*
 * Holds the detail and footer bases per print form type 0..15, to which Fnc_GetPrintItemNo adds an
 * item number; printItemBases reads one row.
 */
#include "printing/print_item_numbers.h"

#include <iterator>

namespace printing {

namespace {

struct Bases {
    qint16 meisai;
    qint16 footer;
};

// Print form types 0..15.
const Bases kBases[] = {
    {21, 36}, {21, 36}, {21, 36}, {21, 36}, {21, 36}, {21, 36}, {21, 36}, // 0..6
    {23, 37},                                                             // 7
    {13, 26},                                                             // 8
    {14, 29},                                                             // 9
    {18, 28},                                                             // 10
    {8, 17},                                                              // 11
    {15, 25},                                                             // 12
    {9, 20},                                                              // 13
    {9, 26},                                                              // 14
    {21, 36},                                                             // 15
};

} // namespace

// Type 16 and negative types fail and leave both outputs as they were, so Fnc_GetPrintItemNo keeps
// its base of 1. For example, type 8, block 1 and item 2 give 13 + 2 = 15.
bool printItemBases(qint32 PrintDenpyou, qint16& meisaiBase, qint16& footerBase) {
    if (PrintDenpyou < 0 || PrintDenpyou >= qint32(std::size(kBases)))
        return false;
    meisaiBase = kBases[PrintDenpyou].meisai;
    footerBase = kBases[PrintDenpyou].footer;
    return true;
}

} // namespace printing
