/*
 * Data-driven checks of Fnc_FormatNumber, which writes a number given as text, a Currency amount
 * or a double into a right-aligned field of fixed width, and of plainDecimalText, which gives an
 * amount's plain decimal form. format_data feeds one row per case to format, which calls the text
 * overload and compares both the returned flag and the output. amountsAndDoubles calls the other
 * overloads directly. plainOfAmount checks that an amount and its own text give the same plain
 * form.
 */
#include "common/number_format.h"

#include <QTest>
#include <limits>

using namespace common;
using platform::vb::Currency;

class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    // Columns follow the argument order of Fnc_FormatNumber, and the row names give the rounding
    // modes used: 5 half up, 10 truncate, 1 ceiling. Rows that fail expect an empty output. In the
    // first row the formatted 1,234.50 is 8 characters, so the width of 10 leaves two blanks in
    // front.
    void format_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("comma");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<int>("point");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("result");
        QTest::newRow("1234.5 commas 2 decimals") << "1234.5" << 10 << 2 << 1 << 5 << "0" << 1 << "  1,234.50" << true;
        QTest::newRow("1234.5 half up") << "1234.5" << 8 << 0 << 1 << 5 << "0" << 0 << "   1,235" << true;
        QTest::newRow("1234.5 truncate") << "1234.5" << 8 << 0 << 1 << 10 << "0" << 0 << "   1,234" << true;
        QTest::newRow("1.21 ceiling") << "1.21" << 5 << 1 << 0 << 1 << "0" << 1 << "  1.3" << true;
        QTest::newRow("-1.25 half up") << "-1.25" << 6 << 1 << 0 << 5 << "0" << 1 << "  -1.3" << true;
        // With a blank fill, decimals that come out as zero become blanks: 9.99 at one decimal
        // half up is 10.0, and its 0 turns to a blank. With point 0 the point goes too, giving 10
        // followed by two blanks.
        QTest::newRow("9.99 blank fill no point") << "9.99" << 6 << 1 << 0 << 5 << " " << 0 << "  10  " << true;
        QTest::newRow("9.99 blank fill point") << "9.99" << 6 << 1 << 0 << 5 << " " << 1 << "  10. " << true;
        QTest::newRow("5 blank fill no point") << "5" << 6 << 2 << 0 << 0 << " " << 0 << "  5   " << true;
        QTest::newRow("5 blank fill point") << "5" << 6 << 2 << 0 << 0 << " " << 1 << "  5.  " << true;
        QTest::newRow("-123 comma") << "-123" << 6 << 0 << 1 << 0 << "0" << 0 << "  -123" << true;
        QTest::newRow("-0.001 truncated") << "-0.001" << 6 << 2 << 0 << 0 << "0" << 1 << " -0.00" << true;
        // Six digits do not fit a width of 5, and text that is no number fails the same way.
        QTest::newRow("123456 too wide") << "123456" << 5 << 0 << 0 << 0 << "0" << 0 << "" << false;
        QTest::newRow("abc") << "abc" << 5 << 0 << 0 << 0 << "0" << 0 << "" << false;
        // further edges
        QTest::newRow("empty text") << "" << 5 << 0 << 0 << 0 << "0" << 0 << "" << false;
        // Blanks and group commas in the text are read past, so " 1,234 " parses as 1234.
        QTest::newRow("commas and blanks in text") << " 1,234 " << 8 << 0 << 1 << 0 << "0" << 0 << "   1,234" << true;
        // Only the single ASCII character 0 fills with zeros. A two-character or a full-width fill
        // gives the same output as the blank-fill row above.
        QTest::newRow("two-char fill is blank") << "5" << 6 << 2 << 0 << 0 << "00" << 1 << "  5.  " << true;
        QTest::newRow("full-width fill is blank")
            << "5" << 6 << 2 << 0 << 0 << QStringLiteral("０") << 1 << "  5.  " << true;
        // Rounding may widen the whole part: -9.96 half up is -10.0, six characters, which exactly
        // fills the width.
        QTest::newRow("-9.96 rounds to -10.0") << "-9.96" << 6 << 1 << 0 << 5 << "0" << 1 << " -10.0" << true;
        // The same 2.33 at one decimal gives 2.3 with mode 4 and 2.4 with mode 3.
        QTest::newRow("mode 4 below") << "2.33" << 5 << 1 << 0 << 4 << "0" << 1 << "  2.3" << true;
        QTest::newRow("mode 3 at") << "2.33" << 5 << 1 << 0 << 3 << "0" << 1 << "  2.4" << true;
        QTest::newRow("1234567 commas") << "-1234567" << 10 << 0 << 1 << 0 << "0" << 0 << "-1,234,567" << true;
        QTest::newRow("fits exactly") << "12345" << 5 << 0 << 0 << 0 << "0" << 0 << "12345" << true;
        // A fill other than 0 or blank, here *, takes the place of the trailing zero decimals: 1.5
        // at three decimals shows 1.5 and then two stars.
        QTest::newRow("star fill") << "1.5" << 6 << 3 << 0 << 0 << "*" << 1 << " 1.5**" << true;
        QTest::newRow("trailing zeros become fill") << "1.50" << 6 << 3 << 0 << 0 << " " << 1 << " 1.5  " << true;
        // Hex text with the &H prefix and exponent text are both read as numbers: &H10 is 16 and
        // 1E3 is 1000.
        QTest::newRow("hex text") << "&H10" << 4 << 0 << 0 << 0 << "0" << 0 << "  16" << true;
        QTest::newRow("999.5 up to 1,000") << "999.5" << 6 << 0 << 1 << 5 << "0" << 0 << " 1,000" << true;
        QTest::newRow("exponent text") << "1E3" << 5 << 0 << 0 << 0 << "0" << 0 << " 1000" << true;
        // The carry from 99999.5 adds a digit and a group, so 100,000 is 7 characters and exactly
        // fills the width.
        QTest::newRow("carry through commas") << "99999.5" << 7 << 0 << 1 << 5 << "0" << 0 << "100,000" << true;
        QTest::newRow("ceiling with nothing dropped") << "1.2" << 4 << 1 << 0 << 1 << "0" << 1 << " 1.2" << true;
        // With fill 0 the decimals stay as zeros, and the point shows even with point 0, unlike
        // the blank-fill rows.
        QTest::newRow("zero decimals shown as fill") << "3" << 5 << 2 << 0 << 5 << "0" << 0 << " 3.00" << true;
    }
    void format() {
        QFETCH(QString, value);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(int, comma);
        QFETCH(int, mode);
        QFETCH(QString, fill);
        QFETCH(int, point);
        QFETCH(QString, expected);
        QFETCH(bool, result);
        // Starting out as x proves that a failing call also writes out, clearing it to the empty
        // text the failed rows expect.
        QString out = QStringLiteral("x");
        QCOMPARE(Fnc_FormatNumber(value, qint16(width), qint16(decimals), qint16(comma), qint16(mode), fill,
                                  qint16(point), out),
                 result);
        QCOMPARE(out, expected);
    }

    // For the Currency and double overloads, 1234.5678 half up to two decimals gives 1,234.57. 0.1
    // shows as 0.10 with no binary error digits. 1e20 prints all 21 digits, compared trimmed
    // because the width of 30 leaves leading blanks. -0.0025 with mode 0 at three decimals keeps
    // its sign as -0.002.
    void amountsAndDoubles() {
        QString out;
        QVERIFY(
            Fnc_FormatNumber(Currency::parse(QStringLiteral("1234.5678")), 12, 2, 1, 5, QStringLiteral("0"), 1, out));
        QCOMPARE(out, QStringLiteral("    1,234.57"));
        QVERIFY(Fnc_FormatNumber(Currency::parse(QStringLiteral("-0.0001")), 8, 4, 0, 0, QStringLiteral("0"), 1, out));
        QCOMPARE(out, QStringLiteral(" -0.0001"));
        QVERIFY(Fnc_FormatNumber(0.1, 6, 2, 0, 5, QStringLiteral("0"), 1, out));
        QCOMPARE(out, QStringLiteral("  0.10"));
        QVERIFY(Fnc_FormatNumber(1e20, 30, 0, 0, 0, QStringLiteral("0"), 0, out));
        QCOMPARE(out.trimmed(), QStringLiteral("100000000000000000000"));
        QVERIFY(Fnc_FormatNumber(-2.5e-3, 8, 3, 0, 0, QStringLiteral("0"), 1, out));
        QCOMPARE(out, QStringLiteral("  -0.002"));
    }

    // The plain form of an amount: digits, a decimal point always, decimals without trailing zeros, a sign only
    // below zero; the same as the plain form of the amount's text.
    void plainOfAmount_data() {
        // raw is the amount's stored integer, and the rows show four decimal places: 12000000 is
        // 1200. and -1 is -0.0001. The max and min rows cover the full qint64 range.
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0.");
        QTest::newRow("whole") << qint64(12000000) << QStringLiteral("1200.");
        QTest::newRow("negative half") << qint64(-125000) << QStringLiteral("-12.5");
        QTest::newRow("smallest negative") << qint64(-1) << QStringLiteral("-0.0001");
        QTest::newRow("inner zeros") << qint64(10050) << QStringLiteral("1.005");
        QTest::newRow("max") << std::numeric_limits<qint64>::max() << QStringLiteral("922337203685477.5807");
        QTest::newRow("min") << std::numeric_limits<qint64>::min() << QStringLiteral("-922337203685477.5808");
    }
    void plainOfAmount() {
        QFETCH(qint64, raw);
        QFETCH(QString, plain);
        const Currency value = Currency::fromRaw(raw);
        // Both overloads are compared: the amount itself, and the amount's own text through the
        // overload that returns a success flag and writes its result.
        QCOMPARE(plainDecimalText(value), plain);
        QString fromText;
        QVERIFY(plainDecimalText(value.toString(), fromText));
        QCOMPARE(fromText, plain);
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "test_number_format.moc"
