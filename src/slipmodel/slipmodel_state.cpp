/*
 * Builds the program-wide slip-model state as a fresh start has it: edition kinds, array bounds
 * and the layout-style hook. freshStateInstance makes one instance on its first use. state() binds
 * to that instance, and resetState overwrites it in place, so references already taken to state()
 * stay valid.
 */
#include "slipmodel/slipmodel_state.h"

#include "slipmodel/slip_catalogue.h"

namespace slipmodel {

namespace {

SlipModelState makeFreshState() {
    SlipModelState s;
    for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k)
        s.EditionKinds[static_cast<std::size_t>(k)] = editionEnablesKind(k);
    // This one array starts at -1 rather than 0.
    s.UseDenpyouKind.redim(-1, DenpyouKindSlotLast);
    s.Head1ItemLists.redim(0, DenpyouKindSlotLast);
    s.MeisaiItemLists.redim(0, DenpyouKindSlotLast);
    s.Head2ItemLists.redim(0, DenpyouKindSlotLast);
    s.SyouhinItemLists.redim(0, 9);
    s.TokuisakiItemLists.redim(0, 9);
    s.Head1TextIndexRange.redim(0, DenpyouKindSlotLast, 0, 50, 0, 1);
    s.MeisaiTextIndexRange.redim(0, DenpyouKindSlotLast, 0, 25, 0, 1);
    s.Head2TextIndexRange.redim(0, DenpyouKindSlotLast, 0, 50, 0, 1);
    s.HeadDataPos.redim(0, DenpyouKindSlotLast, 0, 100, 0, 3);
    s.MeisaiDataPos.redim(0, DenpyouKindSlotLast, 0, 25, 0, 3);
    s.Head1StartPos.redim(0, DenpyouKindLast, 0, 50);
    s.MeisaiStartPos.redim(0, DenpyouKindLast, 0, 50);
    s.Head2StartPos.redim(0, DenpyouKindLast, 0, 50);
    // A style that no 16-bit value holds selects no list, as style -1 does.
    s.currentLayOutStyle = [] {
        const qint32 style = state().LayOutHeader.LayOutStyle;
        // Out-of-range styles fall back to -1; for example, 40000 gives -1.
        return style >= -32768 && style <= 32767 ? qint16(style) : qint16(-1);
    };
    return s;
}

} // namespace

SlipModelState& detail::freshStateInstance() {
    static SlipModelState s = makeFreshState();
    return s;
}

void resetState() {
    state() = makeFreshState();
}

} // namespace slipmodel
