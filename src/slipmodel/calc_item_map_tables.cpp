/*
 * Holds the per-kind calculation tables of the slip model and hands them out by slip kind 0 to 8.
 * kDefaults gives each kind two leading values and, for each of 29 calculation fields, a group of
 * four item numbers, with -1 marking a slot that has no item. Kinds 3 and 8 fill three and four
 * distinct slots per field, and their first value is 3 and 4. kGoverning0 to kGoverning8 list
 * which number governs which field. kTables lines these lists up by kind so that
 * calcGoverningTable can pick one by index.
 */
#include "slipmodel/calc_item_map.h"
#include "slipmodel/tables/kind_tables.h"

#include <iterator>

namespace slipmodel {

namespace {

using F = CalcField;

// Values in field order: QtyItem, CorrQtyItem, FactorItem, QtyProductItem, CorrQtyProductItem, DeliveredQtyItem,
// CostPriceItem, CorrCostPriceItem, CostAmountItem, CorrCostAmountItem, SellPriceItem, SellAmountItem,
// CorrSellPriceItem, CorrSellAmountItem, TotalQtyItem, TotalCorrQtyItem, TotalQtyProductItem,
// TotalDeliveredQtyItem, CostTotalItem, CostTotalSource, CorrCostTotalItem, CorrCostTotalSource, SellTotalItem,
// SellTotalSource, CorrSellTotalItem, CorrSellTotalSource, TaxTotalItem, NetTotalItem, SpareTotalItem.
#define ALL(v)                                                                                                         \
    { v, v, v, v }
// ALL repeats one number in all four slots of a field, so a kind whose first value is 1 reads the
// same item whichever slot it asks for. NO is the group with no item in any slot.
#define NO ALL(-1)

// Indexed by slip kind, so the row order must stay 0 to 8. Each row lists its 29 groups in the
// field order given above, and dropping or adding a group shifts every later field onto the wrong
// item. In kind 3, CorrQtyItem {4, 6, 8, -1} gives slots 0, 1 and 2 the items 4, 6 and 8, and slot
// 3 none.
const CalcDefaultKind kDefaults[] = {
    // kind 0
    {1, 0, {ALL(5),  ALL(4),  NO,      NO,      NO,     NO,      ALL(7), ALL(7), ALL(9), ALL(8),
            ALL(11), ALL(13), ALL(11), ALL(12), ALL(3), ALL(4),  NO,     NO,     ALL(5), ALL(9),
            ALL(6),  ALL(8),  ALL(7),  ALL(13), ALL(8), ALL(12), NO,     NO,     NO}},
    // kind 1
    {1, 0, {ALL(3),  ALL(5),  NO,      NO,      NO,     NO,      ALL(7), ALL(7), ALL(9), ALL(8),
            ALL(10), ALL(12), ALL(10), ALL(11), ALL(2), ALL(3),  NO,     NO,     ALL(4), ALL(9),
            ALL(6),  ALL(8),  ALL(7),  ALL(12), ALL(9), ALL(11), ALL(5), ALL(8), NO}},
    // kind 2
    {1, 0, {ALL(4), ALL(3),  NO,     NO,      NO,     NO,      ALL(6), ALL(6), ALL(8), ALL(7),
            ALL(9), ALL(11), ALL(9), ALL(10), ALL(2), ALL(3),  NO,     NO,     ALL(4), ALL(8),
            ALL(5), ALL(7),  ALL(6), ALL(11), ALL(7), ALL(10), NO,     NO,     NO}},
    // kind 3: case, ball and loose counts
    {3,
     0,
     {{5, 7, 9, -1},
      {4, 6, 8, -1},
      {-1, -110, -112, -1},
      NO,
      NO,
      NO,
      NO,
      NO,
      NO,
      NO,
      ALL(11),
      ALL(13),
      NO,
      ALL(12),
      {7, 8, 9, -1},
      NO,
      NO,
      NO,
      NO,
      NO,
      NO,
      NO,
      ALL(10),
      ALL(13),
      ALL(11),
      ALL(12),
      NO,
      NO,
      NO}},
    // kind 4
    {1, 0, {ALL(3), NO,     ALL(2), ALL(4), NO, ALL(5), NO, NO,     NO,     NO, ALL(7), ALL(8), NO, NO, ALL(1),
            NO,     ALL(2), ALL(3), NO,     NO, NO,     NO, ALL(4), ALL(8), NO, NO,     NO,     NO, NO}},
    // kind 5
    {1, 0, {ALL(2), NO, NO, NO,     NO,     NO, ALL(4), NO,     ALL(5), NO, ALL(6), ALL(7), NO, NO, ALL(1),
            NO,     NO, NO, ALL(2), ALL(5), NO, NO,     ALL(3), ALL(7), NO, NO,     NO,     NO, NO}},
    // kind 6
    {1, 0, {ALL(5), NO, NO, NO, NO, NO, NO, NO,     NO,     NO, ALL(6), ALL(7), NO, NO, ALL(1),
            NO,     NO, NO, NO, NO, NO, NO, ALL(2), ALL(7), NO, NO,     NO,     NO, NO}},
    // kind 7
    {1, 0, {ALL(5), NO, NO, NO, NO, NO, NO, NO,     NO,     NO, ALL(8), ALL(9), NO,     NO, NO,
            NO,     NO, NO, NO, NO, NO, NO, ALL(9), ALL(9), NO, NO,     ALL(8), ALL(7), NO}},
    // kind 8: four size columns summed into one line quantity
    {4, 1, {{4, 6, 8, 10}, NO,      NO, ALL(11), NO,     NO,     NO, NO, NO, NO, ALL(14),
            ALL(15),       NO,      NO, NO,      NO,     NO,     NO, NO, NO, NO, NO,
            ALL(9),        ALL(15), NO, NO,      ALL(8), ALL(7), NO}},
};

#undef ALL
#undef NO

// Each row pairs a number with the field it governs and a slot, where -1 means the field is not
// split by slot. A total and its Source field share one number, as 55 does here for CostTotalItem
// and CostTotalSource.
const CalcGoverningRow kGoverning0[] = {
    {37, F::CostAmountItem, -1},      {36, F::CorrCostAmountItem, -1},  {42, F::SellAmountItem, -1},
    {41, F::CorrSellAmountItem, -1},  {53, F::TotalQtyItem, -1},        {54, F::TotalCorrQtyItem, -1},
    {55, F::CostTotalItem, -1},       {55, F::CostTotalSource, -1},     {56, F::CorrCostTotalItem, -1},
    {56, F::CorrCostTotalSource, -1}, {57, F::SellTotalItem, -1},       {57, F::SellTotalSource, -1},
    {58, F::CorrSellTotalItem, -1},   {58, F::CorrSellTotalSource, -1},
};
// Only kinds 1, 7 and 8 have TaxTotalItem and NetTotalItem rows, matching their kDefaults rows,
// which are the only ones that give those two fields an item.
const CalcGoverningRow kGoverning1[] = {
    {44, F::CostAmountItem, -1},      {43, F::CorrCostAmountItem, -1},  {47, F::SellAmountItem, -1},
    {46, F::CorrSellAmountItem, -1},  {62, F::TotalQtyItem, -1},        {63, F::TotalCorrQtyItem, -1},
    {64, F::CostTotalItem, -1},       {64, F::CostTotalSource, -1},     {66, F::CorrCostTotalItem, -1},
    {66, F::CorrCostTotalSource, -1}, {67, F::SellTotalItem, -1},       {67, F::SellTotalSource, -1},
    {69, F::CorrSellTotalItem, -1},   {69, F::CorrSellTotalSource, -1}, {65, F::TaxTotalItem, -1},
    {68, F::NetTotalItem, -1},
};
const CalcGoverningRow kGoverning2[] = {
    {27, F::CostAmountItem, -1},      {26, F::CorrCostAmountItem, -1},  {30, F::SellAmountItem, -1},
    {29, F::CorrSellAmountItem, -1},  {37, F::TotalQtyItem, -1},        {38, F::TotalCorrQtyItem, -1},
    {39, F::CostTotalItem, -1},       {39, F::CostTotalSource, -1},     {40, F::CorrCostTotalItem, -1},
    {40, F::CorrCostTotalSource, -1}, {41, F::SellTotalItem, -1},       {41, F::SellTotalSource, -1},
    {42, F::CorrSellTotalItem, -1},   {42, F::CorrSellTotalSource, -1},
};
// Kind 3 splits TotalQtyItem by slot: 46, 47 and 48 govern slots 0, 1 and 2, the three slots its
// kDefaults row fills for that field.
const CalcGoverningRow kGoverning3[] = {
    {36, F::SellAmountItem, -1},  {35, F::CorrSellAmountItem, -1}, {46, F::TotalQtyItem, 0},
    {47, F::TotalQtyItem, 1},     {48, F::TotalQtyItem, 2},        {49, F::SellTotalItem, -1},
    {49, F::SellTotalSource, -1}, {50, F::CorrSellTotalItem, -1},  {50, F::CorrSellTotalSource, -1},
};
const CalcGoverningRow kGoverning4[] = {
    {26, F::QtyProductItem, -1}, {27, F::DeliveredQtyItem, -1},    {30, F::SellAmountItem, -1},
    {36, F::TotalQtyItem, -1},   {37, F::TotalQtyProductItem, -1}, {38, F::TotalDeliveredQtyItem, -1},
    {39, F::SellTotalItem, -1},  {39, F::SellTotalSource, -1},
};
const CalcGoverningRow kGoverning5[] = {
    {22, F::CostAmountItem, -1},  {24, F::SellAmountItem, -1}, {31, F::TotalQtyItem, -1},    {32, F::CostTotalItem, -1},
    {32, F::CostTotalSource, -1}, {33, F::SellTotalItem, -1},  {33, F::SellTotalSource, -1},
};
const CalcGoverningRow kGoverning6[] = {
    {28, F::SellAmountItem, -1},
    {38, F::TotalQtyItem, -1},
    {39, F::SellTotalItem, -1},
    {39, F::SellTotalSource, -1},
};
// Rows need not be in ascending number order; here 42, 41 and 40 run downward.
const CalcGoverningRow kGoverning7[] = {
    {27, F::SellAmountItem, -1}, {42, F::SellTotalItem, -1}, {42, F::SellTotalSource, -1},
    {41, F::TaxTotalItem, -1},   {40, F::NetTotalItem, -1},
};
const CalcGoverningRow kGoverning8[] = {
    {28, F::QtyProductItem, -1},  {33, F::SellAmountItem, -1}, {48, F::SellTotalItem, -1},
    {48, F::SellTotalSource, -1}, {47, F::TaxTotalItem, -1},   {46, F::NetTotalItem, -1},
};

// Position is the slip kind: calcGoverningTable passes this array and the kind to kindTable, so
// the nine entries must keep kind order.
const CalcGoverningTable kTables[] = {
    tableOf<CalcGoverningTable>(kGoverning0), tableOf<CalcGoverningTable>(kGoverning1),
    tableOf<CalcGoverningTable>(kGoverning2), tableOf<CalcGoverningTable>(kGoverning3),
    tableOf<CalcGoverningTable>(kGoverning4), tableOf<CalcGoverningTable>(kGoverning5),
    tableOf<CalcGoverningTable>(kGoverning6), tableOf<CalcGoverningTable>(kGoverning7),
    tableOf<CalcGoverningTable>(kGoverning8),
};

} // namespace

// Returns the kind's row, or nullptr for a kind below 0 or past the last row. With nine rows, kind
// 8 is the last valid kind and kind 9 gives nullptr.
const CalcDefaultKind* calcDefaultKind(qint32 DenpyouKind) {
    if (DenpyouKind < 0 || DenpyouKind >= qint32(std::size(kDefaults)))
        return nullptr;
    return &kDefaults[DenpyouKind];
}

CalcGoverningTable calcGoverningTable(qint32 DenpyouKind) {
    return kindTable(kTables, DenpyouKind);
}

} // namespace slipmodel
