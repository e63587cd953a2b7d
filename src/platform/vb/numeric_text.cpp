/*
 * Turns numeric text into DecimalNumber values (an exact sign, digit string and power of ten) and
 * converts those to double or to scaled 128-bit integers. Three readers share the character
 * helpers here. parseNumericText applies the strict rule: it maps full-width number characters to
 * half-width first, then runs parseHalfWidthNumericText. parseDataNumberText reads data-file
 * numbers and checks their comma groups. parseValPrefix skips blanks anywhere and never fails on
 * trailing text. Each reader lowers the exponent once per fraction digit and calls normalize
 * before handing the number out, so consumers always see digits without leading or trailing zeros;
 * decimalOfInteger and decimalOfDouble build the same form from binary values.
 */
#include "platform/vb/numeric_text.h"

#include "platform/vb/runtime_error.h"

#include <QtGlobal>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace platform::vb::detail {

namespace {

// Exponents are clamped far beyond any representable value, so that absurd texts cannot overflow an int.
constexpr int ExponentClamp = 100000;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The text without the blanks around it.
QStringView withoutBlanks(QStringView text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    return text.sliced(first, end - first);
}

// Val's rule skips line breaks as well as spaces and tabs; the strict and data rules trim only
// spaces and tabs.
bool isValBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads a digit in either letter case and returns -1 when the character is no digit or its value
// is not below the radix; for example '8' with radix 8 gives -1, so an octal scan stops there.
int digitValue(QChar c, int radix) {
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    return v < radix ? v : -1;
}

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The radix a letter after "&" asks for: 16 for "H", 8 for "O", 0 for any other.
int radixOfLetter(QChar c) {
    if (c == u'h' || c == u'H')
        return 16;
    if (c == u'o' || c == u'O')
        return 8;
    return 0;
}

bool isExponentLetter(QChar c) {
    return c == u'e' || c == u'E' || c == u'd' || c == u'D';
}

// The bit pattern of hex or octal text taken as a 16-bit value when it fits 16 bits, else as 32-bit.
// A "&" type suffix (Val only) asks for the 32-bit reading at once.
ParseStatus radixValue(quint64 value, bool overflow, DecimalNumber& out, bool longSuffix = false) {
    // Example: "&HFFFF" is 65535, which fits 16 bits and so reads as the qint16 -1; "&H10000"
    // reads as the 32-bit 65536, and "&HFFFFFFFF" as the qint32 -1.
    if (overflow || value > 0xFFFFFFFFull)
        return ParseStatus::Overflow;
    out = decimalOfInteger(value <= 0xFFFF && !longSuffix ? static_cast<qint16>(static_cast<quint16>(value))
                                                          : static_cast<qint32>(static_cast<quint32>(value)));
    return ParseStatus::Ok;
}

void accumulateRadix(quint64& value, bool& overflow, int digit, int radix) {
    // The check comes before the multiplication, so value * radix + digit cannot wrap; once
    // overflow is set, the caller still consumes the digits and radixValue then reports Overflow.
    if (value > (std::numeric_limits<quint64>::max() - digit) / radix)
        overflow = true;
    else
        value = value * radix + digit;
}

void addExponentDigit(int& exponent, int digit) {
    // The exponent stops growing once it reaches the clamp, so it stays below one million, still
    // far beyond any double's range.
    if (exponent < ExponentClamp)
        exponent = exponent * 10 + digit;
}

// The Japanese locale's number reading takes the full-width forms of the digits, the minus sign (U+FF0D, as the
// code page's 0x817C decodes, and U+2212, which encodes to it), the comma and the decimal point as the characters
// they stand for. Any other character is itself.
QChar numberCharOf(QChar c) {
    const char16_t u = c.unicode();
    // Full-width digits sit at a fixed offset from U+FF10, so one subtraction maps each to its
    // ASCII digit.
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t(u'0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0D:
    case 0x2212:
        return QChar(u'-');
    case 0xFF0C:
        return QChar(u',');
    case 0xFF0E:
        return QChar(u'.');
    default:
        return c;
    }
}

bool hasFullWidthNumberChar(QStringView text) {
    for (const QChar c : text) {
        if (numberCharOf(c) != c)
            return true;
    }
    return false;
}

ParseStatus parseHalfWidthNumericText(QStringView text, DecimalNumber& out);

} // namespace

QString halfWidthNumberText(const QString& text) {
    // Text with nothing to map is returned as is.
    if (!hasFullWidthNumberChar(text))
        return text;
    QString halfWidth;
    halfWidth.reserve(text.size());
    for (const QChar c : text)
        halfWidth.append(numberCharOf(c));
    return halfWidth;
}

// An all-zero digit string becomes the canonical zero (empty digits, exponent 0, not negative), so
// "-0" reads as plain zero. Otherwise trailing zeros move into the exponent and leading zeros are
// dropped: digits "00120" with exponent -3 become "12" with exponent -2, which is 0.12.
void DecimalNumber::normalize() {
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.clear();
        exponent = 0;
        negative = false;
        return;
    }
    std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<int>(digits.size() - 1 - last);
    digits = digits.substr(first, last - first + 1);
}

ParseStatus parseNumericText(QStringView text, DecimalNumber& out) {
    // The common half-width case parses the view directly; only text that holds a full-width
    // number character makes a converted copy.
    if (!hasFullWidthNumberChar(text))
        return parseHalfWidthNumericText(text, out);
    return parseHalfWidthNumericText(halfWidthNumberText(text.toString()), out);
}

namespace {

ParseStatus parseHalfWidthNumericText(QStringView text, DecimalNumber& out) {
    text = withoutBlanks(text);
    qsizetype i = 0;
    const qsizetype end = text.size();
    if (i == end)
        return ParseStatus::NotNumeric;

    // A lone "&" is not taken as a radix form; it falls through to the decimal scan, which finds
    // no digits and reports NotNumeric.
    if (text[i] == u'&' && i + 1 < end) {
        const int radix = radixOfLetter(text[i + 1]);
        if (radix == 0)
            return ParseStatus::NotNumeric;
        i += 2;
        if (i == end)
            return ParseStatus::NotNumeric;
        quint64 value = 0;
        bool overflow = false;
        // Every remaining character must be a digit of the radix, because blanks were trimmed only
        // at the ends.
        for (; i < end; ++i) {
            const int d = digitValue(text[i], radix);
            if (d < 0)
                return ParseStatus::NotNumeric;
            accumulateRadix(value, overflow, d, radix);
        }
        return radixValue(value, overflow, out);
    }

    DecimalNumber n;
    if (text[i] == u'+' || text[i] == u'-') {
        n.negative = text[i] == u'-';
        ++i;
    }
    int digitCount = 0;
    // Commas are skipped anywhere in the whole part without a grouping check, so "1,2,3" reads as
    // 123 and ",5" reads as 5.
    for (; i < end; ++i) {
        if (isDigit(text[i])) {
            n.digits.push_back(static_cast<char>(text[i].unicode()));
            ++digitCount;
        } else if (text[i] != u',') {
            break;
        }
    }
    if (i < end && text[i] == u'.') {
        ++i;
        for (; i < end && isDigit(text[i]); ++i) {
            n.digits.push_back(static_cast<char>(text[i].unicode()));
            --n.exponent;
            ++digitCount;
        }
    }
    // At least one digit is needed before or after the point, so "." and "-" alone are not
    // numeric, while "5." and ".5" are.
    if (digitCount == 0)
        return ParseStatus::NotNumeric;
    // The exponent letter may be E or D. After an optional sign it needs at least one digit, so
    // "1E" and "1E+" fail.
    if (i < end && isExponentLetter(text[i])) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        if (i == end || !isDigit(text[i]))
            return ParseStatus::NotNumeric;
        int e = 0;
        for (; i < end && isDigit(text[i]); ++i)
            addExponentDigit(e, text[i].unicode() - u'0');
        n.exponent += negativeExponent ? -e : e;
    }
    // Any leftover character, such as a second point or trailing letters, makes the whole text
    // non-numeric.
    if (i != end)
        return ParseStatus::NotNumeric;
    n.normalize();
    out = n;
    return ParseStatus::Ok;
}

} // namespace

namespace {

// A full-width form of an ASCII character, the ideographic blank or the minus sign: its half-width form; 0 for any
// other character.
char16_t halfWidthOf(char16_t u) {
    // The block U+FF01..U+FF5E lies at a fixed offset from ASCII '!'..'~', so one subtraction maps
    // it.
    if (u >= 0xFF01 && u <= 0xFF5E)
        return char16_t(u - 0xFF01 + 0x21);
    if (u == 0x3000)
        return u' ';
    if (u == 0x2212)
        return u'-';
    return 0;
}

} // namespace

QString halfWidthForms(const QString& text) {
    qsizetype first = 0;
    // The string is copied only when some character needs mapping, and the mapping starts at the
    // first such character.
    while (first < text.size() && halfWidthOf(text[first].unicode()) == 0)
        ++first;
    if (first == text.size())
        return text;
    QString out = text;
    for (qsizetype i = first; i < out.size(); ++i) {
        if (const char16_t half = halfWidthOf(out[i].unicode()))
            out[i] = QChar(half);
    }
    return out;
}

ParseStatus parseDataNumberText(QStringView original, DecimalNumber& out) {
    QString converted;
    QStringView text = original;
    // The text is converted only when it holds a full-width form; converted keeps that copy alive
    // for as long as the view points into it.
    for (const QChar c : original) {
        if (halfWidthOf(c.unicode()) != 0) {
            converted = halfWidthForms(original.toString());
            text = converted;
            break;
        }
    }
    text = withoutBlanks(text);
    qsizetype i = 0;
    const qsizetype end = text.size();
    DecimalNumber n;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        n.negative = text[i] == u'-';
        ++i;
    }
    // The whole part: digits, and where commas separate them, a first group of one to three digits and then
    // groups of exactly three.
    int wholeDigits = 0;
    int group = 0;
    bool grouped = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            n.digits.push_back(static_cast<char>(c.unicode()));
            ++wholeDigits;
            ++group;
        } else if (c == u',') {
            // A comma needs a non-empty group before it. The first group may hold one to three
            // digits and every later group exactly three: "12,345,678" passes, "1234,567" fails
            // here because its first group has four digits, and "1,5" fails at the check after the
            // loop.
            if (group == 0 || (grouped ? group != 3 : group > 3))
                return ParseStatus::NotNumeric;
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    // The last group after a comma must also be complete.
    if (grouped && group != 3)
        return ParseStatus::NotNumeric;
    int fractionDigits = 0;
    if (i < end && text[i] == u'.') {
        ++i;
        for (; i < end && isDigit(text[i]); ++i) {
            n.digits.push_back(static_cast<char>(text[i].unicode()));
            --n.exponent;
            ++fractionDigits;
        }
    }
    // No exponent letter is accepted; any such letter is trailing text and fails here.
    if (i != end || wholeDigits + fractionDigits == 0)
        return ParseStatus::NotNumeric;
    n.normalize();
    out = n;
    return ParseStatus::Ok;
}

DecimalNumber parseNumericTextOrRaise(QStringView text) {
    DecimalNumber number;
    // raise never returns, so these cases never fall through.
    switch (parseNumericText(text, number)) {
    case ParseStatus::NotNumeric:
        raise(ErrTypeMismatch);
    case ParseStatus::Overflow:
        raise(ErrOverflow);
    case ParseStatus::Ok:
        break;
    }
    return number;
}

// Reading never fails as non-numeric: text with no number gives zero with Ok, and the scan stops
// at the first character that cannot continue the number. For example, " 1 2.5x" reads as 12.5.
ParseStatus parseValPrefix(QStringView text, DecimalNumber& out) {
    const qsizetype end = text.size();
    qsizetype i = 0;
    auto skip = [&] {
        while (i < end && isValBlank(text[i]))
            ++i;
    };
    out = DecimalNumber();
    skip();
    // Blanks may sit between "&", the letter and the digits; an unknown letter after "&" gives
    // zero.
    if (i < end && text[i] == u'&') {
        ++i;
        skip();
        const int radix = i < end ? radixOfLetter(text[i]) : 0;
        if (radix == 0)
            return ParseStatus::Ok;
        ++i;
        quint64 value = 0;
        bool overflow = false;
        for (skip(); i < end; skip()) {
            const int d = digitValue(text[i], radix);
            if (d < 0)
                break;
            accumulateRadix(value, overflow, d, radix);
            ++i;
        }
        // A "&" right after the digits selects the 32-bit reading, so "&HFFFF&" is 65535 rather
        // than -1.
        return radixValue(value, overflow, out, i < end && text[i] == u'&');
    }

    DecimalNumber n;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        n.negative = text[i] == u'-';
        ++i;
    }
    for (skip(); i < end && isDigit(text[i]); skip()) {
        n.digits.push_back(static_cast<char>(text[i].unicode()));
        ++i;
    }
    if (i < end && text[i] == u'.') {
        ++i;
        for (skip(); i < end && isDigit(text[i]); skip()) {
            n.digits.push_back(static_cast<char>(text[i].unicode()));
            --n.exponent;
            ++i;
        }
    }
    // An exponent is read only after at least one mantissa digit. When no digits follow the
    // letter, e stays 0 and the letter is simply consumed, so "1e" reads as 1.
    if (!n.digits.empty() && i < end && isExponentLetter(text[i])) {
        ++i;
        skip();
        bool negativeExponent = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        int e = 0;
        for (skip(); i < end && isDigit(text[i]); skip()) {
            addExponentDigit(e, text[i].unicode() - u'0');
            ++i;
        }
        n.exponent += negativeExponent ? -e : e;
    }
    n.normalize();
    out = n;
    return ParseStatus::Ok;
}

DecimalNumber decimalOfInteger(qint64 value) {
    DecimalNumber n;
    n.negative = value < 0;
    // Negating in unsigned arithmetic gives the magnitude even for the most negative qint64, whose
    // negation does not fit a signed value.
    const quint64 magnitude = n.negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    n.digits = std::to_string(magnitude);
    n.normalize();
    return n;
}

DecimalNumber decimalOfDouble(double value, int significantDigits) {
    DecimalNumber n;
    // Zero, infinity and NaN all give the empty (zero) number.
    if (value == 0 || !std::isfinite(value))
        return n;
    char buffer[64];
    // "d.ddde+XX": the digits and the power of the first digit, rounded to nearest; locale-independent.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, significantDigits - 1);
    *result.ptr = '\0';
    const char* p = buffer;
    if (*p == '-') {
        n.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            n.digits.push_back(*p);
    }
    const int power = *p == 'e' ? std::atoi(p + 1) : 0;
    // The exponent places the last digit: "1.2345e+03" gives digits "12345" and power 3, so the
    // exponent is 3 - 4 = -1 and the value is 1234.5.
    n.exponent = power - (static_cast<int>(n.digits.size()) - 1);
    n.normalize();
    return n;
}

bool decimalToDouble(const DecimalNumber& number, double& out) {
    if (number.isZero()) {
        out = 0;
        return true;
    }
    // Whatever lies this far out is beyond the range of a double either way.
    const int magnitude = static_cast<int>(number.digits.size()) + number.exponent;
    if (magnitude > 310)
        return false;
    if (magnitude < -330) {
        out = 0;
        return true;
    }
    // The digits are joined with "e" and the exponent so that from_chars performs the correctly
    // rounded conversion.
    std::string text = number.digits + "e" + std::to_string(number.exponent);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // An out-of-range result with a positive magnitude is overflow; with a negative magnitude it
    // is underflow, which yields 0.
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            return false;
        value = 0;
    } else if (result.ec != std::errc() || !std::isfinite(value)) {
        return false;
    }
    out = number.negative ? -value : value;
    return true;
}

bool decimalToScaledInteger(const DecimalNumber& number, int scale, __int128& out) {
    if (number.isZero()) {
        out = 0;
        return true;
    }
    // scale shifts the point. 12.345 (digits "12345", exponent -3) with scale 4 gives exponent 1
    // and integerDigits 6, so value becomes 123450.
    const int exponent = number.exponent + scale;
    const int length = static_cast<int>(number.digits.size());
    const int integerDigits = length + exponent; // digits left of the point
    // With at most 38 integer digits the loop stays within 128 bits; the check against 2^126 below
    // decides the rest.
    if (integerDigits > 38)
        return false;
    unsigned __int128 value = 0;
    for (int k = 0; k < integerDigits; ++k) {
        value = value * 10 + (k < length ? number.digits[k] - '0' : 0);
    }
    if (exponent < 0) {
        // Digits right of the point decide the rounding; normalised digits never end in 0, so anything
        // after the first dropped digit is non-zero.
        const int firstDropped = integerDigits; // index into digits, may be negative (leading zeros)
        const int dropped = firstDropped >= 0 ? number.digits[firstDropped] - '0' : 0;
        const bool moreAfter = firstDropped + 1 < length;
        // Halves round to even. 12.345 at scale 2 gives 1234 with dropped digit 5 and nothing
        // after it; 1234 is even, so it stays. 12.355 gives 1235, which is odd, so it becomes
        // 1236.
        if (dropped > 5 || (dropped == 5 && (moreAfter || (value & 1) != 0)))
            ++value;
    }
    if (value > (static_cast<unsigned __int128>(1) << 126))
        return false;
    out = number.negative ? -static_cast<__int128>(value) : static_cast<__int128>(value);
    return true;
}

} // namespace platform::vb::detail
