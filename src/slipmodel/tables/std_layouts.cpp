/*
 * Builds a slip kind's standard data layout, its column-to-item index, item block lookup and the
 * stored form of a layout item. Fnc_SetStdDataLayOut takes the kind's numbering from
 * layOutNumbering and fills List.Items header, detail and footer in order with consecutive column
 * numbers. Each item gets its name from Fnc_GetLayOutItemName, and its auto-calc flags come from
 * stdAutoCalcItems. Style 1 also places the two check items between the blocks.
 * Fnc_MakeLayOutItemIndex then inverts those column numbers. encode and decode must keep the same
 * field order.
 */
#include "slipmodel/tables/std_layouts.h"

#include "platform/io/record_io.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/tables/layout_item_names.h"
#include "slipmodel/tables/record_flags.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace vb = platform::vb;

namespace slipmodel {

namespace {

// True only when item appears in the kind's standard auto-calc list.
bool isAutoCalcItem(qint32 kind, qint16 item) {
    const AutoCalcItemTable t = stdAutoCalcItems(kind);
    for (int i = 0; i < t.count; ++i) {
        if (t.items[i] == item)
            return true;
    }
    return false;
}

} // namespace

QString fixedValueText(const FixedText<DataLayOutItem::FixValueWidth>& FixValue) {
    // Every item of every line of every slip asks for its fixed value, which is mostly unset (NULs) or blank.
    // NUL and blank are single bytes that are never the second byte of a character, so an ASCII value is cut
    // at its first NUL and its trailing blanks dropped on the bytes before the one decoding.
    const QByteArray& bytes = FixValue.bytes();
    // The standard layouts leave every one blank, which a single compare of the whole field tells.
    static const QByteArray blanks(DataLayOutItem::FixValueWidth, ' ');
    if (bytes.size() == blanks.size() &&
        std::memcmp(bytes.constData(), blanks.constData(), std::size_t(blanks.size())) == 0)
        return QString();
    const char* begin = bytes.constData();
    const char* end = std::find(begin, begin + bytes.size(), '\0');
    // What is left before the first NUL is treated as unset when it is empty or all blanks. For
    // example, a field starting with NUL gives an empty string.
    if (end - begin <= blanks.size() && std::memcmp(begin, blanks.constData(), std::size_t(end - begin)) == 0)
        return QString();
    // Any byte of 0x80 or above sends the prefix through the CP932 decoder and trims it
    // afterwards. Otherwise the bytes are ASCII: they are trimmed here and taken as Latin-1, which
    // maps them unchanged.
    if (std::any_of(begin, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return vb::RTrim(platform::text::fromCp932(begin, end - begin));
    while (end > begin && end[-1] == ' ')
        --end;
    return QString::fromLatin1(begin, end - begin);
}

qint16 slipNumberItemOf(qint32 DenpyouKind, qint32 StdDenpyouNo) {
    static constexpr qint16 items[] = {16, 19, 18, 16, 14, 15, 18, 17, 17};
    // Kind 3 with a nonzero StdDenpyouNo gives 18 instead of the table's 16. Other kinds read the
    // table by index.
    if (DenpyouKind < 0 || DenpyouKind > 8)
        return -1;
    if (DenpyouKind == 3 && StdDenpyouNo != 0)
        return 18;
    return items[DenpyouKind];
}

// The fields are written in decode's order. With the texts at their widths this makes 2+2+64+30 +
// 14×2 + 2×2 + 2 + 4×4 = 148 bytes, which is EncodedSize.
void DataLayOutItem::encode(platform::io::RecordWriter& w) const {
    w.writeInt16(ColumnNo);
    w.writeInt16(UseFlag);
    ItemName.write(w);
    FixValue.write(w);
    for (qint16 v : {AutoCalcAllowed, AutoCalcOn, StartPos, Length, ImpliedDecimal, Decimals, NumericItem, ZeroSuppress,
                     BlankIfAllZero, AddDataOn, AddSpaceCount, StartPos2, Length2, AddSpaceStyle})
        w.writeInt16(v);
    for (qint16 v : GetStyle)
        w.writeInt16(v);
    w.writeInt16(ReservedInt);
    for (qint32 v : ReservedLong)
        w.writeInt32(v);
}

DataLayOutItem DataLayOutItem::decode(platform::io::RecordReader& r) {
    DataLayOutItem it;
    it.ColumnNo = r.readInt16();
    it.UseFlag = r.readInt16();
    it.ItemName = FixedText<NameWidth>::read(r);
    it.FixValue = FixedText<FixValueWidth>::read(r);
    for (qint16* v : {&it.AutoCalcAllowed, &it.AutoCalcOn, &it.StartPos, &it.Length, &it.ImpliedDecimal, &it.Decimals,
                      &it.NumericItem, &it.ZeroSuppress, &it.BlankIfAllZero, &it.AddDataOn, &it.AddSpaceCount,
                      &it.StartPos2, &it.Length2, &it.AddSpaceStyle})
        *v = r.readInt16();
    for (qint16& v : it.GetStyle)
        v = r.readInt16();
    it.ReservedInt = r.readInt16();
    for (qint32& v : it.ReservedLong)
        v = r.readInt32();
    return it;
}

// Sets the given fields and zeroes all the others, so a reused item keeps nothing of its earlier
// layout. The eighth argument is ignored, and the result is always true.
bool Fnc_SetLayOutItem(DataLayOutItem& Item, qint16 ColumnNo, const QString& ItemName, qint16 AutoCalcAllowed,
                       qint16 AutoCalcOn, qint16 ImpliedDecimal, qint16 NumericItem, qint16 /*Unused*/,
                       qint16 UseFlag) {
    Item.UseFlag = UseFlag;
    Item.ColumnNo = ColumnNo;
    Item.ItemName = ItemName;
    Item.AutoCalcAllowed = AutoCalcAllowed;
    Item.AutoCalcOn = AutoCalcOn;
    Item.ImpliedDecimal = ImpliedDecimal;
    Item.NumericItem = NumericItem;
    Item.FixValue = QString();
    Item.StartPos = 0;
    Item.Length = 0;
    Item.Decimals = 0;
    Item.ZeroSuppress = 0;
    Item.BlankIfAllZero = 0;
    Item.AddDataOn = 0;
    Item.AddSpaceCount = 0;
    Item.StartPos2 = 0;
    Item.Length2 = 0;
    Item.AddSpaceStyle = 0;
    Item.GetStyle = {0, 0};
    Item.ReservedInt = 0;
    Item.ReservedLong[0] = 0;
    Item.ReservedLong[1] = 0;
    return true;
}

bool Fnc_SetStdDataLayOut(qint16 DenpyouKind, DataLayOutItemList& List, DataLayOutJyoukenList& Jyouken,
                          qint16 LayOutStyle) {
    LayOutNumbering n{};
    if (!layOutNumbering(DenpyouKind, n))
        return false;
    try {
        // Starts at -1 because setItem increments before use. The first item set therefore gets
        // column 0, and columns follow the order in which items are set, with no gaps.
        qint16 column = -1;
        auto setItem = [&](qint16 item, bool check) {
            // Check items never get the auto-calc flags, even when listed.
            const bool calc = !check && isAutoCalcItem(DenpyouKind, item);
            ++column;
            Fnc_SetLayOutItem(List.Items[item], column, Fnc_GetLayOutItemName(DenpyouKind, item, LayOutStyle, 0),
                              calc ? IntTrue : IntFalse, calc ? IntTrue : IntFalse, 0, 0, 0, IntTrue);
        };
        for (qint16 i = n.headFirst; i <= n.headLast; ++i)
            setItem(i, false);
        // Style 1 marks item 0 with "HD" and places the check items between the blocks. For kind 0
        // that gives header columns 0..26, item 63 at 27, items 27..44 at 28..45, item 64 at 46
        // and items 45..62 at 47..64. Other styles give columns 0..62.
        if (LayOutStyle == 1) {
            List.Items[0].FixValue = QStringLiteral("HD");
            setItem(n.meisaiCheck, true);
            List.Items[n.meisaiCheck].FixValue = QStringLiteral("MD");
        }
        for (qint16 i = n.meisaiFirst; i <= n.meisaiLast; ++i)
            setItem(i, false);
        if (LayOutStyle == 1) {
            setItem(n.footerCheck, true);
            List.Items[n.footerCheck].FixValue = QStringLiteral("FD");
        }
        for (qint16 i = n.footerFirst; i <= n.footerLast; ++i)
            setItem(i, false);
        // The standard layout starts with no conditions.
        Jyouken.Count = 0;
        Jyouken.Conds.redim(0, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_MakeLayOutItemIndex(qint16 DenpyouKind, const DataLayOutItemList& List, platform::vb::Array<qint16>& ColumnMap,
                             qint16 LayOutStyle) {
    try {
        // A negative highest item number fails the whole call.
        const qint16 highest = layOutItemHighest(DenpyouKind);
        if (highest < 0)
            vb::raise(vb::ErrSubscript);
        // Outside style 1 the two check items have no column, so the map is two entries shorter.
        // For kind 0 it covers columns 0..62 instead of 0..64.
        const int n = LayOutStyle == 1 ? highest : highest - 2;
        ColumnMap.redim(0, n);
        for (int i = 0; i <= n; ++i) {
            const qint16 column = List.Items[i].ColumnNo;
            // A column outside 0..n fails the whole call. When two items share a column, the later
            // item wins.
            if (column < 0 || column > n)
                vb::raise(vb::ErrSubscript);
            ColumnMap[column] = qint16(i);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// In style 1 the result is 0 for a header item, 1 for a detail item or the detail check item, and
// 2 for anything else. For kind 0, item 63 gives 1 and item 64 gives 2. Outside style 1, or for an
// unknown kind, the result is 0.
qint16 Fnc_GetLayOutItemBlock(qint32 DenpyouKind, qint32 ItemNo, qint16 LayOutStyle) {
    LayOutNumbering n{};
    if (LayOutStyle != 1 || !layOutNumbering(DenpyouKind, n))
        return 0;
    if (ItemNo >= n.headFirst && ItemNo <= n.headLast)
        return 0;
    if ((ItemNo >= n.meisaiFirst && ItemNo <= n.meisaiLast) || ItemNo == n.meisaiCheck)
        return 1;
    return 2;
}

// An unallocated list, or an item number outside its bounds, counts as unused.
qint16 Fnc_GetLayOutItemUse(const DataLayOutItemList& List, qint16 ItemNo) {
    if (!List.Items.isAllocated() || ItemNo < List.Items.lbound() || ItemNo > List.Items.ubound())
        return 0;
    return List.Items[ItemNo].UseFlag;
}

} // namespace slipmodel
