// Version-1 data layout files: read, upgraded to the version-2 item numbers of their kind, their inline
// conditions turned into condition lists that name the items they belonged to and the items they set.

#include "dataimport/read/fixed_values.h"
#include "layout_fixture.h"
#include "layoutfiles/layout_upgrade.h"
#include "support/test_support.h"

#include <QtTest>

using namespace layoutfiles;
using namespace layouttest;
using slipmodel::DataLayOutItem;
using slipmodel::DataLayOutJyoukenList;

namespace {

slipmodel::SlipModelState& sm() {
    return slipmodel::state();
}

// The conditions of a list as "item seq values target0 target1 value0|value1".
QStringList entries(const DataLayOutJyoukenList& list) {
    QStringList out;
    for (int i = 0; i < list.Count; ++i) {
        const auto& c = list.Conds[i];
        out << QStringLiteral("%1 %2 %3 %4 %5 %6|%7")
                   .arg(c.ItemNo)
                   .arg(c.Seq)
                   .arg(c.Values.text().trimmed())
                   .arg(c.Target[0])
                   .arg(c.Target[1])
                   .arg(c.Value[0].text().trimmed(), c.Value[1].text().trimmed());
    }
    return out;
}

// Checks that version-2 item `to` holds what version-1 item `v1` of the file gave it.
void verifyConverted(const DataLayOutItem& item, const V1Item& v1) {
    QCOMPARE(item.ColumnNo, v1.columnNo);
    QCOMPARE(item.UseFlag, v1.useFlag);
    QCOMPARE(item.ItemName.bytes(), v1.itemName);
    QCOMPARE(item.FixValue.bytes(), v1.fixValue);
    QCOMPARE(item.StartPos, qint16(v1.startPos));
    QCOMPARE(item.Length, qint16(v1.length));
    QCOMPARE(item.Decimals, qint16(v1.decimals));
    QCOMPARE(item.NumericItem, v1.numericItem);
    QCOMPARE(item.BlankIfAllZero, qint16(0));
    QCOMPARE(item.AddSpaceStyle, qint16(0));
    QCOMPARE(item.GetStyle, (std::array<qint16, 2>{0, 0}));
    QCOMPARE(item.ReservedLong, (std::array<qint32, 4>{0, 0, 0, 0}));
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    testsupport::writeBytes(path, bytes);
    return path;
}

V1Condition condition(const QByteArray& values, qint32 target1, qint32 target2, const QString& value1 = "v1",
                      const QString& value2 = "v2") {
    V1Condition c;
    c.values = values.leftJustified(30, ' ', true);
    c.target1 = target1;
    c.target2 = target2;
    c.value1 = sjis(value1, 30);
    c.value2 = sjis(value2, 30);
    return c;
}

} // namespace

class TestLayOutUpgrade : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void init() {
        startProgram(dir_.path());
        // As the program's start does: a layout's fixed values are read as the data read reads them.
        dataimport::registerFixedValueReading();
    }

    // A synthetic kind-6 file of 27,431 bytes: items moved to their version-2 numbers in both styles, item 2
    // as it was, the header's new fields 0 and blank, default cancellation rows, and version 2 when saved.
    void kind6File() {
        FakeWindow window;
        V1File file = V1File::distinct(12, 43);
        file.fields = {12, 1, 1, 3, 4, 2, 0, 1};
        file.footerPresent = {-1, 0};
        file.blocks[0][5].jyoukenOn = -1;
        file.blocks[0][5].conds[0] = condition("A,B", 3, 0, "値A");
        file.blocks[1][42].jyoukenOn = -1;
        file.blocks[1][42].conds[1] = condition("Z", 0, 41);
        const QByteArray bytes = file.encode();
        QCOMPARE(bytes.size(), 27431);
        QCOMPARE(v1FileSize(6), qint64(27431));

        // What the lists held before: an edited item 2, conditions of kind 6 and of kind 3.
        sm().DataLayOutItemLists(6, 0).Items[2].StartPos = 77;
        const DataLayOutItem item2Style0 = sm().DataLayOutItemLists(6, 0).Items[2];
        const DataLayOutItem item2Style1 = sm().DataLayOutItemLists(6, 1).Items[2];
        DataLayOutJyoukenList old;
        old.Count = 1;
        old.Conds.redim(0, 0);
        old.Conds[0].ItemNo = 9;
        sm().DataLayOutJyoukenLists(6, 1) = old;
        sm().DataLayOutJyoukenLists(3, 0) = old;
        sm().CancelLineTableOne(6, 2) = true;
        sm().LayOutHeader.ZeroPrintMode = 1;
        common::state().Setting.DenpyouOption(6, 4) = 0;

        QString name = writeFile(path("v1.DLF"), bytes);
        QVERIFY(Fnc_ReadAllDataLayOutFile(name));
        QVERIFY(platform::dialogs::shownMessages().isEmpty());
        for (int style = 0; style <= 1; ++style) {
            const auto& items = sm().DataLayOutItemLists(6, style).Items;
            const auto& block = file.blocks[static_cast<std::size_t>(style)];
            QCOMPARE(items.count(), 44);
            verifyConverted(items[0], block[0]);
            verifyConverted(items[1], block[1]);
            for (int i = 2; i <= 42; ++i)
                verifyConverted(items[i + 1], block[i]);
        }
        // Item 2 keeps what it held but its column, which version-1 item 2 (now item 3) holds: it takes the first
        // column no item holds, after the version-1 ones, so that the upgraded layout is one the reader takes.
        DataLayOutItem moved0 = item2Style0;
        moved0.ColumnNo = 41;
        DataLayOutItem moved1 = item2Style1;
        moved1.ColumnNo = 43;
        QCOMPARE(sm().DataLayOutItemLists(6, 0).Items[2], moved0);
        QCOMPARE(sm().DataLayOutItemLists(6, 1).Items[2], moved1);
        QCOMPARE(sm().DataLayOutItemLists(6, 0).Items[3].ItemName.text().trimmed(), QStringLiteral("v1-0-2"));
        QCOMPARE(sm().DataLayOutItemLists(6, 0).FooterPresent, qint16(-1));
        QCOMPARE(sm().DataLayOutItemLists(6, 1).FooterPresent, qint16(0));
        // Conditions: only those of the file, filed under the column of their item, targets renumbered.
        QCOMPARE(entries(sm().DataLayOutJyoukenLists(6, 0)), QStringList{QStringLiteral("5 0 A,B 4 -1 値A|v2")});
        QCOMPARE(entries(sm().DataLayOutJyoukenLists(6, 1)), QStringList{QStringLiteral("0 0 Z -1 42 v1|v2")});
        QCOMPARE(entries(sm().DataLayOutJyoukenLists(3, 0)), entries(old));

        const slipmodel::DataLayOutHeader& h = sm().LayOutHeader;
        slipmodel::DataLayOutHeader expected;
        expected.Version = 1;
        expected.setSignature();
        expected.DataFileKind = 1;
        expected.LayOutStyle = 1;
        expected.SkipLines = 3;
        expected.SkipRecords = 4;
        expected.CostRounding = 2;
        expected.DenpyouNoCheck = 1;
        QCOMPARE(h, expected);
        QCOMPARE(sm().DispPrintDenpyou, 12);
        QCOMPARE(h.BlankLineText[0].bytes(), QByteArray(25, ' '));
        for (int c = 0; c <= 20; ++c) {
            QVERIFY(!sm().CancelLineTableOne(6, c));
            QVERIFY(!sm().CancelLineTableAll(6, c));
        }
        QCOMPARE(common::state().Setting.DenpyouOption(6, 4), qint16(2));
        QCOMPARE(sm().DispPrintDenpyou, 12);

        // The upgraded layout reaches a file in version 2 when it is saved.
        const slipmodel::DataLayOutItemList upgraded = sm().DataLayOutItemLists(6, 0);
        const QStringList upgradedConds = entries(sm().DataLayOutJyoukenLists(6, 1));
        QString saved = path("v2.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(saved));
        const QByteArray v2 = testsupport::readBytes(saved);
        QCOMPARE(int32At(v2, 0), 2);
        QCOMPARE(v2.size(), 257 + 2 * (12 + 148 * 44) + 2 * (14 + 102));
        startProgram(dir_.path());
        FakeWindow again;
        QVERIFY(Fnc_ReadAllDataLayOutFile(saved));
        for (int i = 0; i < 44; ++i)
            QCOMPARE(sm().DataLayOutItemLists(6, 0).Items[i], upgraded.Items[i]);
        QCOMPARE(entries(sm().DataLayOutJyoukenLists(6, 1)), upgradedConds);
    }

    void conditions_data() {
        QTest::addColumn<int>("on");
        QTest::addColumn<QByteArray>("values0");
        QTest::addColumn<int>("target0a");
        QTest::addColumn<int>("target0b");
        QTest::addColumn<QByteArray>("values1");
        QTest::addColumn<int>("target1a");
        QTest::addColumn<int>("target1b");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("off, filled") << 0 << QByteArray("A") << 3 << 4 << QByteArray("B") << 5 << 0 << QStringList();
        QTest::newRow("blank values") << -1 << QByteArray("   ") << 3 << 0 << QByteArray() << 0 << 0 << QStringList();
        QTest::newRow("no target") << -1 << QByteArray("A") << 0 << 0 << QByteArray() << 0 << 0 << QStringList();
        QTest::newRow("trimmed") << 1 << QByteArray("  A,B ") << 3 << 0 << QByteArray() << 0 << 0
                                 << QStringList{"5 0 A,B 4 -1 v1|v2"};
        QTest::newRow("cut at NUL") << -1 << QByteArray("A,B\0C,D", 7) << 0 << 1 << QByteArray() << 0 << 0
                                    << QStringList{"5 0 A,B -1 1 v1|v2"};
        QTest::newRow("only the second") << -1 << QByteArray() << 3 << 0 << QByteArray("X") << 0 << 7
                                         << QStringList{"5 0 X -1 8 v1|v2"};
        QTest::newRow("both") << -1 << QByteArray("A") << 3 << 0 << QByteArray("B") << 4 << 2
                              << QStringList{"5 0 A 4 -1 v1|v2", "5 1 B 5 3 v1|v2"};
        QTest::newRow("targets past the items") << -1 << QByteArray("A") << 43 << -3 << QByteArray("B") << 42 << 0
                                                << QStringList{"5 0 A -1 -1 v1|v2", "5 1 B 43 -1 v1|v2"};
    }

    // Inline conditions: taken over only when switched on, with values and a target; values cut at NUL and
    // trimmed; Seq numbers what was taken; targets renumbered (0 and numbers of no item become -1).
    void conditions() {
        QFETCH(int, on);
        QFETCH(QByteArray, values0);
        QFETCH(int, target0a);
        QFETCH(int, target0b);
        QFETCH(QByteArray, values1);
        QFETCH(int, target1a);
        QFETCH(int, target1b);
        QFETCH(QStringList, expected);
        V1File file = V1File::distinct(12, 43);
        V1Item& item = file.blocks[0][5];
        item.jyoukenOn = qint16(on);
        item.conds[0] = condition(values0, target0a, target0b);
        item.conds[1] = condition(values1, target1a, target1b);
        QString name = writeFile(path("c.DLF"), file.encode());
        QVERIFY(Fnc_ReadAllDataLayOutFile(name));
        QCOMPARE(entries(sm().DataLayOutJyoukenLists(6, 0)), expected);
        QCOMPARE(sm().DataLayOutJyoukenLists(6, 1).Count, 0);
        if (!expected.isEmpty()) {
            // The target values are taken as stored, all 30 bytes.
            const auto& c = sm().DataLayOutJyoukenLists(6, 0).Conds[0];
            QCOMPARE(c.Value[0].bytes(), sjis(QStringLiteral("v1"), 30));
            QCOMPARE(c.ReservedNo, (std::array<qint16, 2>{0, 0}));
            QCOMPARE(sm().DataLayOutJyoukenLists(6, 0).Conds.count(), expected.size());
        }
    }

    // A condition is filed under the column of its item, which is what the window compares a box's item
    // with; the list comes out in column order.
    void conditionsFollowTheirColumns() {
        V1File file = V1File::distinct(12, 43);
        file.blocks[0][3].columnNo = 30;
        file.blocks[0][3].jyoukenOn = -1;
        file.blocks[0][3].conds[0] = condition("P", 4, 0);
        file.blocks[0][10].columnNo = 25;
        // The items whose columns they took take theirs: every item keeps a column of its own.
        file.blocks[0][30].columnNo = 3;
        file.blocks[0][25].columnNo = 10;
        file.blocks[0][10].jyoukenOn = -1;
        file.blocks[0][10].conds[0] = condition("Q", 9, 0);
        file.blocks[0][10].conds[1] = condition("R", 10, 0);
        QString name = writeFile(path("col.DLF"), file.encode());
        QVERIFY(Fnc_ReadAllDataLayOutFile(name));
        const DataLayOutJyoukenList& list = sm().DataLayOutJyoukenLists(6, 0);
        QCOMPARE(entries(list), (QStringList{"25 0 Q 10 -1 v1|v2", "25 1 R 11 -1 v1|v2", "30 0 P 5 -1 v1|v2"}));
        const auto& items = sm().DataLayOutItemLists(6, 0).Items;
        DataLayOutJyoukenList ofItem;
        QVERIFY(slipmodel::Fnc_GetItemJyouken(items[11].ColumnNo, list, ofItem));
        QCOMPARE(ofItem.Count, 2);
        QVERIFY(slipmodel::Fnc_GetItemJyouken(items[4].ColumnNo, list, ofItem));
        QCOMPARE(entries(ofItem), QStringList{"30 0 P 5 -1 v1|v2"});
    }

    // A StartPos of 40000 stops its item after AutoCalcOn: the later fields keep what the item held and none of
    // its conditions is taken; a target past 16 bits stops its item's conditions. The next items convert.
    void sixteenBitOverflow() {
        V1File file = V1File::distinct(12, 43);
        file.blocks[0][4].startPos = 40000;
        file.blocks[0][4].jyoukenOn = -1;
        file.blocks[0][4].conds[0] = condition("A", 3, 0);
        file.blocks[0][6].jyoukenOn = -1;
        file.blocks[0][6].conds[0] = condition("B", 70000, 0);
        file.blocks[0][6].conds[1] = condition("C", 3, 0);
        file.blocks[0][7].jyoukenOn = -1;
        file.blocks[0][7].conds[0] = condition("D", 0, 5);
        DataLayOutItem& before = sm().DataLayOutItemLists(6, 0).Items[5];
        before.Length = 9;
        before.Decimals = 2;
        before.GetStyle = {1, 1};
        before.AddDataOn = -1;
        const DataLayOutItem kept = before;
        QString name = writeFile(path("o.DLF"), file.encode());
        QVERIFY(Fnc_ReadAllDataLayOutFile(name));
        const DataLayOutItem& item = sm().DataLayOutItemLists(6, 0).Items[5];
        QCOMPARE(item.ColumnNo, qint16(4));
        QCOMPARE(item.ItemName.text().trimmed(), QStringLiteral("v1-0-4"));
        QCOMPARE(item.FixValue.text().trimmed(), QStringLiteral("F4"));
        QCOMPARE(item.StartPos, kept.StartPos);
        QCOMPARE(item.Length, qint16(9));
        QCOMPARE(item.Decimals, qint16(2));
        QCOMPARE(item.GetStyle, kept.GetStyle);
        QCOMPARE(item.AddDataOn, qint16(-1));
        verifyConverted(sm().DataLayOutItemLists(6, 0).Items[6], file.blocks[0][5]);
        verifyConverted(sm().DataLayOutItemLists(6, 0).Items[7], file.blocks[0][6]);
        QCOMPARE(entries(sm().DataLayOutJyoukenLists(6, 0)), QStringList{"7 0 D -1 6 v1|v2"});
    }

    void everyKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("printDenpyou");
        QTest::addColumn<QList<int>>("keptItems");
        QTest::newRow("0 (type 15)") << 0 << 15 << QList<int>{};
        QTest::newRow("0 (type 3)") << 0 << 3 << QList<int>{};
        QTest::newRow("1") << 1 << 7 << QList<int>{};
        QTest::newRow("2") << 2 << 8 << QList<int>{1};
        QTest::newRow("3") << 3 << 9 << QList<int>{1, 2, 19};
        QTest::newRow("4") << 4 << 10 << QList<int>{1, 2};
        QTest::newRow("5") << 5 << 11 << QList<int>{};
        QTest::newRow("6") << 6 << 12 << QList<int>{2};
        QTest::newRow("7") << 7 << 13 << QList<int>{};
        QTest::newRow("8") << 8 << 14 << QList<int>{};
    }

    // In an edition of all nine kinds each kind's file is read with its own numbering: every version-1 item
    // lands on its version-2 item and only the items version 2 added keep what they held.
    void everyKind() {
        QFETCH(int, kind);
        QFETCH(int, printDenpyou);
        QFETCH(QList<int>, keptItems);
        startProgram(dir_.path(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
        FakeWindow window;
        const int n = v1ItemCount(kind);
        const int items = layOutItemCount(kind);
        QCOMPARE(v1ItemMap(kind).newItem(n - 1), qint16(items - 1));
        QCOMPARE(v1ItemMap(kind).newItem(n), qint16(-1));
        for (int style = 0; style <= 1; ++style) {
            for (int i = 0; i < items; ++i)
                sm().DataLayOutItemLists(kind, style).Items[i].StartPos = 999;
        }
        V1File file = V1File::distinct(printDenpyou, n);
        QString name = writeFile(path("k.DLF"), file.encode());
        QCOMPARE(qint64(file.encode().size()), v1FileSize(kind));
        QVERIFY(Fnc_ReadAllDataLayOutFile(name));
        QCOMPARE(window.selectedKind(), kind);
        for (int style = 0; style <= 1; ++style) {
            const auto& list = sm().DataLayOutItemLists(kind, style).Items;
            QList<int> kept;
            for (int i = 0; i < items; ++i) {
                if (list[i].StartPos == 999)
                    kept << i;
            }
            QCOMPARE(kept, keptItems);
            for (int i = 0; i < n; ++i)
                QCOMPARE(list[v1ItemMap(kind).newItem(i)].ItemName.text().trimmed(),
                         QStringLiteral("v1-%1-%2").arg(style).arg(i));
        }
        QCOMPARE(sm().DispPrintDenpyou, printDenpyou);
    }

    // The examples of the moved kinds: kind 3's item 16 becomes 18 and item 17 becomes 20.
    void kind3Numbering() {
        const V1ItemMap map = v1ItemMap(3);
        QCOMPARE(map.count, 50);
        QCOMPARE(map.newItem(0), qint16(0));
        QCOMPARE(map.newItem(1), qint16(3));
        QCOMPARE(map.newItem(16), qint16(18));
        QCOMPARE(map.newItem(17), qint16(20));
        QCOMPARE(map.newItem(49), qint16(52));
        QCOMPARE(v1ItemMap(6).newItem(2), qint16(3));
        QCOMPARE(v1ItemMap(6).newItem(42), qint16(43));
        QCOMPARE(v1ItemMap(9).count, 0);
    }

    // The converter is chosen by print form type; a type of no kind converts nothing and still answers True.
    void converterByPrintFormType() {
        auto& blocks = state().DataLayOutV1Blocks;
        const V1File file = V1File::distinct(3, 65);
        LayOutFileImage image;
        QCOMPARE(parseLayOutFile(file.encode(), image), LayOutFault::None);
        blocks(0, 0) = image.Blocks[0];
        blocks(0, 1) = image.Blocks[1];
        const LayOutSnapshot before = LayOutSnapshot::take();
        for (qint32 type : {16, -1, 99})
            QVERIFY(Fnc_ChangeDataLayOutV1(type));
        QCOMPARE(LayOutSnapshot::take(), before);
        for (qint32 type : {3, 15}) {
            setStartUpLayOuts();
            QVERIFY(Fnc_ChangeDataLayOutV1(type));
            QCOMPARE(sm().DataLayOutItemLists(0, 1).Items[64].ItemName.text().trimmed(), QStringLiteral("v1-1-64"));
        }
    }

    // A list shorter than the kind's items stops the kind's upgrade at the first item it lacks: the items before
    // stay converted, the footer flag and the whole of style 1 keep what they held.
    void shortListStopsTheKind() {
        const V1File file = V1File::distinct(12, 43);
        LayOutFileImage image;
        QCOMPARE(parseLayOutFile(file.encode(), image), LayOutFault::None);
        state().DataLayOutV1Blocks(6, 0) = image.Blocks[0];
        state().DataLayOutV1Blocks(6, 1) = image.Blocks[1];
        sm().DataLayOutItemLists(6, 0).Items.redimPreserve(0, 20);
        sm().DataLayOutItemLists(6, 0).FooterPresent = 5;
        const slipmodel::DataLayOutItemList style1 = sm().DataLayOutItemLists(6, 1);
        QVERIFY(!Fnc_ChangeDataLayOutV1Kind(6));
        const auto& items = sm().DataLayOutItemLists(6, 0).Items;
        QCOMPARE(items[20].ItemName.text().trimmed(), QStringLiteral("v1-0-19"));
        QCOMPARE(sm().DataLayOutItemLists(6, 0).FooterPresent, qint16(5));
        for (int i = 0; i < 44; ++i)
            QCOMPARE(sm().DataLayOutItemLists(6, 1).Items[i], style1.Items[i]);
        QCOMPARE(sm().DataLayOutItemLists(6, 1).Items[2].ItemName.text().trimmed(), QStringLiteral("コード"));
    }
};

QTEST_GUILESS_MAIN(TestLayOutUpgrade)
#include "test_layoutfiles_upgrade.moc"
