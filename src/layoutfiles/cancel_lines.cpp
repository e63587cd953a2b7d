/*
 * Builds the default struck-column rows of each slip kind from cancelLineKindRow and copies them
 * into the shared slip model state. Fnc_GetStdCancellationLine returns a fresh array for a given
 * kind and mode. setStdCancelLineTables calls it with modes -1 and 0 for every kind and stores the
 * two results in CancelLineTableOne and CancelLineTableAll.
 */
#include "layoutfiles/cancel_lines.h"

#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/layout_header.h"

#include <exception>

namespace vb = platform::vb;

namespace layoutfiles {

namespace {

bool listed(const qint16* items, int count, qint16 item) {
    for (int i = 0; i < count; ++i) {
        if (items[i] == item)
            return true;
    }
    return false;
}

} // namespace

bool Fnc_GetStdCancellationLine(qint16 DenpyouKind, qint16 Mode, vb::Array<bool>& Result) {
    try {
        vb::Array<bool> row(0, slipmodel::CancelColumnLast);
        const CancelLineKindRow k = cancelLineKindRow(DenpyouKind);
        // Kinds without a row (first 0) and any other mode leave every column false. For example,
        // kind 0 in mode 0 sets items 27..44 except 32, at column item - 27.
        if (k.first > 0 && (Mode == -1 || Mode == 0)) {
            for (qint16 item = k.first; item <= k.last; ++item) {
                const bool struck =
                    Mode == -1 ? listed(k.one, k.oneCount, item) : !listed(k.allExcept, k.allExceptCount, item);
                if (struck)
                    row[item - k.first] = k.fill;
            }
        }
        Result = std::move(row);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool setStdCancelLineTables() {
    slipmodel::SlipModelState& s = slipmodel::state();
    bool ok = true;
    for (qint16 k = slipmodel::DenpyouKindFirst; k <= slipmodel::DenpyouKindLast; ++k) {
        vb::Array<bool> one;
        vb::Array<bool> all;
        // A failed kind does not stop the loop, so the rest are still filled; ok ends false if any
        // call failed.
        ok = Fnc_GetStdCancellationLine(k, -1, one) && Fnc_GetStdCancellationLine(k, 0, all) && ok;
        if (!one.isAllocated() || !all.isAllocated())
            continue;
        for (int c = 0; c <= slipmodel::CancelColumnLast; ++c) {
            s.CancelLineTableOne(k, c) = one[c];
            s.CancelLineTableAll(k, c) = all[c];
        }
    }
    return ok;
}

} // namespace layoutfiles
