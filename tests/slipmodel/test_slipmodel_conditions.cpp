/*
 * Qt Test cases for the condition records and the lists that hold them. `cond` builds a cleared
 * record with a chosen item and sequence. `list` packs records into a list whose array can hold
 * extra "stale" slots beyond `Count`. `keys` reads back the (`ItemNo`, `Seq`) pairs of the first
 * `Count` entries. The tests cover the fixed-width encoding and decode round trip, clearing,
 * extraction sorted by sequence, replacement kept in key order, bounds checks on `Count`, and the
 * per-kind table of items that may carry conditions.
 */
#include "platform/io/record_io.h"
#include "slipmodel/tables/conditions.h"

#include <QtTest>

using namespace slipmodel;

namespace {

// Starts from `Fnc_ClearJyouken`, so every field not set here holds its cleared value; `Values` is
// overwritten only when a non-empty string is passed.
DataLayOutJyouken cond(qint16 item, qint16 seq, const QString& values = QString()) {
    DataLayOutJyouken c;
    Fnc_ClearJyouken(c);
    c.ItemNo = item;
    c.Seq = seq;
    if (!values.isEmpty())
        c.Values = values;
    return c;
}

DataLayOutJyoukenList list(const QList<DataLayOutJyouken>& conds, int extra = 0) {
    DataLayOutJyoukenList l;
    l.Count = qint32(conds.size());
    // The array spans the real conditions plus `extra` slots, while `Count` covers only the real
    // ones. For example, two conditions with `extra` 3 give `ubound` 4 and `Count` 2.
    l.Conds.redim(0, int(conds.size()) + extra - 1);
    for (int i = 0; i < conds.size(); ++i)
        l.Conds[i] = conds[i];
    for (int i = 0; i < extra; ++i)
        l.Conds[int(conds.size()) + i] = cond(0, 0, QStringLiteral("stale"));
    return l;
}

// Stops at `Count`, so stale slots never show up in the result.
QList<QPair<int, int>> keys(const DataLayOutJyoukenList& l) {
    QList<QPair<int, int>> out;
    for (int i = 0; i < l.Count; ++i)
        out.append({l.Conds[i].ItemNo, l.Conds[i].Seq});
    return out;
}

} // namespace

class TestConditions : public QObject {
    Q_OBJECT

private slots:
    void recordIs102Bytes() {
        DataLayOutJyouken c = cond(12, 3, QStringLiteral("A,B"));
        c.Target = {4, -1};
        c.Value[0] = QStringLiteral("値");
        platform::io::RecordWriter w;
        c.encode(w);
        // The writer must produce exactly `EncodedSize` bytes, whatever the string fields contain.
        QCOMPARE(w.size(), qsizetype(DataLayOutJyouken::EncodedSize));
        const QByteArray b = w.data();
        // `ItemNo` 12 appearing at byte 0 shows the low byte of each 16-bit field comes first;
        // `Seq` follows at offset 2 and the `Values` text at offset 4.
        QCOMPARE(quint8(b[0]), quint8(12));
        QCOMPARE(quint8(b[2]), quint8(3));
        QCOMPARE(b.mid(4, 3), QByteArray("A,B"));
        QCOMPARE(quint8(b[38]), quint8(4));
        // `Target[1]` is -1, so its bytes are 0xFF.
        QCOMPARE(quint8(b[40]), quint8(0xFF));
        platform::io::RecordReader r(b);
        const DataLayOutJyouken back = DataLayOutJyouken::decode(r);
        QCOMPARE(back.ItemNo, qint16(12));
        QCOMPARE(back.Target[0], qint16(4));
        // Trimmed because decoded text fields come back space padded.
        QCOMPARE(back.Value[0].text().trimmed(), QStringLiteral("値"));
    }

    void clearSetsEmptyEntry() {
        DataLayOutJyouken c = cond(5, 7, QStringLiteral("x"));
        c.Target = {1, 2};
        QVERIFY(Fnc_ClearJyouken(c));
        QCOMPARE(c.ItemNo, qint16(-1));
        QCOMPARE(c.Seq, qint16(0));
        // Cleared text fields are 30 spaces rather than empty.
        QCOMPARE(c.Values.bytes(), QByteArray(30, ' '));
        QCOMPARE(c.Target[0], qint16(-1));
        QCOMPARE(c.Target[1], qint16(-1));
        QCOMPARE(c.Value[1].bytes(), QByteArray(30, ' '));
    }

    void getItemSortsBySeq() {
        const DataLayOutJyoukenList src = list({cond(3, 2), cond(5, 1), cond(3, 1)});
        // The destination is preloaded with (9,9) to show it is replaced, not appended to.
        DataLayOutJyoukenList dst = list({cond(9, 9)});
        QVERIFY(Fnc_GetItemJyouken(3, src, dst));
        // Source order (3,2),(5,1),(3,1) yields only item 3, ordered by `Seq`: (3,1),(3,2).
        QCOMPARE(keys(dst), (QList<QPair<int, int>>{{3, 1}, {3, 2}}));
    }

    void getItemWithoutConditions() {
        const DataLayOutJyoukenList src = list({cond(3, 2)});
        DataLayOutJyoukenList dst = list({cond(9, 9)});
        QVERIFY(Fnc_GetItemJyouken(4, src, dst));
        QCOMPARE(dst.Count, 0);
        // With no match the array is left unallocated, not allocated and empty.
        QVERIFY(!dst.Conds.isAllocated());
    }

    void onlyCountElementsAreUsed() {
        const DataLayOutJyoukenList src = list({cond(0, 2), cond(0, 1)}, 3);
        DataLayOutJyoukenList dst;
        QVERIFY(Fnc_GetItemJyouken(0, src, dst));
        QCOMPARE(keys(dst), (QList<QPair<int, int>>{{0, 1}, {0, 2}}));
        DataLayOutJyoukenList l = src;
        // Sorting also trims the array to `Count`, dropping the three stale slots, so `ubound`
        // becomes 1.
        QVERIFY(Fnc_SortJyouken(l));
        QCOMPARE(l.Count, 2);
        QCOMPARE(l.Conds.ubound(), 1);
    }

    void replaceKeepsOthersInKeyOrder() {
        DataLayOutJyoukenList l = list({cond(7, 2), cond(3, 1), cond(7, 1), cond(1, 5)});
        // An empty replacement removes item 3, and the remaining entries come out sorted by item,
        // then by sequence.
        QVERIFY(Fnc_ReplaceItemJyouken(3, DataLayOutJyoukenList{}, l));
        QCOMPARE(keys(l), (QList<QPair<int, int>>{{1, 5}, {7, 1}, {7, 2}}));
        // The new entries for item 7 arrive as (7,9),(7,3) and are stored sorted as (7,3),(7,9).
        QVERIFY(Fnc_ReplaceItemJyouken(7, list({cond(7, 9), cond(7, 3)}), l));
        QCOMPARE(keys(l), (QList<QPair<int, int>>{{1, 5}, {7, 3}, {7, 9}}));
    }

    void sortLeavesShortListAlone() {
        DataLayOutJyoukenList l = list({cond(9, 1)}, 2);
        QVERIFY(Fnc_SortJyouken(l));
        // With `Count` 1 the array keeps its two stale slots (`ubound` 2), unlike the trimmed
        // `Count` 2 case.
        QCOMPARE(l.Conds.ubound(), 2);
    }

    void hugeCountFails() {
        DataLayOutJyoukenList l = list({cond(1, 1)});
        // A `Count` far beyond the one-element array must make the call return false.
        l.Count = 40000;
        DataLayOutJyoukenList dst;
        QVERIFY(!Fnc_GetItemJyouken(1, l, dst));
        // A count beyond the array is a subscript error, not a read past the array.
        l.Count = 5;
        QVERIFY(!Fnc_GetItemJyouken(1, l, dst));
    }

    void jyoukenItems_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("allowed");
        // Each row gives a kind, an item number and whether conditions are allowed; pairs such as
        // 19/20, 41/42 and 45/46 probe the edges of the accepted ranges.
        QTest::newRow("6/2") << 6 << 2 << false;
        QTest::newRow("6/1") << 6 << 1 << true;
        QTest::newRow("9/1") << 9 << 1 << false;
        QTest::newRow("6/0") << 6 << 0 << false;
        QTest::newRow("6/-1") << 6 << -1 << false;
        QTest::newRow("6/8") << 6 << 8 << false;
        QTest::newRow("6/19") << 6 << 19 << true;
        QTest::newRow("6/20") << 6 << 20 << false;
        QTest::newRow("6/41") << 6 << 41 << true;
        QTest::newRow("6/42") << 6 << 42 << false;
        QTest::newRow("0/24") << 0 << 24 << true;
        QTest::newRow("0/25") << 0 << 25 << false;
        QTest::newRow("0/62") << 0 << 62 << true;
        QTest::newRow("3/16") << 3 << 16 << true;
        QTest::newRow("3/17") << 3 << 17 << false;
        QTest::newRow("4/21") << 4 << 21 << true;
        QTest::newRow("8/45") << 8 << 45 << true;
        QTest::newRow("8/46") << 8 << 46 << false;
    }
    void jyoukenItems() {
        QFETCH(int, kind);
        QFETCH(int, item);
        QFETCH(bool, allowed);
        QCOMPARE(Fnc_IsJyoukenItem(kind, qint16(item)), allowed);
    }

    void jyoukenTableCounts() {
        const int expected[] = {3, 2, 3, 4, 4, 3, 5, 3, 3};
        for (int k = 0; k <= 8; ++k)
            QCOMPARE(jyoukenItemTable(k).count, expected[k]);
        int kind6 = 0;
        // The scan runs one step beyond both ends of the -1..42 range used above; kind 6 must
        // accept 1+5+11+5+2 = 24 item numbers.
        for (int i = -1; i <= 43; ++i)
            kind6 += Fnc_IsJyoukenItem(6, qint16(i)) ? 1 : 0;
        QCOMPARE(kind6, 1 + 5 + 11 + 5 + 2);
    }
};

QTEST_GUILESS_MAIN(TestConditions)
#include "test_slipmodel_conditions.moc"
