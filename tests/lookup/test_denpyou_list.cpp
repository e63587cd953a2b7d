/*
 * Tests Fnc_GetDenpyouList, the saved-slip list that reads an index entry file through its
 * directory of blocks, together with savedSlipKey and recallSavedSlip. Each test gets a fresh
 * DataSet from init, writes entries and blocks with writeSlipIndex, and calls the list through
 * SlipList::run. It then checks the hits, the start number, the sizing of the output arrays and
 * the returned flag. The cases cover the three modes, skipping marked entries, the two-part keys
 * of sort order 4, date options from the settings, damaged directories and counts, locked entries,
 * and recalling a slip with its detail lines.
 */
#include "common/file_access.h"
#include "lookup/denpyou_list.h"
#include "lookup_fixture.h"
#include "platform/io/files.h"
#include "slipmodel/slip_catalogue.h"

#include <QTest>
#include <limits>

using namespace lookuptest;
using common::DenpyouIndexEntry;
using lookup::Fnc_GetDenpyouList;

namespace {

// Values passed as the mode argument. Exact returns an entry with the key, Prefix returns entries
// whose key starts with it, and Browse runs from the key to the end.
enum Mode { Exact = 0, Prefix = 1, Browse = 2 };

// One call of the list with its outputs.
struct SlipList {
    // Output arrays handed to the list by reference. The list redimensions them or leaves them
    // alone, as browseLimitAndSizing and nothingToSearch show.
    platform::vb::Array<QString> keys, jisyaNos, tokuis, aiteNos, dates, inputDates;
    platform::vb::Array<qint32> recNos;
    qint32 count = -1;
    qint32 startNo = -1;
    bool ok = false;

    // Returns itself so a call and its flag read as l.run(...).ok. A skipMark of 1 leaves marked
    // entries out, while 0 and 2 both take them.
    SlipList& run(int sortKind, qint32 max, int mode, const QString& key, qint16 skipMark = 1) {
        ok = Fnc_GetDenpyouList(qint16(sortKind), max, mode, key, keys, jisyaNos, tokuis, aiteNos, dates, inputDates,
                                recNos, count, startNo, skipMark);
        return *this;
    }
    // Reads only the first count slots, because with a limit the arrays can be larger than the
    // hits, e.g. 100 slots for 0 hits.
    QList<int> records() const {
        QList<int> r;
        for (int i = 0; i < count; ++i)
            r << recNos[i];
        return r;
    }
    // Gives -1 while the array was never allocated, so a test can tell "not sized" from "sized to
    // 0".
    int size() const { return recNos.isAllocated() ? recNos.ubound() + 1 : -1; }
};

// The number is zero-padded to three digits, so numbered("K%1", 1, 3) gives K001..K003 with slip
// records 1..3.
QList<DenpyouIndexEntry> numbered(const QString& pattern, int from, int to) {
    QList<DenpyouIndexEntry> entries;
    for (int i = from; i <= to; ++i)
        entries << slipEntry(pattern.arg(i, 3, 10, QChar(u'0')), i);
    return entries;
}

} // namespace

class TestDenpyouList : public QObject {
    Q_OBJECT

    DataSet set_;

private slots:
    void init() { set_.init(); }
    void cleanup() { set_.cleanup(); }

    // The rows show savedSlipKey trimming blanks, left-padding with zeros to eight digits and
    // keeping only the last eight. Blank or empty text gives an empty key.
    void pageBoxKey_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("short number") << "123"
                                      << "00000123";
        QTest::newRow("nine digits keep the last eight") << "123456789"
                                                         << "23456789";
        QTest::newRow("eight digits") << "00012345"
                                      << "00012345";
        QTest::newRow("blanks around") << " 12 "
                                       << "00000012";
        QTest::newRow("blanks only") << "   "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pageBoxKey() {
        QFETCH(QString, text);
        QTEST(lookup::savedSlipKey(text), "key");
    }

    // Entries 2 and 3 carry the key but are marked. With skipMark 1 the hit is entry 4, and
    // startNo follows it; any other value hits entry 2.
    void exactModeAndMarks_data() {
        QTest::addColumn<int>("skipMark");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("startNo");
        QTest::newRow("marked left out") << 1 << 4 << 4;
        QTest::newRow("marks taken") << 0 << 2 << 2;
        QTest::newRow("any other value takes marks") << 2 << 2 << 2;
    }
    void exactModeAndMarks() {
        QFETCH(int, skipMark);
        const QList<DenpyouIndexEntry> entries = {slipEntry("00000100", 1), slipEntry("00000123", 2, 1),
                                                  slipEntry("00000123", 3, 1), slipEntry("00000123", 4),
                                                  slipEntry("00000200", 5)};
        set_.writeSlipIndex(0, entries, blocksOf(entries, 5));
        SlipList l;
        l.run(0, 1, Exact, "00000123", qint16(skipMark));
        QVERIFY(l.ok);
        QCOMPARE(l.count, 1);
        QTEST(l.recNos[0], "record");
        QTEST(l.startNo, "startNo");
        QCOMPARE(l.size(), 1);
    }

    // Blocks of 3 put the key's entries 2 and 3 in block 1 and entries 4 and 5 in block 2.
    void exactKeyContinuesIntoTheNextBlock() {
        // The first block holds only marked entries of the key; the unmarked one is the first of the next block.
        QList<DenpyouIndexEntry> entries = {slipEntry("A", 1),    slipEntry("K", 2, 1), slipEntry("K", 3, 1),
                                            slipEntry("K", 4, 1), slipEntry("K", 5),    slipEntry("Z", 6)};
        set_.writeSlipIndex(0, entries, blocksOf(entries, 3));
        SlipList l;
        QVERIFY(l.run(0, 1, Exact, "K").ok);
        QCOMPARE(l.records(), QList<int>{5});
        QCOMPARE(l.startNo, 3); // set in the first block only

        // Every entry of the key marked: no hit, and the list stops at the first entry past the key.
        entries[4].MarkFlag = 1;
        set_.writeSlipIndex(0, entries, blocksOf(entries, 3));
        QVERIFY(l.run(0, 1, Exact, "K").ok);
        QCOMPARE(l.count, 0);
        // With marks taken and no limit, the exact search still returns only the first entry of
        // the key, entry 2.
        QVERIFY(l.run(0, 0, Exact, "K", 0).ok);
        QCOMPARE(l.records(), QList<int>{2});
    }

    void exactKeyOpensABlock_data() {
        QTest::addColumn<bool>("lastKey");
        QTest::newRow("directory keyed by first entries") << false;
        QTest::newRow("directory keyed by last entries") << true;
    }
    // Every key must be found whether the directory is keyed by the first or the last entry of
    // each block. Of the three absent keys, 0045 sorts between 004 and 005, 000 before every entry
    // and 999 after every entry.
    void exactKeyOpensABlock() {
        QFETCH(bool, lastKey);
        const QList<DenpyouIndexEntry> entries = numbered("%1", 1, 9);
        set_.writeSlipIndex(0, entries, blocksOf(entries, 3, lastKey));
        SlipList l;
        for (int i = 1; i <= 9; ++i) {
            QVERIFY(l.run(0, 1, Exact, QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'))).ok);
            QCOMPARE(l.records(), QList<int>{i});
            QCOMPARE(l.startNo, i);
        }
        QVERIFY(l.run(0, 1, Exact, "0045").ok);
        QCOMPARE(l.count, 0);
        QVERIFY(l.run(0, 1, Exact, "000").ok);
        QCOMPARE(l.count, 0);
        QVERIFY(l.run(0, 1, Exact, "999").ok);
        QCOMPARE(l.count, 0);
    }

    // Two hundred entries in blocks of 7 on sort order 1. From K051 with a limit of 100 the hits
    // are entries 51..150, crossing many block boundaries.
    void browseLimitAndSizing() {
        const QList<DenpyouIndexEntry> entries = numbered("K%1", 1, 200);
        set_.writeSlipIndex(1, entries, blocksOf(entries, 7));
        SlipList l;
        QVERIFY(l.run(1, 100, Browse, "K051").ok);
        QCOMPARE(l.count, 100);
        QCOMPARE(l.size(), 100);
        QCOMPARE(l.recNos[0], 51);
        QCOMPARE(l.recNos[99], 150);
        QCOMPARE(l.keys[0], QStringLiteral("K051"));
        QCOMPARE(l.startNo, 51);

        // Key between two entries: the list starts at the next one.
        QVERIFY(l.run(1, 100, Browse, "K0505").ok);
        QCOMPARE(l.recNos[0], 51);

        // No limit: every entry from the key to the end, lists sized to the hits.
        QVERIFY(l.run(1, 0, Browse, "K051").ok);
        QCOMPARE(l.count, 150);
        QCOMPARE(l.size(), 150);
        QCOMPARE(l.recNos[149], 200);

        // A key after every entry: no hits, but with a limit the lists are sized and empty.
        l.keys.redim(0, 2);
        l.keys[0] = QStringLiteral("old");
        QVERIFY(l.run(1, 100, Browse, "L").ok);
        QCOMPARE(l.count, 0);
        QCOMPARE(l.size(), 100);
        QCOMPARE(l.keys.ubound(), 99);
        QCOMPARE(l.keys[0], QString());
        // Without a limit the lists stay as they were.
        QVERIFY(l.run(1, 0, Browse, "L").ok);
        QCOMPARE(l.count, 0);
        QCOMPARE(l.size(), 100);
    }

    // Marks on entries 2, 3 and 6 across blocks of 4. Browsing from 003 with a limit of 3 skips
    // the marked 003 and 006 and gives 4, 5 and 7.
    void browseSkipsMarkedEntries() {
        QList<DenpyouIndexEntry> entries = numbered("%1", 1, 10);
        for (int i : {2, 3, 6})
            entries[i - 1].MarkFlag = 1;
        set_.writeSlipIndex(2, entries, blocksOf(entries, 4));
        SlipList l;
        QVERIFY(l.run(2, 100, Browse, "").ok);
        QCOMPARE(l.records(), QList<int>({1, 4, 5, 7, 8, 9, 10}));
        QVERIFY(l.run(2, 100, Browse, "", 0).ok);
        QCOMPARE(l.count, 10);
        QVERIFY(l.run(2, 3, Browse, "003").ok);
        QCOMPARE(l.records(), QList<int>({4, 5, 7}));
    }

    void prefixMode() {
        QList<DenpyouIndexEntry> entries = {slipEntry("AA", 1),  slipEntry("AB1", 2), slipEntry("AB2", 3, 1),
                                            slipEntry("AB3", 4), slipEntry("AB4", 5), slipEntry("AC", 6),
                                            slipEntry("AB9", 7)}; // out of order past AC: never reached
        // In blocks of 2, AB2 is marked, and AC ends the prefix scan before the out-of-order AB9.
        set_.writeSlipIndex(0, entries, blocksOf(entries, 2));
        SlipList l;
        QVERIFY(l.run(0, 0, Prefix, "AB").ok);
        QCOMPARE(l.records(), QList<int>({2, 4, 5}));
        QCOMPARE(l.startNo, 2);
        QVERIFY(l.run(0, 2, Prefix, "AB").ok);
        QCOMPARE(l.records(), QList<int>({2, 4}));
        QVERIFY(l.run(0, 0, Prefix, "AB", 0).ok);
        QCOMPARE(l.records(), QList<int>({2, 3, 4, 5}));
        QVERIFY(l.run(0, 0, Prefix, "B").ok);
        QCOMPARE(l.count, 0);
    }

    void sortOrderFourKeys() {
        // The exact key of an entry with an empty second part ends in one blank.
        const QList<DenpyouIndexEntry> entries = {slipEntry("A", 1, 0, ""), slipEntry("A", 2, 0, "X"),
                                                  slipEntry("B", 3, 0, "1")};
        // One block per entry, so each lookup has to pick its block by the two-part directory key.
        set_.writeSlipIndex(4, entries, blocksOf(entries, 1));
        SlipList l;
        QVERIFY(l.run(4, 1, Exact, "A ").ok);
        QCOMPARE(l.records(), QList<int>{1});
        QVERIFY(l.run(4, 1, Exact, "A").ok);
        QCOMPARE(l.count, 0);
        QVERIFY(l.run(4, 1, Exact, "A X").ok);
        QCOMPARE(l.records(), QList<int>{2});
        // Later blocks compare with both parts joined without the blank.
        QVERIFY(l.run(4, 0, Browse, "AX").ok);
        QCOMPARE(l.records(), QList<int>{3});
    }

    // Entry 1 is kind 0 with option (0, 6) = 2, so it shows DenpyouDate[2], 20140222. Entry 2 is
    // kind 4 with option (4, 12) = 3 and shows 20140223. Entry 3 has no option, so it uses date 0,
    // which is all NULs and shows empty.
    void displayColumnsAndDateOption() {
        QList<DenpyouIndexEntry> entries = numbered("%1", 1, 3);
        entries[0].EntryDenpyouKind = 0; // date option 6 of kind 0
        entries[1].EntryDenpyouKind = 4; // option 12 of kind 4
        entries[2].EntryDenpyouKind = 6; // no option: date 0
        // The name checked below shows that leading blanks are dropped and the text is cut at the
        // first NUL.
        entries[2].TokuiName = QStringLiteral("  山田商店") + QChar(u'\0') + QStringLiteral("xx");
        entries[2].DenpyouDate[0] = QString(8, QChar(u'\0'));
        set_.writeSlipIndex(0, entries, blocksOf(entries, 3));
        common::state().Setting.DenpyouOption(0, 6) = 2;
        common::state().Setting.DenpyouOption(4, 12) = 3;
        SlipList l;
        QVERIFY(l.run(0, 100, Browse, "").ok);
        QCOMPARE(l.count, 3);
        QCOMPARE(l.dates[0], QStringLiteral("20140222"));
        QCOMPARE(l.dates[1], QStringLiteral("20140223"));
        QCOMPARE(l.dates[2], QString());
        QCOMPARE(l.tokuis[2], QStringLiteral("山田商店"));
        QCOMPARE(l.jisyaNos[1], QStringLiteral("J2"));
        QCOMPARE(l.aiteNos[1], QStringLiteral("P2"));
        QCOMPARE(l.inputDates[1], QStringLiteral("20140301"));

        // A date option outside 0..3 ends the list at that entry, keeping the hits before it.
        common::state().Setting.DenpyouOption(4, 12) = 4;
        // Entry 2's option 4 ends the list with false. Entry 1 stays as a hit and the arrays keep
        // the 100 slots of the limit.
        QVERIFY(!l.run(0, 100, Browse, "").ok);
        QCOMPARE(l.records(), QList<int>{1});
        QCOMPARE(l.size(), 100);
    }

    void nothingToSearch() {
        // This edition: no counts, no files. The lists are not touched.
        SlipList l;
        l.keys.redim(0, 4);
        l.keys[0] = QStringLiteral("kept");
        QVERIFY(l.run(0, 100, Browse, "").ok);
        QCOMPARE(l.count, 0);
        QCOMPARE(l.keys.ubound(), 4);
        QCOMPARE(l.keys[0], QStringLiteral("kept"));
        QCOMPARE(lookup::recallSavedSlip("12").outcome, lookup::SavedSlipRecall::NewSlip);
        QCOMPARE(lookup::recallSavedSlip("").outcome, lookup::SavedSlipRecall::NewSlip);
        // A count without open files: the search fails, the list is empty and True.
        set_.setDirectoryCount(IndexFamily::SavedSlips, 0, 3);
        QVERIFY(l.run(0, 1, Exact, "00000012").ok);
        QCOMPARE(l.count, 0);
    }

    void readsStayInsideTheirBlocks() {
        // A damaged directory: entry 4 lies in no block, and block 2's key promises more than it holds.
        const QList<DenpyouIndexEntry> entries = {slipEntry("A", 1), slipEntry("B", 2), slipEntry("C", 3),
                                                  slipEntry("X", 4), slipEntry("Y", 5), slipEntry("Z", 6)};
        // Blocks 1..2 keyed A, 3..3 keyed Y and 5..6 keyed Z leave entry 4 outside every block.
        set_.writeSlipIndex(0, entries, {{1, 2, "A"}, {3, 3, "Y"}, {5, 6, "Z"}});
        // Any read of entry 4 would wait for this lock and fail the list.
        qint16 other = 0;
        qint16 err = 0;
        QVERIFY(common::Fnc_OpenRandomFile(common::state().DHeadIndexPath[0], other, false, common::AccessReadWrite,
                                           common::LockShared, 256, err));
        platform::io::Lock(other, 4);
        SlipList l;
        // Exact and prefix searches for X find no hit, and browsing from X starts at block Z,
        // giving 5 and 6. All three return true, which shows entry 4 was never read.
        QVERIFY(l.run(0, 1, Exact, "X").ok);
        QCOMPARE(l.count, 0);
        QVERIFY(l.run(0, 0, Browse, "X").ok);
        QCOMPARE(l.records(), QList<int>({5, 6}));
        QVERIFY(l.run(0, 0, Prefix, "X").ok);
        QCOMPARE(l.count, 0);
        // A held entry inside a block is waited for, then the list ends keeping its hits.
        platform::io::Unlock(other, 4);
        // Entry 3 is now locked inside block 2. Browsing from the start lists 1 and 2, then counts
        // 11 retry waits before failing.
        platform::io::Lock(other, 3);
        int waits = 0;
        common::state().beforeRetryWait = [&] { ++waits; };
        QVERIFY(!l.run(0, 0, Browse, "").ok);
        QCOMPARE(l.records(), QList<int>({1, 2}));
        QCOMPARE(waits, 11);
        common::state().beforeRetryWait = nullptr;
    }

    // Every row has a first block 1..3 and a second block set by the row. Bad bounds (past six
    // entries, reversed, negative) fail after the first block's hits. An empty block or a bound of
    // 0 ends quietly with those hits. A count that is too large or negative gives no hits but
    // true.
    void damagedIndex_data() {
        QTest::addColumn<QList<int>>("block"); // first, last of the second of two blocks
        QTest::addColumn<int>("count");        // management count
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<int>>("records");
        QTest::newRow("block past the end of the entry file") << QList<int>{4, 9} << 2 << false << QList<int>{1, 2, 3};
        QTest::newRow("reversed block") << QList<int>{6, 4} << 2 << false << QList<int>{1, 2, 3};
        QTest::newRow("negative bound") << QList<int>{-3, 6} << 2 << false << QList<int>{1, 2, 3};
        QTest::newRow("empty block") << QList<int>{4, 3} << 2 << true << QList<int>{1, 2, 3};
        QTest::newRow("bound 0 names no block") << QList<int>{0, 6} << 2 << true << QList<int>{1, 2, 3};
        QTest::newRow("count past the directory file") << QList<int>{4, 6} << 3 << true << QList<int>{};
        QTest::newRow("negative count") << QList<int>{4, 6} << -1 << true << QList<int>{};
        QTest::newRow("huge count") << QList<int>{4, 6} << std::numeric_limits<qint32>::max() << true << QList<int>{};
    }
    void damagedIndex() {
        QFETCH(QList<int>, block);
        QFETCH(int, count);
        const QList<DenpyouIndexEntry> entries = numbered("%1", 1, 6);
        set_.writeSlipIndex(0, entries, {{1, 3, "001"}, {block[0], block[1], "004"}});
        set_.setDirectoryCount(IndexFamily::SavedSlips, 0, count);
        SlipList l;
        QTEST(l.run(0, 0, Browse, "").ok, "ok");
        QTEST(l.records(), "records");
    }

    // Entry 3 names slip record 0, so the list fails after 1 and 2 and its arrays are sized to
    // those two hits.
    void entryWithoutSlipRecordEndsTheList() {
        QList<DenpyouIndexEntry> entries = numbered("%1", 1, 4);
        entries[2].DenpyouRecNo = 0;
        set_.writeSlipIndex(0, entries, blocksOf(entries, 2));
        SlipList l;
        QVERIFY(!l.run(0, 0, Browse, "").ok);
        QCOMPARE(l.records(), QList<int>({1, 2}));
        QCOMPARE(l.size(), 2);
    }

    void recallBySlipNumber() {
        const int kind = 6;
        const int lines = slipmodel::meisaiGyouMaxOf(kind);
        QVERIFY(lines > 2);
        // Saved slip 2 has detail records 1 and 2 on its lines 0 and 2.
        slipmodel::DenpyouHeadRecord head;
        head.DenpyouKind = kind;
        head.JisyaDenpyouNo = QStringLiteral("00000123  ");
        head.MeisaiRecNo[0] = 1;
        head.MeisaiRecNo[2] = 2;
        set_.writeRecords(common::state().DHeadFilePath, {slipmodel::DenpyouHeadRecord().encode(), head.encode()});
        slipmodel::DenpyouMeisaiRecord line1;
        line1.LineNo = 1;
        slipmodel::DenpyouMeisaiRecord line3;
        line3.LineNo = 3;
        set_.writeRecords(common::state().DMeisaiFilePath, {line1.encode(), line3.encode()});

        // 00000012 is marked, 00000123 names head record 2, 00000200 names record 3 (past the two
        // written), and 00000300 names record 1.
        const QList<DenpyouIndexEntry> entries = {slipEntry("00000012", 9, 1), slipEntry("00000123", 2),
                                                  slipEntry("00000200", 3), slipEntry("00000300", 1)};
        set_.writeSlipIndex(0, entries, blocksOf(entries, 2));

        // The key rules above turn " 123" into 00000123.
        lookup::SavedSlipRecall r = lookup::recallSavedSlip(" 123");
        QCOMPARE(r.outcome, lookup::SavedSlipRecall::Found);
        QCOMPARE(r.recordNo, 2);
        QCOMPARE(r.head.JisyaDenpyouNo, QStringLiteral("00000123  "));
        QCOMPARE(r.meisaiCount, qint16(2));
        QCOMPARE(r.meisai.ubound(), lines - 1);
        QCOMPARE(int(r.meisai[0].LineNo), 1);
        QCOMPARE(int(r.meisai[2].LineNo), 3);
        QCOMPARE(int(r.meisai[1].LineNo), 0);

        // A marked slip is not recalled; neither is a number no slip has.
        QCOMPARE(lookup::recallSavedSlip("12").outcome, lookup::SavedSlipRecall::NewSlip);
        QCOMPARE(lookup::recallSavedSlip("124").outcome, lookup::SavedSlipRecall::NewSlip);
        QCOMPARE(lookup::recallSavedSlip("  ").outcome, lookup::SavedSlipRecall::NewSlip);
        // The index names record 3, which DHEAD.VKT does not hold: nothing is shown.
        r = lookup::recallSavedSlip("200");
        QCOMPARE(r.outcome, lookup::SavedSlipRecall::Unreadable);
        QCOMPARE(r.recordNo, 0);
        // The slip file not open.
        common::closeFileSlot(common::DHeadSlot);
        QCOMPARE(lookup::recallSavedSlip("300").outcome, lookup::SavedSlipRecall::Unreadable);
    }
};

QTEST_GUILESS_MAIN(TestDenpyouList)
#include "test_denpyou_list.moc"
