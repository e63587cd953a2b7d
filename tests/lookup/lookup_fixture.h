/*
 * Builds a temporary program folder for the lookup tests and fills its data folder with index,
 * directory and record files made by the shared record encoders. DataSet::init resets the shared
 * io, common, lookup and dialog state. It then points QUILLORY_HOME at the folder, writes the INI
 * that names the data folder and a management file holding the data version, and opens that file.
 * Each write method replaces one file whole and then reopens the lookup files, so a test writes
 * its files before it runs a lookup. slipEntry, masterEntry and blocksOf build the entries and
 * directory blocks that the writers take.
 */
#pragma once

// A data folder with index, master and saved-slip files for the lookup tests, written through the record
// writers of the shared services and opened the way the lookups read them.

#include "common/common_setting.h"
#include "common/kanri.h"
#include "common/master_records.h"
#include "common/state.h"
#include "lookup/index_files.h"
#include "lookup/lookup_state.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/io/files.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace lookuptest {

using lookup::IndexFamily;

// One directory record: the block's entry numbers and its key (the second part for saved-slip order 4).
struct DirSpec {
    DirSpec(qint32 f, qint32 l, const QString& k, const QString& sub = QString())
        : first(f)
        , last(l)
        , key(k)
        , subKey(sub) {}
    // Entry numbers are 1-based and both bounds are inclusive, so blocksOf turns list positions
    // 0..2 into first 1 and last 3.
    qint32 first = 0;
    qint32 last = 0;
    QString key;
    QString subKey;
};

// Starts from the cleared entry, so fields not set here keep their cleared values. A null subKey
// leaves IndexSubKey as cleared, while an empty but non-null one overwrites it, which
// sortOrderFourKeys uses for an entry with an empty second part.
inline common::DenpyouIndexEntry slipEntry(const QString& key, qint32 recNo, quint8 mark = 0,
                                           const QString& subKey = QString()) {
    common::DenpyouIndexEntry e = common::Fnc_ClearDenpyouIndexEntry();
    e.IndexKey = key;
    if (!subKey.isNull())
        e.IndexSubKey = subKey;
    e.DenpyouRecNo = recNo;
    e.JisyaDenpyouNo = QStringLiteral("J%1").arg(recNo);
    e.AiteDenpyouNo = QStringLiteral("P%1").arg(recNo);
    e.TokuiName = QStringLiteral("得意先%1").arg(recNo);
    // Dates 0..3 get 20140220 to 20140223, so DenpyouDate[2] is 20140222; the date-option test
    // checks these values.
    for (int d = 0; d <= 3; ++d)
        e.DenpyouDate[d] = QStringLiteral("2014022%1").arg(d);
    e.InputDate = QStringLiteral("20140301");
    e.MarkFlag = mark;
    e.EntryDenpyouKind = 6;
    return e;
}

// Builds a master entry whose list texts carry the record number, e.g. ListText[1] of record 7 is
// T1-7.
inline common::MasterIndexEntry masterEntry(const QString& key, qint32 recNo, quint8 group = 0) {
    common::MasterIndexEntry e = common::Fnc_ClearTokuisakiIndexEntry();
    e.IndexKey = key;
    e.MasterRecNo = recNo;
    for (int t = 0; t <= 2; ++t)
        e.ListText[t] = QStringLiteral("T%1-%2").arg(t).arg(recNo);
    e.ListGroup = group;
    return e;
}

// Blocks of `size` consecutive entries, keyed by the first (or last) entry of each block.
template <class Entry>
QList<DirSpec> blocksOf(const QList<Entry>& entries, int size, bool lastKey = false) {
    QList<DirSpec> dirs;
    // Seven entries in blocks of 3 give the blocks 1..3, 4..6 and 7..7. With lastKey the blocks
    // take the keys of entries 3, 6 and 7 instead of 1, 4 and 7.
    for (int first = 0; first < entries.size(); first += size) {
        // The min clamps the last block when the entry count is not a multiple of size.
        const int last = std::min<int>(first + size, entries.size()) - 1;
        const Entry& keyEntry = entries[lastKey ? last : first];
        DirSpec d{first + 1, last + 1, keyEntry.IndexKey, QString()};
        // Only slip entries have IndexSubKey; the if constexpr keeps the master-entry
        // instantiation compiling.
        if constexpr (std::is_same_v<Entry, common::DenpyouIndexEntry>)
            d.subKey = keyEntry.IndexSubKey;
        dirs << d;
    }
    return dirs;
}

class DataSet {
public:
    // A program folder with a data folder of this version, the management files open.
    void init() {
        // Resets the shared state before making the new folder, so nothing opened by an earlier
        // test carries over.
        platform::io::Reset();
        common::resetState();
        lookup::resetState();
        platform::dialogs::resetDialogs();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        qputenv("QUILLORY_HOME", home().toLocal8Bit());
        QVERIFY(QDir().mkpath(data()));
        // The INI text is encoded as CP932 with CRLF line ends, and its FOLDER line names the data
        // folder.
        testsupport::writeBytes(
            home() + QStringLiteral("/CommonV2_5.INI"),
            platform::text::toCp932(QStringLiteral("[FILE]\r\nFOLDER=") + data() + QStringLiteral("\r\n")));
        common::KanriRecord version = common::Fnc_ClearKanriRecord();
        version.KanriFlag[97] = common::DataVersion;
        // A 40-record management image of zero bytes. Only the version record is replaced, at byte
        // offset (KanriVersionRecordNo - 1) * KanriRecLen because record numbers are 1-based.
        QByteArray kanri(common::KanriRecLen * 40, '\0');
        kanri.replace((common::KanriVersionRecordNo - 1) * common::KanriRecLen, common::KanriRecord::DiskSize,
                      version.encode());
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"), kanri);
        // Both calls run after the INI and management files exist. A failing QVERIFY returns from
        // init and fails the test.
        QVERIFY(common::Fnc_SetDataFilePath(1));
        QVERIFY(common::Fnc_OpenKanriFile());
    }
    void cleanup() {
        platform::io::Reset();
        common::resetState();
        dir_.reset();
    }

    QString home() const { return dir_->path(); }
    QString data() const { return home() + QStringLiteral("/DATA"); }

    // Management record of the family's sort order: the number of directory records.
    void setDirectoryCount(IndexFamily family, int sortKind, qint32 count) {
        lookup::IndexFiles files;
        QVERIFY(lookup::indexFilesOf(family, sortKind, files));
        common::KanriRecord rec = common::Fnc_ClearKanriRecord();
        rec.KanriValue[0] = count;
        QVERIFY(common::Fnc_WriteKanriRecord(files.kanriRecordNo, rec, 0));
    }

    // The paths come from the common state that Fnc_SetDataFilePath fills, so they are only valid
    // after init. Any family other than SavedSlips or Goods takes the Tokui paths.
    QString entryPath(IndexFamily family, int sortKind) const {
        const common::State& st = common::state();
        switch (family) {
        case IndexFamily::SavedSlips:
            return st.DHeadIndexPath[sortKind];
        case IndexFamily::Goods:
            return st.GoodsIndexPath[sortKind];
        default:
            return st.TokuiIndexPath[sortKind];
        }
    }
    QString directoryPath(IndexFamily family, int sortKind) const {
        const common::State& st = common::state();
        switch (family) {
        case IndexFamily::SavedSlips:
            return st.DHeadIndexSPath[sortKind];
        case IndexFamily::Goods:
            return st.GoodsIndexSPath[sortKind];
        default:
            return st.TokuiIndexSPath[sortKind];
        }
    }

    // Entry file, directory file and management count (the number of directory records unless given).
    void writeSlipIndex(int sortKind, const QList<common::DenpyouIndexEntry>& entries, const QList<DirSpec>& dirs,
                        qint32 count = -1) {
        // Entries are written back to back, so entry n sits at position n-1, matching the 1-based
        // numbers in DirSpec.
        QByteArray image;
        for (const auto& e : entries)
            image += e.encode();
        testsupport::writeBytes(entryPath(IndexFamily::SavedSlips, sortKind), image);
        QByteArray dirImage;
        for (const DirSpec& d : dirs) {
            lookup::DenpyouIndexDir rec = lookup::Fnc_ClearDenpyouIndexDir();
            rec.FirstRecNo = d.first;
            rec.LastRecNo = d.last;
            rec.IndexKey = d.key;
            if (!d.subKey.isNull())
                rec.IndexSubKey = d.subKey;
            dirImage += rec.encode();
        }
        testsupport::writeBytes(directoryPath(IndexFamily::SavedSlips, sortKind), dirImage);
        // A negative count stands for the number of directory records written. Writing the count
        // and reopening come last, so the lookups see all three pieces together.
        setDirectoryCount(IndexFamily::SavedSlips, sortKind, count < 0 ? qint32(dirs.size()) : count);
        reopen();
    }

    void writeMasterIndex(IndexFamily family, int sortKind, const QList<common::MasterIndexEntry>& entries,
                          const QList<DirSpec>& dirs, qint32 count = -1) {
        QByteArray image;
        for (const auto& e : entries)
            image += e.encode();
        testsupport::writeBytes(entryPath(family, sortKind), image);
        QByteArray dirImage;
        for (const DirSpec& d : dirs) {
            // Every master family gets its directory records from Fnc_ClearSyouhinIndexDir, and
            // DirSpec.subKey is ignored here.
            common::MasterIndexDir rec = common::Fnc_ClearSyouhinIndexDir();
            rec.FirstRecNo = d.first;
            rec.LastRecNo = d.last;
            rec.IndexKey = d.key;
            dirImage += rec.encode();
        }
        testsupport::writeBytes(directoryPath(family, sortKind), dirImage);
        setDirectoryCount(family, sortKind, count < 0 ? qint32(dirs.size()) : count);
        reopen();
    }

    // A master or saved-slip file of records 1..n.
    void writeRecords(const QString& path, const QList<QByteArray>& records) {
        QByteArray image;
        for (const QByteArray& r : records)
            image += r;
        testsupport::writeBytes(path, image);
        reopen();
    }

    // Called after every write, so the lookups work on the files just written.
    void reopen() {
        lookup::closeLookupFiles();
        lookup::openLookupFiles();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace lookuptest
