#pragma once

#include "platform/vb/array.h"

#include <QtGlobal>

namespace slipmodel {

struct DataLayOutItem;

// Items of one slip kind that take part in the automatic calculation. Per-unit arrays run 0 .. UnitCount - 1;
// detail entries name items of the kind's detail list, footer entries items of its header-2 list; -1 none.
struct CalcItemMap {
    qint16 UnitCount = 0;
    qint16 UnitSumFlag = 0;
    platform::vb::Array<qint16> QtyItem;
    platform::vb::Array<qint16> CorrQtyItem;
    platform::vb::Array<qint16> FactorItem;
    platform::vb::Array<qint16> QtyProductItem;
    platform::vb::Array<qint16> CorrQtyProductItem;
    platform::vb::Array<qint16> DeliveredQtyItem;
    platform::vb::Array<qint16> CostPriceItem;
    platform::vb::Array<qint16> CorrCostPriceItem;
    platform::vb::Array<qint16> CostAmountItem;
    platform::vb::Array<qint16> CorrCostAmountItem;
    platform::vb::Array<qint16> SellPriceItem;
    platform::vb::Array<qint16> SellAmountItem;
    platform::vb::Array<qint16> CorrSellPriceItem;
    platform::vb::Array<qint16> CorrSellAmountItem;
    platform::vb::Array<qint16> TotalQtyItem;
    platform::vb::Array<qint16> TotalCorrQtyItem;
    platform::vb::Array<qint16> TotalQtyProductItem;
    platform::vb::Array<qint16> TotalDeliveredQtyItem;
    qint16 CostTotalItem = -1;
    platform::vb::Array<qint16> CostTotalSource;
    qint16 CorrCostTotalItem = -1;
    platform::vb::Array<qint16> CorrCostTotalSource;
    qint16 SellTotalItem = -1;
    platform::vb::Array<qint16> SellTotalSource;
    qint16 CorrSellTotalItem = -1;
    platform::vb::Array<qint16> CorrSellTotalSource;
    qint16 TaxTotalItem = -1;
    qint16 NetTotalItem = -1;
    qint16 SpareTotalItem = -1;
};

// The entries of the map, in field order (UnitCount and UnitSumFlag apart).
enum class CalcField : int {
    QtyItem,
    CorrQtyItem,
    FactorItem,
    QtyProductItem,
    CorrQtyProductItem,
    DeliveredQtyItem,
    CostPriceItem,
    CorrCostPriceItem,
    CostAmountItem,
    CorrCostAmountItem,
    SellPriceItem,
    SellAmountItem,
    CorrSellPriceItem,
    CorrSellAmountItem,
    TotalQtyItem,
    TotalCorrQtyItem,
    TotalQtyProductItem,
    TotalDeliveredQtyItem,
    CostTotalItem,
    CostTotalSource,
    CorrCostTotalItem,
    CorrCostTotalSource,
    SellTotalItem,
    SellTotalSource,
    CorrSellTotalItem,
    CorrSellTotalSource,
    TaxTotalItem,
    NetTotalItem,
    SpareTotalItem,
};
inline constexpr int CalcFieldCount = int(CalcField::SpareTotalItem) + 1;

// The per-unit array of a field, or nullptr for the single-valued ones (and the reverse).
platform::vb::Array<qint16>* calcUnitField(CalcItemMap& map, CalcField field);
qint16* calcScalarField(CalcItemMap& map, CalcField field);

// Typed-in defaults: per kind 0..8 the unit count, the sum flag and, per field, the value of each unit
// (units beyond UnitCount are not used; single-valued fields use unit 0).
struct CalcDefaultKind {
    qint16 unitCount;
    qint16 unitSumFlag;
    qint16 values[CalcFieldCount][4];
};
const CalcDefaultKind* calcDefaultKind(qint32 DenpyouKind);

// Governing layout items: layout item, the field it sets and the unit (-1 every unit).
struct CalcGoverningRow {
    qint16 layOutItem;
    CalcField field;
    qint16 unit;
};
struct CalcGoverningTable {
    const CalcGoverningRow* rows;
    int count;
};
CalcGoverningTable calcGoverningTable(qint32 DenpyouKind);

bool Fnc_SetStdCalcItemMap();
// Narrows the map against the layouts in force of the current layout style (state().currentLayOutStyle).
bool Fnc_AdjustCalcItemMap();
// The same for a given layout style.
bool Fnc_AdjustCalcItemMap(qint16 LayOutStyle);
qint16 Fnc_GetLayOutItemAutoCalc(const DataLayOutItem& Item);

} // namespace slipmodel
