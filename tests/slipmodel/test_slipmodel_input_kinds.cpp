/*
 * Tests the item-definition helpers that depend on the input kind. These are which kinds are
 * numeric, their alignment, the initial text of a fresh entry, per-item caching of that text,
 * one-based parameter access and fixed-width strings. The item helper builds a one-box definition
 * with only the kind, width and parameters set. Date texts come from platform::datetime::Clock,
 * fixed per row, and cleanup resets the clock after each test so a fixed time never carries into
 * the next.
 */
#include "platform/datetime/clock.h"
#include "slipmodel/item_definition.h"

#include <QtTest>

using namespace slipmodel;

class TestInputKinds : public QObject {
    Q_OBJECT

    static ItemDefinition item(int kind, int width, std::array<qint16, 5> params) {
        ItemDefinition d;
        d.InputKind = static_cast<qint16>(kind);
        d.ByteWidth = static_cast<qint16>(width);
        d.BoxCount = 1;
        d.InputParam = params;
        return d;
    }

private slots:
    void cleanup() { platform::datetime::Clock::reset(); }

    void numeric() {
        // Kinds -2 to 40 are checked, so every kind outside this list, negatives included, must
        // count as non-numeric.
        const QList<int> numeric{1, 2, 6, 7, 9, 10, 11, 12, 13, 14, 15, 19, 20, 21, 22, 23, 24, 25, 32, 33, 34, 35};
        for (int k = -2; k <= 40; ++k)
            QCOMPARE(Fnc_IsNumericInputKind(static_cast<qint16>(k)), numeric.contains(k));
    }

    void alignment() {
        const QList<int> left{0, 3, 4, 6, 7, 26};
        // Alignment is 0 for the listed kinds and 1 for every other kind in -2..100.
        for (int k = -2; k <= 100; ++k)
            QCOMPARE(Fnc_GetInputKindAlignment(static_cast<qint16>(k)), left.contains(k) ? 0 : 1);
        // The ItemDefinition overload gives the same answer as the kind alone for these two items.
        QCOMPARE(Fnc_GetInputKindAlignment(item(5, 9, {})), 1);
        QCOMPARE(Fnc_GetInputKindAlignment(item(7, 8, {})), 0);
    }

    void initText_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<QString>("text");
        // p1 and p2 fill InputParam[0] and [1]. For kind 1, p2 sets the decimals and the text is
        // right-aligned to the width: 0.00 padded to 12 characters, or with p2 0 just 0 padded to
        // 13.
        QTest::newRow("amount with decimals") << 1 << 12 << 1 << 2 << QStringLiteral("        0.00");
        QTest::newRow("amount") << 1 << 13 << 1 << 0 << QStringLiteral("            0");
        QTest::newRow("cost price 19") << 19 << 10 << 1 << 2 << QStringLiteral("      0.00");
        // Kind 2 is not padded, and p1 becomes the starting value: 0, 12, or 0.0 with one decimal.
        QTest::newRow("quantity") << 2 << 9 << 0 << 0 << QStringLiteral("0");
        QTest::newRow("quantity with decimal") << 2 << 7 << 0 << 1 << QStringLiteral("0.0");
        QTest::newRow("default number") << 2 << 7 << 12 << 0 << QStringLiteral("12");
        QTest::newRow("negative default") << 23 << 7 << -3 << 0 << QStringLiteral("-3");
        QTest::newRow("default with decimals") << 33 << 7 << 5 << 2 << QStringLiteral("5.00");
        QTest::newRow("tax class") << 9 << 1 << 1 << 0 << QStringLiteral("1");
        QTest::newRow("order quantity") << 12 << 9 << 0 << 0 << QStringLiteral("0");
        // Kind 13 gives 0 even with 2 in p2.
        QTest::newRow("cases") << 13 << 10 << 0 << 2 << QStringLiteral("0");
        // For the date kinds 3 and 4, p1 1 yields the fixed clock's date as yyyy/MM/dd and p1 2
        // gives no text.
        QTest::newRow("date without today") << 3 << 10 << 2 << 0 << QString();
        QTest::newRow("date today") << 3 << 10 << 1 << 0 << QStringLiteral("2026/03/04");
        QTest::newRow("billing date today") << 4 << 10 << 1 << 0 << QStringLiteral("2026/03/04");
        QTest::newRow("text") << 0 << 10 << 1 << 2 << QString();
        QTest::newRow("corrected") << 5 << 9 << 1 << 0 << QString();
        QTest::newRow("customer code") << 6 << 8 << 1 << 0 << QString();
        QTest::newRow("slip number") << 26 << 10 << 36 << 13 << QString();
        QTest::newRow("36") << 36 << 10 << 1 << 0 << QString();
        // Width 3 cannot hold the four characters of 0.00, and the row expects an empty text.
        QTest::newRow("too narrow") << 1 << 3 << 1 << 2 << QString();
    }
    void initText() {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(QString, text);
        platform::datetime::Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
        QCOMPARE(
            Fnc_GetInputKindInitText(item(kind, width, {static_cast<qint16>(p1), static_cast<qint16>(p2), 0, 0, 0})),
            text);
    }

    // The numeric initial texts are kept once formatted: items that differ only in kind class, width or one
    // parameter, asked in turn and again in reverse order, each keep their own text.
    void initTextKeptPerItem() {
        struct Case {
            int kind, width, p1, p2;
            const char* text;
        };
        // {2, 12, 1, 2} gives 1.00 unpadded since kind 2 takes p1 as its value, while {1, 12, 0,
        // 2} still gives the padded 0.00 because kind 1 does not.
        const Case cases[] = {{1, 12, 1, 2, "        0.00"},   {1, 10, 1, 2, "      0.00"},
                              {1, 12, 0, 2, "        0.00"},   {1, 12, 1, 0, "           0"},
                              {19, 12, 1, 2, "        0.00"},  {2, 12, 1, 2, "1.00"},
                              {2, 10, 1, 2, "1.00"},           {2, 12, 1, 0, "1"},
                              {33, 12, 2, 1, "2.0"},           {1, 7, 1, 2, "   0.00"},
                              {1, 14, 1, 1, "           0.0"}, {1, 4, 1, 0, "   0"}};
        for (int pass = 0; pass < 2; ++pass) {
            for (int n = 0; n < int(std::size(cases)); ++n) {
                // The second pass walks the cases backwards, so a cached text returned for the
                // wrong item would show as a mismatch.
                const Case& c = cases[pass == 0 ? n : int(std::size(cases)) - 1 - n];
                const ItemDefinition def =
                    item(c.kind, c.width, {static_cast<qint16>(c.p1), static_cast<qint16>(c.p2), 0, 0, 0});
                QCOMPARE(Fnc_GetInputKindInitText(def), QString::fromLatin1(c.text));
            }
        }
    }

    void paramAccess() {
        const ItemDefinition d = item(26, 10, {36, 13, 0, 0, 7});
        // param is one-based: param(1) is InputParam[0] and param(5) is InputParam[4]; 0 and 6
        // throw.
        QCOMPARE(d.param(1), qint16(36));
        QCOMPARE(d.param(5), qint16(7));
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, d.param(0));
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, d.param(6));
    }

    void fixedStrings() {
        // fixedString pads with spaces or cuts to exactly the given length.
        QCOMPARE(fixedString(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
        QCOMPARE(fixedString(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
        QCOMPARE(fixedString(QString(), 0), QString());
    }
};

QTEST_GUILESS_MAIN(TestInputKinds)
#include "test_slipmodel_input_kinds.moc"
