/*
 * Expands the typed-in runs of kItemBoxTables once into one table per slip kind, indexed by item
 * number, and answers from it which block and box an item goes to. The other functions turn a
 * block into the slip model's head kind, pick the array number the field engine takes, and work
 * out a detail box index from a line and an offset.
 */
#include "datafiles/item_box_map.h"

#include "datafiles/item_box_map_table.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/tables/slip_catalogue_tables.h"

#include <algorithm>
#include <array>
#include <limits>

namespace datafiles {

namespace vb = platform::vb;

namespace {

// The highest layout item number of any kind (the footer mark item of kind 1) and one past it.
constexpr int kItemSlots = 72;

// Item number -> box of every kind, expanded once from the typed-in runs.
using KindMap = std::array<ItemBox, kItemSlots>;

// Built on the first call and kept for the program's life. Slots that no run covers, item 0 among
// them, keep the default: block None, box -1. Example: kind 0's run {H, 24, 26, 1} puts item 24 at
// box 25 and item 26 at box 27.
const std::array<KindMap, 9>& expandedMaps() {
    static const std::array<KindMap, 9> maps = [] {
        std::array<KindMap, 9> m{};
        for (int k = 0; k < 9; ++k) {
            const ItemBoxTable& t = kItemBoxTables[k];
            for (int r = 0; r < t.count; ++r) {
                const ItemBoxRow& row = t.rows[r];
                for (int item = row.first; item <= row.last; ++item)
                    m[k][item] = ItemBox{row.block, static_cast<qint16>(item + row.difference)};
            }
        }
        return m;
    }();
    return maps;
}

} // namespace

ItemBox itemBoxOf(qint32 DenpyouKind, qint32 ItemNo) {
    if (DenpyouKind < 0 || DenpyouKind > 8 || ItemNo < 0 || ItemNo >= kItemSlots)
        return {};
    return expandedMaps()[DenpyouKind][ItemNo];
}

slipmodel::HeadKind headKindOf(ItemBlock block) {
    switch (block) {
    case ItemBlock::Meisai:
        return slipmodel::Meisai;
    case ItemBlock::Head2:
        return slipmodel::Head2;
    default:
        return slipmodel::Head1;
    }
}

qint16 arrayNumberOf(qint32 DenpyouKind, ItemBlock block) {
    if (DenpyouKind == 8 && block != ItemBlock::Meisai)
        return 7;
    return static_cast<qint16>(DenpyouKind);
}

qint16 meisaiBoxIndex(qint32 DenpyouKind, qint32 LineNo, qint16 Offset) {
    if (DenpyouKind < 0 || DenpyouKind > 8)
        vb::raise(vb::ErrSubscript);
    const qint64 perLine = slipmodel::meisaiFieldsPerLine(DenpyouKind);
    const qint64 base = (static_cast<qint64>(LineNo) - 1) * perLine;
    if (base < std::numeric_limits<qint32>::min() || base > std::numeric_limits<qint32>::max())
        vb::raise(vb::ErrOverflow);
    const qint64 index = base + Offset;
    if (index < std::numeric_limits<qint16>::min() || index > std::numeric_limits<qint16>::max())
        vb::raise(vb::ErrOverflow);
    return static_cast<qint16>(index);
}

} // namespace datafiles
