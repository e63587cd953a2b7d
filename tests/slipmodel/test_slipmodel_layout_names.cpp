/*
 * Checks the layout item name tables of kinds 0 to 8 through Fnc_GetLayOutItemName and
 * layOutItemHighest. It covers each kind's highest item number and table size, sample names,
 * agreement with the standard layout numbering, unique names within a kind, the reserved check
 * items, and the empty result outside every table.
 */
#include "slipmodel/tables/layout_item_names.h"
#include "slipmodel/tables/std_layouts.h"

#include <QSet>
#include <QtTest>

using namespace slipmodel;

class TestLayoutNames : public QObject {
    Q_OBJECT

private slots:
    // Here highest is the kind's top item number. The table holds highest - 2 names because
    // highest - 1 and highest are the detail and footer check items, and sample is any item whose
    // name is checked.
    void tableCounts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("sample");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << 64 << 26 << QStringLiteral("納期");
        QTest::newRow("1") << 1 << 71 << 68 << QStringLiteral("税金税抜き");
        QTest::newRow("2") << 2 << 45 << 43 << QStringLiteral("受領年月日");
        QTest::newRow("3") << 3 << 52 << 42 << QStringLiteral("メーカー訂正元伝票");
        QTest::newRow("4") << 4 << 41 << 27 << QStringLiteral("納品数");
        QTest::newRow("5") << 5 << 35 << 23 << QStringLiteral("売単価");
        QTest::newRow("6") << 6 << 43 << 38 << QStringLiteral("合計数");
        QTest::newRow("7") << 7 << 44 << 7 << QStringLiteral("a欄のタイトル");
        QTest::newRow("8") << 8 << 50 << 28 << QStringLiteral("数量計");
    }
    void tableCounts() {
        QFETCH(int, kind);
        QFETCH(int, highest);
        QFETCH(int, sample);
        QFETCH(QString, name);
        QCOMPARE(int(layOutItemHighest(kind)), highest);
        QCOMPARE(layOutItemNameTable(kind).count, highest - 2);
        QCOMPARE(Fnc_GetLayOutItemName(kind, qint16(sample), 0, 0), name);
        // The highest item agrees with the numbering of the standard layout.
        LayOutNumbering n{};
        // layOutNumbering fills n from the kind's standard layout, and its three numbers must sit
        // at the top of the item range.
        QVERIFY(layOutNumbering(kind, n));
        QCOMPARE(int(n.footerCheck), highest);
        QCOMPARE(int(n.meisaiCheck), highest - 1);
        QCOMPARE(int(n.footerLast), highest - 2);
    }

    // The third argument is 1 here, so item 0 is named ヘッダー確認; every item from -1 up to the
    // highest must have a name, and no name may repeat within a kind.
    void namesAreUniqueWithinKind() {
        for (int k = 0; k <= 8; ++k) {
            QSet<QString> seen;
            for (int i = -1; i <= layOutItemHighest(k); ++i) {
                const QString name = Fnc_GetLayOutItemName(k, qint16(i), 1, 0);
                QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("kind %1 item %2").arg(k).arg(i)));
                QVERIFY2(!seen.contains(name), qPrintable(name));
                seen.insert(name);
            }
        }
    }

    // Item 0's name depends on the third argument (0 gives データ確認, 1 or 2 gives ヘッダー確認). Any
    // nonzero fourth argument, 1 or -1, empties check items 0, 42 and 43 of kind 6, while item -1
    // becomes 指定なし.
    void checkItems() {
        QCOMPARE(Fnc_GetLayOutItemName(6, 42, 0, 0), QStringLiteral("明細確認"));
        QCOMPARE(Fnc_GetLayOutItemName(6, 43, 0, 0), QStringLiteral("フッター確認"));
        QCOMPARE(Fnc_GetLayOutItemName(6, 42, 0, 1), QString());
        QCOMPARE(Fnc_GetLayOutItemName(6, 43, 1, -1), QString());
        QCOMPARE(Fnc_GetLayOutItemName(6, 44, 0, 0), QString());
        for (int k = 0; k <= 8; ++k) {
            QCOMPARE(Fnc_GetLayOutItemName(k, 0, 0, 0), QStringLiteral("データ確認"));
            QCOMPARE(Fnc_GetLayOutItemName(k, 0, 1, 0), QStringLiteral("ヘッダー確認"));
            QCOMPARE(Fnc_GetLayOutItemName(k, 0, 2, 0), QStringLiteral("ヘッダー確認"));
            QCOMPARE(Fnc_GetLayOutItemName(k, 0, 0, 1), QString());
            QCOMPARE(Fnc_GetLayOutItemName(k, -1, 0, 1), QStringLiteral("指定なし"));
        }
        // The suppression flag hides only the check items.
        QCOMPARE(Fnc_GetLayOutItemName(6, 1, 0, 1), QStringLiteral("得意先"));
    }

    // Item -2, kinds 9 and -1, and item 65, one past kind 0's highest of 64, all give an empty
    // name, and kind 9 reports highest -1.
    void outsideGivesEmpty() {
        QCOMPARE(Fnc_GetLayOutItemName(6, -2, 0, 0), QString());
        QCOMPARE(Fnc_GetLayOutItemName(9, 1, 0, 0), QString());
        QCOMPARE(Fnc_GetLayOutItemName(-1, -1, 0, 0), QString());
        QCOMPARE(Fnc_GetLayOutItemName(0, 65, 0, 0), QString());
        QCOMPARE(int(layOutItemHighest(9)), -1);
    }
};

QTEST_GUILESS_MAIN(TestLayoutNames)
#include "test_slipmodel_layout_names.moc"
