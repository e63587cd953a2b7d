/*
 * Defines the fixed-layout records of the customer (Tokui) and goods master files, their extension
 * records, and the index entries and directories. Each type encodes and decodes through
 * RecordWriter and RecordReader; its default constructor fills texts with NUL characters and byte
 * blocks with zeros. The read functions first clear their outputs, then read the main record and
 * its extension records at the same record number from fixed FileNoTable slots. They stop at the
 * first failed read, and one retry counter is shared across all reads in a call.
 */
#include "common/master_records.h"

#include "common/file_access.h"
#include "common/state.h"
#include "platform/io/record_io.h"

#include <exception>

namespace common {

using platform::io::RecordReader;
using platform::io::RecordWriter;

namespace {

// Default texts are n NUL characters rather than empty strings, so every text field starts at its
// full width.
QString nul(int n) {
    return QString(n, QChar(u'\0'));
}

QByteArray zeros(int n) {
    return QByteArray(n, '\0');
}

// Reads `length` bytes of record n of the file in `slot` and decodes them; False leaves `out` alone.
// `retries` is the calling reader's retry counter, shared by all the records it reads.
template <class Record>
bool readRecord(int slot, qint32 recordNo, Record& out, int& retries) {
    QByteArray bytes;
    // Passing the caller's counter means retries spent on one record reduce what is left for the
    // next records of the same call.
    if (!readSharedRecord(state().FileNoTable[slot], recordNo, Record::DiskSize, bytes, &retries))
        return false;
    try {
        // `out` is assigned only after a whole decode succeeds, so a decode that throws leaves the
        // caller's cleared record in place.
        out = Record::decode(bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Makes the extension records cover 0..upper (a larger array stays as it is) and clears those elements.
void clearExRecords(platform::vb::Array<MasterExRecord>& records, int upper) {
    // The array is reallocated only when it is unallocated, starts above 0 or ends below `upper`.
    // For example, an array 0..5 with upper 2 keeps its size; only 0..2 are cleared and 3..5 keep
    // their old values. An array 1..3 is reallocated to 0..2.
    if (!records.isAllocated() || records.lbound() > 0 || records.ubound() < upper)
        records.redim(0, upper);
    for (int i = 0; i <= upper; ++i)
        records[i] = Fnc_ClearMasterExRecord();
}

} // namespace

// Encode lays these out as 10 + 168 + 50 + 152 = 380 bytes.
TokuiRecord::TokuiRecord()
    : TokuiCode(nul(10))
    , Fields1(zeros(168))
    , SeikyuName(nul(50))
    , Fields2(zeros(152)) {}

QByteArray TokuiRecord::encode() const {
    RecordWriter w;
    w.writeText(TokuiCode, 10);
    // leftJustified with truncation makes the block exactly 168 bytes: a 100-byte Fields1 gains 68
    // zero bytes, and a 200-byte one loses its last 32.
    w.writeBytes(Fields1.leftJustified(168, '\0', true));
    w.writeText(SeikyuName, 50);
    w.writeBytes(Fields2.leftJustified(152, '\0', true));
    return w.data();
}

TokuiRecord TokuiRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    TokuiRecord rec;
    rec.TokuiCode = r.readText(10);
    rec.Fields1 = r.readBytes(168);
    rec.SeikyuName = r.readText(50);
    rec.Fields2 = r.readBytes(152);
    return rec;
}

// Encoded as 6 + 8 + 218 = 232 bytes.
GoodsRecord::GoodsRecord()
    : Fields0(zeros(6))
    , GoodsCode(nul(8))
    , Fields1(zeros(218)) {}

QByteArray GoodsRecord::encode() const {
    RecordWriter w;
    w.writeBytes(Fields0.leftJustified(6, '\0', true));
    w.writeText(GoodsCode, 8);
    w.writeBytes(Fields1.leftJustified(218, '\0', true));
    return w.data();
}

GoodsRecord GoodsRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    GoodsRecord rec;
    rec.Fields0 = r.readBytes(6);
    rec.GoodsCode = r.readText(8);
    rec.Fields1 = r.readBytes(218);
    return rec;
}

// Encoded as three 16-bit numbers, 4 bytes, then 20 texts of TextBytes each.
MasterExRecord::MasterExRecord()
    : Fields0(zeros(4)) {
    for (QString& t : ExText)
        t = nul(TextBytes);
}

QByteArray MasterExRecord::encode() const {
    RecordWriter w;
    for (int i = 0; i <= 2; ++i)
        w.writeInt16(ExTextNo[i]);
    w.writeBytes(Fields0.leftJustified(4, '\0', true));
    for (int i = 0; i <= 19; ++i)
        w.writeText(ExText[i], TextBytes);
    return w.data();
}

MasterExRecord MasterExRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    MasterExRecord rec;
    for (int i = 0; i <= 2; ++i)
        rec.ExTextNo[i] = r.readInt16();
    rec.Fields0 = r.readBytes(4);
    for (int i = 0; i <= 19; ++i)
        rec.ExText[i] = r.readText(TextBytes);
    return rec;
}

// Encode totals 256 bytes: 50+50+10+10, a 4-byte record number, 11+11+50, four dates of 8, two
// more of 8, 4 flag bytes and 8 reserve bytes.
DenpyouIndexEntry::DenpyouIndexEntry()
    : EntryText0(nul(50))
    , IndexKey(nul(50))
    , IndexSubKey(nul(10))
    , EntryCode2(nul(10))
    , JisyaDenpyouNo(nul(11))
    , AiteDenpyouNo(nul(11))
    , TokuiName(nul(50))
    , EntryDate2(nul(8))
    , InputDate(nul(8))
    , EntryReserve(zeros(8)) {
    for (QString& d : DenpyouDate)
        d = nul(8);
}

QByteArray DenpyouIndexEntry::encode() const {
    RecordWriter w;
    w.writeText(EntryText0, 50);
    w.writeText(IndexKey, 50);
    w.writeText(IndexSubKey, 10);
    w.writeText(EntryCode2, 10);
    w.writeInt32(DenpyouRecNo);
    w.writeText(JisyaDenpyouNo, 11);
    w.writeText(AiteDenpyouNo, 11);
    w.writeText(TokuiName, 50);
    for (int i = 0; i <= 3; ++i)
        w.writeText(DenpyouDate[i], 8);
    w.writeText(EntryDate2, 8);
    w.writeText(InputDate, 8);
    // The four one-byte fields go out in this order, and decode reads them back in the same order
    // from a 4-byte block.
    w.writeBytes(QByteArray(1, char(MarkFlag)) + char(EntryByte1) + char(EntryByte2) + char(EntryDenpyouKind));
    w.writeBytes(EntryReserve.leftJustified(8, '\0', true));
    return w.data();
}

DenpyouIndexEntry DenpyouIndexEntry::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    DenpyouIndexEntry e;
    e.EntryText0 = r.readText(50);
    e.IndexKey = r.readText(50);
    e.IndexSubKey = r.readText(10);
    e.EntryCode2 = r.readText(10);
    e.DenpyouRecNo = r.readInt32();
    e.JisyaDenpyouNo = r.readText(11);
    e.AiteDenpyouNo = r.readText(11);
    e.TokuiName = r.readText(50);
    for (int i = 0; i <= 3; ++i)
        e.DenpyouDate[i] = r.readText(8);
    e.EntryDate2 = r.readText(8);
    e.InputDate = r.readText(8);
    const QByteArray flags = r.readBytes(4);
    e.MarkFlag = quint8(flags[0]);
    e.EntryByte1 = quint8(flags[1]);
    e.EntryByte2 = quint8(flags[2]);
    e.EntryDenpyouKind = quint8(flags[3]);
    e.EntryReserve = r.readBytes(8);
    return e;
}

MasterIndexDir::MasterIndexDir()
    : IndexKey(nul(50))
    , DirText2(nul(50))
    , DirReserve(zeros(12)) {}

// Encoded as four 32-bit numbers, two 50-byte texts and 12 reserve bytes, 128 bytes in all.
QByteArray MasterIndexDir::encode() const {
    RecordWriter w;
    w.writeInt32(DirValue1);
    w.writeInt32(DirValue2);
    w.writeInt32(FirstRecNo);
    w.writeInt32(LastRecNo);
    w.writeText(IndexKey, 50);
    w.writeText(DirText2, 50);
    w.writeBytes(DirReserve.leftJustified(12, '\0', true));
    return w.data();
}

MasterIndexDir MasterIndexDir::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    MasterIndexDir d;
    d.DirValue1 = r.readInt32();
    d.DirValue2 = r.readInt32();
    d.FirstRecNo = r.readInt32();
    d.LastRecNo = r.readInt32();
    d.IndexKey = r.readText(50);
    d.DirText2 = r.readText(50);
    d.DirReserve = r.readBytes(12);
    return d;
}

MasterIndexEntry::MasterIndexEntry()
    : EntryText0(nul(50))
    , IndexKey(nul(50)) {
    for (QString& t : ListText)
        t = nul(50);
}

// Encoded as 50 + 50 + 4 + 3 × 50 + 2 = 256 bytes.
QByteArray MasterIndexEntry::encode() const {
    RecordWriter w;
    w.writeText(EntryText0, 50);
    w.writeText(IndexKey, 50);
    w.writeInt32(MasterRecNo);
    for (int i = 0; i <= 2; ++i)
        w.writeText(ListText[i], 50);
    w.writeBytes(QByteArray(1, char(ListGroup)) + char(EntryByte1));
    return w.data();
}

MasterIndexEntry MasterIndexEntry::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    MasterIndexEntry e;
    e.EntryText0 = r.readText(50);
    e.IndexKey = r.readText(50);
    e.MasterRecNo = r.readInt32();
    for (int i = 0; i <= 2; ++i)
        e.ListText[i] = r.readText(50);
    const QByteArray tail = r.readBytes(2);
    e.ListGroup = quint8(tail[0]);
    e.EntryByte1 = quint8(tail[1]);
    return e;
}

TokuiRecord Fnc_ClearTokuiRecord() {
    return TokuiRecord();
}

GoodsRecord Fnc_ClearGoodsRecord() {
    return GoodsRecord();
}

MasterExRecord Fnc_ClearMasterExRecord() {
    return MasterExRecord();
}

DenpyouIndexEntry Fnc_ClearDenpyouIndexEntry() {
    return DenpyouIndexEntry();
}

// Customer and goods index entries share one type, so both clear functions give the same default
// entry.
MasterIndexEntry Fnc_ClearTokuisakiIndexEntry() {
    return MasterIndexEntry();
}

MasterIndexEntry Fnc_ClearSyouhinIndexEntry() {
    return MasterIndexEntry();
}

MasterIndexDir Fnc_ClearTokuisakiIndexDir() {
    return MasterIndexDir();
}

MasterIndexDir Fnc_ClearSyouhinIndexDir() {
    return MasterIndexDir();
}

bool Fnc_ReadTokuisakiAll(qint32 lngPara_RecordNo, TokuiRecord& TokuiPara_Record,
                          platform::vb::Array<MasterExRecord>& ExPara_Records) {
    try {
        TokuiPara_Record = Fnc_ClearTokuiRecord();
        // Cleared before the record-number check, so record 0 still hands back three cleared
        // extension records.
        clearExRecords(ExPara_Records, 2);
        // Record number 0 reads nothing and counts as success.
        if (lngPara_RecordNo == 0)
            return true;
        int retries = 0;
        if (!readRecord(TokuiSlot, lngPara_RecordNo, TokuiPara_Record, retries))
            return false;
        // Extension i is read from the i-th of the three extension files at the main record's
        // number.
        const int exSlots[3] = {Tokui2Slot, Tokui3Slot, Tokui4Slot};
        for (int i = 0; i <= 2; ++i) {
            // On a failure part-way through, earlier extensions hold what was read and later ones
            // stay cleared.
            if (!readRecord(exSlots[i], lngPara_RecordNo, ExPara_Records[i], retries))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        // Any exception, such as one from reallocating the extension array, gives False.
        return false;
    }
}

// Unlike the other two readers, there is no shortcut for record number 0, and only the first
// extension file is read.
bool Fnc_ReadTokuisaki(qint32 lngPara_RecordNo, TokuiRecord& TokuiPara_Record, MasterExRecord& ExPara_Record) {
    try {
        TokuiPara_Record = Fnc_ClearTokuiRecord();
        ExPara_Record = Fnc_ClearMasterExRecord();
        int retries = 0;
        if (!readRecord(TokuiSlot, lngPara_RecordNo, TokuiPara_Record, retries))
            return false;
        return readRecord(Tokui2Slot, lngPara_RecordNo, ExPara_Record, retries);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ReadSyouhin(qint32 lngPara_RecordNo, GoodsRecord& GoodsPara_Record,
                     platform::vb::Array<MasterExRecord>& ExPara_Records) {
    try {
        GoodsPara_Record = Fnc_ClearGoodsRecord();
        // Guarantees element 0 exists, since the goods master has a single extension record.
        clearExRecords(ExPara_Records, 0);
        if (lngPara_RecordNo == 0)
            return true;
        int retries = 0;
        if (!readRecord(GoodsSlot, lngPara_RecordNo, GoodsPara_Record, retries))
            return false;
        // False here leaves the main goods record as read and the extension record cleared.
        return readRecord(Goods2Slot, lngPara_RecordNo, ExPara_Records[0], retries);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace common
