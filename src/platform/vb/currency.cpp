#include "platform/vb/currency.h"

#include "platform/vb/numeric_text.h"
#include "platform/vb/runtime_error.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform::vb {

namespace {

constexpr qint64 RawMax = std::numeric_limits<qint64>::max();
constexpr qint64 RawMin = std::numeric_limits<qint64>::min();

Currency checkedRaw(__int128 raw) {
    if (raw > RawMax || raw < RawMin)
        raise(ErrOverflow);
    return Currency::fromRaw(static_cast<qint64>(raw));
}

template <class Int>
Int divideHalfEvenAs(Int value, Int divisor) {
    Int q = value / divisor;
    Int r = value % divisor;
    const Int twice = (r < 0 ? -r : r) * 2;
    if (twice > divisor || (twice == divisor && (q & 1) != 0))
        q += value < 0 ? -1 : 1;
    return q;
}

// Divides by 10^digits, rounding halves to the even neighbour.
__int128 divideHalfEven(__int128 value, __int128 divisor) {
    // Amounts times quantities nearly always fit 64 bits, whose division is many times cheaper.
    if (value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max() &&
        divisor <= std::numeric_limits<qint32>::max())
        return divideHalfEvenAs<qint64>(static_cast<qint64>(value), static_cast<qint64>(divisor));
    return divideHalfEvenAs<__int128>(value, divisor);
}

// The number in ten-thousandths, halves to even; false when that lies outside the range.
bool rawOf(const detail::DecimalNumber& number, qint64& raw) {
    __int128 value = 0;
    if (!detail::decimalToScaledInteger(number, 4, value) || value > RawMax || value < RawMin)
        return false;
    raw = static_cast<qint64>(value);
    return true;
}

} // namespace

Currency Currency::fromInt(qint64 value) {
    return checkedRaw(static_cast<__int128>(value) * Scale);
}

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value))
        raise(ErrOverflow);
    // Scaled in double first, then rounded to the nearest whole unit, halves to even.
    const double scaled = std::nearbyint(value * Scale);
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        raise(ErrOverflow);
    return fromRaw(static_cast<qint64>(scaled));
}

namespace {

// The plain amounts the boxes hold ("1200", "-3", "1,200", "0.25"): a sign, up to 14 digits among commas and up
// to 4 decimals, nothing else, read exactly in one pass. Every other text goes the whole way of the parser (which
// gives these the same value); false then.
bool tryPlainAmount(QStringView text, qint64& raw) {
    const qsizetype end = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    int digits = 0;
    for (; i < end && text[i] != u'.'; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',')
            continue;
        if (c < u'0' || c > u'9' || ++digits > 14)
            return false;
        value = value * 10 + (c - u'0');
    }
    if (digits == 0)
        return false;
    int decimals = 0;
    if (i < end) {
        for (++i; i < end; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9' || ++decimals > 4)
                return false;
            value = value * 10 + (c - u'0');
        }
        if (decimals == 0)
            return false;
    }
    for (int d = decimals; d < 4; ++d)
        value *= 10;
    raw = negative ? -value : value;
    return true;
}

} // namespace

bool Currency::tryParse(const QString& text, Currency& out) {
    qint64 plain = 0;
    if (tryPlainAmount(text, plain)) {
        out = fromRaw(plain);
        return true;
    }
    detail::DecimalNumber number;
    if (detail::parseNumericText(text, number) != detail::ParseStatus::Ok)
        return false;
    qint64 raw = 0;
    if (!rawOf(number, raw))
        return false;
    out = fromRaw(raw);
    return true;
}

Currency Currency::parse(const QString& text) {
    qint64 raw = 0;
    if (!rawOf(detail::parseNumericTextOrRaise(text), raw))
        raise(ErrOverflow);
    return fromRaw(raw);
}

double Currency::toDouble() const {
    // Below 2^53 the raw value is exact and one division rounds correctly; above it go through the exact
    // decimal text.
    if (raw_ > -(qint64(1) << 53) && raw_ < (qint64(1) << 53))
        return static_cast<double>(raw_) / Scale;
    const std::string text = toString().toStdString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

QString Currency::toString() const {
    // Built from the right in one buffer: amounts are turned into text for every box the calculation writes.
    const bool negative = raw_ < 0;
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(raw_) : static_cast<quint64>(raw_);
    char buffer[32];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    quint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        int digits = 4;
        for (; fraction % 10 == 0; fraction /= 10)
            --digits;
        for (; digits > 0; --digits, fraction /= 10)
            *--p = static_cast<char>('0' + fraction % 10);
        *--p = '.';
    }
    quint64 whole = magnitude / Scale;
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

Currency Currency::round(int decimals) const {
    if (decimals < 0)
        raise(ErrInvalidCall);
    __int128 divisor = 1;
    for (int k = decimals; k < 4; ++k)
        divisor *= 10;
    return checkedRaw(divideHalfEven(raw_, divisor) * divisor);
}

Currency Currency::operator+(const Currency& o) const {
    return checkedRaw(static_cast<__int128>(raw_) + o.raw_);
}

Currency Currency::operator-(const Currency& o) const {
    return checkedRaw(static_cast<__int128>(raw_) - o.raw_);
}

Currency Currency::operator*(const Currency& o) const {
    // The product of two raw values has eight decimals; back to four, halves to even.
    return checkedRaw(divideHalfEven(static_cast<__int128>(raw_) * o.raw_, Scale));
}

Currency Currency::operator-() const {
    return checkedRaw(-static_cast<__int128>(raw_));
}

} // namespace platform::vb
