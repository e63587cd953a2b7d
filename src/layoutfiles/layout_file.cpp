/*
 * Parses and writes data layout files. parseLayOutFile checks the "VKT" mark after the 32-bit
 * version, then decodes either a version-2 header with two item and condition lists or a version-1
 * file of fixed size. It rejects header fields outside their ranges, then checks that each style's
 * columns form a one-to-one map. Parsing fills a separate image and throws Damage on malformed
 * parts, so the caller's image is replaced only on success. encodeLayOutFile writes the header
 * and, per style, the item and condition lists, raising a subscript error for lists not shaped as
 * the reader requires.
 */
#include "layoutfiles/layout_file.h"

#include "layoutfiles/layout_texts.h"
#include "layoutfiles/layout_upgrade.h"
#include "platform/io/record_io.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/tables/layout_item_names.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace vb = platform::vb;
using platform::io::ArrayDim;
using platform::io::RecordReader;
using platform::io::RecordWriter;
using slipmodel::DataLayOutItem;
using slipmodel::DataLayOutItemList;
using slipmodel::DataLayOutJyouken;
using slipmodel::DataLayOutJyoukenList;

namespace layoutfiles {

namespace {

// The version (4 bytes) plus the 3-byte mark end at offset 7, so shorter input cannot hold a
// signature.
constexpr int SignatureEnd = 7;

// Thrown inside the parser for a part that is not as the format has it.
struct Damage {};

// Every structural check goes through here; the throw unwinds to parseLayOutFile, which reports
// Damaged.
void require(bool ok) {
    if (!ok)
        throw Damage{};
}

// The reader of a list must not trust a count before the bytes for it are there.
void requireBytes(const RecordReader& r, qint64 elements, int elementSize) {
    // Compares the count with the remaining bytes before any redim, so a huge stored count fails
    // instead of allocating. The qint64 product cannot overflow for int sizes.
    require(elements >= 0 && elements * elementSize <= r.remaining());
}

DataLayOutItemList decodeItemList(RecordReader& r, int itemCount) {
    const QList<ArrayDim> dims = r.readArrayDescriptor();
    // The stored descriptor must be one-dimensional, 0-based and exactly the kind's item count.
    require(dims.size() == 1 && dims[0].lowerBound == 0 && dims[0].count == itemCount);
    requireBytes(r, itemCount, DataLayOutItem::EncodedSize);
    DataLayOutItemList list;
    list.Items.redim(0, itemCount - 1);
    for (DataLayOutItem& item : list.Items)
        item = DataLayOutItem::decode(r);
    list.FooterPresent = r.readInt16();
    return list;
}

DataLayOutJyoukenList decodeJyoukenList(RecordReader& r) {
    DataLayOutJyoukenList list;
    list.Count = r.readInt32();
    const QList<ArrayDim> dims = r.readArrayDescriptor();
    int elements = 0;
    // An empty descriptor means no stored conditions, and then Count must be 0, because it may not
    // exceed the elements stored.
    if (!dims.isEmpty()) {
        require(dims.size() == 1 && dims[0].lowerBound == 0 && dims[0].count >= 1);
        elements = dims[0].count;
        requireBytes(r, elements, DataLayOutJyouken::EncodedSize);
        list.Conds.redim(0, elements - 1);
        for (DataLayOutJyouken& cond : list.Conds)
            cond = DataLayOutJyouken::decode(r);
    }
    require(list.Count >= 0 && list.Count <= elements);
    return list;
}

// The header fields the reading and printing act on hold one of the values the format gives them: a value
// outside would index past a table, loop for ever or read nothing while the run reports success. So do the
// calculation options a layout carries (cost rounding 0..2, standard slip number 0..1), which go into the
// calculation settings and from there into every layout file written after, and the slip-number check (0 or 1, as
// the editor writes it). The 16-bit flags take any value (0 is off); the reserved fields are carried as they are.
bool inRange(qint32 value, qint32 low, qint32 high) {
    return value >= low && value <= high;
}

// Checked for both versions; version 2 adds its further header fields in requireHeaderInRange.
void requireCommonFields(qint32 dataFileKind, qint32 layOutStyle, qint32 skipLines, qint32 skipRecords,
                         qint32 costRounding, qint32 stdDenpyouNo, qint32 denpyouNoCheck) {
    require(inRange(dataFileKind, 0, 1) && inRange(layOutStyle, 0, 1) && skipLines >= 0 && skipRecords >= 0 &&
            inRange(costRounding, 0, 2) && inRange(stdDenpyouNo, 0, 1) && inRange(denpyouNoCheck, 0, 1));
}

void requireHeaderInRange(const slipmodel::DataLayOutHeader& h) {
    requireCommonFields(h.DataFileKind, h.LayOutStyle, h.SkipLines, h.SkipRecords, h.CostRounding, h.StdDenpyouNo,
                        h.DenpyouNoCheck);
    require(inRange(h.RecordSizeKind, 0, 5) && inRange(h.LineEndKind, 0, 2) && inRange(h.TorihikisakiPriority, 0, 1) &&
            inRange(h.CancelLineStyle, 0, 3) && inRange(h.ZeroPrintMode, 0, 2));
}

void parseVersion2(RecordReader& r, LayOutFileImage& image) {
    for (int style = 0; style <= 1; ++style) {
        // Reads items before conditions, style 0 before style 1, and any bytes left after the last
        // list count as damage.
        image.Items[style] = decodeItemList(r, layOutItemCount(image.DenpyouKind));
        image.Conds[style] = decodeJyoukenList(r);
    }
    require(r.atEnd());
}

void parseVersion1(RecordReader& r, LayOutFileImage& image) {
    // Version 1 has no variable parts, so the kind fixes its size. v1FileSize gives 0 for a kind
    // without items, which no file passing the header-size check can match.
    require(r.data().size() == v1FileSize(image.DenpyouKind));
    image.HeaderV1 = DataLayOutHeaderV1::decode(r);
    const int n = v1ItemCount(image.DenpyouKind);
    for (DataLayOutBlockV1& block : image.Blocks) {
        block.Items.redim(0, n - 1);
        for (DataLayOutItemV1& item : block.Items)
            item = DataLayOutItemV1::decode(r);
        block.FooterPresent = r.readInt16();
    }
    require(r.atEnd());
}

// The last column of a layout style's map for a list of `count` items: the record marks, the two highest items,
// take none in style 0.
int mapLast(int count, int style) {
    // For example, with 40 items style 1 maps columns 0..39 and style 0 maps 0..37.
    return style == 1 ? count - 1 : count - 3;
}

// The column order of both styles, by the version's items.
QString columnFaultOf(const LayOutFileImage& image) {
    const qint32 kind = image.DenpyouKind;
    for (int style = 0; style <= 1; ++style) {
        const std::size_t s = std::size_t(style);
        QString fault;
        if (image.Version == 2) {
            const DataLayOutItemList& list = image.Items[s];
            fault = layOutColumnFault(
                kind, style, mapLast(layOutItemCount(kind), style),
                [&](int i) { return qint32(list.Items[i].ColumnNo); }, [](int i) { return qint16(i); });
        } else {
            const DataLayOutBlockV1& block = image.Blocks[s];
            // Version-1 items are renumbered through v1ItemMap, so the fault names them by their
            // current item numbers.
            const V1ItemMap map = v1ItemMap(kind);
            fault = layOutColumnFault(
                kind, style, mapLast(v1ItemCount(kind), style), [&](int i) { return qint32(block.Items[i].ColumnNo); },
                [&](int i) { return map.newItem(i); });
        }
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

} // namespace

QString layOutStyleName(qint32 LayOutStyle) {
    return LayOutStyle == 0 ? QStringLiteral("ヘッダー、明細部は同一行") : QStringLiteral("ヘッダー、明細部は別の行");
}

QString layOutColumnFault(qint32 DenpyouKind, qint32 LayOutStyle, int last, const std::function<qint32(int)>& columnOf,
                          const std::function<qint16(int)>& itemNo) {
    const QString style = layOutStyleName(LayOutStyle);
    const auto name = [&](int i) {
        return slipmodel::Fnc_GetLayOutItemName(DenpyouKind, itemNo(i), qint16(LayOutStyle), 0);
    };
    // holder[c] remembers which item took column c, with -1 meaning free. max(..., 0) keeps a
    // negative last from giving a bad size, and the loop then does not run.
    std::vector<int> holder(std::size_t(std::max(last + 1, 0)), -1);
    for (int i = 0; i <= last; ++i) {
        const qint32 column = columnOf(i);
        // Columns must lie in 0..last and each be used once, which makes the last + 1 items a
        // permutation. The first item out of range, or the second of a shared pair, ends the
        // check.
        if (column < 0 || column > last)
            return texts::columnOutside(style, name(i), column, last);
        int& first = holder[std::size_t(column)];
        if (first >= 0)
            return texts::columnShared(style, name(first), name(i), column);
        first = i;
    }
    return QString();
}

int layOutItemCount(qint32 DenpyouKind) {
    // Items are numbered 0..highest, so the count is one more than the highest.
    return slipmodel::layOutItemHighest(DenpyouKind) + 1;
}

qint64 v1FileSize(qint32 DenpyouKind) {
    const int n = v1ItemCount(DenpyouKind);
    // The header plus two blocks, one per layout style.
    return n == 0 ? 0 : DataLayOutHeaderV1::EncodedSize + 2 * v1BlockSize(n);
}

LayOutFault parseLayOutFile(const QByteArray& bytes, LayOutFileImage& image, QString* why) {
    if (bytes.size() < SignatureEnd)
        return LayOutFault::NotALayout;
    LayOutFileImage parsed;
    try {
        RecordReader r(bytes);
        parsed.Version = r.readInt32();
        // A wrong version or a wrong mark at bytes 4..6 is NotALayout rather than Damaged.
        if (bytes.mid(4, 3) != QByteArrayLiteral("VKT") || (parsed.Version != 1 && parsed.Version != 2))
            return LayOutFault::NotALayout;
        r.seek(0);
        // Each header decode starts again from offset 0.
        if (parsed.Version == 2) {
            require(bytes.size() >= slipmodel::DataLayOutHeader::EncodedSize);
            parsed.Header = slipmodel::DataLayOutHeader::decode(r, parsed.PrintDenpyou);
            parsed.DenpyouKind = slipmodel::printDenpyouKindOf(parsed.PrintDenpyou);
            // A print form with no slip kind is reported as its own fault, distinct from damage.
            if (parsed.DenpyouKind < 0)
                return LayOutFault::NoSlipKind;
            requireHeaderInRange(parsed.Header);
            parseVersion2(r, parsed);
        } else {
            require(bytes.size() >= DataLayOutHeaderV1::EncodedSize);
            const DataLayOutHeaderV1 v1 = DataLayOutHeaderV1::decode(r);
            parsed.PrintDenpyou = v1.PrintDenpyou;
            parsed.DenpyouKind = slipmodel::printDenpyouKindOf(v1.PrintDenpyou);
            if (parsed.DenpyouKind < 0)
                return LayOutFault::NoSlipKind;
            requireCommonFields(v1.DataFileKind, v1.LayOutStyle, v1.SkipLines, v1.SkipRecords, v1.CostRounding,
                                v1.StdDenpyouNo, v1.DenpyouNoCheck);
            // parseVersion1 decodes the header again itself, after checking the whole-file size.
            r.seek(0);
            parseVersion1(r, parsed);
        }
    } catch (const Damage&) {
        return LayOutFault::Damaged;
    } catch (const std::exception&) {
        return LayOutFault::Damaged;
    }
    // Runs only after a full parse. A column fault leaves image unchanged and passes the message
    // out through why when it is given.
    if (const QString fault = columnFaultOf(parsed); !fault.isEmpty()) {
        if (why)
            *why = fault;
        return LayOutFault::BadColumn;
    }
    image = std::move(parsed);
    return LayOutFault::None;
}

void encodeItemList(RecordWriter& w, const DataLayOutItemList& list, int itemCount) {
    // Refuses lists the reader would reject, since the item count must match the kind exactly and
    // start at 0.
    if (itemCount <= 0 || !list.Items.isAllocated() || list.Items.lbound() != 0 || list.Items.count() != itemCount)
        vb::raise(vb::ErrSubscript);
    w.writeArrayDescriptor({ArrayDim{itemCount, 0}});
    for (const DataLayOutItem& item : list.Items)
        item.encode(w);
    w.writeInt16(list.FooterPresent);
}

void encodeJyoukenList(RecordWriter& w, const DataLayOutJyoukenList& list) {
    const int elements = list.Conds.isAllocated() ? list.Conds.count() : 0;
    // Count may not exceed the stored conditions, the same rule decodeJyoukenList enforces.
    if ((list.Conds.isAllocated() && list.Conds.lbound() != 0) || list.Count < 0 || list.Count > elements)
        vb::raise(vb::ErrSubscript);
    w.writeInt32(list.Count);
    // An unallocated array writes an empty descriptor, which the reader takes as no conditions;
    // Count has already been checked to be 0 here.
    if (!list.Conds.isAllocated()) {
        w.writeArrayDescriptor({});
        return;
    }
    w.writeArrayDescriptor({ArrayDim{elements, 0}});
    for (const DataLayOutJyouken& cond : list.Conds)
        cond.encode(w);
}

QByteArray encodeLayOutFile(const slipmodel::DataLayOutHeader& header, qint32 PrintDenpyou, qint32 DenpyouKind,
                            const std::array<const DataLayOutItemList*, 2>& items,
                            const std::array<const DataLayOutJyoukenList*, 2>& conds) {
    RecordWriter w;
    header.encode(w, PrintDenpyou);
    for (std::size_t style = 0; style < 2; ++style) {
        encodeItemList(w, *items[style], layOutItemCount(DenpyouKind));
        encodeJyoukenList(w, *conds[style]);
    }
    return w.data();
}

} // namespace layoutfiles
