/*
 * Tests the index directory lookup: the 128-byte directory record codec, the table that maps each
 * index family and sort order to its file slots, the key comparison, and the three family searches
 * that turn a key into a directory record number. Each test writes index files through the DataSet
 * fixture, which init and cleanup recreate and remove around every test function. Tests then call
 * a search through searchOf, so one table of cases covers all three families. The search cases
 * show the rule the search keeps: the result is the last directory record whose key sorts strictly
 * before the search key, or 1 when none does. A failing search must leave the output number
 * untouched, and a held directory record is waited on through the beforeRetryWait hook.
 */
#include "common/file_access.h"
#include "lookup/index_files.h"
#include "lookup_fixture.h"
#include "platform/io/files.h"

#include <QTest>
#include <QtEndian>
#include <limits>

using namespace lookuptest;
using lookup::Fnc_SearchDenpyouIndex;
using lookup::Fnc_SearchSyouhinIndex;
using lookup::Fnc_SearchTokuisakiIndex;

namespace {

using SearchFn = bool (*)(qint16, const QString&, qint32&);

// Picks the search for a family; any value other than SavedSlips or Goods falls to the customer
// search, so Customers needs no case of its own.
SearchFn searchOf(IndexFamily family) {
    switch (family) {
    case IndexFamily::SavedSlips:
        return Fnc_SearchDenpyouIndex;
    case IndexFamily::Goods:
        return Fnc_SearchSyouhinIndex;
    default:
        return Fnc_SearchTokuisakiIndex;
    }
}

} // namespace

// Registers IndexFamily with the meta-type system so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(lookup::IndexFamily)

class TestIndexSearch : public QObject {
    Q_OBJECT

    DataSet set_;

    // A directory of one-entry blocks with the given keys.
    void writeDirectory(IndexFamily family, int sortKind, const QStringList& keys, qint32 count = -1) {
        // Directory record i+1 has first and last record both i+1, so a search result names the
        // key as well as the block; count is handed to the fixture unchanged.
        QList<DirSpec> dirs;
        for (int i = 0; i < keys.size(); ++i)
            dirs << DirSpec{i + 1, i + 1, keys[i], QString()};
        // Saved slips have their own entry type and writer; Goods and Customers share the master
        // entry format.
        if (family == IndexFamily::SavedSlips) {
            QList<common::DenpyouIndexEntry> entries;
            for (int i = 0; i < keys.size(); ++i)
                entries << slipEntry(keys[i], i + 1);
            set_.writeSlipIndex(sortKind, entries, dirs, count);
        } else {
            QList<common::MasterIndexEntry> entries;
            for (int i = 0; i < keys.size(); ++i)
                entries << masterEntry(keys[i], i + 1);
            set_.writeMasterIndex(family, sortKind, entries, dirs, count);
        }
    }

private slots:
    // Each test function starts from a freshly initialised data set.
    void init() { set_.init(); }
    void cleanup() { set_.cleanup(); }

    void directoryRecordLayout() {
        // A cleared directory record encodes to 128 zero bytes, so its defaults are zeros rather
        // than blanks.
        lookup::DenpyouIndexDir d = lookup::Fnc_ClearDenpyouIndexDir();
        QCOMPARE(d.encode(), QByteArray(128, '\0'));
        d.FirstRecNo = 0x01020304;
        d.LastRecNo = -2;
        d.IndexKey = QStringLiteral("00000123");
        d.IndexSubKey = QStringLiteral("伝票");
        const QByteArray b = d.encode();
        QCOMPARE(b.size(), 128);
        // Record numbers are little-endian 32-bit values at offsets 8 and 12; the -2 shows the
        // sign is kept.
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 8), 0x01020304);
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 12), -2);
        // The key takes 25 bytes at offset 16, padded with spaces, and the following 25 bytes stay
        // zero.
        QCOMPARE(b.mid(16, 25), QByteArray("00000123") + QByteArray(17, ' '));
        QCOMPARE(b.mid(41, 25), QByteArray(25, '\0'));
        // The subkey is stored in CP932 in 10 bytes at offset 66 and space-padded: the two kanji
        // take 4 bytes, leaving 6 blanks.
        QCOMPARE(b.mid(66, 10), platform::text::toCp932(QStringLiteral("伝票")) + QByteArray(6, ' '));
        QCOMPARE(b.mid(76, 52), QByteArray(52, '\0'));
        // Decoding and encoding again must give back the same bytes.
        const lookup::DenpyouIndexDir back = lookup::DenpyouIndexDir::decode(b);
        QCOMPARE(back.encode(), b);
        // Sort order 0 shows the key alone; order 4 joins key and subkey with one blank, with the
        // padding dropped.
        QCOMPARE(lookup::denpyouDirKeyText(back, 0), QStringLiteral("00000123"));
        QCOMPARE(lookup::denpyouDirKeyText(back, 4), QStringLiteral("00000123 伝票"));
    }

    void familyTable_data() {
        QTest::addColumn<IndexFamily>("family");
        QTest::addColumn<int>("sortKind");
        QTest::addColumn<int>("entrySlot");
        QTest::addColumn<int>("directorySlot");
        QTest::addColumn<int>("thirdSlot");
        QTest::addColumn<int>("kanri");
        // Within a family every slot moves up by one per sort order: slips order 4 is order 0's
        // 31, 41, 36 and 32 each plus 4.
        QTest::newRow("slips 0") << IndexFamily::SavedSlips << 0 << 31 << 41 << 36 << 32;
        QTest::newRow("slips 4") << IndexFamily::SavedSlips << 4 << 35 << 45 << 40 << 36;
        QTest::newRow("goods 0") << IndexFamily::Goods << 0 << 4 << 12 << 8 << 25;
        QTest::newRow("goods 3") << IndexFamily::Goods << 3 << 7 << 15 << 11 << 28;
        QTest::newRow("customers 0") << IndexFamily::Customers << 0 << 20 << 26 << 23 << 29;
        QTest::newRow("customers 2") << IndexFamily::Customers << 2 << 22 << 28 << 25 << 31;
    }
    void familyTable() {
        QFETCH(IndexFamily, family);
        QFETCH(int, sortKind);
        lookup::IndexFiles f;
        QVERIFY(lookup::indexFilesOf(family, sortKind, f));
        QTEST(f.entrySlot, "entrySlot");
        QTEST(f.directorySlot, "directorySlot");
        QTEST(f.thirdSlot, "thirdSlot");
        QTEST(int(f.kanriRecordNo), "kanri");
        // sortOrderCount is the first order rejected, and negative orders are rejected as well.
        QVERIFY(!lookup::indexFilesOf(family, lookup::sortOrderCount(family), f));
        QVERIFY(!lookup::indexFilesOf(family, -1, f));
    }

    void keyOrder_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "ABC"
                               << "ABC" << 0;
        QTest::newRow("prefix first") << "AB"
                                      << "ABC" << -1;
        // Keys compare by UTF-16 code unit, not by locale: 'B' (0x42) precedes 'a' (0x61), a blank
        // (0x20) precedes '1', and half-width 'Z' precedes full-width 'Ａ' (U+FF21).
        QTest::newRow("upper before lower") << "B"
                                            << "a" << -1;
        QTest::newRow("half width before full width") << "Z"
                                                      << "Ａ" << -1;
        QTest::newRow("blank before digits") << "A 1"
                                             << "A1" << -1;
        // Katakana ア is U+30A2 and hiragana あ is U+3042, so the katakana key sorts after.
        QTest::newRow("kana by code") << "ア"
                                      << "あ" << 1;
        // A character outside the basic plane sorts by its first code unit, before U+E000..U+FFFF.
        QTest::newRow("surrogates by code unit") << QStringLiteral("\U0001F600") << "Ａ" << -1;
    }
    void keyOrder() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(lookup::compareIndexKeys(a, b), order);
        // Swapping the operands must flip the sign, so each row checks both directions.
        QCOMPARE(lookup::compareIndexKeys(b, a), -order);
    }

    void search_data() {
        QTest::addColumn<IndexFamily>("family");
        QTest::addColumn<QStringList>("dirKeys");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("dirNo");
        // Five one-entry records keyed B, D, F, H, J: F has B and D before it, giving 2; G has B,
        // D and F, giving 3; A and B have none, giving 1.
        const QStringList five = {"B", "D", "F", "H", "J"};
        for (IndexFamily f : {IndexFamily::SavedSlips, IndexFamily::Goods, IndexFamily::Customers}) {
            const char* name = f == IndexFamily::SavedSlips ? "slips" : f == IndexFamily::Goods ? "goods" : "customers";
            auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s: %s", name, what); };
            row("before every key") << f << five << "A" << 1;
            row("equal to record 1") << f << five << "B" << 1;
            row("between 1 and 2") << f << five << "C" << 1;
            row("equal to record 3") << f << five << "F" << 2;
            row("between 3 and 4") << f << five << "G" << 3;
            row("equal to the last") << f << five << "J" << 4;
            row("after every key") << f << five << "Z" << 5;
            row("lower case after upper") << f << five << "b" << 5;
            row("full width after half width") << f << five << "Ｂ" << 5;
            // A prefix sorts first, so D precedes DA and the result is record 2.
            row("longer than a stored key") << f << five << "DA" << 2;
            row("empty key") << f << five << "" << 1;
            row("one record, key before") << f << QStringList{"M"} << "A" << 1;
            row("one record, key equal") << f << QStringList{"M"} << "M" << 1;
            // With a single record every key lands on record 1.
            row("one record, key after") << f << QStringList{"M"} << "Z" << 1;
        }
        // The saved-slip directory holds 25 bytes of key: a longer key is placed by the ordinary comparison.
        const QString k25 = QStringLiteral("0123456789012345678901234");
        // k25 is a prefix of the search key, so it sorts before it just as "0" does, giving 2.
        QTest::newRow("slips: longer than the 25-byte directory key")
            << IndexFamily::SavedSlips << QStringList{"0", k25, "1"} << (k25 + "9") << 2;
    }
    void search() {
        QFETCH(IndexFamily, family);
        QFETCH(QStringList, dirKeys);
        QFETCH(QString, key);
        writeDirectory(family, 1, dirKeys);
        // Preset to -7 so a result that was never written cannot pass.
        qint32 dirNo = -7;
        QVERIFY(searchOf(family)(1, key, dirNo));
        QTEST(int(dirNo), "dirNo");
    }

    void sortOrderFourJoinsBothKeyParts() {
        // Three entries share the key A and differ only in the subkeys 1, 2 and 3.
        QList<common::DenpyouIndexEntry> entries = {slipEntry("A", 1, 0, "1"), slipEntry("A", 2, 0, "2"),
                                                    slipEntry("A", 3, 0, "3")};
        set_.writeSlipIndex(4, entries, blocksOf(entries, 1));
        qint32 dirNo = 0;
        // Order 4 compares "A 2" with the joined keys "A 1", "A 2", "A 3": only "A 1" is less, so
        // 1; "A 9" passes all three, so 3.
        QVERIFY(Fnc_SearchDenpyouIndex(4, "A 2", dirNo));
        QCOMPARE(dirNo, 1);
        QVERIFY(Fnc_SearchDenpyouIndex(4, "A 3", dirNo));
        QCOMPARE(dirNo, 2);
        QVERIFY(Fnc_SearchDenpyouIndex(4, "A 9", dirNo));
        QCOMPARE(dirNo, 3);
        // The other sort orders compare the first part alone.
        set_.writeSlipIndex(3, entries, blocksOf(entries, 1));
        // Under order 3 each stored key is just "A", a prefix of "A 2", so all three sort before
        // it and the result is 3.
        QVERIFY(Fnc_SearchDenpyouIndex(3, "A 2", dirNo));
        QCOMPARE(dirNo, 3);
    }

    void noDirectoryRecordsReadsNoDirectory() {
        // Count 0 and no index files at all: nothing is read, so nothing can fail.
        for (IndexFamily f : {IndexFamily::SavedSlips, IndexFamily::Goods, IndexFamily::Customers}) {
            for (int k = 0; k < lookup::sortOrderCount(f); ++k) {
                // Preset to 9: with no directory records the search succeeds and writes 0.
                qint32 dirNo = 9;
                QVERIFY(searchOf(f)(qint16(k), "X", dirNo));
                QCOMPARE(dirNo, 0);
            }
        }
    }

    void failures_data() {
        QTest::addColumn<IndexFamily>("family");
        QTest::addColumn<int>("sortKind");
        QTest::addColumn<int>("count"); // the management record's count; -2: 3 without any files
        QTest::newRow("slips order 5") << IndexFamily::SavedSlips << 5 << 3;
        QTest::newRow("goods order 4") << IndexFamily::Goods << 4 << 3;
        QTest::newRow("customers order 3") << IndexFamily::Customers << 3 << 3;
        QTest::newRow("negative order") << IndexFamily::Goods << -1 << 3;
        QTest::newRow("directory not open") << IndexFamily::Customers << 1 << -2;
        QTest::newRow("negative count") << IndexFamily::SavedSlips << 0 << -5;
        // The management record claims 4 directory records against a file that holds 3.
        QTest::newRow("count past the directory file") << IndexFamily::Goods << 0 << 4;
        QTest::newRow("huge count") << IndexFamily::Customers << 0 << std::numeric_limits<qint32>::max();
    }
    void failures() {
        QFETCH(IndexFamily, family);
        QFETCH(int, sortKind);
        QFETCH(int, count);
        // Count -2 writes only the management count, so no directory file exists; out-of-range
        // orders write nothing at all.
        if (count == -2)
            set_.setDirectoryCount(family, sortKind, 3);
        else if (sortKind >= 0 && sortKind < lookup::sortOrderCount(family)) {
            writeDirectory(family, sortKind, {"A", "B", "C"});
            set_.setDirectoryCount(family, sortKind, count);
        }
        // Every failing case must leave the output at its preset 42.
        qint32 dirNo = 42;
        QVERIFY(!searchOf(family)(qint16(sortKind), "B", dirNo));
        QCOMPARE(dirNo, 42);
    }

    void heldRecordIsRetriedElevenTimes() {
        // Sort order 2 with five one-entry records keyed A to E.
        writeDirectory(IndexFamily::Goods, 2, {"A", "B", "C", "D", "E"});
        // Another open of the directory file holds record 3, the first one the search reads.
        qint16 other = 0;
        qint16 err = 0;
        QVERIFY(common::Fnc_OpenRandomFile(common::state().GoodsIndexSPath[2], other, false, common::AccessReadWrite,
                                           common::LockShared, 128, err));
        // Locking through a second handle makes the search's read of record 3 find it held.
        platform::io::Lock(other, 3);
        int waits = 0;
        common::state().beforeRetryWait = [&] { ++waits; };
        qint32 dirNo = 5;
        // After 11 waits the search gives up, returns false and leaves dirNo at 5.
        QVERIFY(!Fnc_SearchSyouhinIndex(2, "C", dirNo));
        QCOMPARE(waits, 11);
        QCOMPARE(dirNo, 5);

        // Released during the fifth wait: the search goes on and ends normally.
        waits = 0;
        common::state().beforeRetryWait = [&] {
            if (++waits == 5)
                platform::io::Unlock(other, 3);
        };
        QVERIFY(Fnc_SearchSyouhinIndex(2, "C", dirNo));
        QCOMPARE(waits, 5);
        // C has A and B before it, so the result is 2.
        QCOMPARE(dirNo, 2);
        // The hook is process-wide state, so it is cleared before later tests run.
        common::state().beforeRetryWait = nullptr;
    }
};

// A GUI-less main is enough, as these tests create no widgets.
QTEST_GUILESS_MAIN(TestIndexSearch)
#include "test_index_search.moc"
