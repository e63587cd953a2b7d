#include "layoutfiles/layout_upgrade.h"

#include "layoutfiles/layout_v1.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace vb = platform::vb;
using slipmodel::DataLayOutItem;
using slipmodel::DataLayOutJyouken;
using slipmodel::DataLayOutJyoukenList;

namespace layoutfiles {

namespace {

// Version 1 kept positions, lengths, decimals and targets in 32 bits; the version-2 fields hold 16.
qint16 toInt16(qint32 value) {
    if (value < -32768 || value > 32767)
        vb::raise(vb::ErrOverflow);
    return qint16(value);
}

qint16 v2Target(qint32 stored, const V1ItemMap& map) {
    const qint16 target = toInt16(stored);
    return target == 0 ? qint16(-1) : map.newItem(target);
}

// The values text cut before its first NUL and without blanks at both ends. NUL and blank are never the second
// byte of a double-byte character, so the cut works on the stored bytes and keeps them as they are.
QByteArray conditionValues(const QByteArray& stored) {
    QByteArray values = stored.left(stored.indexOf('\0') < 0 ? stored.size() : stored.indexOf('\0'));
    qsizetype first = 0;
    qsizetype last = values.size();
    while (first < last && values[first] == ' ')
        ++first;
    while (last > first && values[last - 1] == ' ')
        --last;
    return values.mid(first, last - first);
}

// The items version 1 did not have keep what the list held (the standard layout or an earlier one of the kind),
// their column too, which a converted item may hold now. Such an item takes the first column of the style's map
// that no item holds, so that every item keeps a column of its own (layOutColumnFault) and the map reads the
// version-1 columns as before; the new item's column comes after them.
void giveLeftItemsFreeColumns(slipmodel::DataLayOutItemList& list, const V1ItemMap& map, int style) {
    const int last = list.Items.count() - (style == 1 ? 1 : 3);
    if (last < 0)
        return;
    std::vector<bool> converted(std::size_t(last + 1), false);
    std::vector<bool> held(std::size_t(last + 1), false);
    for (int i = 0; i < map.count; ++i) {
        const qint16 to = map.newItem(i);
        if (to < 0 || to > last)
            continue;
        converted[std::size_t(to)] = true;
        const qint16 column = list.Items[to].ColumnNo;
        if (column >= 0 && column <= last)
            held[std::size_t(column)] = true;
    }
    for (int item = 0; item <= last; ++item) {
        if (converted[std::size_t(item)])
            continue;
        qint16& column = list.Items[item].ColumnNo;
        if (column >= 0 && column <= last && !held[std::size_t(column)]) {
            held[std::size_t(column)] = true;
            continue;
        }
        const auto free = std::find(held.begin(), held.end(), false);
        if (free == held.end())
            return;
        column = qint16(free - held.begin());
        *free = true;
    }
}

} // namespace

bool Fnc_ChangeLayOutItemV1(const DataLayOutItemV1& Source, DataLayOutItem& Target, DataLayOutJyoukenList& Conds,
                            const V1ItemMap& Map) {
    try {
        Target.ColumnNo = Source.ColumnNo;
        Target.UseFlag = Source.UseFlag;
        Target.ItemName = Source.ItemName;
        Target.FixValue = Source.FixValue;
        Target.AutoCalcAllowed = Source.AutoCalcAllowed;
        Target.AutoCalcOn = Source.AutoCalcOn;
        Target.StartPos = toInt16(Source.StartPos);
        Target.Length = toInt16(Source.Length);
        Target.ImpliedDecimal = Source.ImpliedDecimal;
        Target.Decimals = toInt16(Source.Decimals);
        Target.NumericItem = Source.NumericItem;
        Target.ZeroSuppress = Source.ZeroSuppress;
        Target.BlankIfAllZero = 0;
        Target.AddDataOn = 0;
        Target.AddSpaceCount = 0;
        Target.StartPos2 = 0;
        Target.Length2 = 0;
        Target.AddSpaceStyle = 0;
        Target.GetStyle = {0, 0};
        Target.ReservedInt = 0;
        Target.ReservedLong = {0, 0, 0, 0};

        if (Source.JyoukenOn == 0)
            return true;
        qint16 seq = 0;
        for (std::size_t c = 0; c < 2; ++c) {
            const QByteArray values = conditionValues(Source.JyoukenValues[c].bytes());
            if (values.isEmpty() || (Source.JyoukenTarget1[c] == 0 && Source.JyoukenTarget2[c] == 0))
                continue;
            const int index = int(Conds.Count);
            Conds.Conds.redimPreserve(0, index);
            DataLayOutJyouken& entry = Conds.Conds[index];
            entry.ItemNo = Target.ColumnNo;
            entry.Seq = seq;
            entry.Values = FixedText<DataLayOutJyouken::TextWidth>::fromBytes(
                values.leftJustified(DataLayOutJyouken::TextWidth, ' '));
            entry.ReservedNo = {0, 0};
            entry.Target[0] = v2Target(Source.JyoukenTarget1[c], Map);
            entry.Target[1] = v2Target(Source.JyoukenTarget2[c], Map);
            entry.Value[0] = Source.JyoukenValue1[c];
            entry.Value[1] = Source.JyoukenValue2[c];
            ++Conds.Count;
            ++seq;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ChangeDataLayOutV1Kind(qint32 DenpyouKind) {
    try {
        const V1ItemMap map = v1ItemMap(DenpyouKind);
        if (map.count == 0)
            vb::raise(vb::ErrSubscript);
        slipmodel::SlipModelState& s = slipmodel::state();
        for (int style = 0; style <= 1; ++style) {
            const DataLayOutBlockV1& block = state().DataLayOutV1Blocks(DenpyouKind, style);
            slipmodel::DataLayOutItemList& list = s.DataLayOutItemLists(DenpyouKind, style);
            DataLayOutJyoukenList& conds = s.DataLayOutJyoukenLists(DenpyouKind, style);
            conds.Count = 0;
            conds.Conds.erase();
            for (int i = 0; i < map.count; ++i) {
                const DataLayOutItemV1 item = block.Items[i];
                const qint16 to = map.newItem(i);
                if (!list.Items.isAllocated() || to < list.Items.lbound() || to > list.Items.ubound())
                    vb::raise(vb::ErrSubscript);
                Fnc_ChangeLayOutItemV1(item, list.Items[to], conds, map);
            }
            list.FooterPresent = block.FooterPresent;
            giveLeftItemsFreeColumns(list, map, style);
            // Items keep their stored columns, so the conditions, filed by column, need not come out in order.
            slipmodel::Fnc_SortJyouken(conds);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ChangeDataLayOutV1(qint32 PrintDenpyou) {
    const qint32 kind = slipmodel::printDenpyouKindOf(PrintDenpyou);
    if (kind >= 0)
        Fnc_ChangeDataLayOutV1Kind(kind);
    return true;
}

} // namespace layoutfiles
