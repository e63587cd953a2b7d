/*
 * Holds two tables per slip kind 0..8 for the standard layout: the item numbering of its header,
 * detail and footer blocks with their two check items, and the items marked for automatic
 * calculation. Both tables are indexed by slip kind, so row i must belong to kind i.
 * layOutNumbering bounds-checks the kind before copying a row, and stdAutoCalcItems hands the
 * lookup to kindTable.
 */
#include "slipmodel/tables/kind_tables.h"
#include "slipmodel/tables/std_layouts.h"

#include <iterator>

namespace slipmodel {

namespace {

// Fields follow LayOutNumbering's order. For kind 0 that gives header items 0..26, detail items
// 27..44 and footer items 45..62, with detail check item 63 and footer check item 64.
const LayOutNumbering kNumbering[] = {
    {0, 26, 27, 44, 45, 62, 63, 64}, //
    {0, 33, 34, 49, 50, 69, 70, 71}, //
    {0, 18, 19, 32, 33, 43, 44, 45}, //
    {0, 18, 19, 38, 39, 50, 51, 52}, //
    {0, 21, 22, 32, 33, 39, 40, 41}, //
    {0, 15, 16, 26, 27, 33, 34, 35}, //
    {0, 19, 20, 32, 33, 41, 42, 43}, //
    {0, 17, 18, 29, 30, 42, 43, 44}, //
    {0, 17, 18, 35, 36, 48, 49, 50}, //
};

const qint16 kAutoCalc0[] = {36, 37, 41, 42, 53, 54, 55, 56, 57, 58};
const qint16 kAutoCalc1[] = {43, 44, 46, 47, 62, 63, 64, 65, 66, 67, 68, 69};
const qint16 kAutoCalc2[] = {26, 27, 29, 30, 37, 38, 39, 40, 41, 42};
const qint16 kAutoCalc3[] = {35, 36, 46, 47, 48, 49, 50};
const qint16 kAutoCalc4[] = {26, 30, 36, 37, 38, 39};
const qint16 kAutoCalc5[] = {22, 24, 31, 32, 33};
const qint16 kAutoCalc6[] = {28, 38, 39};
const qint16 kAutoCalc7[] = {27, 40, 41, 42};
const qint16 kAutoCalc8[] = {28, 33, 46, 47, 48};

// Built from kAutoCalc0..8 in order, so entry i is kind i's list. isAutoCalcItem scans the
// returned items one by one.
const AutoCalcItemTable kTables[] = {
    tableOf<AutoCalcItemTable>(kAutoCalc0), tableOf<AutoCalcItemTable>(kAutoCalc1),
    tableOf<AutoCalcItemTable>(kAutoCalc2), tableOf<AutoCalcItemTable>(kAutoCalc3),
    tableOf<AutoCalcItemTable>(kAutoCalc4), tableOf<AutoCalcItemTable>(kAutoCalc5),
    tableOf<AutoCalcItemTable>(kAutoCalc6), tableOf<AutoCalcItemTable>(kAutoCalc7),
    tableOf<AutoCalcItemTable>(kAutoCalc8),
};

} // namespace

bool layOutNumbering(qint32 DenpyouKind, LayOutNumbering& out) {
    // The upper bound follows the table's row count, not a fixed 8.
    if (DenpyouKind < 0 || DenpyouKind >= qint32(std::size(kNumbering)))
        return false;
    out = kNumbering[DenpyouKind];
    return true;
}

AutoCalcItemTable stdAutoCalcItems(qint32 DenpyouKind) {
    return kindTable(kTables, DenpyouKind);
}

} // namespace slipmodel
