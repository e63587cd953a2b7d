/*
 * Reads version-1 header and item records field by field from a RecordReader, in their stored
 * order. It also answers a kind's version-1 item count from the same map the upgrade uses.
 */
#include "layoutfiles/layout_v1.h"

#include "layoutfiles/layout_upgrade.h"
#include "platform/io/record_io.h"

namespace layoutfiles {

DataLayOutHeaderV1 DataLayOutHeaderV1::decode(platform::io::RecordReader& r) {
    DataLayOutHeaderV1 h;
    h.Version = r.readInt32();
    for (FixedText<1>& letter : h.Signature)
        letter = FixedText<1>::read(r);
    // The eight header numbers follow the three one-character signature fields in exactly this
    // order. Reordering the list would shift every later field.
    for (qint32* v : {&h.PrintDenpyou, &h.DataFileKind, &h.LayOutStyle, &h.SkipLines, &h.SkipRecords, &h.CostRounding,
                      &h.StdDenpyouNo, &h.DenpyouNoCheck})
        *v = r.readInt32();
    for (qint32& v : h.Reserved)
        v = r.readInt32();
    return h;
}

DataLayOutItemV1 DataLayOutItemV1::decode(platform::io::RecordReader& r) {
    DataLayOutItemV1 it;
    it.ColumnNo = r.readInt16();
    it.UseFlag = r.readInt16();
    it.ItemName = FixedText<64>::read(r);
    it.FixValue = FixedText<TextWidth>::read(r);
    it.AutoCalcAllowed = r.readInt16();
    it.AutoCalcOn = r.readInt16();
    // Position, length and decimals are 32-bit in this record; the upgrade later narrows them to
    // 16 bits and raises an overflow outside that range.
    it.StartPos = r.readInt32();
    it.Length = r.readInt32();
    it.ImpliedDecimal = r.readInt16();
    it.Decimals = r.readInt32();
    it.NumericItem = r.readInt16();
    it.ZeroSuppress = r.readInt16();
    it.JyoukenOn = r.readInt16();
    // Both conditions' values are read before any target, so the record stores each field as a
    // pair rather than condition by condition.
    for (auto& v : it.JyoukenValues)
        v = FixedText<TextWidth>::read(r);
    for (qint32& v : it.JyoukenTarget1)
        v = r.readInt32();
    for (qint32& v : it.JyoukenTarget2)
        v = r.readInt32();
    for (auto& v : it.JyoukenValue1)
        v = FixedText<TextWidth>::read(r);
    for (auto& v : it.JyoukenValue2)
        v = FixedText<TextWidth>::read(r);
    return it;
}

int v1ItemCount(qint32 DenpyouKind) {
    // The count is the last run's oldLast + 1, so it stays in step with the item numbering the
    // upgrade uses.
    return v1ItemMap(DenpyouKind).count;
}

} // namespace layoutfiles
