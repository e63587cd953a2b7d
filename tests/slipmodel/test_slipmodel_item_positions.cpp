/*
 * Checks the tables that place each slip kind's header and detail items in the packed record
 * bytes, and the readers that follow them. Position tables (HeadDataPos, MeisaiDataPos) are
 * indexed by kind, slot and column and give a from/to byte range, the item index and a block mark;
 * start tables give each item's first slot. Fnc_GetItemStartPos turns an item and box into a slot,
 * headDataOffset or meisaiDataOffset turns that slot into a byte offset, and Fnc_GetDenpyouDataStr
 * or Fnc_GetDenpyouDataCur reads there. Most cases use kind 6, and the edge rows fix which bad
 * input yields an empty value, -1 or a RuntimeError.
 */
#include "slipmodel/default_items.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <QtTest>

using namespace slipmodel;
using platform::vb::Currency;

// Every test works on the one global slip model state; init runs standardSetUp before each test,
// so item lists or positions changed by one test are rebuilt for the next.
class TestItemPositions : public QObject {
    Q_OBJECT

    void standardSetUp() {
        resetState();
        // With the default kind selection the init returns 6, the kind whose tables are checked
        // below; with every kind enabled it returns 0 (see everyKindFitsItsAreas).
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(Fnc_SetStdItemInfo());
        QVERIFY(Fnc_SetDenpyouDataPos());
        QVERIFY(Fnc_SetItemStartPos());
    }

private slots:
    void init() { standardSetUp(); }

    // Columns are the slot, the byte range from..to (each range ends where the next begins, so to
    // is exclusive), the item index within its list and the block mark, 0 for header 1 and 2 for
    // header 2. An item with several boxes takes consecutive slots: 納品場所, item 2, fills slots 2 to
    // 5 with 38 bytes each, covering 38 to 190.
    void kind6HeaderPositions_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("mark");
        // Header 1.
        QTest::newRow("コード") << 0 << 0 << 8 << 0 << 0;
        QTest::newRow("得意先") << 1 << 8 << 38 << 1 << 0;
        QTest::newRow("納品場所 1") << 2 << 38 << 76 << 2 << 0;
        QTest::newRow("納品場所 2") << 3 << 76 << 114 << 2 << 0;
        QTest::newRow("納品場所 3") << 4 << 114 << 152 << 2 << 0;
        QTest::newRow("納品場所 4") << 5 << 152 << 190 << 2 << 0;
        QTest::newRow("取引先コード") << 6 << 190 << 200 << 3 << 0;
        // An item with no bytes has -1 at both ends and does not move the offset: 取引先 1 in the
        // next slot starts at 200, where 取引先コード ended.
        QTest::newRow("出荷日") << 7 << -1 << -1 << 4 << 0;
        QTest::newRow("取引先 1") << 8 << 200 << 225 << 5 << 0;
        QTest::newRow("取引先 2") << 9 << 225 << 250 << 5 << 0;
        QTest::newRow("取引先 3") << 10 << 250 << 275 << 5 << 0;
        QTest::newRow("請求月") << 11 << 275 << 278 << 6 << 0;
        QTest::newRow("発注者") << 12 << 278 << 287 << 7 << 0;
        QTest::newRow("発注№") << 13 << 287 << 297 << 8 << 0;
        QTest::newRow("納品区分") << 14 << 297 << 302 << 9 << 0;
        QTest::newRow("発注店コード") << 15 << 302 << 309 << 10 << 0;
        QTest::newRow("発注店名") << 16 << 309 << 328 << 11 << 0;
        QTest::newRow("伝票番号") << 17 << -1 << -1 << 12 << 0;
        QTest::newRow("CD") << 18 << 328 << 331 << 13 << 0;
        // Header 2 continues the slots and offsets.
        QTest::newRow("摘要 1") << 19 << 331 << 375 << 0 << 2;
        QTest::newRow("摘要 2") << 20 << 375 << 419 << 0 << 2;
        QTest::newRow("摘要 3") << 21 << 419 << 463 << 0 << 2;
        QTest::newRow("摘要 4") << 22 << 463 << 507 << 0 << 2;
        QTest::newRow("摘要 5") << 23 << 507 << 551 << 0 << 2;
        QTest::newRow("合計数量") << 24 << 551 << 559 << 1 << 2;
        QTest::newRow("合計金額") << 25 << 559 << 567 << 2 << 2;
        QTest::newRow("受領確認コード") << 26 << 567 << 579 << 3 << 2;
        QTest::newRow("受領確認者") << 27 << 579 << 591 << 4 << 2;
        QTest::newRow("請求日") << 28 << -1 << -1 << 5 << 2;
        // Slots past the last item keep zero in all four columns, up to slot 100.
        QTest::newRow("unused 29") << 29 << 0 << 0 << 0 << 0;
        QTest::newRow("unused 100") << 100 << 0 << 0 << 0 << 0;
    }
    void kind6HeaderPositions() {
        QFETCH(int, slot);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, item);
        QFETCH(int, mark);
        // The table is read as t(kind, slot, column), with columns 0 to 3 being from, to, item and
        // mark.
        const auto& t = state().HeadDataPos;
        QCOMPARE(t(6, slot, 0), from);
        QCOMPARE(t(6, slot, 1), to);
        QCOMPARE(t(6, slot, 2), item);
        QCOMPARE(t(6, slot, 3), mark);
    }

    // Detail offsets start again at 0 in their own record data; slot 0, 商品№, has no bytes, and the
    // mark column is 1 in every used detail slot.
    void kind6DetailPositions_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("item");
        QTest::newRow("商品№") << 0 << -1 << -1 << 0;
        QTest::newRow("発注№ 1") << 1 << 0 << 8 << 1;
        QTest::newRow("発注№ 2") << 2 << 8 << 16 << 1;
        QTest::newRow("商品コード 1") << 3 << 16 << 29 << 2;
        QTest::newRow("商品コード 2") << 4 << 29 << 42 << 2;
        QTest::newRow("商品名") << 5 << 42 << 67 << 3;
        QTest::newRow("型番") << 6 << 67 << 92 << 4;
        QTest::newRow("数量") << 7 << 92 << 100 << 5;
        QTest::newRow("単価") << 8 << 100 << 108 << 6;
        QTest::newRow("金額") << 9 << 108 << 116 << 7;
        QTest::newRow("明細チェック 1") << 10 << 116 << 118 << 8;
        QTest::newRow("明細チェック 2") << 11 << 118 << 120 << 8;
        QTest::newRow("明細摘要 1") << 12 << 120 << 129 << 9;
        QTest::newRow("明細摘要 2") << 13 << 129 << 138 << 9;
    }
    void kind6DetailPositions() {
        QFETCH(int, slot);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, item);
        const auto& t = state().MeisaiDataPos;
        QCOMPARE(t(6, slot, 0), from);
        QCOMPARE(t(6, slot, 1), to);
        QCOMPARE(t(6, slot, 2), item);
        QCOMPARE(t(6, slot, 3), 1);
        // Slot 14, one past kind 6's last detail slot, must stay zero.
        QCOMPARE(t(6, 14, 0), 0);
    }

    // Only kinds enabled by the default selection get positions, so these kinds keep item column 0
    // in every header slot from 0 to 100.
    void disabledKindsStayZero() {
        for (int k : {0, 1, 7, 8, 9, 10}) {
            for (int slot = 0; slot <= 100; ++slot)
                QCOMPARE(state().HeadDataPos(k, slot, 2), 0);
        }
    }

    // After every kind is enabled and the positions are rebuilt, each kind from 0 to 8 must have
    // some header and detail bytes, and its largest end offset must fit HeadDataSize and
    // MeisaiDataSize.
    void everyKindFitsItsAreas() {
        state().EditionKinds.fill(true);
        QCOMPARE(Fnc_InitDenpyouKind(), 0);
        QVERIFY(Fnc_SetDenpyouDataPos());
        for (int k = 0; k <= 8; ++k) {
            int maxHead = 0;
            int maxDetail = 0;
            for (int slot = 0; slot <= 100; ++slot)
                maxHead = std::max(maxHead, state().HeadDataPos(k, slot, 1));
            for (int slot = 0; slot <= 25; ++slot)
                maxDetail = std::max(maxDetail, state().MeisaiDataPos(k, slot, 1));
            QVERIFY2(maxHead > 0 && maxHead <= HeadDataSize, qPrintable(QString::number(k)));
            QVERIFY2(maxDetail > 0 && maxDetail <= MeisaiDataSize, qPrintable(QString::number(k)));
        }
    }

    // An item without bytes takes one position slot whatever its box count, but counts all its boxes in the
    // start slots: the two tables then disagree from that item on.
    void byteLessItemWithTwoBoxes() {
        // Before the change 取引先 starts at slot 8 (see startSlots). With two boxes on 出荷日, the
        // position rows still give it only slot 7 and leave 取引先 at slot 8, offset 200, while the
        // start slot of 取引先 moves to 9.
        state().Head1ItemLists[6].Items[4].BoxCount = 2; // 出荷日, input kind 3
        QVERIFY(Fnc_SetDenpyouDataPos());
        QVERIFY(Fnc_SetItemStartPos());
        QCOMPARE(state().HeadDataPos(6, 7, 0), -1);
        QCOMPARE(state().HeadDataPos(6, 8, 0), 200);
        QCOMPARE(state().HeadDataPos(6, 8, 2), 5);
        QCOMPARE(int(state().Head1StartPos(6, 5)), 9);
    }

    // The build reports failure instead of placing slots beyond the table when one item is given
    // that many boxes.
    void slotOverflowFailsTheBuild() {
        ItemDefinitionList& l = state().Head2ItemLists[6];
        l.Items[0].BoxCount = 90; // 14 + 90 + 5 header slots > 101
        QVERIFY(!Fnc_SetDenpyouDataPos());
    }

    void startSlots() {
        const SlipModelState& s = state();
        // Each entry is an item's first slot: item 2's four boxes push item 3 to slot 6, and item
        // 5's three boxes push item 6 to slot 11.
        const int head1[] = {0, 1, 2, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
        for (int j = 0; j < 14; ++j)
            QCOMPARE(int(s.Head1StartPos(6, j)), head1[j]);
        const int head2[] = {19, 24, 25, 26, 27, 28};
        for (int j = 0; j < 6; ++j)
            QCOMPARE(int(s.Head2StartPos(6, j)), head2[j]);
        // Detail items 1 and 2 have two boxes each, so the first three items start at 0, 1 and 3,
        // and the fourth at 5.
        const int detail[] = {0, 1, 3, 5, 6, 7, 8, 9, 10, 12};
        for (int j = 0; j < 10; ++j)
            QCOMPARE(int(s.MeisaiStartPos(6, j)), detail[j]);
        // Built for every kind 0..8 whose lists exist, enabled or not.
        QCOMPARE(int(s.Head1StartPos(0, 1)), 1);
        QCOMPARE(int(s.Head1StartPos(0, 2)), 3);
        QCOMPARE(int(s.Head2StartPos(0, 0)), 30);
    }

    // Each row gives a print form type, a block (0 header 1, 1 detail, 2 header 2), an item, a
    // zero-based box and the expected slot, which is the item's start slot plus the box. 摘要 starts
    // at 19, so box 2 gives 21. Types 15 and 16 read kind 0's tables. An item outside the list
    // gives -1, and so does box 32767 on item 1, because start slot 1 plus the box passes the
    // qint16 maximum.
    void itemStartPos_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("slot");
        QTest::newRow("摘要 box 3") << 12 << 2 << 0 << 2 << 21;
        QTest::newRow("合計金額") << 12 << 2 << 2 << 0 << 25;
        QTest::newRow("納品場所 box 4") << 12 << 0 << 2 << 3 << 5;
        QTest::newRow("明細摘要 box 2") << 12 << 1 << 9 << 1 << 13;
        QTest::newRow("type 16 uses kind 0") << 16 << 0 << 2 << 0 << 3;
        QTest::newRow("type 15 uses kind 0") << 15 << 2 << 0 << 0 << 30;
        QTest::newRow("item 51") << 12 << 0 << 51 << 0 << -1;
        QTest::newRow("item -1") << 12 << 0 << -1 << 0 << -1;
        QTest::newRow("block 3") << 12 << 3 << 0 << 2 << 1;
        QTest::newRow("overflow") << 12 << 0 << 1 << 32767 << -1;
    }
    void itemStartPos() {
        QFETCH(int, type);
        QFETCH(int, block);
        QFETCH(int, item);
        QFETCH(int, box);
        QFETCH(int, slot);
        QCOMPARE(int(Fnc_GetItemStartPos(type, block, static_cast<qint16>(item), static_cast<qint16>(box))), slot);
    }

    void readingThroughPositions() {
        DenpyouHeadRecord head;
        platform::vb::Array<DenpyouMeisaiRecord> lines(0, 5);
        // The way the printers read: slot, then its offset, then the accessor.
        const int slotSummary3 = Fnc_GetItemStartPos(12, 2, 0, 2);
        // Slot 21 is 摘要 box 3, which the position table places at 419..463, the 44 bytes written
        // next.
        const qint32 off = headDataOffset(6, slotSummary3);
        QCOMPARE(off, 419);
        writePackedText(head.HeadData, off, 44, QStringLiteral("三行目の摘要"));
        // The item argument sets how many bytes are read: item 0 of header 2 is 摘要, 44 bytes.
        QCOMPARE(Fnc_GetDenpyouDataStr(6, 2, 0, 0, off, head, lines), QStringLiteral("三行目の摘要"));
        const qint32 amountOff = headDataOffset(6, Fnc_GetItemStartPos(12, 2, 2, 0));
        QCOMPARE(amountOff, 559);
        writePackedCurrency(head.HeadData, amountOff, Currency::fromInt(123456));
        // The amount reader takes no kind or item and reads a fixed 8 bytes at the offset (see
        // amountEdges).
        QCOMPARE(Fnc_GetDenpyouDataCur(2, 0, amountOff, head, lines), Currency::fromInt(123456));
        const qint32 nameOff = meisaiDataOffset(6, Fnc_GetItemStartPos(12, 1, 3, 0));
        QCOMPARE(nameOff, 42);
        writePackedText(lines[3].MeisaiData, nameOff, 25, QStringLiteral("テレビ 32型"));
        QCOMPARE(Fnc_GetDenpyouDataStr(6, 1, 3, 3, nameOff, head, lines), QStringLiteral("テレビ 32型"));
        // An unwritten line gives 25 NUL characters, the width of item 3 (商品名, 42..67), because
        // NULs are not stripped the way blanks are.
        QCOMPARE(Fnc_GetDenpyouDataStr(6, 1, 2, 3, nameOff, head, lines), QString(25, QChar(0)));
        writePackedCurrency(lines[5].MeisaiData, 108, Currency::fromRaw(-5));
        QCOMPARE(Fnc_GetDenpyouDataCur(1, 5, 108, head, lines), Currency::fromRaw(-5));
        // A -1 slot never becomes an index.
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, headDataOffset(6, Fnc_GetItemStartPos(12, 0, 51, 0)));
        // Slot 26 lies past the detail slots 0..25.
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, meisaiDataOffset(6, 26));
    }

    // Every row is refused, and the data is filled with 'x' and 'y' so that the empty result
    // cannot come from blank bytes. Header data ends at 940 and detail data at 265, so reads at
    // those offsets fail, as do reads at -1 and reads whose item width runs past the end (900 +
    // 44, 250 + 25). Lines outside 0..5, block 3 and item 14, past header 1's items 0..13, fail as
    // well.
    void accessorEdges_data() {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("offset");
        QTest::newRow("header offset 940") << 0 << 0 << 0 << 940;
        QTest::newRow("header offset -1") << 2 << 0 << 0 << -1;
        QTest::newRow("header piece past end") << 2 << 0 << 0 << 900; // 摘要 is 44 bytes
        QTest::newRow("detail offset 265") << 1 << 0 << 1 << 265;
        QTest::newRow("detail piece past end") << 1 << 0 << 3 << 250;
        QTest::newRow("line beyond array") << 1 << 6 << 1 << 0;
        QTest::newRow("negative line") << 1 << -1 << 1 << 0;
        QTest::newRow("block 3") << 3 << 0 << 0 << 0;
        QTest::newRow("item beyond list") << 0 << 0 << 14 << 0;
    }
    void accessorEdges() {
        QFETCH(int, block);
        QFETCH(int, line);
        QFETCH(int, item);
        QFETCH(int, offset);
        DenpyouHeadRecord head;
        head.HeadData.fill('x');
        platform::vb::Array<DenpyouMeisaiRecord> lines(0, 5);
        for (DenpyouMeisaiRecord& m : lines)
            m.MeisaiData.fill('y');
        QCOMPARE(Fnc_GetDenpyouDataStr(6, block, line, static_cast<qint16>(item), offset, head, lines), QString());
    }

    // Amounts are 8 bytes, so 932 is the last header offset that fits in 940 bytes and 257 is the
    // last detail offset that fits in 265; each row states whether the read succeeds.
    void amountEdges_data() {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("read");
        QTest::newRow("header last amount") << 0 << 0 << 932 << true;
        QTest::newRow("header 933 runs past end") << 2 << 0 << 933 << false;
        QTest::newRow("header 940") << 0 << 0 << 940 << false;
        QTest::newRow("header -8") << 2 << 0 << -8 << false;
        QTest::newRow("detail last amount") << 1 << 5 << 257 << true;
        QTest::newRow("detail 258 runs past end") << 1 << 0 << 258 << false;
        QTest::newRow("line beyond array") << 1 << 6 << 0 << false;
        QTest::newRow("negative line") << 1 << -1 << 0 << false;
        QTest::newRow("block 3") << 3 << 0 << 0 << false;
        QTest::newRow("block -1") << -1 << 0 << 0 << false;
    }
    void amountEdges() {
        QFETCH(int, block);
        QFETCH(int, line);
        QFETCH(int, offset);
        QFETCH(bool, read);
        DenpyouHeadRecord head;
        head.HeadData.fill(1);
        platform::vb::Array<DenpyouMeisaiRecord> lines(0, 5);
        for (DenpyouMeisaiRecord& m : lines)
            m.MeisaiData.fill(1);
        // With every byte set to 1, a successful read gives raw 0x0101010101010101, and a refused
        // read gives a default Currency.
        const Currency expected = read ? Currency::fromRaw(0x0101010101010101LL) : Currency();
        QCOMPARE(Fnc_GetDenpyouDataCur(block, line, offset, head, lines), expected);
    }

    // Text comes back with trailing blanks removed and NULs kept: an 8-byte field written from an
    // empty string reads back empty, the unwritten 30-byte 得意先 field gives 30 NULs, and " A B "
    // keeps its leading blank.
    void blanksAreStrippedNulsKept() {
        DenpyouHeadRecord head;
        const std::array<DenpyouMeisaiRecord, 1> none{};
        writePackedText(head.HeadData, 0, 8, QString());
        QCOMPARE(Fnc_GetDenpyouDataStr(6, 0, 0, 0, 0, head, none), QString());
        QCOMPARE(Fnc_GetDenpyouDataStr(6, 0, 0, 1, 8, head, none), QString(30, QChar(0)));
        writePackedText(head.HeadData, 8, 30, QStringLiteral(" A B "));
        QCOMPARE(Fnc_GetDenpyouDataStr(6, 0, 0, 1, 8, head, none), QStringLiteral(" A B"));
    }

    void kind8HeaderUsesItsCopy() {
        DenpyouHeadRecord head;
        const std::array<DenpyouMeisaiRecord, 1> none{};
        writePackedText(head.HeadData, 0, 32, QStringLiteral("お得意先"));
        // Kind 8's header-1 item 1 is kind 7's: 32 bytes per box.
        QCOMPARE(Fnc_GetDenpyouDataStr(8, 0, 0, 1, 0, head, none), QStringLiteral("お得意先"));
    }
};

QTEST_GUILESS_MAIN(TestItemPositions)
#include "test_slipmodel_item_positions.moc"
