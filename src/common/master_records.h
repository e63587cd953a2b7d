#pragma once

#include "common/file_access.h"
#include "common/kanri.h"
#include "common/state.h"
#include "platform/vb/array.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <exception>

// Customer, goods and extension records of the masters, their readers, and the blank index records of the
// lookups. Fields whose meaning nothing here relies on are carried as raw bytes, so that a record read and
// written again keeps every byte.
namespace common {

// One customer of TOKUI.VKT, 380 bytes.
struct TokuiRecord {
    static constexpr int DiskSize = 380;
    QString TokuiCode;  // 10 bytes at 0
    QByteArray Fields1; // 168 bytes at 10: further names and texts
    QString SeikyuName; // 50 bytes at 178: billing name
    QByteArray Fields2; // 152 bytes at 228: texts, flags and numbers

    TokuiRecord();
    QByteArray encode() const;
    static TokuiRecord decode(const QByteArray& bytes);
};

// One goods item of GOODS.VKT, 232 bytes.
struct GoodsRecord {
    static constexpr int DiskSize = 232;
    QByteArray Fields0; // 6 bytes at 0
    QString GoodsCode;  // 8 bytes at 6
    QByteArray Fields1; // 218 bytes at 14: names, flags and prices

    GoodsRecord();
    QByteArray encode() const;
    static GoodsRecord decode(const QByteArray& bytes);
};

// Extension record of a customer or goods item, 1010 bytes.
struct MasterExRecord {
    static constexpr int DiskSize = 1010;
    static constexpr int TextBytes = 50;
    platform::vb::Array<qint16> ExTextNo{0, 2}; // at 0, 2, 4: which texts the lookup lists show
    QByteArray Fields0;                         // 4 bytes at 6
    platform::vb::Array<QString> ExText{0, 19}; // 50 bytes each at 10

    MasterExRecord();
    QByteArray encode() const;
    static MasterExRecord decode(const QByteArray& bytes);
};

// Entry record of the saved-slip index files, 256 bytes.
struct DenpyouIndexEntry {
    static constexpr int DiskSize = 256;
    DenpyouIndexEntry();
    QString EntryText0;                             // 50 at 0
    QString IndexKey;                               // 50 at 50
    QString IndexSubKey;                            // 10 at 100
    QString EntryCode2;                             // 10 at 110
    qint32 DenpyouRecNo = 0;                        // at 120
    QString JisyaDenpyouNo;                         // 11 at 124
    QString AiteDenpyouNo;                          // 11 at 135
    QString TokuiName;                              // 50 at 146
    platform::vb::Array<QString> DenpyouDate{0, 3}; // 8 each at 196
    QString EntryDate2;                             // 8 at 228
    QString InputDate;                              // 8 at 236
    quint8 MarkFlag = 0;                            // at 244
    quint8 EntryByte1 = 0;
    quint8 EntryByte2 = 0;
    quint8 EntryDenpyouKind = 0;
    QByteArray EntryReserve; // 8 at 248

    QByteArray encode() const;
    static DenpyouIndexEntry decode(const QByteArray& bytes);
};

// Directory record of the customer and goods index files, 128 bytes.
struct MasterIndexDir {
    static constexpr int DiskSize = 128;
    MasterIndexDir();
    qint32 DirValue1 = 0;
    qint32 DirValue2 = 0;
    qint32 FirstRecNo = 0;
    qint32 LastRecNo = 0;
    QString IndexKey;      // 50 at 16
    QString DirText2;      // 50 at 66
    QByteArray DirReserve; // 12 at 116

    QByteArray encode() const;
    static MasterIndexDir decode(const QByteArray& bytes);
};

// Entry record of the customer and goods index files, 256 bytes.
struct MasterIndexEntry {
    static constexpr int DiskSize = 256;
    MasterIndexEntry();
    QString EntryText0;                          // 50 at 0
    QString IndexKey;                            // 50 at 50
    qint32 MasterRecNo = 0;                      // at 100
    platform::vb::Array<QString> ListText{0, 2}; // 50 each at 104
    quint8 ListGroup = 0;                        // at 254
    quint8 EntryByte1 = 0;

    QByteArray encode() const;
    static MasterIndexEntry decode(const QByteArray& bytes);
};

// All-zero records (texts of NUL characters, numbers 0).
TokuiRecord Fnc_ClearTokuiRecord();
GoodsRecord Fnc_ClearGoodsRecord();
MasterExRecord Fnc_ClearMasterExRecord();
DenpyouIndexEntry Fnc_ClearDenpyouIndexEntry();
MasterIndexEntry Fnc_ClearTokuisakiIndexEntry();
MasterIndexEntry Fnc_ClearSyouhinIndexEntry();
MasterIndexDir Fnc_ClearTokuisakiIndexDir();
MasterIndexDir Fnc_ClearSyouhinIndexDir();

// Readers by record number (retry rule of the shared data files: 11 retries per call, however many records
// it reads). Record 0 of the customer-all and goods readers gives the all-zero records and True without
// touching a file; a file not open fails.
bool Fnc_ReadTokuisakiAll(qint32 lngPara_RecordNo, TokuiRecord& TokuiPara_Record,
                          platform::vb::Array<MasterExRecord>& ExPara_Records);
bool Fnc_ReadTokuisaki(qint32 lngPara_RecordNo, TokuiRecord& TokuiPara_Record, MasterExRecord& ExPara_Record);
bool Fnc_ReadSyouhin(qint32 lngPara_RecordNo, GoodsRecord& GoodsPara_Record,
                     platform::vb::Array<MasterExRecord>& ExPara_Records);

// The saved-slip reader on the slip model's record types (which live with the slip model): header n of
// DHEAD.VKT (slot 29), then for each of the kind's detail lines (at most 20) whose MeisaiRecNo is not 0 that
// record of DMEISAI.VKT (slot 30). `linesOfKind` gives the detail lines of a slip kind (MeisaiGyouMax); a kind
// outside the catalogue fails the read. Head and Meisai provide EncodedSize and decode(QByteArray); Head
// carries DenpyouKind and MeisaiRecNo. The slip model wraps it as Fnc_ReadDenpyouData.
template <class Head, class Meisai, class LinesOfKind>
bool readDenpyouData(qint32 lngPara_RecordNo, Head& HeadPara_Record, platform::vb::Array<Meisai>& MeisaiPara_Records,
                     qint16& intPara_Count, LinesOfKind linesOfKind) {
    try {
        MeisaiPara_Records.erase();
        intPara_Count = 0;
        HeadPara_Record = Head();
        QByteArray bytes;
        int retries = 0; // one budget for the header and all its lines
        if (!readSharedRecord(state().FileNoTable[DHeadSlot], lngPara_RecordNo, Head::EncodedSize, bytes, &retries))
            return false;
        HeadPara_Record = Head::decode(bytes);
        const int lines = linesOfKind(qint32(HeadPara_Record.DenpyouKind));
        MeisaiPara_Records.redim(0, lines - 1);
        const int last = qMin(lines - 1, int(HeadPara_Record.MeisaiRecNo.size()) - 1);
        for (int i = 0; i <= last; ++i) {
            const qint32 recNo = HeadPara_Record.MeisaiRecNo[i];
            if (recNo == 0)
                continue;
            if (!readSharedRecord(state().FileNoTable[DMeisaiSlot], recNo, Meisai::EncodedSize, bytes, &retries))
                return false;
            MeisaiPara_Records[i] = Meisai::decode(bytes);
            ++intPara_Count;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace common
