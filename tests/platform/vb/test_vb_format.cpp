/*
 * Table-driven Qt tests for a Format function that renders doubles, floats, Currency values and
 * integers through a pattern string. Each _data slot lists pattern, value and expected text, and
 * the matching slot compares Format's result with QCOMPARE. The rows fix the pattern rules. 0 pads
 * with zeros, while # prints a digit only when one is there. A comma followed by a digit place
 * groups thousands, and one before the point or at the end divides by 1000. % scales by 100,
 * quoted or backslash-escaped text is copied, and semicolons split positive, negative and zero
 * sections. Halves round away from zero.
 */
#include "platform/vb/format.h"

#include <QTest>
#include <limits>

using namespace platform::vb;

class TestVbFormat : public QObject {
    Q_OBJECT

private slots:
    void doubles_data();
    void doubles();
    void singles_data();
    void singles();
    void currency_data();
    void currency();
    void integers();
};

void TestVbFormat::doubles_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Zero-filled keys and serials.
    QTest::newRow("0000 pads") << "0000" << 12.0 << "0012";
    QTest::newRow("0000 zero") << "0000" << 0.0 << "0000";
    // Zeros set a minimum width, not a maximum: 12345 keeps all five digits, and a negative value
    // puts its sign before the padding.
    QTest::newRow("0000 shows all digits") << "0000" << 12345.0 << "12345";
    QTest::newRow("0000 negative") << "0000" << -5.0 << "-0005";
    // 2.5 rounds away from zero to 3, unlike Currency::round, which ties to even.
    QTest::newRow("0000 rounds half away") << "0000" << 2.5 << "0003";
    QTest::newRow("0000 rounds down") << "0000" << 12.49 << "0012";
    QTest::newRow("00000000 one") << "00000000" << 1.0 << "00000001";
    QTest::newRow("00000000 max") << "00000000" << 99999999.0 << "99999999";
    // Rounding of the decimal value, halves away from zero.
    QTest::newRow("0 of 2.5") << "0" << 2.5 << "3";
    QTest::newRow("0 of 3.5") << "0" << 3.5 << "4";
    QTest::newRow("0 of -2.5") << "0" << -2.5 << "-3";
    QTest::newRow("0 of 0.5") << "0" << 0.5 << "1";
    QTest::newRow("0.00 of 0.125") << "0.00" << 0.125 << "0.13";
    // As doubles, 2.675 and 1.005 lie slightly below those decimals, yet the rows expect 2.68 and
    // 1.01, so the rounding has to act on a decimal form of the value rather than on its exact
    // binary value.
    QTest::newRow("0.00 of 2.675") << "0.00" << 2.675 << "2.68";
    QTest::newRow("0.00 of 1.005") << "0.00" << 1.005 << "1.01";
    QTest::newRow("0.00 tiny") << "0.00" << 1e-10 << "0.00";
    // 1e20 prints all 21 whole digits with no exponent.
    QTest::newRow("0.00 huge") << "0.00" << 1e20 << "100000000000000000000.00";
    QTest::newRow("0.00 margin") << "0.00" << 12.5 << "12.50";
    // Offsets.
    QTest::newRow("0.0 positive") << "0.0" << 255.9 << "255.9";
    QTest::newRow("0.0 negative") << "0.0" << -255.9 << "-255.9";
    QTest::newRow("0.0 zero") << "0.0" << 0.0 << "0.0";
    QTest::newRow("0.0 whole") << "0.0" << 11.0 << "11.0";
    QTest::newRow("0.0 of 10.55") << "0.0" << 10.55 << "10.6";
    QTest::newRow("0.0 of 0.05") << "0.0" << 0.05 << "0.1";
    // -0.04 rounds to zero yet keeps its minus sign.
    QTest::newRow("0.0 keeps the sign of a small negative") << "0.0" << -0.04 << "-0.0";
    QTest::newRow("####0.0 small") << "####0.0" << 12.34 << "12.3";
    QTest::newRow("####0.0 zero") << "####0.0" << 0.0 << "0.0";
    QTest::newRow("####0.0 negative") << "####0.0" << -3.25 << "-3.3";
    QTest::newRow("####0.0 wide") << "####0.0" << 123456.7 << "123456.7";
    // Font sizes.
    QTest::newRow("#.0 of 10.5") << "#.0" << 10.5 << "10.5";
    QTest::newRow("#.0 of 5") << "#.0" << 5.0 << "5.0";
    // A # before the point prints nothing for a zero whole part, so 0 and 0.04 both give .0, and #
    // alone gives an empty string for zero.
    QTest::newRow("#.0 of 0") << "#.0" << 0.0 << ".0";
    QTest::newRow("#.0 of 0.04") << "#.0" << 0.04 << ".0";
    QTest::newRow("#.0 of 0.5") << "#.0" << 0.5 << ".5";
    QTest::newRow("#.0 of 99.9") << "#.0" << 99.9 << "99.9";
    // 99.9f widened to double is not exactly 99.9, yet the row expects 99.9.
    QTest::newRow("#.0 of single 99.9 widened") << "#.0" << double(99.9f) << "99.9";
    // Thousands separators.
    QTest::newRow("#,##0 millions") << "#,##0" << 1234567.0 << "1,234,567";
    QTest::newRow("#,##0 zero") << "#,##0" << 0.0 << "0";
    QTest::newRow("#,##0 hundreds") << "#,##0" << 999.0 << "999";
    // 999.5 rounds to 1000 before grouping, so a separator appears.
    QTest::newRow("#,##0 rounding adds a group") << "#,##0" << 999.5 << "1,000";
    QTest::newRow("#,##0 negative") << "#,##0" << -1234.5 << "-1,235";
    QTest::newRow("#,##0 large") << "#,##0" << 1e15 << "1,000,000,000,000,000";
    QTest::newRow("#,##0.00") << "#,##0.00" << 1234.5 << "1,234.50";
    // A comma just before the end or the point divides by 1000: 1234567 becomes 1234.567, shown as
    // 1,235 or as 1,234.57.
    QTest::newRow("#,##0, scales") << "#,##0," << 1234567.0 << "1,235";
    // A comma that a digit place does not follow directly is literal text.
    QTest::newRow("###, ###, ### literal commas") << "###, ###, ###" << 123456789.0 << "123, 456, 789";
    QTest::newRow("#,##0,.00 scales before the point") << "#,##0,.00" << 1234567.0 << "1,234.57";
    // Optional decimals, literals, sections.
    QTest::newRow("0.0# one decimal") << "0.0#" << 1.5 << "1.5";
    QTest::newRow("0.0# two decimals") << "0.0#" << 1.25 << "1.25";
    QTest::newRow("0.0# rounds") << "0.0#" << 1.255 << "1.26";
    // With only # after the point and no fraction to show, the point itself is still printed.
    QTest::newRow("#.## whole") << "#.##" << 5.0 << "5.";
    QTest::newRow("# of zero") << "#" << 0.0 << "";
    QTest::newRow("0# pads") << "0#" << 5.0 << "05";
    // The digits fill the pattern from the right around the literal: 1234567 in 000-0000 becomes
    // 123-4567, and 45 is padded to 000-0045.
    QTest::newRow("literal inside") << "000-0000" << 1234567.0 << "123-4567";
    QTest::newRow("literal inside, short") << "000-0000" << 45.0 << "000-0045";
    QTest::newRow("quoted literal") << "\"No.\"000" << 5.0 << "No.005";
    QTest::newRow("escaped literal") << "0\\%" << 5.0 << "5%";
    // % multiplies by 100 before rounding, so 0.125 becomes 12.5 and then 13.
    QTest::newRow("percent") << "0%" << 0.125 << "13%";
    // A negative section prints no minus of its own, so -5 in (0) gives (5). A third section is
    // used for zero.
    QTest::newRow("negative section") << "0;(0)" << -5.0 << "(5)";
    QTest::newRow("negative section unused") << "0;(0)" << 5.0 << "5";
    QTest::newRow("zero section") << "0;-0;\"none\"" << 0.0 << "none";
    // An empty negative section falls back to the first section, which then adds the minus sign.
    QTest::newRow("empty negative section") << "0.0;;z" << -1.5 << "-1.5";
    // An empty pattern prints the value as plain text.
    QTest::newRow("no pattern") << "" << 10.5 << "10.5";
}

void TestVbFormat::doubles() {
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Format(value, pattern), text);
}

void TestVbFormat::singles_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    // 1.15f is 1.1499999761...: its 7-digit text 1.15 is what gets rounded.
    QTest::newRow("0.0 of 1.15") << "0.0" << 1.15f << "1.2";
    QTest::newRow("0.0 of -1.15") << "0.0" << -1.15f << "-1.2";
    QTest::newRow("####0.0 offset") << "####0.0" << 12.35f << "12.4";
    QTest::newRow("#.0 of 10.5") << "#.0" << 10.5f << "10.5";
    QTest::newRow("0.00 margin") << "0.00" << 0.3f << "0.30";
    // The row expects 0.1, the float's short text, and not the longer digits of its widened
    // double.
    QTest::newRow("no pattern") << "" << 0.1f << "0.1";
}

void TestVbFormat::singles() {
    QFETCH(QString, pattern);
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(Format(value, pattern), text);
}

void TestVbFormat::currency_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped, rounded") << "#,##0.00"
                                      << "1234.5678"
                                      << "1,234.57";
    // Currency amounts also round halves away from zero here: 0.125 gives 0.13 and -2.5 gives -3.
    QTest::newRow("half away") << "0.00"
                               << "0.125"
                               << "0.13";
    QTest::newRow("negative half away") << "0"
                                        << "-2.5"
                                        << "-3";
    QTest::newRow("max") << "#,##0.0000"
                         << "922337203685477.5807"
                         << "922,337,203,685,477.5807";
    // The rounded text may lie past the Currency range: min to whole gives -922337203685478 with
    // no error.
    QTest::newRow("min to whole") << "0"
                                  << "-922337203685477.5808"
                                  << "-922337203685478";
    QTest::newRow("no pattern") << ""
                                << "-0.0001"
                                << "-0.0001";
    QTest::newRow("zero") << "#,##0"
                          << "0"
                          << "0";
}

void TestVbFormat::currency() {
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(Format(Currency::parse(value), pattern), text);
}

void TestVbFormat::integers() {
    QCOMPARE(Format(113, QStringLiteral("0000")), QStringLiteral("0113"));
    QCOMPARE(Format(qint64(12), QStringLiteral("0000")), QStringLiteral("0012"));
    // The sign goes before the zero padding, as with doubles.
    QCOMPARE(Format(-7, QStringLiteral("00")), QStringLiteral("-07"));
    QCOMPARE(Format(std::numeric_limits<qint64>::max(), QStringLiteral("#,##0")),
             QStringLiteral("9,223,372,036,854,775,807"));
    // The qint64 minimum prints in full even though its magnitude has no positive qint64
    // counterpart.
    QCOMPARE(Format(std::numeric_limits<qint64>::min(), QStringLiteral("0")), QStringLiteral("-9223372036854775808"));
    QCOMPARE(Format(5, QString()), QStringLiteral("5"));
}

QTEST_GUILESS_MAIN(TestVbFormat)
#include "test_vb_format.moc"
