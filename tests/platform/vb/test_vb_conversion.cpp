/*
 * Checks the text and number conversions of platform::vb against fixed tables. Each data-driven
 * slot pairs a _data table of inputs, expected results and expected error codes with a slot that
 * runs the conversion inside errorOf and compares. Error 0 means the call returned normally. Rows
 * named overflow expect 6, and text that is no number expects 13. The tables pin down ties
 * rounding to even in CInt, CLng and CCur, the 16- and 32-bit readings of &H and &O literals, and
 * the 15- and 7-digit forms of CStr. They also fix the full-width and thousands-separator rules
 * that set IsNumeric, Val and data-file numbers apart.
 */
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "support/test_support.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

using namespace platform::vb;

using testsupport::errorOf;

class TestVbConversion : public QObject {
    Q_OBJECT

private slots:
    // Each slot with a _data twin runs once per row of that table, and QFETCH reads that row's
    // values by column name.
    void isNumeric_data();
    void isNumeric();
    void exponentsAndFullWidthNumbers();
    void dataNumbers_data();
    void dataNumbers();
    void halfWidthFormsOfText();
    void cdbl_data();
    void cdbl();
    void cintText_data();
    void cintText();
    void clngText_data();
    void clngText();
    void cintDouble_data();
    void cintDouble();
    void clngDouble_data();
    void clngDouble();
    void ccur();
    void val_data();
    void val();
    void cstrDouble_data();
    void cstrDouble();
    void cstrSingle_data();
    void cstrSingle();
    void cstrIntegers();
};

void TestVbConversion::isNumeric_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("digits") << "123" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("surrounding blanks") << "  12  " << true;
    QTest::newRow("tab") << "\t12" << true;
    QTest::newRow("minus") << "-5" << true;
    QTest::newRow("plus") << "+5" << true;
    // IsNumeric takes commas anywhere among the integer digits, so even 1,2,3 passes, but never in
    // the fraction.
    QTest::newRow("thousands") << "1,234,567" << true;
    QTest::newRow("loose commas") << "1,2,3" << true;
    QTest::newRow("thousands and fraction") << "1,234.56" << true;
    QTest::newRow("leading point") << ".5" << true;
    QTest::newRow("trailing point") << "5." << true;
    QTest::newRow("hex") << "&HFF" << true;
    QTest::newRow("hex lower case") << "&hc0ffff" << true;
    QTest::newRow("hex 32 bits") << "&HFFFFFFFF" << true;
    QTest::newRow("octal") << "&O17" << true;
    // An exponent counts only while the value fits a double, so 9E99 is numeric and 1E400 is not.
    QTest::newRow("short exponent beyond 32 bits") << "9E99" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("sign alone") << "-" << false;
    QTest::newRow("comma alone") << "," << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("trailing letters") << "12abc" << false;
    QTest::newRow("inner blank") << "1 2" << false;
    QTest::newRow("two signs") << "--5" << false;
    QTest::newRow("trailing sign") << "5-" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("comma in fraction") << "1.5,0" << false;
    QTest::newRow("exponent without digits") << "1e" << false;
    QTest::newRow("exponent sign only") << "1e+" << false;
    QTest::newRow("exponent beyond double") << "1E400" << false;
    QTest::newRow("hex without digits") << "&H" << false;
    QTest::newRow("bad hex digit") << "&HFG" << false;
    QTest::newRow("bad octal digit") << "&O8" << false;
    QTest::newRow("hex beyond 32 bits") << "&H100000000" << false;
    // A sign in front of & makes hex text non-numeric, though a sign before decimal digits is
    // fine.
    QTest::newRow("signed hex") << "-&H10" << false;
    // An ideographic space is not taken as a blank here, though dataNumberText skips it.
    QTest::newRow("ideographic space") << QStringLiteral("\u300012") << false;
}

void TestVbConversion::isNumeric() {
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(IsNumeric(text), numeric);
    // Numeric text is exactly what converts without a type mismatch.
    QCOMPARE(errorOf([&] { CDbl(text); }) == 0, numeric);
    // Read once, the same answer and CDbl's value; text that is no number leaves the value as it was.
    double value = -7.25;
    // numericValue gives IsNumeric's answer and CDbl's value in one pass. It writes value only
    // when it returns true, which the -7.25 sentinel checks.
    QCOMPARE(numericValue(text, value), numeric);
    QCOMPARE(value, numeric ? CDbl(text) : -7.25);
}

// A number as a data file writes it: thousands separators only between groups of three, no radix or exponent form;
// blanks around it and leading zeros are formatting; full-width forms read as half-width. The plain text is what the
// number's box is given.
void TestVbConversion::dataNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<QString>("plain");
    QTest::newRow("digits") << "1200" << true << "1200";
    QTest::newRow("thousands") << "1,234,567" << true << "1234567";
    QTest::newRow("thousands and decimals") << "-1,200.50" << true << "-1200.5";
    QTest::newRow("first group of one") << "1,200" << true << "1200";
    // Unlike IsNumeric, each comma must be followed by exactly three digits in the integer part,
    // so 1,5 and 1,0,0 fail, while the first group may hold one to three digits.
    QTest::newRow("a European decimal comma") << "1,5" << false << "";
    QTest::newRow("commas between single digits") << "1,0,0" << false << "";
    QTest::newRow("group of four") << "1,0000" << false << "";
    QTest::newRow("first group of four") << "1000,000" << false << "";
    QTest::newRow("comma in the decimals") << "1.000,5" << false << "";
    QTest::newRow("comma at the end") << "100," << false << "";
    QTest::newRow("comma at the start") << ",100" << false << "";
    QTest::newRow("hex") << "&H10" << false << "";
    QTest::newRow("octal") << "&O10" << false << "";
    QTest::newRow("exponent d") << "1d3" << false << "";
    QTest::newRow("exponent E") << "1E3" << false << "";
    QTest::newRow("blanks around") << "            10" << true << "10";
    // Plain drops leading zeros, the sign of zero, a trailing point and a leading plus, and puts 0
    // before a leading point: -0.00 gives 0, 12. gives 12 and .5 gives 0.5.
    QTest::newRow("leading zeros") << "000000000000010" << true << "10";
    QTest::newRow("zero") << "000" << true << "0";
    QTest::newRow("minus zero") << "-0.00" << true << "0";
    QTest::newRow("point first") << ".5" << true << "0.5";
    QTest::newRow("point last") << "12." << true << "12";
    QTest::newRow("small decimals") << "0.0045" << true << "0.0045";
    QTest::newRow("plus") << "+7" << true << "7";
    QTest::newRow("full-width") << QStringLiteral("－１，２００．５０") << true << "-1200.5";
    // A full-width blank and plus are accepted here, where IsNumeric refuses both.
    QTest::newRow("full-width plus and blank") << QStringLiteral("　＋１２") << true << "12";
    QTest::newRow("minus sign") << QStringLiteral("\u221212") << true << "-12";
    QTest::newRow("sign alone") << "-" << false << "";
    QTest::newRow("point alone") << "." << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("letters after") << "3X" << false << "";
    QTest::newRow("sign after") << "12-" << false << "";
}

void TestVbConversion::dataNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, number);
    // The sentinel shows that plain is written only when the text is a number.
    QString plain = QStringLiteral("untouched");
    QCOMPARE(dataNumberText(text, plain), number);
    if (number)
        QTEST(plain, "plain");
    else
        QCOMPARE(plain, QStringLiteral("untouched"));
}

void TestVbConversion::halfWidthFormsOfText() {
    // Full-width letters, digits, punctuation and the ideographic space map to their ASCII forms;
    // other characters such as hiragana stay as they are.
    QCOMPARE(halfWidthForms(QStringLiteral("ＡＢ－１２３　ｘ！")), QStringLiteral("AB-123 x!"));
    QCOMPARE(halfWidthForms(QStringLiteral("りんご１")), QStringLiteral("りんご1"));
    const QString plain = QStringLiteral("plain");
    // Text with nothing to map comes back sharing the same buffer, so nothing is copied.
    QCOMPARE(halfWidthForms(plain).constData(), plain.constData());
}

void TestVbConversion::exponentsAndFullWidthNumbers() {
    QVERIFY(IsNumeric("1E3"));
    QVERIFY(IsNumeric("1.5e-2"));
    QVERIFY(IsNumeric("2D2"));
    QCOMPARE(CDbl("1.5e-2"), 0.015);
    // The Japanese locale reads full-width digits, minus sign, comma and point as their half-width forms; Val
    // does not.
    QVERIFY(IsNumeric(QStringLiteral("１２")));
    QVERIFY(IsNumeric(QStringLiteral("1２")));
    QCOMPARE(CLng(QStringLiteral("１２")), 12);
    QCOMPARE(CDbl(QStringLiteral("－１，２００．５")), -1200.5);
    QCOMPARE(CDbl(QStringLiteral("\u22121")), -1.0);
    // Only the number characters are mapped and the full-width x is left, which is why IsNumeric
    // still rejects １２ｘ below.
    QCOMPARE(halfWidthNumberText(QStringLiteral("－１，２００．５ｘ")), QStringLiteral("-1,200.5ｘ"));
    QVERIFY(!IsNumeric(QStringLiteral("１２ｘ")));
    // A full-width plus and an ideographic blank are not mapped by this path, so these texts stay
    // non-numeric.
    QVERIFY(!IsNumeric(QStringLiteral("＋１２")));
    QVERIFY(!IsNumeric(QStringLiteral("\u3000１２")));
    // Val reads no full-width digit, so it stops at the first character and gives 0.
    QCOMPARE(Val(QStringLiteral("１２")), 0.0);
}

void TestVbConversion::cdbl_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("error");
    QTest::newRow("decimal") << "  -2.5  " << -2.5 << 0;
    QTest::newRow("tenth") << "0.1" << 0.1 << 0;
    QTest::newRow("thousands") << "1,234.5" << 1234.5 << 0;
    QTest::newRow("exponent") << "1E3" << 1000.0 << 0;
    // Digits beyond a double's precision round to the nearest double.
    QTest::newRow("many digits") << "123456789012345678901234567890" << 1.2345678901234568e29 << 0;
    QTest::newRow("hex byte") << "&HFF" << 255.0 << 0;
    // Hex of up to four digits is a 16-bit signed value, so 65535 wraps to -1. A fifth digit
    // switches to 32 bits, so &H10000 stays 65536.
    QTest::newRow("hex 16-bit wraps") << "&HFFFF" << -1.0 << 0;
    QTest::newRow("hex 17 bits") << "&H10000" << 65536.0 << 0;
    QTest::newRow("hex 32-bit wraps") << "&HFFFFFFFF" << -1.0 << 0;
    QTest::newRow("hex largest") << "&H7FFFFFFF" << 2147483647.0 << 0;
    QTest::newRow("octal 16-bit wraps") << "&O177777" << -1.0 << 0;
    // Underflow quietly gives 0, while a value beyond a double's range raises 6.
    QTest::newRow("underflow") << "1E-400" << 0.0 << 0;
    QTest::newRow("overflow") << "1E400" << 0.0 << 6;
    QTest::newRow("hex overflow") << "&H100000000" << 0.0 << 6;
    QTest::newRow("letters") << "abc" << 0.0 << 13;
    QTest::newRow("empty") << "" << 0.0 << 13;
}

void TestVbConversion::cdbl() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, error);
    double got = 0;
    QCOMPARE(errorOf([&] { got = CDbl(text); }), error);
    if (error == 0)
        QCOMPARE(got, value);
}

void TestVbConversion::cintText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");
    // Ties go to the even integer: 8.5 and 7.5 both give 8, -2.5 gives -2 and -3.5 gives -4.
    QTest::newRow("8.5") << "8.5" << 8 << 0;
    QTest::newRow("7.5") << "7.5" << 8 << 0;
    QTest::newRow("-2.5") << "-2.5" << -2 << 0;
    QTest::newRow("-3.5") << "-3.5" << -4 << 0;
    QTest::newRow("0.5") << "0.5" << 0 << 0;
    QTest::newRow("1.5") << "1.5" << 2 << 0;
    // The nearest double to this text is exactly 2.5, so rounding through a plain double could not
    // give the expected 3.
    QTest::newRow("above half") << "2.5000000000000001" << 3 << 0;
    QTest::newRow("max") << "32767" << 32767 << 0;
    QTest::newRow("max + 1") << "32768" << 0 << 6;
    QTest::newRow("min") << "-32768" << -32768 << 0;
    QTest::newRow("min - 1") << "-32769" << 0 << 6;
    // 32767.5 ties to the even 32768, one past the range, so it overflows; -32768.5 ties to -32768
    // and fits.
    QTest::newRow("rounds to max + 1") << "32767.5" << 0 << 6;
    QTest::newRow("rounds down to max") << "32767.49999" << 32767 << 0;
    QTest::newRow("rounds to min") << "-32768.5" << -32768 << 0;
    QTest::newRow("rounds below min") << "-32768.5000001" << 0 << 6;
    QTest::newRow("thousands") << " 1,000 " << 1000 << 0;
    QTest::newRow("exponent") << "1E4" << 10000 << 0;
    QTest::newRow("exponent overflow") << "1E5" << 0 << 6;
    QTest::newRow("hex byte") << "&HFF" << 255 << 0;
    QTest::newRow("hex wraps") << "&HFFFF" << -1 << 0;
    // As 16 bits, 0x8000 has its sign bit set and reads as -32768.
    QTest::newRow("hex sign bit") << "&H8000" << -32768 << 0;
    QTest::newRow("hex 17 bits") << "&H10000" << 0 << 6;
    // Eight hex digits read as 32-bit give -1, which still fits an Integer.
    QTest::newRow("hex 32-bit -1") << "&HFFFFFFFF" << -1 << 0;
    QTest::newRow("letters") << "abc" << 0 << 13;
    QTest::newRow("empty") << "" << 0 << 13;
}

void TestVbConversion::cintText() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, error);
    qint16 got = 0;
    QCOMPARE(errorOf([&] { got = CInt(text); }), error);
    if (error == 0)
        QCOMPARE(int(got), value);
}

void TestVbConversion::clngText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("error");
    QTest::newRow("8.5") << "8.5" << qint64(8) << 0;
    QTest::newRow("7.5") << "7.5" << qint64(8) << 0;
    QTest::newRow("max") << "2147483647" << qint64(2147483647) << 0;
    QTest::newRow("max + 1") << "2147483648" << qint64(0) << 6;
    QTest::newRow("min") << "-2147483648" << qint64(-2147483648) << 0;
    QTest::newRow("min - 1") << "-2147483649" << qint64(0) << 6;
    QTest::newRow("half below max") << "2147483646.5" << qint64(2147483646) << 0;
    QTest::newRow("rounds beyond max") << "2147483647.5" << qint64(0) << 6;
    // 0x80000008 is 2147483656; read as 32-bit signed it wraps by 2^32 to -2147483640.
    QTest::newRow("system colour") << "&H80000008" << qint64(-2147483640) << 0;
    // 0xC0FFFF is 12648447, below the 32-bit sign bit, so it stays positive even with six digits.
    QTest::newRow("colour") << "&HC0FFFF" << qint64(12648447) << 0;
    QTest::newRow("hex 16-bit wraps") << "&HFFFF" << qint64(-1) << 0;
    QTest::newRow("hex 32-bit wraps") << "&HFFFFFFFF" << qint64(-1) << 0;
    QTest::newRow("hex beyond 32 bits") << "&H100000000" << qint64(0) << 6;
    QTest::newRow("exponent") << "1E3" << qint64(1000) << 0;
    // 9E99 counts as numeric but does not fit a Long, so it raises 6 rather than 13.
    QTest::newRow("exponent overflow") << "9E99" << qint64(0) << 6;
    QTest::newRow("colour as decimal") << "-2147483640" << qint64(-2147483640) << 0;
    QTest::newRow("full-width") << QStringLiteral("１２") << qint64(12) << 0;
    // A full-width letter is not mapped to anything numeric, so the whole text is no number and
    // raises 13.
    QTest::newRow("full-width letters") << QStringLiteral("１２ａ") << qint64(0) << 13;
}

void TestVbConversion::clngText() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(int, error);
    qint32 got = 0;
    QCOMPARE(errorOf([&] { got = CLng(text); }), error);
    if (error == 0)
        QCOMPARE(qint64(got), value);
}

void TestVbConversion::cintDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::newRow("8.5") << 8.5 << 8 << 0;
    QTest::newRow("7.5") << 7.5 << 8 << 0;
    QTest::newRow("-2.5") << -2.5 << -2 << 0;
    QTest::newRow("-2.6") << -2.6 << -3 << 0;
    QTest::newRow("32767.4") << 32767.4 << 32767 << 0;
    QTest::newRow("32767.5") << 32767.5 << 0 << 6;
    QTest::newRow("-32768.5") << -32768.5 << -32768 << 0;
    QTest::newRow("-32769") << -32769.0 << 0 << 6;
    // NaN and infinity have no integer to round to, and both raise 6.
    QTest::newRow("nan") << std::nan("") << 0 << 6;
    QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << 0 << 6;
}

void TestVbConversion::cintDouble() {
    QFETCH(double, value);
    QFETCH(int, result);
    QFETCH(int, error);
    qint16 got = 0;
    QCOMPARE(errorOf([&] { got = CInt(value); }), error);
    if (error == 0)
        QCOMPARE(int(got), result);
}

void TestVbConversion::clngDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("result");
    QTest::addColumn<int>("error");
    // 2147483646.5 ties to the even 2147483646, while 2147483647.5 ties to 2147483648, one past
    // the range.
    QTest::newRow("half to even") << 2147483646.5 << qint64(2147483646) << 0;
    QTest::newRow("beyond max") << 2147483647.5 << qint64(0) << 6;
    QTest::newRow("min") << -2147483648.5 << qint64(-2147483648) << 0;
    QTest::newRow("below min") << -2147483649.0 << qint64(0) << 6;
    QTest::newRow("large") << 1e10 << qint64(0) << 6;
    QTest::newRow("twips") << 1234.5 << qint64(1234) << 0;
}

void TestVbConversion::clngDouble() {
    QFETCH(double, value);
    QFETCH(qint64, result);
    QFETCH(int, error);
    qint32 got = 0;
    QCOMPARE(errorOf([&] { got = CLng(value); }), error);
    if (error == 0)
        QCOMPARE(qint64(got), result);
}

void TestVbConversion::ccur() {
    // Raw holds the amount times 10000: 1234.56789 becomes 12345678.9, which rounds to 12345679.
    QCOMPARE(CCur("1,234.56789").raw(), qint64(12345679));
    // 0.00025 scales to 2.5, a tie that goes to the even 2.
    QCOMPARE(CCur(0.00025).raw(), qint64(2));
    QCOMPARE(errorOf([] { CCur("x"); }), 13);
    // Scaled by 10000, 1e16 becomes 1e20, past the largest qint64 raw value of about 9.22e18.
    QCOMPARE(errorOf([] { CCur(1e16); }), 6);
}

void TestVbConversion::val_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    // Val stops at the first character it cannot read, such as a comma, a second point or a minus
    // after digits, and returns what came before.
    QTest::newRow("comma stops") << "1,000" << 1.0;
    // Blanks, tabs and line feeds are skipped anywhere, even between digits and after a sign.
    QTest::newRow("blanks anywhere") << "  1 2 3" << 123.0;
    QTest::newRow("blank after sign") << " - 5" << -5.0;
    QTest::newRow("tab and line feed") << "\t7\n8" << 78.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("plus") << "+3" << 3.0;
    QTest::newRow("minus stops") << "12-3" << 12.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("negative exponent") << "1.5E-2x" << 0.015;
    QTest::newRow("D exponent") << "1D2" << 100.0;
    // An exponent letter with no digits after it is ignored rather than ending the number as a
    // failure.
    QTest::newRow("bare exponent letter") << "1E" << 1.0;
    QTest::newRow("exponent sign only") << "1e+" << 1.0;
    QTest::newRow("letter first") << "abc" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("full-width digits") << QStringLiteral("１２") << 0.0;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("hex wraps 16 bits") << "&HFFFF" << -1.0;
    QTest::newRow("hex then text") << "&HFFzz" << 255.0;
    // A trailing & makes the hex a 32-bit value, so 0x80F0 stays 33008. Without it the four digits
    // are 16-bit and wrap to 33008 - 65536 = -32528.
    QTest::newRow("hex with long suffix") << "&H80F0&" << 33008.0;
    QTest::newRow("hex without suffix") << "&H80F0" << -32528.0;
    QTest::newRow("hex with blanks") << "& H F F" << 255.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // An & followed by a digit starts no number, so the result is 0.
    QTest::newRow("ampersand alone") << "&12" << 0.0;
}

void TestVbConversion::val() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Val(text), value);
}

void TestVbConversion::cstrDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("10.5") << 10.5 << "10.5";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // CStr keeps 15 significant digits, so the binary noise of 0.1 + 0.2 (0.30000000000000004)
    // rounds away to 0.3.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero prints as 0 with no sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    // From 1E+15 up, and below 0.0001, the exponent form is used, written with a sign and at least
    // two exponent digits.
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    // Only 15 digits are kept, with the last rounded up: 1.23456789012345678 becomes
    // 1.23456789012346.
    QTest::newRow("rounded to 15") << 1.23456789012345678e20 << "1.23456789012346E+20";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("two thirds") << 2.0 / 3 << "0.666666666666667";
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    QTest::newRow("1E-05") << 0.00001 << "1E-05";
    QTest::newRow("negative small") << -1.5e-7 << "-1.5E-07";
    QTest::newRow("large exponent") << 1e300 << "1E+300";
}

void TestVbConversion::cstrDouble() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(CStr(value), text);
}

void TestVbConversion::cstrSingle_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("10.5") << 10.5f << "10.5";
    QTest::newRow("tenth") << 0.1f << "0.1";
    QTest::newRow("eleven") << 11.0f << "11";
    // Singles keep 7 significant digits, so 16777216, with eight, rounds to 1.677722 and takes the
    // exponent form.
    QTest::newRow("third") << 1.0f / 3 << "0.3333333";
    QTest::newRow("7 digits") << 1234567.0f << "1234567";
    QTest::newRow("8 digits") << 16777216.0f << "1.677722E+07";
    QTest::newRow("small") << 1e-5f << "1E-05";
    QTest::newRow("max") << std::numeric_limits<float>::max() << "3.402823E+38";
    QTest::newRow("negative") << -99.9f << "-99.9";
}

void TestVbConversion::cstrSingle() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(CStr(value), text);
}

void TestVbConversion::cstrIntegers() {
    QCOMPARE(CStr(-2147483640), QStringLiteral("-2147483640"));
    QCOMPARE(CStr(qint64(255)), QStringLiteral("255"));
    QCOMPARE(CStr(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));
    // fromRaw(-1) is one ten-thousandth, so currency prints up to four decimals and keeps the
    // sign.
    QCOMPARE(CStr(Currency::fromRaw(-1)), QStringLiteral("-0.0001"));
}

// Builds a main that starts a non-GUI application and runs every private slot of the class as a
// test.
QTEST_GUILESS_MAIN(TestVbConversion)
#include "test_vb_conversion.moc"
