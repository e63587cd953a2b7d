/*
 * Maps each index family and sort order to its file slots, encodes and decodes the saved-slip
 * directory record, compares and builds key texts, and runs the binary search over directory
 * records that the three Fnc_Search functions share. familyTable feeds rowOf, whose bases
 * indexFilesOf offsets by the sort order. searchDirectory takes its slots from indexFilesOf and
 * reads with an IndexReader made per call. lookupFiles lists the master, slip and index files from
 * the paths in common::state; openLookupFiles opens them into empty FileNoTable slots and
 * closeLookupFiles closes them.
 */
#include "lookup/index_files.h"

#include "common/file_access.h"
#include "common/kanri.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "lookup/index_reader.h"
#include "platform/io/record_io.h"
#include "slipmodel/slip_records.h"

#include <exception>

namespace lookup {

using platform::io::RecordReader;
using platform::io::RecordWriter;

namespace {

// The cleared form of a fixed-width text field.
QString nul(int n) {
    return QString(n, QChar(u'\0'));
}

QString cut(const QString& text) {
    return common::Fnc_StrNullCut(text, common::TrimBoth);
}

// Family table: first slot of the entry, directory and third files and first management record, by sort order.
struct FamilyRow {
    IndexFamily family;
    int sortOrders;
    int entrySlot;
    int directorySlot;
    int thirdSlot;
    qint32 kanriRecordNo;
};

// Each sort order adds k to these bases. The saved slips take entry slots 31..35, directory slots
// 41..45, third slots 36..40 and management records 32..36. Goods take 4..7, 12..15, 8..11 and
// 25..28, and customers 20..22, 26..28, 23..25 and 29..31, so no two ranges overlap.
constexpr FamilyRow familyTable[] = {
    {IndexFamily::SavedSlips, 5, 31, 41, 36, 32},
    {IndexFamily::Goods, 4, 4, 12, 8, 25},
    {IndexFamily::Customers, 3, 20, 26, 23, 29},
};

const FamilyRow& rowOf(IndexFamily family) {
    for (const FamilyRow& row : familyTable) {
        if (row.family == family)
            return row;
    }
    // Reached only for an IndexFamily value that is not in the table; it gets the saved-slip row.
    return familyTable[0];
}

// The binary search over directory records 1..n shared by the three families.
template <class Dir, class KeyOf>
bool searchDirectory(IndexFamily family, qint16 sortKind, const QString& key, qint32& dirNo, KeyOf keyOf) {
    // A failure thrown as std::exception ends the search with false before dirNo is assigned, so
    // dirNo keeps its value.
    try {
        IndexFiles files;
        if (!indexFilesOf(family, sortKind, files))
            return false;
        detail::IndexReader reader;
        const qint32 n = reader.directoryCount(files);
        // The list walk treats a start of 0 as no hits.
        if (n == 0) {
            dirNo = 0;
            return true;
        }
        qint32 lo = 1;
        qint32 hi = n;
        qint32 mid = 1;
        bool wentUp = false;
        bool found = false;
        // order < 0 means the directory record's key sorts before the searched key, so the search
        // moves up.
        do {
            mid = qint32((qint64(lo) + hi) / 2);
            const int order = compareIndexKeys(keyOf(reader.read<Dir>(files.directorySlot, mid)), key);
            if (order == 0) {
                found = true;
                break;
            }
            wentUp = order < 0;
            if (wentUp)
                lo = mid + 1;
            else
                hi = mid - 1;
        } while (lo <= hi);
        // mid becomes the first record after the key (n + 1 when none); start one block earlier, so that entries
        // of the key at the end of the previous block are not missed.
        if (!found && wentUp)
            ++mid;
        // With directory keys A, C, E, G: key D ends at mid 3 (E) and starts at 2. Key H ends with
        // wentUp, so mid is 5 and the start is 4. An exact hit on C at mid 2 starts at 1.
        if (mid != 1)
            --mid;
        dirNo = mid;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// The widths add up to 16 + 50 + 40 + 22 = 128, which is DiskSize, and the int fields default to
// 0. Fnc_ClearDenpyouIndexDir returns this state.
DenpyouIndexDir::DenpyouIndexDir()
    : IndexKey(nul(25))
    , DirText2(nul(25))
    , IndexSubKey(nul(10))
    , DirCode2(nul(10))
    , DirCode3(nul(10))
    , DirCode4(nul(10))
    , DirReserve(22, '\0') {}

// The field order gives the offsets listed in the header. decode must read in the same order.
// DirReserve is padded or cut to exactly 22 bytes.
QByteArray DenpyouIndexDir::encode() const {
    RecordWriter w;
    w.writeInt32(DirValue1);
    w.writeInt32(DirValue2);
    w.writeInt32(FirstRecNo);
    w.writeInt32(LastRecNo);
    w.writeText(IndexKey, 25);
    w.writeText(DirText2, 25);
    w.writeText(IndexSubKey, 10);
    w.writeText(DirCode2, 10);
    w.writeText(DirCode3, 10);
    w.writeText(DirCode4, 10);
    w.writeBytes(DirReserve.leftJustified(22, '\0', true));
    return w.data();
}

// Mirrors encode field by field. Any change to one must be made to the other.
DenpyouIndexDir DenpyouIndexDir::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    DenpyouIndexDir d;
    d.DirValue1 = r.readInt32();
    d.DirValue2 = r.readInt32();
    d.FirstRecNo = r.readInt32();
    d.LastRecNo = r.readInt32();
    d.IndexKey = r.readText(25);
    d.DirText2 = r.readText(25);
    d.IndexSubKey = r.readText(10);
    d.DirCode2 = r.readText(10);
    d.DirCode3 = r.readText(10);
    d.DirCode4 = r.readText(10);
    d.DirReserve = r.readBytes(22);
    return d;
}

DenpyouIndexDir Fnc_ClearDenpyouIndexDir() {
    return DenpyouIndexDir();
}

int sortOrderCount(IndexFamily family) {
    return rowOf(family).sortOrders;
}

// For Goods with sort order 2, this gives entry slot 6, directory slot 14, third slot 10 and
// management record 27. On false, files is left untouched.
bool indexFilesOf(IndexFamily family, qint32 sortKind, IndexFiles& files) {
    const FamilyRow& row = rowOf(family);
    if (sortKind < 0 || sortKind >= row.sortOrders)
        return false;
    files.entrySlot = row.entrySlot + sortKind;
    files.directorySlot = row.directorySlot + sortKind;
    files.thirdSlot = row.thirdSlot + sortKind;
    files.kanriRecordNo = row.kanriRecordNo + sortKind;
    return true;
}

// "AB" sorts before "ABC", and 'a' (0x61) sorts after 'Z' (0x5A).
int compareIndexKeys(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = pa[i].unicode();
        const char16_t cb = pb[i].unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Sort orders 0..3 ignore IndexSubKey. For sort order 4, key "ABC" with sub key "12" gives "ABC
// 12".
QString denpyouDirKeyText(const DenpyouIndexDir& dir, qint32 sortKind) {
    if (sortKind == 4)
        return cut(dir.IndexKey) + u' ' + cut(dir.IndexSubKey);
    return cut(dir.IndexKey);
}

QString denpyouEntryKeyText(const common::DenpyouIndexEntry& entry, qint32 sortKind) {
    if (sortKind == 4)
        return cut(entry.IndexKey) + u' ' + cut(entry.IndexSubKey);
    return cut(entry.IndexKey);
}

QString masterDirKeyText(const common::MasterIndexDir& dir) {
    return cut(dir.IndexKey);
}

QString masterEntryKeyText(const common::MasterIndexEntry& entry) {
    return cut(entry.IndexKey);
}

// The lambda captures the sort kind so the directory key text is built the same way as the entry
// key text of that sort order.
bool Fnc_SearchDenpyouIndex(qint16 IntSortKind, const QString& StrKey, qint32& LngDirNo) {
    return searchDirectory<DenpyouIndexDir>(
        IndexFamily::SavedSlips, IntSortKind, StrKey, LngDirNo,
        [IntSortKind](const DenpyouIndexDir& dir) { return denpyouDirKeyText(dir, IntSortKind); });
}

// Goods and customers build their key from IndexKey alone for every sort order.
bool Fnc_SearchSyouhinIndex(qint16 IntSortKind, const QString& StrKey, qint32& LngDirNo) {
    return searchDirectory<common::MasterIndexDir>(IndexFamily::Goods, IntSortKind, StrKey, LngDirNo, masterDirKeyText);
}

bool Fnc_SearchTokuisakiIndex(qint16 IntSortKind, const QString& StrKey, qint32& LngDirNo) {
    return searchDirectory<common::MasterIndexDir>(IndexFamily::Customers, IntSortKind, StrKey, LngDirNo,
                                                   masterDirKeyText);
}

namespace {

// A FileNoTable slot, the path to open into it, and the record length used to open it.
struct LookupFile {
    int slot;
    QString path;
    qint32 recordLength;
};

// Eight fixed master and slip files, then an entry file and a directory file for every sort order
// of every family. The third files and KanriSlot are not in the list. The state path arrays need
// entries 0..count-1 for each family.
std::vector<LookupFile> lookupFiles() {
    const common::State& st = common::state();
    std::vector<LookupFile> files = {
        {common::GoodsSlot, st.GoodsFilePath, common::GoodsRecord::DiskSize},
        {common::Goods2Slot, st.Goods2FilePath, common::MasterExRecord::DiskSize},
        {common::TokuiSlot, st.TokuiFilePath, common::TokuiRecord::DiskSize},
        {common::Tokui2Slot, st.Tokui2FilePath, common::MasterExRecord::DiskSize},
        {common::Tokui3Slot, st.Tokui3FilePath, common::MasterExRecord::DiskSize},
        {common::Tokui4Slot, st.Tokui4FilePath, common::MasterExRecord::DiskSize},
        {common::DHeadSlot, st.DHeadFilePath, slipmodel::DenpyouHeadRecord::EncodedSize},
        {common::DMeisaiSlot, st.DMeisaiFilePath, slipmodel::DenpyouMeisaiRecord::EncodedSize},
    };
    const struct {
        IndexFamily family;
        const platform::vb::Array<QString>& entries;
        const platform::vb::Array<QString>& directories;
    } families[] = {
        {IndexFamily::SavedSlips, st.DHeadIndexPath, st.DHeadIndexSPath},
        {IndexFamily::Goods, st.GoodsIndexPath, st.GoodsIndexSPath},
        {IndexFamily::Customers, st.TokuiIndexPath, st.TokuiIndexSPath},
    };
    for (const auto& f : families) {
        for (int k = 0; k < sortOrderCount(f.family); ++k) {
            IndexFiles where;
            // The return value is not needed because k always stays inside the family's range.
            indexFilesOf(f.family, k, where);
            files.push_back({where.entrySlot, f.entries[k], common::DenpyouIndexEntry::DiskSize});
            files.push_back({where.directorySlot, f.directories[k], DenpyouIndexDir::DiskSize});
        }
    }
    return files;
}

} // namespace

// A slot that is already non-zero is skipped, so a second call opens nothing again. A file that
// fails to open leaves its slot at 0 and is not counted.
int openLookupFiles() {
    int opened = 0;
    for (const LookupFile& f : lookupFiles()) {
        if (f.path.isEmpty() || common::state().FileNoTable[f.slot] != 0)
            continue;
        qint16 fileNo = 0;
        qint16 err = 0;
        if (common::Fnc_OpenRandomFile(f.path, fileNo, true, common::AccessRead, common::LockShared, f.recordLength,
                                       err)) {
            common::state().FileNoTable[f.slot] = fileNo;
            ++opened;
        }
    }
    return opened;
}

// Closes every listed slot, whoever opened it.
void closeLookupFiles() {
    for (const LookupFile& f : lookupFiles())
        common::closeFileSlot(f.slot);
}

} // namespace lookup
