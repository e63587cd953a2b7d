#pragma once

#include "platform/io/read_fault.h"
#include "platform/vb/array.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// The management file KANRI.VKT (and KANRI2.VKT), the table of open data-file numbers and the data paths.
namespace common {

// One management record: 240 bytes in a 256-byte slot.
struct KanriRecord {
    static constexpr int DiskSize = 240;
    static constexpr int NameBytes = 20;

    platform::vb::Array<QString> KanriName{0, 2}; // 20 bytes each
    platform::vb::Array<qint32> KanriValue{0, 9};
    platform::vb::Array<qint32> KanriValue2{0, 9};
    platform::vb::Array<quint8> KanriFlag{0, 99};

    QByteArray encode() const;
    static KanriRecord decode(const QByteArray& bytes); // the first 240 bytes; shorter raises error 62
};

// Record 12: one text of 256 bytes.
struct KanriTextRecord {
    static constexpr int DiskSize = 256;
    QString Text;

    QByteArray encode() const;
    static KanriTextRecord decode(const QByteArray& bytes);
};

// Record 13: 100 bytes.
struct KanriFontRecord {
    static constexpr int DiskSize = 100;
    static constexpr int NameBytes = 64;

    QString FontName;
    float FontSize = 0;
    qint32 Value1 = 0;
    qint32 Value2 = 0;
    quint8 Byte1 = 0;
    platform::vb::Array<quint8> Bytes{0, 20};
    platform::vb::Array<quint8> Tail{0, 1};

    QByteArray encode() const;
    static KanriFontRecord decode(const QByteArray& bytes);
};

// Record length of every management file, and the record numbers this program reads or writes.
constexpr qint32 KanriRecLen = 256;
constexpr qint32 KanriStartModeRecordNo = 4;
constexpr qint32 KanriVersionRecordNo = 24;
constexpr qint32 KanriPrintFormatRecordNo = 40;
constexpr int DataVersion = 2;
// Every data set's management file holds the records its first run writes, up to the print-settings format mark of
// record 40: a shorter one (a copy or a write cut short, even at a record's end) is damage, since what it lacks would
// be read as zeros (the format mark of an older data set among them) and written back so.
constexpr qint64 KanriMinimumBytes = qint64(KanriPrintFormatRecordNo - 1) * KanriRecLen + KanriRecord::DiskSize;
// The longest: record 40's slot whole.
constexpr qint64 KanriLargestBytes = qint64(KanriPrintFormatRecordNo) * KanriRecLen;
// Whether a management file of `length` bytes holds whole records: at least those up to record 40, and ending where a
// record's bytes end in its slot, or where the slot ends. One that ends inside a record (a copy or a write cut short)
// is damage: the record's missing bytes would be read as zeros and written back so. So is one that runs past record
// 40's slot: the program writes no record after it (a record of zeros appended by another program or a bad copy).
bool kanriLengthWhole(qint64 length);
// Why a management file of `length` bytes at `path` is damage: shorter than the records every data set holds ("n バイト
// しかありません"), of a length that ends inside a record, or past record 40 (its length said). Nothing when
// kanriLengthWhole.
std::optional<platform::io::ReadFault> kanriLengthFault(const QString& path, qint64 length);
// Why the management file at `path`, `length` bytes long, is damage: kanriLengthFault, or a record that the first run
// writes whose text (the names of a management record, record 12's text, record 13's font name) holds a NUL byte: the
// program pads every text it writes there with blanks, so such a record is one that zeros replaced. A file that
// cannot be read is named with the cause. Nothing for a file whole as the program writes it.
std::optional<platform::io::ReadFault> kanriFileFault(const QString& path, qint64 length);

// Fixed slots of FileNoTable.
enum FileSlot : int {
    KanriSlot = 0,
    Kanri2Slot = 1,
    GoodsSlot = 2,
    Goods2Slot = 3,
    TokuiSlot = 16,
    Tokui2Slot = 17,
    Tokui3Slot = 18,
    Tokui4Slot = 19,
    DHeadSlot = 29,
    DMeisaiSlot = 30,
    SPrintSlot = 46,
    SPrint2Slot = 47,
};

// Builds the help and data-file paths from CommonV2_5.INI and checks the data-set version. Not quiet: the
// missing setting and the wrong version are reported with their messages. False on either.
bool Fnc_SetDataFilePath(qint16 intPara_Quiet);
// Opens KANRI.VKT, KANRI2.VKT, SPRINT.VKT and SPRINT2.VKT (chain ends at the first failure) and reads the
// start mode from record 4 in every case. True only when all four are open.
bool Fnc_OpenKanriFile();
// KanriFlag(97..99) of record 24 (record number -1, which also refreshes KanriRecord24Copy) or of the given
// record. Opens and closes KANRI.VKT itself when it is not open. False when the record could not be read (the
// outputs are then 0).
bool Fnc_GetDataVersion(qint32& lngPara_First, qint32& lngPara_Second, qint32& lngPara_Third, qint32 lngPara_RecordNo);
bool Fnc_IsFileOpen(qint16 intPara_FileNo);
// Selector 0 reads KANRI.VKT, any other value KANRI2.VKT. A failed read leaves the record all zero.
bool Fnc_ReadKanriRecord(qint32 lngPara_RecordNo, KanriRecord& KanriPara_Record, qint16 intPara_Selector);
// Writes under a lock of the record; when the lock cannot be had (after the lock's retries) nothing is written
// and the result is False.
bool Fnc_WriteKanriRecord(qint32 lngPara_RecordNo, const KanriRecord& KanriPara_Record, qint16 intPara_Selector);
KanriRecord Fnc_ClearKanriRecord();
bool Fnc_SetSleepTime();

// The start-up's opening of the management files: Fnc_OpenKanriFile, and on failure the message
// "管理ファイルがオープンできません。" with the critical icon. The caller ends the program on False.
bool openKanriFilesAtStartUp();

// Opens one management file the way all four are opened (random, 256, read and write, shared, upper pool)
// into its slot of FileNoTable.
bool openKanriFile(const QString& path, int slot);
// Closes the file of a slot of FileNoTable, when one is open there, and clears the slot. False when the close
// failed (what was written could not be synced); the slot is cleared all the same.
bool closeFileSlot(int slot);
// Closes a slot of FileNoTable when it goes out of scope, whatever path the step took.
class SlotCloser {
public:
    explicit SlotCloser(int slot)
        : slot_(slot) {}
    ~SlotCloser() { close(); }
    SlotCloser(const SlotCloser&) = delete;
    SlotCloser& operator=(const SlotCloser&) = delete;
    bool close() { return closeFileSlot(slot_); }

private:
    int slot_;
};

} // namespace common
