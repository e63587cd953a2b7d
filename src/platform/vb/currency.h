#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <limits>

namespace platform::vb {

// A fixed-point amount: a 64-bit count of ten-thousandths. Parsing and formatting are exact decimal
// operations (never through a double); arithmetic is checked (error 6).
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 raw) {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    constexpr qint64 raw() const { return raw_; }

    static Currency fromInt(qint64 value);    // error 6 when out of range
    static Currency fromDouble(double value); // halves to even; out of range or NaN: error 6
    // Numeric text by the rules of IsNumeric (blanks, sign, thousands commas, point, exponent, &H/&O).
    static bool tryParse(const QString& text, Currency& out);
    static Currency parse(const QString& text); // error 13 when not numeric, 6 when out of range

    double toDouble() const;
    // Like CStr of a Currency: "1234.5", "-0.0001", "0".
    QString toString() const;

    // Rounded to 0..4 decimals, halves to even.
    Currency round(int decimals) const;

    Currency operator+(const Currency& o) const;
    Currency operator-(const Currency& o) const;
    Currency operator*(const Currency& o) const; // exact product rounded to 4 decimals, halves to even
    Currency operator-() const;
    Currency& operator+=(const Currency& o) { return *this = *this + o; }
    Currency& operator-=(const Currency& o) { return *this = *this - o; }
    Currency& operator*=(const Currency& o) { return *this = *this * o; }

    friend constexpr bool operator==(const Currency&, const Currency&) = default;
    friend constexpr auto operator<=>(const Currency&, const Currency&) = default;

    static constexpr Currency max() { return fromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr Currency min() { return fromRaw(std::numeric_limits<qint64>::min()); }

private:
    qint64 raw_ = 0;
};

} // namespace platform::vb
