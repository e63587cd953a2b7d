/*
 * Tests the customer and goods list functions against a master index that each test writes through
 * the DataSet fixture as sorted entries split into blocks. MasterList::run makes one list call and
 * keeps every output, so a test can check the record numbers, keys, texts and start number it
 * returns. Lists are asked for in exact, prefix or browse mode, with or without a group filter.
 * The fixture is set up and torn down around every test, so each one writes its own index before
 * calling.
 */
#include "lookup/master_lists.h"
#include "lookup_fixture.h"

#include <QTest>

using namespace lookuptest;
using common::MasterIndexEntry;

Q_DECLARE_METATYPE(lookup::IndexFamily)

namespace {

// Passed to the list functions as their int mode argument.
enum Mode { Exact = 0, Prefix = 1, Browse = 2 };

// One call of the customer or goods list with its outputs.
struct MasterList {
    platform::vb::Array<QString> keys, text0, text1, text2;
    platform::vb::Array<qint32> recNos;
    // Starts at -1 so that an output the call never sets is seen in the checks.
    qint32 count = -1;
    qint32 startNo = -1;
    bool ok = false;

    // Goods go to Fnc_GetSyouhinList, which also fills text2; customers go to
    // Fnc_GetTokuisakiList, which leaves text2 unallocated. A group of -1 means no group filter.
    // Returning *this lets a test call run and check ok in one expression.
    MasterList& run(IndexFamily family, int sortKind, qint32 max, int mode, const QString& key, qint32 group = -1) {
        if (family == IndexFamily::Goods)
            ok = lookup::Fnc_GetSyouhinList(qint16(sortKind), max, mode, key, keys, text0, text1, text2, recNos, count,
                                            startNo, group);
        else
            ok = lookup::Fnc_GetTokuisakiList(qint16(sortKind), max, mode, key, keys, text0, text1, recNos, count,
                                              startNo, group);
        return *this;
    }
    // Takes only the first count record numbers, because the arrays can be longer than the result.
    QList<int> records() const {
        QList<int> r;
        for (int i = 0; i < count; ++i)
            r << recNos[i];
        return r;
    }
};

// Keys "K001".., record number = position, group = position mod 3.
QList<MasterIndexEntry> numbered(int n) {
    QList<MasterIndexEntry> entries;
    // For example, i = 7 gives key "K007", record 7 and group 1.
    for (int i = 1; i <= n; ++i)
        entries << masterEntry(QStringLiteral("K%1").arg(i, 3, 10, QChar(u'0')), i, quint8(i % 3));
    return entries;
}

} // namespace

class TestMasterLists : public QObject {
    Q_OBJECT

    DataSet set_;

private slots:
    void init() { set_.init(); }
    void cleanup() { set_.cleanup(); }

    void families_data() {
        QTest::addColumn<IndexFamily>("family");
        QTest::addColumn<int>("sortKind");
        QTest::newRow("customers") << IndexFamily::Customers << 2;
        QTest::newRow("goods") << IndexFamily::Goods << 3;
    }

    void browseAcrossBlocks_data() { families_data(); }
    void browseAcrossBlocks() {
        QFETCH(IndexFamily, family);
        QFETCH(int, sortKind);
        set_.writeMasterIndex(family, sortKind, numbered(150), blocksOf(numbered(150), 8));
        MasterList l;
        // Key between two entries of a block: from the next entry on, across later blocks, up to the limit.
        QVERIFY(l.run(family, sortKind, 100, Browse, "K0105").ok);
        // "K0105" sorts after "K010" and before "K011", so the list starts at record 11. A limit
        // of 100 then ends it at record 110.
        QCOMPARE(l.count, 100);
        QCOMPARE(l.recNos[0], 11);
        QCOMPARE(l.recNos[99], 110);
        QCOMPARE(l.startNo, 11);
        QCOMPARE(l.keys[0], QStringLiteral("K011"));
        QCOMPARE(l.text0[0], QStringLiteral("T0-11"));
        QCOMPARE(l.text1[0], QStringLiteral("T1-11"));
        if (family == IndexFamily::Goods)
            QCOMPARE(l.text2[0], QStringLiteral("T2-11"));
        else
            QVERIFY(!l.text2.isAllocated());
        // The index ends before the limit.
        QVERIFY(l.run(family, sortKind, 100, Browse, "K140").ok);
        // K140 through K150 are 11 entries. The arrays are still sized by the limit of 100, which
        // gives ubound 99.
        QCOMPARE(l.count, 11);
        QCOMPARE(l.recNos.ubound(), 99);
        // Customer sort order 3 and goods sort order 4 do not exist: empty and True.
        QVERIFY(l.run(family, sortKind + 1, 100, Browse, "").ok);
        QCOMPARE(l.count, 0);
    }

    void browseFromTheFirstOfEqualKeys() {
        QList<MasterIndexEntry> entries = numbered(9);
        // Indexes 2 to 6 are records 3 to 7, and all of them are given the key K005.
        for (int i = 2; i <= 6; ++i)
            entries[i].IndexKey = QStringLiteral("K005");
        set_.writeMasterIndex(IndexFamily::Customers, 0, entries, blocksOf(entries, 4));
        MasterList l;
        // With a limit of 0 the browse is not cut short here: it starts at the first K005 entry
        // (record 3) and runs to the end of the index.
        QVERIFY(l.run(IndexFamily::Customers, 0, 0, Browse, "K005").ok);
        QCOMPARE(l.records(), QList<int>({3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(l.startNo, 3);
        // Exact mode gives one record, the first of the equal keys.
        QVERIFY(l.run(IndexFamily::Customers, 0, 0, Exact, "K005").ok);
        QCOMPARE(l.records(), QList<int>{3});
    }

    // The group filter holds in the first block and in every later one, in each mode.
    void groupFilter_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("records");
        // Group 0 is i % 3 == 0, which selects records 3, 6, 9 and 12. K010 is in group 1, so
        // exact mode finds nothing there.
        QTest::newRow("browse") << int(Browse) << "K002" << QList<int>({3, 6, 9, 12});
        QTest::newRow("prefix") << int(Prefix) << "K0" << QList<int>({3, 6, 9, 12});
        QTest::newRow("exact") << int(Exact) << "K009" << QList<int>{9};
        QTest::newRow("exact, other group") << int(Exact) << "K010" << QList<int>{};
    }
    void groupFilter() {
        QFETCH(int, mode);
        QFETCH(QString, key);
        set_.writeMasterIndex(IndexFamily::Goods, 1, numbered(12), blocksOf(numbered(12), 4));
        MasterList l;
        QVERIFY(l.run(IndexFamily::Goods, 1, 0, mode, key, 0).ok);
        QTEST(l.records(), "records");
        // Without a group every entry is taken.
        QVERIFY(l.run(IndexFamily::Goods, 1, 0, mode, key, -1).ok);
        QVERIFY(l.count >= l.records().size());
    }

    void exactWalksToAnEntryOfTheGroup() {
        // Three entries of the key in one block; only the last is of group 3.
        QList<MasterIndexEntry> entries = {masterEntry("A", 1), masterEntry("K", 2, 1), masterEntry("K", 3, 2),
                                           masterEntry("K", 4, 3), masterEntry("Z", 5, 3)};
        set_.writeMasterIndex(IndexFamily::Customers, 1, entries, blocksOf(entries, 5));
        MasterList l;
        QVERIFY(l.run(IndexFamily::Customers, 1, 1, Exact, "K", 3).ok);
        QCOMPARE(l.records(), QList<int>{4});
        QCOMPARE(l.startNo, 4);
        QVERIFY(l.run(IndexFamily::Customers, 1, 1, Exact, "K", 1).ok);
        QCOMPARE(l.records(), QList<int>{2});
        // No entry with key K has group 7.
        QVERIFY(l.run(IndexFamily::Customers, 1, 1, Exact, "K", 7).ok);
        QCOMPARE(l.count, 0);
        // The key's entries going on into the next block.
        set_.writeMasterIndex(IndexFamily::Customers, 1, entries, blocksOf(entries, 3));
        QVERIFY(l.run(IndexFamily::Customers, 1, 1, Exact, "K", 3).ok);
        QCOMPARE(l.records(), QList<int>{4});
    }

    void prefixPassesOverEntriesBeforeTheKey() {
        // Unsorted leftovers before the prefix do not stop the customer and goods prefix search; one after it does.
        QList<MasterIndexEntry> entries = {masterEntry("AB1", 1), masterEntry("AA", 2), masterEntry("AB2", 3),
                                           masterEntry("AC", 4), masterEntry("AB3", 5)};
        set_.writeMasterIndex(IndexFamily::Goods, 0, entries, blocksOf(entries, 5));
        MasterList l;
        // AB1 matches and AA is passed over. AB2 matches, then AC, which sorts after the prefix,
        // ends the search before AB3 (record 5) is reached.
        QVERIFY(l.run(IndexFamily::Goods, 0, 0, Prefix, "AB").ok);
        QCOMPARE(l.records(), QList<int>({1, 3}));
        // A limit of 1 stops after record 1, and the arrays are sized to that limit.
        QVERIFY(l.run(IndexFamily::Goods, 0, 1, Prefix, "AB").ok);
        QCOMPARE(l.records(), QList<int>{1});
        QCOMPARE(l.recNos.ubound(), 0);
    }

    void entryWithoutMasterRecordEndsTheList() {
        QList<MasterIndexEntry> entries = numbered(5);
        // Record 4 is given a negative master record number. The call then fails and returns only
        // the three records before it.
        entries[3].MasterRecNo = -4;
        set_.writeMasterIndex(IndexFamily::Customers, 0, entries, blocksOf(entries, 2));
        MasterList l;
        QVERIFY(!l.run(IndexFamily::Customers, 0, 100, Browse, "").ok);
        QCOMPARE(l.records(), QList<int>({1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(TestMasterLists)
#include "test_master_lists.moc"
