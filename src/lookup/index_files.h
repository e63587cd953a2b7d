#pragma once

#include "common/master_records.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The sorted two-level index files of the data folder: per sort order an entry file (one 256-byte record per
// indexed slip or master record, ascending by key) and a directory file (one 128-byte record per block of
// consecutive entries), with the number of directory records in a management record. The program only reads
// them; a writer must sort by compareIndexKeys and keep each block's FirstRecNo..LastRecNo inside the entry file.
namespace lookup {

// Directory record of the saved-slip index files, 128 bytes.
struct DenpyouIndexDir {
    static constexpr int DiskSize = 128;
    DenpyouIndexDir();
    qint32 DirValue1 = 0;
    qint32 DirValue2 = 0;
    qint32 FirstRecNo = 0;
    qint32 LastRecNo = 0;
    QString IndexKey;      // 25 at 16
    QString DirText2;      // 25 at 41
    QString IndexSubKey;   // 10 at 66: second key part of sort order 4
    QString DirCode2;      // 10 at 76
    QString DirCode3;      // 10 at 86
    QString DirCode4;      // 10 at 96
    QByteArray DirReserve; // 22 at 106

    QByteArray encode() const;
    static DenpyouIndexDir decode(const QByteArray& bytes);
};

// All bytes 0 (texts of NUL characters).
DenpyouIndexDir Fnc_ClearDenpyouIndexDir();

enum class IndexFamily { SavedSlips, Goods, Customers };

// Sort orders of each family: saved slips 0..4, goods 0..3, customers 0..2.
int sortOrderCount(IndexFamily family);

// Where sort order k of a family lives: slots of FileNoTable and the management record holding the number of
// directory records.
struct IndexFiles {
    int entrySlot = 0;
    int directorySlot = 0;
    int thirdSlot = 0; // the "M" file, never read
    qint32 kanriRecordNo = 0;
};
// False for a sort order outside the family's range (its management record would be record 0).
bool indexFilesOf(IndexFamily family, qint32 sortKind, IndexFiles& files);

// Keys compare by UTF-16 code unit, a prefix sorting first: no case, width or locale folding.
int compareIndexKeys(const QString& a, const QString& b);

// Key texts. Every part is cut at its first NUL and trimmed; sort order 4 of the saved slips joins the two
// key parts with one blank (ending in it when the second part is empty).
QString denpyouDirKeyText(const DenpyouIndexDir& dir, qint32 sortKind);
QString denpyouEntryKeyText(const common::DenpyouIndexEntry& entry, qint32 sortKind);
QString masterDirKeyText(const common::MasterIndexDir& dir);
QString masterEntryKeyText(const common::MasterIndexEntry& entry);

// Directory searches: LngDirNo becomes the directory record to start reading entries from, one block before the
// block that can hold the key and never below 1, or 0 when the sort order has no directory records; True.
// False (LngDirNo unchanged) when the sort order is outside the family, a file is not open, a read fails
// (a record held by another process is waited for, at most 11 times per call) or the management record's
// count is negative or larger than the directory file.
bool Fnc_SearchDenpyouIndex(qint16 IntSortKind, const QString& StrKey, qint32& LngDirNo);
bool Fnc_SearchSyouhinIndex(qint16 IntSortKind, const QString& StrKey, qint32& LngDirNo);
bool Fnc_SearchTokuisakiIndex(qint16 IntSortKind, const QString& StrKey, qint32& LngDirNo);

// Opens, shared and for reading only, the customer, goods and saved-slip files of the data folder with their
// index files (the paths of Fnc_SetDataFilePath) into their slots of FileNoTable; a file that does not exist is
// left out and its slot stays 0. Nothing in this edition calls it at start-up, so the searches find nothing
// unless a caller opens the files. Returns the number of files opened.
int openLookupFiles();
// Closes what openLookupFiles opened (every slot of those files).
void closeLookupFiles();

} // namespace lookup
