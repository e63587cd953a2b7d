/*
 * Qt Test cases for the standard item definitions that `Fnc_SetStdItemInfo` writes into the shared
 * state. `init` resets and rebuilds that state before every test, so a test that changes lists
 * does not affect the next one. For slip kinds 0..8, the tests check the three lists per kind
 * (header 1, detail, header 2): item and box totals, common defaults, every row of kind 6 and
 * samples of the other kinds. Further tests cover the goods and customer master lists for slots
 * 0..9, the partial rebuild of header 1 lists through `Fnc_SetStdHead1ItemInfo`, and code widths.
 */
#include "common/common_setting.h"
#include "platform/vb/strings.h"
#include "slipmodel/default_items.h"
#include "slipmodel/slipmodel_state.h"

#include <QtTest>

using namespace slipmodel;

namespace {

// Adds `BoxCount` over the first `Count` items only.
int boxTotal(const ItemDefinitionList& list) {
    int n = 0;
    for (int i = 0; i < list.Count; ++i)
        n += list.Items[i].BoxCount;
    return n;
}

QString title(const ItemDefinitionList& list, int i) {
    // Titles are stored space padded, so comparisons use the trimmed text.
    return platform::vb::Trim(list.Items[i].ItemTitle);
}

} // namespace

class TestDefaultItems : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls `init` before each test function. `resetState` comes first so the build starts
    // from empty lists, not from an earlier test's leftovers.
    void init() {
        resetState();
        QVERIFY(Fnc_SetStdItemInfo());
    }

    void slipListCounts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("h1Items");
        QTest::addColumn<int>("h1Boxes");
        QTest::addColumn<int>("mdItems");
        QTest::addColumn<int>("mdBoxes");
        QTest::addColumn<int>("h2Items");
        QTest::addColumn<int>("h2Boxes");
        // Columns are header 1 items and boxes, detail items and boxes, and header 2 items and
        // boxes. For example, kind 0 has 20 header 1 items that span 30 boxes.
        QTest::newRow("kind 0") << 0 << 20 << 30 << 15 << 19 << 10 << 19;
        QTest::newRow("kind 1") << 1 << 22 << 34 << 14 << 17 << 12 << 21;
        QTest::newRow("kind 2") << 2 << 12 << 18 << 13 << 15 << 10 << 12;
        QTest::newRow("kind 3") << 3 << 13 << 18 << 15 << 20 << 13 << 13;
        QTest::newRow("kind 4") << 4 << 17 << 21 << 10 << 12 << 6 << 8;
        QTest::newRow("kind 5") << 5 << 7 << 16 << 9 << 12 << 5 << 8;
        QTest::newRow("kind 6") << 6 << 14 << 19 << 10 << 14 << 6 << 10;
        QTest::newRow("kind 7") << 7 << 8 << 18 << 11 << 13 << 11 << 14;
        QTest::newRow("kind 8") << 8 << 8 << 18 << 17 << 19 << 11 << 14;
    }
    void slipListCounts() {
        QFETCH(int, kind);
        QFETCH(int, h1Items);
        QFETCH(int, h1Boxes);
        QFETCH(int, mdItems);
        QFETCH(int, mdBoxes);
        QFETCH(int, h2Items);
        QFETCH(int, h2Boxes);
        const SlipModelState& s = state();
        const ItemDefinitionList* lists[] = {&s.Head1ItemLists[kind], &s.MeisaiItemLists[kind],
                                             &s.Head2ItemLists[kind]};
        const int items[] = {h1Items, mdItems, h2Items};
        const int boxes[] = {h1Boxes, mdBoxes, h2Boxes};
        for (int b = 0; b < 3; ++b) {
            const ItemDefinitionList& l = *lists[b];
            QCOMPARE(l.Count, items[b]);
            QCOMPARE(l.Items.lbound(), 0);
            // The arrays are sized exactly to `Count`, with lower bound 0.
            QCOMPARE(l.Items.ubound(), items[b] - 1);
            QCOMPARE(boxTotal(l), boxes[b]);
            for (int i = 0; i < l.Count; ++i) {
                const ItemDefinition& d = l.Items[i];
                // `EntryOrder` equals each entry's position, and the input state, IME mode and
                // reserved fields all start at 0.
                QCOMPARE(int(d.EntryOrder), i);
                QCOMPARE(d.EntryOrderFlag, IntTrue);
                QCOMPARE(d.InputState, qint16(0));
                QCOMPARE(d.ImeMode, qint16(0));
                QCOMPARE(d.Reserved, qint16(0));
                // Titles are 30 characters wide and hints are 50 spaces.
                QCOMPARE(d.ItemTitle.size(), 30);
                QCOMPARE(d.HintText, QString(50, QLatin1Char(' ')));
            }
        }
    }

    void spareKindsStayEmpty() {
        // Kinds 9 and 10 exist in the arrays, but the standard build leaves them with `Count` 0
        // and no allocated items.
        for (int k : {9, 10}) {
            QCOMPARE(state().Head1ItemLists[k].Count, 0);
            QVERIFY(!state().Head1ItemLists[k].Items.isAllocated());
            QVERIFY(!state().MeisaiItemLists[k].Items.isAllocated());
            QVERIFY(!state().Head2ItemLists[k].Items.isAllocated());
        }
    }

    void kind6Rows() {
        const SlipModelState& s = state();
        // Row fields in order: title, `BoxCount`, `ByteWidth`, `InputKind`, `InputParam[0]`,
        // `InputParam[1]`, `KeyFilterMode` and whether `ReservedFlag` is true.
        struct Row {
            const char16_t* title;
            int boxes, width, kind, p1, p2, keys;
            bool reserved;
        };
        const Row head1[] = {
            {u"コード", 1, 8, 0, 0, 0, 0, true},       {u"得意先", 1, 30, 0, 0, 0, 0, true},
            {u"納品場所", 4, 38, 0, 0, 0, 0, true},    {u"取引先コード", 1, 10, 0, 0, 0, 0, true},
            {u"出荷日", 1, 10, 3, 1, 0, 0, true},      {u"取引先", 3, 25, 0, 0, 0, 0, true},
            {u"請求月", 1, 3, 0, 0, 0, 0, true},       {u"発注者", 1, 9, 0, 0, 0, 0, true},
            {u"発注№", 1, 10, 0, 0, 0, 0, true},       {u"納品区分", 1, 5, 0, 0, 0, 0, true},
            {u"発注店コード", 1, 7, 0, 0, 0, 0, true}, {u"発注店名", 1, 19, 0, 0, 0, 0, true},
            {u"伝票番号", 1, 10, 26, 36, 13, 0, true}, {u"CD(チェックデジット)", 1, 3, 0, 0, 0, 0, true}};
        const Row meisai[] = {{u"商品№", 1, 8, 7, 0, 0, 3, false},       {u"発注№", 2, 8, 0, 0, 0, 0, true},
                              {u"商品コード", 2, 13, 0, 0, 0, 0, true},  {u"商品名", 1, 25, 0, 0, 0, 0, true},
                              {u"型番", 1, 25, 0, 0, 0, 0, true},        {u"数量", 1, 12, 1, 1, 0, 0, true},
                              {u"単価", 1, 12, 1, 1, 2, 0, true},        {u"金額", 1, 13, 1, 1, 0, 0, true},
                              {u"明細チェック", 2, 2, 0, 0, 0, 0, true}, {u"明細摘要", 2, 9, 0, 0, 0, 0, true}};
        const Row head2[] = {{u"摘要", 5, 44, 0, 0, 0, 0, true},       {u"合計数量", 1, 7, 1, 1, 0, 0, true},
                             {u"合計金額", 1, 13, 1, 1, 0, 0, true},   {u"受領確認コード", 1, 12, 0, 0, 0, 0, true},
                             {u"受領確認者", 1, 12, 0, 0, 0, 0, true}, {u"請求日", 1, 10, 4, 0, 0, 0, false}};
        auto check = [](const ItemDefinitionList& l, const Row* rows, int n) {
            QCOMPARE(l.Count, n);
            for (int i = 0; i < n; ++i) {
                const ItemDefinition& d = l.Items[i];
                QCOMPARE(title(l, i), QString::fromUtf16(rows[i].title));
                QCOMPARE(int(d.BoxCount), rows[i].boxes);
                QCOMPARE(int(d.ByteWidth), rows[i].width);
                QCOMPARE(int(d.InputKind), rows[i].kind);
                QCOMPARE(int(d.InputParam[0]), rows[i].p1);
                QCOMPARE(int(d.InputParam[1]), rows[i].p2);
                // For every kind 6 row, only the first two input parameters may be non-zero.
                QCOMPARE(int(d.InputParam[2]), 0);
                QCOMPARE(int(d.InputParam[3]), 0);
                QCOMPARE(int(d.InputParam[4]), 0);
                QCOMPARE(int(d.KeyFilterMode), rows[i].keys);
                QCOMPARE(d.ReservedFlag, rows[i].reserved ? IntTrue : IntFalse);
            }
        };
        check(s.Head1ItemLists[6], head1, 14);
        check(s.MeisaiItemLists[6], meisai, 10);
        check(s.Head2ItemLists[6], head2, 6);
    }

    void sampleRowsOfOtherKinds() {
        const SlipModelState& s = state();
        // Kind 0 header 1: the customer number, the slip-type digit and the dates.
        const ItemDefinition& c = s.Head1ItemLists[0].Items[0];
        QCOMPARE(title(s.Head1ItemLists[0], 0), QStringLiteral("得意先№"));
        QCOMPARE(c.InputKind, qint16(6));
        QCOMPARE(c.ReservedFlag, IntFalse);
        QCOMPARE(title(s.Head1ItemLists[0], 14), QStringLiteral("伝票種類"));
        QCOMPARE(s.Head1ItemLists[0].Items[14].InputKind, qint16(2));
        QCOMPARE(s.Head1ItemLists[0].Items[14].ReservedFlag, IntFalse);
        QCOMPARE(s.Head1ItemLists[0].Items[16].InputParam[0], qint16(1));
        QCOMPARE(title(s.Head1ItemLists[0], 19), QStringLiteral("仕入伝票種類"));
        // Kind 0 detail: order quantity with parameter 4, net amount with parameter 5.
        const ItemDefinition& q = s.MeisaiItemLists[0].Items[3];
        QCOMPARE(q.InputKind, qint16(12));
        QCOMPARE(q.InputParam, (std::array<qint16, 5>{0, 0, 0, 5, 0}));
        QCOMPARE(s.MeisaiItemLists[0].Items[9].InputParam, (std::array<qint16, 5>{1, 0, 0, 0, 8}));
        // Kind 1 detail: quantity with decimals and a corrected counterpart.
        QCOMPARE(s.MeisaiItemLists[1].Items[3].InputParam, (std::array<qint16, 5>{0, 1, 0, 0, 5}));
        // Kind 3 detail: the count groups.
        QCOMPARE(s.MeisaiItemLists[3].Items[5].InputKind, qint16(13));
        QCOMPARE(s.MeisaiItemLists[3].Items[5].InputParam, (std::array<qint16, 5>{0, 2, 7, 9, 4}));
        QCOMPARE(s.MeisaiItemLists[3].Items[8].InputParam, (std::array<qint16, 5>{0, 2, 4, 6, 0}));
        QCOMPARE(s.MeisaiItemLists[3].Items[0].KeyFilterMode, qint16(3));
        QCOMPARE(s.MeisaiItemLists[3].Items[0].InputKind, qint16(0));
        QCOMPARE(title(s.Head2ItemLists[3], 3), QStringLiteral("メーカー【仕入先】訂正元伝票"));
        // Kind 8 detail differs from kind 7; its header lists are copies of kind 7's.
        QCOMPARE(title(s.MeisaiItemLists[8], 4), QStringLiteral("数量①"));
        // Kind 8's header lists compare equal to kind 7's as whole lists, while the detail lists
        // differ.
        QVERIFY(s.Head1ItemLists[8] == s.Head1ItemLists[7]);
        QVERIFY(s.Head2ItemLists[8] == s.Head2ItemLists[7]);
        QCOMPARE(title(s.Head2ItemLists[7], 10), QStringLiteral("請求日"));
        QCOMPARE(s.Head2ItemLists[7].Items[10].ReservedFlag, IntFalse);
    }

    void billingDateEndsEveryFooter() {
        // Each footer list must be non-empty, because its last entry is read through `Count - 1`.
        for (int k = 0; k <= 8; ++k) {
            const ItemDefinitionList& l = state().Head2ItemLists[k];
            QCOMPARE(title(l, l.Count - 1), QStringLiteral("請求日"));
            QCOMPARE(l.Items[l.Count - 1].InputKind, qint16(4));
        }
    }

    void copiesAreSeparate() {
        // This change to kind 8's copy must leave kind 7 at its built value of 1; `init` rebuilds
        // both before the next test.
        state().Head1ItemLists[8].Items[0].BoxCount = 9;
        QCOMPARE(state().Head1ItemLists[7].Items[0].BoxCount, qint16(1));
    }

    void masterLists_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("goods");
        QTest::addColumn<int>("customers");
        // Master lists have ten slots, 0..9, one more than the nine slip kinds. Each array index
        // gives the expected count for that slot.
        const int goods[] = {1, 10, 10, 9, 13, 9, 9, 9, 11, 13};
        const int customers[] = {21, 18, 24, 9, 11, 11, 5, 11, 8, 8};
        for (int i = 0; i <= 9; ++i)
            QTest::addRow("slot %d", i) << i << goods[i] << customers[i];
    }
    void masterLists() {
        QFETCH(int, slot);
        QFETCH(int, goods);
        QFETCH(int, customers);
        const ItemDefinitionList& g = state().SyouhinItemLists[slot];
        const ItemDefinitionList& c = state().TokuisakiItemLists[slot];
        QCOMPARE(g.Count, goods);
        QCOMPARE(c.Count, customers);
        for (const ItemDefinitionList* l : {&g, &c}) {
            for (int i = 0; i < l->Count; ++i) {
                // Master entries are never reserved, and their entry order follows their position.
                QCOMPARE(l->Items[i].ReservedFlag, IntFalse);
                QCOMPARE(int(l->Items[i].EntryOrder), i);
            }
        }
    }

    void masterSamples() {
        const SlipModelState& s = state();
        const ItemDefinition& tax = s.SyouhinItemLists[1].Items[7];
        QCOMPARE(platform::vb::Trim(tax.ItemTitle), QStringLiteral("税金区分"));
        QCOMPARE(tax.InputKind, qint16(9));
        QCOMPARE(tax.ImeMode, qint16(2));
        QCOMPARE(tax.KeyFilterMode, qint16(3));
        QCOMPARE(platform::vb::Trim(tax.HintText), QStringLiteral("[0:税込み単価 1:税抜き単価]"));
        const ItemDefinition& first = s.TokuisakiItemLists[0].Items[0];
        // Customer slot 0 starts with an entry that has no boxes, zero width and a blank title.
        QCOMPARE(first.BoxCount, qint16(0));
        QCOMPARE(first.ByteWidth, qint16(0));
        QCOMPARE(platform::vb::Trim(first.ItemTitle), QString());
        QVERIFY(platform::vb::Trim(s.TokuisakiItemLists[0].Items[2].HintText).startsWith(QStringLiteral("(例：")));
        QCOMPARE(s.TokuisakiItemLists[1].Items[1].ImeMode, qint16(6));
        // Slot 9's customer list equals slot 8's.
        QVERIFY(s.TokuisakiItemLists[9] == s.TokuisakiItemLists[8]);
    }

    void head1OfOneKind_data() {
        QTest::addColumn<int>("arg");
        QTest::addColumn<QList<int>>("built");
        // Each row gives the argument and the kinds whose header 1 list must end up non-empty.
        // Asking for 7 or 8 builds both; -1 builds 0..8; 9 and -2 build nothing, yet the call
        // still succeeds.
        QTest::newRow("kind 0") << 0 << QList<int>{0};
        QTest::newRow("kind 6") << 6 << QList<int>{6};
        QTest::newRow("kind 8") << 8 << QList<int>{7, 8};
        QTest::newRow("kind 7") << 7 << QList<int>{7, 8};
        QTest::newRow("all") << -1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("9") << 9 << QList<int>{};
        QTest::newRow("-2") << -2 << QList<int>{};
    }
    void head1OfOneKind() {
        QFETCH(int, arg);
        QFETCH(QList<int>, built);
        // State is reset without the full build, so any non-empty list here comes from this call
        // alone.
        resetState();
        QVERIFY(Fnc_SetStdHead1ItemInfo(static_cast<qint16>(arg)));
        for (int k = 0; k <= 10; ++k)
            QCOMPARE(state().Head1ItemLists[k].Count > 0, built.contains(k));
        // The detail list of kind 0 stays empty, so only header 1 lists are touched.
        QCOMPARE(state().MeisaiItemLists[0].Count, 0);
    }

    // The zero fill of codes goes up to the width of the code boxes: the customer code of header 1 (input kind 6) and
    // the goods code of a line (input kind 7) are that wide in every slip kind that has them.
    void codeBoxesHoldTheLongestZeroFill() {
        const SlipModelState& s = state();
        int codes = 0;
        for (int kind = 0; kind <= 8; ++kind) {
            // Pairs each list with the input kind that marks a code entry in it: 6 in header 1, 7
            // in detail.
            for (const auto& [list, inputKind] :
                 {std::pair{&s.Head1ItemLists[kind], 6}, {&s.MeisaiItemLists[kind], 7}}) {
                for (int i = 0; i < list->Count; ++i) {
                    if (list->Items[i].InputKind != inputKind)
                        continue;
                    QCOMPARE(list->Items[i].ByteWidth, common::CodeLengthHighest);
                    ++codes;
                }
            }
        }
        // The total of 13 keeps the test from passing when no code entries are found at all.
        QCOMPARE(codes, 13);
    }

    void rebuildDropsOldContent() {
        ItemDefinitionList& l = state().Head1ItemLists[0];
        // Grows the list to 31 entries before rebuilding it.
        l.Items.redimPreserve(0, 30);
        l.Count = 31;
        QVERIFY(Fnc_SetStdHead1ItemInfo(0));
        // The rebuild sets kind 0 back to its 20 standard entries and shrinks the array to match,
        // rather than keeping the extra slots.
        QCOMPARE(l.Count, 20);
        QCOMPARE(l.Items.ubound(), 19);
    }
};

QTEST_GUILESS_MAIN(TestDefaultItems)
#include "test_slipmodel_default_items.moc"
