/*
 * Fills the slip model's standard item-definition lists in the shared state from typed-in tables.
 * There is one list per slip kind for header 1, the detail line and header 2, and one list per
 * slot for products and customers. buildStdItemList copies one table row by row into a list. Each
 * Fnc_SetStd function runs it over its array of tables inside trapped, so a std::exception becomes
 * a false result. Where a table array is one entry short, the last list built is copied into the
 * extra kind or slot, and that copy must come after the list is built.
 */
#include "slipmodel/default_items.h"

#include "platform/vb/runtime_error.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_item_tables.h"

#include <exception>

namespace slipmodel {

namespace {

// Eight tables for kinds 0 to 7; header 1 and header 2 have no table for kind 8, which takes kind
// 7's list.
const StdItemTable* const kHead1[] = {&kStdHead1Kind0, &kStdHead1Kind1, &kStdHead1Kind2, &kStdHead1Kind3,
                                      &kStdHead1Kind4, &kStdHead1Kind5, &kStdHead1Kind6, &kStdHead1Kind7};
const StdItemTable* const kMeisai[] = {&kStdMeisaiKind0, &kStdMeisaiKind1, &kStdMeisaiKind2,
                                       &kStdMeisaiKind3, &kStdMeisaiKind4, &kStdMeisaiKind5,
                                       &kStdMeisaiKind6, &kStdMeisaiKind7, &kStdMeisaiKind8};
const StdItemTable* const kHead2[] = {&kStdHead2Kind0, &kStdHead2Kind1, &kStdHead2Kind2, &kStdHead2Kind3,
                                      &kStdHead2Kind4, &kStdHead2Kind5, &kStdHead2Kind6, &kStdHead2Kind7};
const StdItemTable* const kSyouhin[] = {&kStdSyouhinSlot0, &kStdSyouhinSlot1, &kStdSyouhinSlot2, &kStdSyouhinSlot3,
                                        &kStdSyouhinSlot4, &kStdSyouhinSlot5, &kStdSyouhinSlot6, &kStdSyouhinSlot7,
                                        &kStdSyouhinSlot8, &kStdSyouhinSlot9};
const StdItemTable* const kTokuisaki[] = {&kStdTokuisakiSlot0, &kStdTokuisakiSlot1, &kStdTokuisakiSlot2,
                                          &kStdTokuisakiSlot3, &kStdTokuisakiSlot4, &kStdTokuisakiSlot5,
                                          &kStdTokuisakiSlot6, &kStdTokuisakiSlot7, &kStdTokuisakiSlot8};

// Runs body and turns a std::exception into false; exceptions of other types pass through.
template <class F>
bool trapped(F&& body) {
    try {
        body();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void buildStdItemList(ItemDefinitionList& list, const StdItemTable& table) {
    // The count and the array bounds come from the table, and EntryOrder is the row's position, so
    // a table of 5 rows yields items 0 to 4 with entry orders 0 to 4.
    list.Count = table.count;
    list.Items.redim(0, table.count - 1);
    for (int i = 0; i < table.count; ++i) {
        const StdItemRow& row = table.rows[i];
        ItemDefinition& d = list.Items[i];
        // The title and the hint go through fixedString with the definition's fixed widths.
        d.ItemTitle = fixedString(QString::fromUtf16(row.title), ItemDefinition::TitleWidth);
        d.HintText = fixedString(QString::fromUtf16(row.hint), ItemDefinition::HintWidth);
        d.EntryOrder = static_cast<qint16>(i);
        d.EntryOrderFlag = IntTrue;
        d.ReservedFlag = row.reservedFlag ? IntTrue : IntFalse;
        d.ImeMode = row.imeMode;
        d.KeyFilterMode = row.keyFilterMode;
        d.BoxCount = row.boxCount;
        d.ByteWidth = row.byteWidth;
        d.InputKind = row.inputKind;
        d.InputParam = row.params;
    }
}

// Products come first, then customers, then the three slip blocks. Each inner call traps its own
// exceptions, so a failure inside one does not stop the next.
bool Fnc_SetStdItemInfo() {
    return trapped([] {
        Fnc_SetStdSyouhinItemInfo();
        Fnc_SetStdTokuisakiItemInfo();
        Fnc_SetStdDenpyouItemInfo();
    });
}

bool Fnc_SetStdDenpyouItemInfo() {
    return trapped([] {
        // -1 builds header 1 for every kind.
        Fnc_SetStdHead1ItemInfo(-1);
        Fnc_SetStdMeisaiItemInfo();
        Fnc_SetStdHead2ItemInfo();
    });
}

bool Fnc_SetStdHead1ItemInfo(qint16 DenpyouKind) {
    return trapped([DenpyouKind] {
        SlipModelState& s = state();
        auto buildKind = [&s](int k) {
            if (k <= 6) {
                buildStdItemList(s.Head1ItemLists[k], *kHead1[k]);
            } else {
                buildStdItemList(s.Head1ItemLists[7], *kHead1[7]);
                // The copy follows the build of kind 7, so kind 8 matches kind 7's fresh list; a
                // call with kind 8 therefore rebuilds kind 7 as well.
                s.Head1ItemLists[8] = s.Head1ItemLists[7];
            }
        };
        if (DenpyouKind == -1) {
            for (int k = 0; k <= 7; ++k)
                buildKind(k);
        } else if (DenpyouKind >= 0 && DenpyouKind <= 8) {
            buildKind(DenpyouKind);
        }
    });
}

bool Fnc_SetStdMeisaiItemInfo() {
    return trapped([] {
        for (int k = 0; k <= 8; ++k)
            buildStdItemList(state().MeisaiItemLists[k], *kMeisai[k]);
    });
}

bool Fnc_SetStdHead2ItemInfo() {
    return trapped([] {
        SlipModelState& s = state();
        for (int k = 0; k <= 7; ++k)
            buildStdItemList(s.Head2ItemLists[k], *kHead2[k]);
        s.Head2ItemLists[8] = s.Head2ItemLists[7];
    });
}

bool Fnc_SetStdSyouhinItemInfo() {
    return trapped([] {
        for (int slot = 0; slot <= 9; ++slot)
            buildStdItemList(state().SyouhinItemLists[slot], *kSyouhin[slot]);
    });
}

bool Fnc_SetStdTokuisakiItemInfo() {
    return trapped([] {
        SlipModelState& s = state();
        for (int slot = 0; slot <= 8; ++slot)
            buildStdItemList(s.TokuisakiItemLists[slot], *kTokuisaki[slot]);
        // Slot 9 has no table of its own and mirrors slot 8.
        s.TokuisakiItemLists[9] = s.TokuisakiItemLists[8];
    });
}

} // namespace slipmodel
