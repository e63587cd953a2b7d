/*
 * Builds, for each slip kind in use, the map of layout items that the automatic calculation fills,
 * and narrows it against a layout style. Fnc_SetStdCalcItemMap sizes each kind's per-unit arrays
 * from its typed-in defaults and sets every entry to its default; the start-up runs it while
 * preparing the data set, and the window's start later runs Fnc_AdjustCalcItemMap. The adjustment
 * walks each kind's governing rows and, through setEntry, puts an entry back to its default or
 * sets it to -1, so running it for another style undoes the previous style for every governed
 * entry.
 */
#include "slipmodel/calc_item_map.h"

#include "platform/vb/runtime_error.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/std_layouts.h"

#include <exception>

namespace vb = platform::vb;

namespace slipmodel {

// Between them this switch and calcScalarField's cover all 29 CalcFields, 22 here and 7 there;
// setEntry asks calcScalarField first and falls back to this one.
platform::vb::Array<qint16>* calcUnitField(CalcItemMap& m, CalcField field) {
    switch (field) {
    case CalcField::QtyItem:
        return &m.QtyItem;
    case CalcField::CorrQtyItem:
        return &m.CorrQtyItem;
    case CalcField::FactorItem:
        return &m.FactorItem;
    case CalcField::QtyProductItem:
        return &m.QtyProductItem;
    case CalcField::CorrQtyProductItem:
        return &m.CorrQtyProductItem;
    case CalcField::DeliveredQtyItem:
        return &m.DeliveredQtyItem;
    case CalcField::CostPriceItem:
        return &m.CostPriceItem;
    case CalcField::CorrCostPriceItem:
        return &m.CorrCostPriceItem;
    case CalcField::CostAmountItem:
        return &m.CostAmountItem;
    case CalcField::CorrCostAmountItem:
        return &m.CorrCostAmountItem;
    case CalcField::SellPriceItem:
        return &m.SellPriceItem;
    case CalcField::SellAmountItem:
        return &m.SellAmountItem;
    case CalcField::CorrSellPriceItem:
        return &m.CorrSellPriceItem;
    case CalcField::CorrSellAmountItem:
        return &m.CorrSellAmountItem;
    case CalcField::TotalQtyItem:
        return &m.TotalQtyItem;
    case CalcField::TotalCorrQtyItem:
        return &m.TotalCorrQtyItem;
    case CalcField::TotalQtyProductItem:
        return &m.TotalQtyProductItem;
    case CalcField::TotalDeliveredQtyItem:
        return &m.TotalDeliveredQtyItem;
    case CalcField::CostTotalSource:
        return &m.CostTotalSource;
    case CalcField::CorrCostTotalSource:
        return &m.CorrCostTotalSource;
    case CalcField::SellTotalSource:
        return &m.SellTotalSource;
    case CalcField::CorrSellTotalSource:
        return &m.CorrSellTotalSource;
    default:
        return nullptr;
    }
}

qint16* calcScalarField(CalcItemMap& m, CalcField field) {
    switch (field) {
    case CalcField::CostTotalItem:
        return &m.CostTotalItem;
    case CalcField::CorrCostTotalItem:
        return &m.CorrCostTotalItem;
    case CalcField::SellTotalItem:
        return &m.SellTotalItem;
    case CalcField::CorrSellTotalItem:
        return &m.CorrSellTotalItem;
    case CalcField::TaxTotalItem:
        return &m.TaxTotalItem;
    case CalcField::NetTotalItem:
        return &m.NetTotalItem;
    case CalcField::SpareTotalItem:
        return &m.SpareTotalItem;
    default:
        return nullptr;
    }
}

namespace {

// Sets one entry (unit -1: every unit) to its default, or to -1 when `on` is false.
void setEntry(CalcItemMap& m, const CalcDefaultKind& d, CalcField field, int unit, bool on) {
    const int f = int(field);
    // Scalar fields take unit 0 of the defaults whatever `unit` says.
    if (qint16* scalar = calcScalarField(m, field)) {
        *scalar = on ? d.values[f][0] : qint16(-1);
        return;
    }
    vb::Array<qint16>& arr = *calcUnitField(m, field);
    // Unit -1 spreads over 0 .. UnitCount - 1: with UnitCount 3 that is units 0, 1 and 2, and with
    // UnitCount 0 the loop writes nothing.
    const int first = unit < 0 ? 0 : unit;
    const int last = unit < 0 ? m.UnitCount - 1 : unit;
    for (int u = first; u <= last; ++u) {
        // The defaults hold four units per field, so a unit past 3, from a UnitCount above 4 or a
        // governing row, raises a subscript error instead of reading beyond values.
        if (u < 0 || u > 3)
            vb::raise(vb::ErrSubscript);
        arr[u] = on ? d.values[f][u] : qint16(-1);
    }
}

} // namespace

bool Fnc_SetStdCalcItemMap() {
    try {
        SlipModelState& s = state();
        // Allocated once over every kind slot; later calls rewrite only the kinds in use, so a
        // kind not in use keeps what it had.
        if (!s.CalcItemMaps.isAllocated())
            s.CalcItemMaps.redim(0, DenpyouKindSlotLast);
        for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k) {
            if (!s.UseDenpyouKind[k])
                continue;
            const CalcDefaultKind& d = *calcDefaultKind(k);
            CalcItemMap& m = s.CalcItemMaps[k];
            m.UnitCount = d.unitCount;
            m.UnitSumFlag = d.unitSumFlag;
            for (int f = 0; f < CalcFieldCount; ++f) {
                const auto field = CalcField(f);
                // Per-unit arrays are sized to the kind's unit count before setEntry writes into
                // them; scalars need no sizing.
                if (vb::Array<qint16>* arr = calcUnitField(m, field))
                    arr->redim(0, m.UnitCount - 1);
                setEntry(m, d, field, -1, true);
            }
        }
        return true;
    } catch (const std::exception&) {
        // A thrown std::exception stops at the kind it reached and gives false; kinds already done
        // keep their new values.
        return false;
    }
}

qint16 Fnc_GetLayOutItemAutoCalc(const DataLayOutItem& Item) {
    // Bitwise and, so the result is nonzero only where both share a set bit: 1 and 1 give 1, 1 and
    // 0 give 0.
    return qint16(Item.AutoCalcOn & Item.AutoCalcAllowed);
}

bool Fnc_AdjustCalcItemMap() {
    try {
        const SlipModelState& s = state();
        // Without a current-style callback the adjustment uses layout style 0.
        return Fnc_AdjustCalcItemMap(s.currentLayOutStyle ? s.currentLayOutStyle() : qint16(0));
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_AdjustCalcItemMap(qint16 LayOutStyle) {
    try {
        SlipModelState& s = state();
        for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k) {
            if (!s.UseDenpyouKind[k])
                continue;
            const DataLayOutItemList& list = s.DataLayOutItemLists(k, LayOutStyle);
            const CalcDefaultKind& d = *calcDefaultKind(k);
            CalcItemMap& m = s.CalcItemMaps[k];
            const CalcGoverningTable t = calcGoverningTable(k);
            // Only the fields and units named by a governing row change; every other entry keeps
            // the value Fnc_SetStdCalcItemMap gave it.
            for (int i = 0; i < t.count; ++i) {
                const CalcGoverningRow& row = t.rows[i];
                const bool on = Fnc_GetLayOutItemAutoCalc(list.Items[row.layOutItem]) != 0;
                setEntry(m, d, row.field, row.unit, on);
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipmodel
