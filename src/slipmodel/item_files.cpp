#include "slipmodel/item_files.h"

#include "platform/fs/file_ops.h"
#include "platform/io/atomic_file.h"
#include "platform/io/record_io.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/default_items.h"
#include "slipmodel/raw_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>

namespace slipmodel {

using platform::io::ArrayDim;
using platform::io::RecordReader;
using platform::io::RecordWriter;
namespace vb = platform::vb;

namespace {

std::function<void()>& loadedHook() {
    static std::function<void()> hook;
    return hook;
}

void listsLoaded() {
    if (loadedHook())
        loadedHook()();
}

constexpr int kListHeaderSize = 14;
constexpr int kNoArraySize = 6;

// The length a list record that begins so must have, or -1 when its head is no list's.
qint64 expectedListSize(const QByteArray& bytes, int maxCount) {
    if (bytes.size() < kNoArraySize)
        return kNoArraySize;
    RecordReader r(bytes);
    const qint32 count = r.readInt32();
    const qint16 dims = r.readInt16();
    if (count < 0 || count > maxCount)
        return -1;
    if (dims == 0)
        return kNoArraySize;
    return kListHeaderSize + qint64(ItemDefinition::EncodedSize) * count;
}

void readList(const QString& path, int maxCount, ItemDefinitionList& list) {
    // A file longer than any list the block can hold is damage; so is one shorter than the smallest list record
    // (an empty file is no empty list: every list the program writes has its count).
    const qint64 maxBytes = kListHeaderSize + qint64(ItemDefinition::EncodedSize) * maxCount;
    const QByteArray bytes = readRawFile(path, kNoArraySize, maxBytes);
    if (!decodeItemDefinitionList(bytes, maxCount, list))
        raiseDamaged(path, bytes.size(), expectedListSize(bytes, maxCount));
}

void computeRanges(vb::RevisedArray3<qint32>& range, int kind, const ItemDefinitionList& list) {
    qint32 s = 0;
    for (int n = 0; n < list.Count; ++n) {
        const qint32 boxes = list.Items[n].BoxCount;
        range(kind, n, 0) = s;
        range(kind, n, 1) = s + boxes - 1;
        s += boxes;
    }
}

bool isUnbuilt(const ItemDefinitionList& list) {
    return list.Count == 0 && !list.Items.isAllocated();
}

} // namespace

QString itemDefinitionFileName(int DenpyouKind, int block) {
    const char* stem = block == Head1 ? "HeaderInfo" : block == Meisai ? "MeiasiInfo" : "FutterInfo";
    return QLatin1String(stem) + QString::number(DenpyouKind) + QStringLiteral(".VKT");
}

QByteArray encodeItemDefinitionList(const ItemDefinitionList& list) {
    RecordWriter w;
    w.writeInt32(list.Count);
    if (!list.Items.isAllocated()) {
        w.writeArrayDescriptor({});
        return w.data();
    }
    w.writeArrayDescriptor({ArrayDim{list.Items.count(), list.Items.lbound()}});
    for (const ItemDefinition& d : list.Items)
        d.encode(w);
    return w.data();
}

// A stored list is accepted only when its shape is one the program writes: no array and Count 0 in 6
// bytes, or one dimension from 0 holding exactly Count elements (at most maxCount) in 14 + 110 x Count bytes.
// Anything else is damage and must not size an allocation or drive a read.
bool decodeItemDefinitionList(const QByteArray& bytes, int maxCount, ItemDefinitionList& list) {
    if (bytes.isEmpty()) {
        list = ItemDefinitionList{};
        return true;
    }
    if (bytes.size() < kNoArraySize)
        return false;
    try {
        RecordReader r(bytes);
        const qint32 count = r.readInt32();
        const qint16 dims = r.readInt16();
        if (count < 0 || count > maxCount)
            return false;
        if (dims == 0) {
            if (count != 0 || bytes.size() != kNoArraySize)
                return false;
            list = ItemDefinitionList{};
            return true;
        }
        if (dims != 1 || bytes.size() < kListHeaderSize)
            return false;
        const qint32 elements = r.readInt32();
        const qint32 lower = r.readInt32();
        if (elements != count || lower != 0)
            return false;
        if (bytes.size() != kListHeaderSize + qsizetype(ItemDefinition::EncodedSize) * count)
            return false;
        ItemDefinitionList fresh;
        fresh.Count = count;
        if (count > 0) {
            fresh.Items.redim(0, count - 1);
            for (int i = 0; i < count; ++i) {
                fresh.Items[i] = ItemDefinition::decode(r);
                // Box counts and widths become entry-box indexes and byte offsets: a negative one is damage.
                if (fresh.Items[i].BoxCount < 0 || fresh.Items[i].ByteWidth < 0)
                    return false;
            }
        }
        list = std::move(fresh);
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

bool Fnc_ReadLayOutInfo(const QString& strPara_DataFolder) {
    if (strPara_DataFolder.isEmpty())
        return false;
    try {
        SlipModelState& s = state();
        s.Head1TextIndexRange.redim(0, DenpyouKindSlotLast, 0, MaxHeadItems - 1, 0, 1);
        s.Head2TextIndexRange.redim(0, DenpyouKindSlotLast, 0, MaxHeadItems - 1, 0, 1);
        s.MeisaiTextIndexRange.redim(0, DenpyouKindSlotLast, 0, MaxMeisaiItems - 1, 0, 1);

        const QString folder = rawFileFolder(strPara_DataFolder);
        for (int k = 0; k <= DenpyouKindSlotLast; ++k) {
            if (!s.UseDenpyouKind[k])
                continue;
            readList(folder + itemDefinitionFileName(k, Head1), MaxHeadItems, s.Head1ItemLists[k]);
            if (k == 0 && s.Head1ItemLists[k].Count != 20) {
                Fnc_SetStdHead1ItemInfo(0);
                s.OldHeaderInfoFlag = 1;
            }
            readList(folder + itemDefinitionFileName(k, Meisai), MaxMeisaiItems, s.MeisaiItemLists[k]);
            readList(folder + itemDefinitionFileName(k, Head2), MaxHeadItems, s.Head2ItemLists[k]);

            computeRanges(s.Head1TextIndexRange, k, s.Head1ItemLists[k]);
            computeRanges(s.MeisaiTextIndexRange, k, s.MeisaiItemLists[k]);
            computeRanges(s.Head2TextIndexRange, k, s.Head2ItemLists[k]);
        }
        if (s.OldHeaderInfoFlag == 1)
            Fnc_WriteLayOutInfo(strPara_DataFolder);
        listsLoaded();
        return true;
    } catch (const std::exception&) {
        listsLoaded();
        return false;
    }
}

void setItemDefinitionsLoadedHook(std::function<void()> hook) {
    loadedHook() = std::move(hook);
}

// The files are replaced as one set, so an interruption never leaves the lists of two versions. A list that was
// never built in this run (the kinds that were not read) does not overwrite a stored list that holds items.
bool Fnc_WriteLayOutInfo(const QString& strPara_DataFolder) {
    if (strPara_DataFolder.isEmpty())
        return false;
    try {
        SlipModelState& s = state();
        const QString folder = rawFileFolder(strPara_DataFolder);
        QList<platform::io::FileImage> set;
        for (int k = 0; k <= DenpyouKindSlotLast; ++k) {
            const ItemDefinitionList* lists[] = {&s.Head1ItemLists[k], &s.MeisaiItemLists[k], &s.Head2ItemLists[k]};
            const int blocks[] = {Head1, Meisai, Head2};
            for (int b = 0; b < 3; ++b) {
                const QString path = folder + itemDefinitionFileName(k, blocks[b]);
                if (isUnbuilt(*lists[b]) && platform::fs::fileSize(path) > kNoArraySize)
                    continue;
                set.append({path, encodeItemDefinitionList(*lists[b])});
            }
        }
        platform::io::writeFileSetAtomically(set);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipmodel
