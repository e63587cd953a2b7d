/*
 * Table-driven Qt tests for a fixed-point Currency type that stores an amount as a 64-bit integer
 * count of ten-thousandths, so 1234.5 is raw 12345000. Each _data slot fills rows, and the
 * matching slot reads them back with QFETCH. It runs the call inside errorOf, compares the
 * reported code with the expected one (0 where success is expected), and then checks the raw value
 * or the toString text. Rows probe both ends of the qint64 range and exact ties, which are
 * expected to go to the even neighbour. The rows expect 6 for results out of range, 13 for text
 * that does not parse, and 5 for a negative decimal count.
 */
#include "platform/vb/currency.h"
#include "platform/vb/runtime_error.h"
#include "support/test_support.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

using namespace platform::vb;

namespace {

using testsupport::errorOf;

// Raw limits of the qint64 store: RawMax read as an amount is 922337203685477.5807 and RawMin is
// -922337203685477.5808, the edges that the parse, toText, roundTrip and arithmetic rows probe.
constexpr qint64 RawMax = std::numeric_limits<qint64>::max();
constexpr qint64 RawMin = std::numeric_limits<qint64>::min();

} // namespace

class TestVbCurrency : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void toText_data();
    void toText();
    void roundTrip_data();
    void roundTrip();
    void fromDouble_data();
    void fromDouble();
    void fromInt();
    void arithmetic_data();
    void arithmetic();
    void round_data();
    void round();
    void toDouble();
    void comparisons();
};

// The raw column is the expected count of ten-thousandths and is checked only when error is 0.
void TestVbCurrency::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("error");
    QTest::newRow("zero") << "0" << qint64(0) << 0;
    QTest::newRow("decimal") << "1234.5" << qint64(12345000) << 0;
    QTest::newRow("smallest unit") << "-0.0001" << qint64(-1) << 0;
    // This row expects the exact raw 1234567890123456789, an odd number above 2^53 that no double
    // can hold, so the digits cannot pass through a double on the way.
    QTest::newRow("exact, no double") << "123456789012345.6789" << qint64(1234567890123456789) << 0;
    QTest::newRow("max") << "922337203685477.5807" << RawMax << 0;
    QTest::newRow("min") << "-922337203685477.5808" << RawMin << 0;
    // One raw unit past either limit must report 6 rather than wrap around to the other sign.
    QTest::newRow("above max") << "922337203685477.5808" << qint64(0) << 6;
    QTest::newRow("below min") << "-922337203685477.5809" << qint64(0) << 6;
    QTest::newRow("far above") << "1E20" << qint64(0) << 6;
    QTest::newRow("commas and blanks") << "  1,234,567.5  " << qint64(12345675000) << 0;
    QTest::newRow("plus sign") << "+7" << qint64(70000) << 0;
    // Ties go to even: 0.00005 is 0.5 raw units, whose even neighbour is 0, while 0.00015 is 1.5
    // units and goes to 2.
    QTest::newRow("half down to even") << "0.00005" << qint64(0) << 0;
    QTest::newRow("half up to even") << "0.00015" << qint64(2) << 0;
    // Trailing zeros after the tie digit keep it an exact tie, so 0.000250 is still 2.5 units and
    // gives 2. Any later nonzero digit, as in the next row, lifts it to 3.
    QTest::newRow("half, trailing zeros") << "0.000250" << qint64(2) << 0;
    QTest::newRow("just above half") << "0.00025000001" << qint64(3) << 0;
    QTest::newRow("negative half") << "-0.00015" << qint64(-2) << 0;
    // 922337203685477.58065 is raw 9223372036854775806.5, so the tie goes to the even 806, which
    // is RawMax - 1. .580651 lies above the tie and reaches RawMax, while .58075 is 807.5 and ties
    // to the even 808, which lies past RawMax and overflows.
    QTest::newRow("half to even below max") << "922337203685477.58065" << RawMax - 1 << 0;
    QTest::newRow("rounds up to max") << "922337203685477.580651" << RawMax << 0;
    QTest::newRow("rounds beyond max") << "922337203685477.58075" << qint64(0) << 6;
    QTest::newRow("exponent") << "1E3" << qint64(10000000) << 0;
    QTest::newRow("negative exponent") << "1.5e-2" << qint64(150) << 0;
    // A huge negative exponent is expected to give 0 with no error rather than fail.
    QTest::newRow("tiny exponent") << "1E-99999" << qint64(0) << 0;
    QTest::newRow("hex") << "&HFF" << qint64(2550000) << 0;
    // The rows expect &HFFFF to read as the signed 16-bit value -1 (raw -10000) and &H80000008 as
    // the signed 32-bit value -2147483640, while &HFF stays positive.
    QTest::newRow("hex 16-bit wraps") << "&HFFFF" << qint64(-10000) << 0;
    QTest::newRow("hex 32-bit") << "&H80000008" << qint64(-2147483640) * 10000 << 0;
    QTest::newRow("empty") << "" << qint64(0) << 13;
    QTest::newRow("blanks") << "   " << qint64(0) << 13;
    QTest::newRow("letters") << "abc" << qint64(0) << 13;
    QTest::newRow("trailing letters") << "12abc" << qint64(0) << 13;
    // Full-width digits, sign, comma and point are accepted like their ASCII forms.
    QTest::newRow("full-width digits") << QStringLiteral("１２") << qint64(120000) << 0;
    QTest::newRow("full-width sign, comma and point") << QStringLiteral("－１，２００．５") << qint64(-12005000) << 0;
    // At and past the edges of the plain amounts the boxes hold.
    QTest::newRow("14 digits") << "99999999999999" << qint64(999999999999990000) << 0;
    QTest::newRow("15 digits") << "123456789012345" << qint64(1234567890123450000) << 0;
    // The largest 14-digit amount with four decimals is raw -999999999999999999, which is still
    // inside the range.
    QTest::newRow("14 digits, 4 decimals") << "-99999999999999.9999" << qint64(-999999999999999999) << 0;
    // A fifth decimal is rounded rather than cut: 1.23456 is 12345.6 units, which gives 12346.
    QTest::newRow("5 decimals") << "1.23456" << qint64(12346) << 0;
    QTest::newRow("leading zeros") << "0000000000000012.5" << qint64(125000) << 0;
    QTest::newRow("thousands") << "1,200" << qint64(12000000) << 0;
    // Commas before the point are dropped wherever they stand, even leading or doubled, so
    // ,1,,2,.5 reads as 12.5. A comma after the point is expected to fail with 13, as the next row
    // shows.
    QTest::newRow("commas anywhere") << ",1,,2,.5" << qint64(125000) << 0;
    QTest::newRow("comma after the point") << "1.2,3" << qint64(0) << 13;
    QTest::newRow("point without decimals") << "12." << qint64(120000) << 0;
    QTest::newRow("decimals without digits before") << "-.25" << qint64(-2500) << 0;
    // -0 gives raw 0, because an integer store has no separate negative zero.
    QTest::newRow("negative zero") << "-0" << qint64(0) << 0;
    QTest::newRow("sign alone") << "-" << qint64(0) << 13;
    QTest::newRow("comma alone") << "," << qint64(0) << 13;
    QTest::newRow("point alone") << "." << qint64(0) << 13;
    QTest::newRow("two points") << "1.2.3" << qint64(0) << 13;
    QTest::newRow("blank inside") << "1 2" << qint64(0) << 13;
}

void TestVbCurrency::parse() {
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    QFETCH(int, error);
    Currency value;
    QCOMPARE(errorOf([&] { value = Currency::parse(text); }), error);
    // tried is seeded with 42 so that a failed tryParse can be seen to leave its output argument
    // unchanged.
    Currency tried = Currency::fromRaw(42);
    // tryParse must return true exactly when parse reports no error, and it must produce the same
    // raw value.
    QCOMPARE(Currency::tryParse(text, tried), error == 0);
    if (error == 0) {
        QCOMPARE(value.raw(), raw);
        QCOMPARE(tried.raw(), raw);
    } else {
        QCOMPARE(tried.raw(), qint64(42)); // untouched on failure
    }
}

// toString drops trailing fraction zeros, drops the point when the fraction is zero, keeps zeros
// inside the fraction (raw 10050 is 1.005) and writes a 0 before the point for amounts below 1.
void TestVbCurrency::toText_data() {
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("one") << qint64(10000) << "1";
    QTest::newRow("minus one") << qint64(-10000) << "-1";
    QTest::newRow("tenth") << qint64(1000) << "0.1";
    QTest::newRow("trailing zeros dropped") << qint64(12345000) << "1234.5";
    QTest::newRow("smallest negative") << qint64(-1) << "-0.0001";
    QTest::newRow("max") << RawMax << "922337203685477.5807";
    QTest::newRow("min") << RawMin << "-922337203685477.5808";
    // Zeros inside the whole part must survive: raw 10^18 is the amount 100000000000000.
    QTest::newRow("large whole") << qint64(1000000000000000000) << "100000000000000";
    QTest::newRow("zeros inside the fraction") << qint64(10050) << "1.005";
    QTest::newRow("fraction below a tenth") << qint64(-7) << "-0.0007";
    QTest::newRow("whole with inner zeros") << qint64(10002000000) << "1000200";
}

void TestVbCurrency::toText() {
    QFETCH(qint64, raw);
    QFETCH(QString, text);
    QCOMPARE(Currency::fromRaw(raw).toString(), text);
}

void TestVbCurrency::roundTrip_data() {
    QTest::addColumn<qint64>("raw");
    for (qint64 raw : {qint64(0), qint64(1), qint64(-1), qint64(99999), qint64(-100001), RawMax, RawMin, RawMax - 1,
                       RawMin + 1, qint64(1234567890123456789)})
        QTest::addRow("%lld", static_cast<long long>(raw)) << raw;
}

// Each listed raw, both limits included, must come back unchanged from toString followed by parse,
// so the text has to carry all four decimals with no rounding.
void TestVbCurrency::roundTrip() {
    QFETCH(qint64, raw);
    const Currency value = Currency::fromRaw(raw);
    QCOMPARE(Currency::parse(value.toString()), value);
}

void TestVbCurrency::fromDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("error");
    QTest::newRow("plain") << 1234.5 << qint64(12345000) << 0;
    // 0.00025 scales to 2.5 units and 0.00035 to 3.5, which the rows expect to go to 2 and 4, ties
    // to even as in parse.
    QTest::newRow("half to even down") << 0.00025 << qint64(2) << 0;
    QTest::newRow("half to even up") << 0.00035 << qint64(4) << 0;
    QTest::newRow("negative half") << -0.00025 << qint64(-2) << 0;
    QTest::newRow("half of the smallest unit") << 0.00005 << qint64(0) << 0;
    QTest::newRow("scaled in double") << 1.23455 << qint64(12346) << 0;
    // The expected raw ends in 504 rather than 500 because doubles near 9.2e18 are 128 apart and
    // 922337203685477504 is the nearest one to the scaled amount.
    QTest::newRow("large") << 92233720368547.75 << qint64(922337203685477504) << 0;
    // 1e15 scaled is 1e19, which is above RawMax (about 9.22e18). NaN and infinity are expected to
    // report the same 6.
    QTest::newRow("too large") << 1e15 << qint64(0) << 6;
    QTest::newRow("too small") << -1e15 << qint64(0) << 6;
    QTest::newRow("nan") << std::nan("") << qint64(0) << 6;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(0) << 6;
}

void TestVbCurrency::fromDouble() {
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QFETCH(int, error);
    Currency c;
    QCOMPARE(errorOf([&] { c = Currency::fromDouble(value); }), error);
    if (error == 0)
        QCOMPARE(c.raw(), raw);
}

void TestVbCurrency::fromInt() {
    // fromInt multiplies by 10000: 922337203685477 gives 9223372036854770000, which is under
    // RawMax, while 922337203685478 would need 9223372036854780000 and overflows. RawMin is a
    // valid qint64 yet fails for the same reason.
    QCOMPARE(Currency::fromInt(922337203685477).raw(), qint64(9223372036854770000));
    QCOMPARE(Currency::fromInt(-922337203685477).raw(), qint64(-9223372036854770000));
    QCOMPARE(errorOf([] { Currency::fromInt(922337203685478); }), 6);
    QCOMPARE(errorOf([] { Currency::fromInt(-922337203685478); }), 6);
    QCOMPARE(errorOf([] { Currency::fromInt(RawMin); }), 6);
}

void TestVbCurrency::arithmetic_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<char>("op");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("result"); // empty: overflow
    QTest::newRow("sum") << "1.5" << '+' << "2.25"
                         << "3.75";
    QTest::newRow("difference") << "1" << '-' << "1.0001"
                                << "-0.0001";
    QTest::newRow("sum reaches max") << "922337203685477.5806" << '+' << "0.0001"
                                     << "922337203685477.5807";
    QTest::newRow("sum beyond max") << "922337203685477.5807" << '+' << "0.0001"
                                    << "";
    QTest::newRow("difference below min") << "-922337203685477.5808" << '-' << "0.0001"
                                          << "";
    QTest::newRow("product") << "2.5" << '*' << "2.5"
                             << "6.25";
    // The raw operands 12345 and 67890 multiply to 838102050 in units of 10^-8. Dividing by 10000
    // gives 83810.205, which rounds to 83810, that is 8.381.
    QTest::newRow("product exact in 8 decimals") << "1.2345" << '*' << "6.789"
                                                 << "8.3810"; // 8.38102050
    // Raw 1 times raw 5000 becomes 0.5 unit after scaling and goes to the even 0. Raw 3 gives 1.5
    // units and goes to 2, and -1.5 goes to -2. With 0.5001 the result lies above the tie and goes
    // to 1.
    QTest::newRow("product half to even down") << "0.0001" << '*' << "0.5"
                                               << "0";
    QTest::newRow("product half to even up") << "0.0003" << '*' << "0.5"
                                             << "0.0002";
    QTest::newRow("negative product half") << "-0.0003" << '*' << "0.5"
                                           << "-0.0002";
    QTest::newRow("product just above half") << "0.0001" << '*' << "0.5001"
                                             << "0.0001";
    // The raw operands 3e11 and 3e11 multiply to 9e22 before scaling, which is far beyond qint64,
    // yet the result raw 9e18 fits. Because the row expects success, the intermediate product
    // cannot be held in qint64.
    QTest::newRow("product of large amounts") << "30000000" << '*' << "30000000"
                                              << "900000000000000";
    QTest::newRow("product keeps max") << "922337203685477.5807" << '*' << "1"
                                       << "922337203685477.5807";
    QTest::newRow("product beyond range") << "1000000000" << '*' << "1000000000"
                                          << "";
    QTest::newRow("negative product beyond range") << "-922337203685477" << '*' << "2"
                                                   << "";
    QTest::newRow("price times quantity") << "198" << '*' << "1.08"
                                          << "213.84";
    // Raw products on both sides of 2^63, each ending in an exact half: to the even neighbour down and up.
    QTest::newRow("half below 2^63 stays even") << "303699.9995" << '*' << "303700.1"
                                                << "92233720218.15";
    QTest::newRow("half below 2^63 rounds up") << "303699.9985" << '*' << "303700.1"
                                               << "92233719914.4498";
    QTest::newRow("negative half below 2^63") << "-303699.9995" << '*' << "303700.1"
                                              << "-92233720218.15";
    // The same check past 2^63: 3037000005 times 3037001000 is 9223372052185005000, which scales
    // to 922337205218500.5 and stays at the even 922337205218500.
    QTest::newRow("half above 2^63 stays even") << "303700.0005" << '*' << "303700.1"
                                                << "92233720521.85";
    QTest::newRow("half above 2^63 rounds up") << "303700.0015" << '*' << "303700.1"
                                               << "92233720825.5502";
    QTest::newRow("negative half above 2^63") << "-303700.0005" << '*' << "303700.1"
                                              << "-92233720521.85";
}

void TestVbCurrency::arithmetic() {
    QFETCH(QString, left);
    QFETCH(char, op);
    QFETCH(QString, right);
    QFETCH(QString, result);
    const Currency a = Currency::parse(left);
    const Currency b = Currency::parse(right);
    Currency r;
    const int error = errorOf([&] { r = op == '+' ? a + b : op == '-' ? a - b : a * b; });
    if (result.isEmpty()) {
        QCOMPARE(error, 6);
    } else {
        QCOMPARE(error, 0);
        // The expected text also goes through parse and toString, so 8.3810 compares equal to the
        // 8.381 that toString writes.
        QCOMPARE(r.toString(), Currency::parse(result).toString());
    }
}

void TestVbCurrency::round_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("result");
    // round ties to even at the chosen place: 2.345 goes to 2.34, 2.355 goes to 2.36, and -3.5
    // goes to -4. 2.3451 lies above the tie and goes to 2.35.
    QTest::newRow("2.345 to 2") << "2.345" << 2 << "2.34";
    QTest::newRow("2.355 to 2") << "2.355" << 2 << "2.36";
    QTest::newRow("-2.345 to 2") << "-2.345" << 2 << "-2.34";
    QTest::newRow("2.3451 to 2") << "2.3451" << 2 << "2.35";
    QTest::newRow("2.5 to 0") << "2.5" << 0 << "2";
    QTest::newRow("3.5 to 0") << "3.5" << 0 << "4";
    QTest::newRow("-3.5 to 0") << "-3.5" << 0 << "-4";
    QTest::newRow("4 decimals unchanged") << "1.2345" << 4 << "1.2345";
    // Rounding can leave the range: max to 0 decimals would be 922337203685478, and min to 3
    // decimals would be -922337203685477.581, so both rows expect 6.
    QTest::newRow("max to 0") << "922337203685477.5807" << 0 << "";
    QTest::newRow("min to 3") << "-922337203685477.5808" << 3 << "";
}

void TestVbCurrency::round() {
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, result);
    Currency r;
    const int error = errorOf([&] { r = Currency::parse(value).round(decimals); });
    if (result.isEmpty()) {
        QCOMPARE(error, 6);
    } else {
        QCOMPARE(error, 0);
        QCOMPARE(r.toString(), result);
    }
    // A negative decimal count is expected to report 5. This check repeats for every row.
    QCOMPARE(errorOf([] { Currency::fromInt(1).round(-1); }), 5);
}

void TestVbCurrency::toDouble() {
    QCOMPARE(Currency::fromRaw(12345000).toDouble(), 1234.5);
    QCOMPARE(Currency::fromRaw(1).toDouble(), 0.0001);
    QCOMPARE(Currency::fromRaw(-3).toDouble(), -0.0003);
    QCOMPARE(Currency::max().toDouble(), 922337203685477.5807);
    // Nineteen significant digits exceed double precision, and QCOMPARE compares doubles fuzzily,
    // so the nearest double is accepted.
    QCOMPARE(Currency::fromRaw(1234567890123456789).toDouble(), 123456789012345.6789);
}

void TestVbCurrency::comparisons() {
    const Currency a = Currency::parse("1.5");
    const Currency b = Currency::parse("-2");
    QVERIFY(b < a);
    QVERIFY(a > b);
    QVERIFY(a == Currency::fromRaw(15000));
    QVERIFY(a != b);
    QCOMPARE((-b).toString(), QStringLiteral("2"));
    // RawMin has no positive counterpart because its magnitude is one more than RawMax, so
    // negating it must report 6.
    QCOMPARE(errorOf([] { -Currency::min(); }), 6);
    // c goes from 1.5 to 3 after +=, to 4.5 after *= 1.5, and to 3.5 after -= 1.
    Currency c = a;
    c += a;
    c *= a;
    c -= Currency::fromInt(1);
    QCOMPARE(c.toString(), QStringLiteral("3.5"));
}

QTEST_GUILESS_MAIN(TestVbCurrency)
#include "test_vb_currency.moc"
