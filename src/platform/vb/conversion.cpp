/*
 * Converts between text, doubles, 16- and 32-bit integers, Currency and display text by the
 * language's rules. Text input is parsed into an exact DecimalNumber, so CInt and CLng round on
 * the decimal digits, while double input is rounded with nearbyint. Output goes the other way:
 * decimalOfDouble cuts a value to 15 or 7 significant digits, and numberText picks fixed or
 * exponent form. Values out of range raise ErrOverflow, and text the parser rejects is left to
 * parseNumericTextOrRaise.
 */
#include "platform/vb/conversion.h"

#include "platform/vb/numeric_text.h"
#include "platform/vb/runtime_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::vb {

namespace {

using detail::DecimalNumber;
using detail::ParseStatus;

// Rounded on the exact decimal digits, halves to even, then range-checked.
qint64 integerOfText(const QString& text, qint64 min, qint64 max) {
    // The 128-bit value holds the rounded result before the range check, so text far past the
    // target width is compared instead of wrapped; a false return also counts as overflow. For
    // CInt, "32767.5" rounds to the even 32768 and raises.
    __int128 value = 0;
    if (!detail::decimalToScaledInteger(detail::parseNumericTextOrRaise(text), 0, value) || value < min || value > max)
        raise(ErrOverflow);
    return static_cast<qint64>(value);
}

qint64 integerOfDouble(double value, qint64 min, qint64 max) {
    if (!std::isfinite(value))
        raise(ErrOverflow);
    const double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    // The callers here pass 16- and 32-bit bounds, which a double holds exactly; 2.5 has already
    // become 2 and 3.5 become 4.
    if (rounded < static_cast<double>(min) || rounded > static_cast<double>(max))
        raise(ErrOverflow);
    return static_cast<qint64>(rounded);
}

// The language's number text: fixed notation while the first significant digit lies between 10^-4 and
// 10^(precision - 1), else "d.dddE+XX".
QString numberText(double value, int precision) {
    const DecimalNumber n = detail::decimalOfDouble(value, precision);
    if (n.isZero())
        return QStringLiteral("0");
    const int length = static_cast<int>(n.digits.size());
    // Digits "105" with exponent -1 stand for 10.5, giving power 3 - 1 - 1 = 1.
    const int power = length - 1 + n.exponent; // power of ten of the first digit
    QString text;
    if (n.negative)
        text += u'-';
    const QString digits = QString::fromLatin1(n.digits.data(), length);
    // At precision 15, 1e15 (power 15) gives "1E+15" and 0.00001 (power -5) gives "1E-05", with
    // the exponent zero-padded to two digits.
    if (power < -4 || power >= precision) {
        text += digits.left(1);
        if (length > 1)
            text += u'.' + digits.mid(1);
        text += u'E';
        text += power < 0 ? u'-' : u'+';
        text += QStringLiteral("%1").arg(std::abs(power), 2, 10, QLatin1Char('0'));
    } else if (power < 0) {
        // 0.0123 is digits "123" with power -2, so one zero goes between the point and the digits.
        text += QStringLiteral("0.") + QString(-power - 1, u'0') + digits;
    } else if (power + 1 >= length) {
        // Digits "12" with exponent 2 have power 3, past the last digit, so two zeros fill out
        // "1200".
        text += digits + QString(power + 1 - length, u'0');
    } else {
        text += digits.left(power + 1) + u'.' + digits.mid(power + 1);
    }
    return text;
}

} // namespace

bool IsNumeric(const QString& text) {
    double value = 0;
    return numericValue(text, value);
}

bool numericValue(const QString& text, double& value) {
    DecimalNumber number;
    if (detail::parseNumericText(text, number) != ParseStatus::Ok)
        return false;
    double read = 0;
    if (!detail::decimalToDouble(number, read))
        return false;
    value = read;
    return true;
}

QString halfWidthNumberText(const QString& text) {
    return detail::halfWidthNumberText(text);
}

QString halfWidthForms(const QString& text) {
    return detail::halfWidthForms(text);
}

bool dataNumberText(const QString& text, QString& plain) {
    // Most numbers of a data file are plain digits already: those are their own plain text.
    if (!text.isEmpty() && text.size() <= 18 && (text[0] != u'0' || text.size() == 1) &&
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        plain = text;
        return true;
    }
    DecimalNumber number;
    if (detail::parseDataNumberText(text, number) != ParseStatus::Ok)
        return false;
    const int length = static_cast<int>(number.digits.size());
    // Digits "5" with exponent -2 give 2 decimals, at least the length 1, so the middle branch
    // writes "0.05"; digits "12005" with exponent -1 split into "1200.5".
    const int decimals = number.exponent < 0 ? -number.exponent : 0;
    QString out;
    if (number.negative)
        out += u'-';
    if (number.isZero()) {
        out += u'0';
    } else if (decimals == 0) {
        out += QString::fromLatin1(number.digits.data(), length) + QString(number.exponent, u'0');
    } else if (decimals >= length) {
        out += QStringLiteral("0.") + QString(decimals - length, u'0') + QString::fromLatin1(number.digits.data(), length);
    } else {
        out += QString::fromLatin1(number.digits.data(), length - decimals) + u'.' +
               QString::fromLatin1(number.digits.data() + (length - decimals), decimals);
    }
    plain = out;
    return true;
}

double Val(const QString& text) {
    DecimalNumber number;
    // Only an Overflow status raises; any other status goes on to decimalToDouble with the number
    // as parseValPrefix left it.
    if (detail::parseValPrefix(text, number) == ParseStatus::Overflow)
        raise(ErrOverflow);
    double value = 0;
    if (!detail::decimalToDouble(number, value))
        raise(ErrOverflow);
    return value;
}

double CDbl(const QString& text) {
    double value = 0;
    if (!detail::decimalToDouble(detail::parseNumericTextOrRaise(text), value))
        raise(ErrOverflow);
    return value;
}

qint16 CInt(const QString& text) {
    return static_cast<qint16>(
        integerOfText(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

qint16 CInt(double value) {
    return static_cast<qint16>(
        integerOfDouble(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

qint32 CLng(const QString& text) {
    return static_cast<qint32>(
        integerOfText(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint32 CLng(double value) {
    return static_cast<qint32>(
        integerOfDouble(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

Currency CCur(const QString& text) {
    return Currency::parse(text);
}

Currency CCur(double value) {
    return Currency::fromDouble(value);
}

QString CStr(double value) {
    // A double keeps 15 significant digits and a single 7, matching the Format overloads.
    return numberText(value, 15);
}

QString CStr(float value) {
    return numberText(static_cast<double>(value), 7);
}

QString CStr(int value) {
    return QString::number(value);
}

QString CStr(qint64 value) {
    return QString::number(value);
}

QString CStr(const Currency& value) {
    return value.toString();
}

} // namespace platform::vb
