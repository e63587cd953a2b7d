#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <string>

namespace platform::vb::detail {

// A decimal value: (-1)^negative x digits x 10^exponent. digits has no leading or trailing zeros; it is
// empty for zero.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
    void normalize();
};

enum class ParseStatus { Ok, NotNumeric, Overflow };

// The strict numeric rule of IsNumeric and the C* conversions: surrounding blanks, optional sign, digits
// with thousands commas, optional point and fraction, optional exponent; or "&H" hex / "&O" octal, which
// yield the 16- or 32-bit value of their bit pattern (hex beyond 32 bits overflows). As in the Japanese locale,
// full-width digits, minus sign, comma and decimal point count as their half-width forms.
ParseStatus parseNumericText(QStringView text, DecimalNumber& out);
// The text with those full-width characters replaced by their half-width forms.
QString halfWidthNumberText(const QString& text);
// The same rule for the conversions: error 13 when not numeric, 6 on overflow.
DecimalNumber parseNumericTextOrRaise(QStringView text);

// The rule for a number read from a data file, stricter than IsNumeric's: surrounding blanks, an optional sign,
// digits whose thousands commas stand only between groups of three ("1,200", never "1,5" or "1,0,0"), an optional
// point and decimals; no exponent and no radix form. Every full-width form of an ASCII character and the
// ideographic blank read as their half-width forms (halfWidthForms).
ParseStatus parseDataNumberText(QStringView text, DecimalNumber& out);
// The text with the full-width forms U+FF01..U+FF5E of the ASCII characters, the ideographic blank and the minus
// sign U+2212 replaced by their half-width forms; any other character stays.
QString halfWidthForms(const QString& text);

// Val's rule: blanks anywhere are skipped, the longest numeric prefix is read.
ParseStatus parseValPrefix(QStringView text, DecimalNumber& out);

// The exact decimal value of an integer.
DecimalNumber decimalOfInteger(qint64 value);

// Decimal digits of a double to the given number of significant digits (rounded to nearest).
DecimalNumber decimalOfDouble(double value, int significantDigits);

// Correctly rounded double; false on overflow (underflow gives 0).
bool decimalToDouble(const DecimalNumber& number, double& out);

// The value times 10^scale rounded to a whole number, halves to even; false when its magnitude exceeds 2^126.
bool decimalToScaledInteger(const DecimalNumber& number, int scale, __int128& out);

} // namespace platform::vb::detail
