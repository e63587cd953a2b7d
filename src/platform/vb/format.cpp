/*
 * Implements Format for numbers with user patterns. Every value first becomes an exact
 * DecimalNumber: a double cut to 15 significant digits, a float to 7, a Currency as its raw count
 * shifted four places, and an integer exactly. All rounding therefore works on decimal digits.
 * formatNumber splits the pattern at unquoted semicolons into positive, negative and zero sections
 * and picks one. parseSection turns that section into tokens and records grouping and thousands
 * scaling. formatMagnitude applies percent and scaling, rounds with roundDigits and lays the
 * digits into the placeholders. An empty pattern returns the general text the caller passes.
 */
#include "platform/vb/format.h"

#include "platform/vb/conversion.h"
#include "platform/vb/numeric_text.h"

#include <QStringList>
#include <string>
#include <vector>

namespace platform::vb {

namespace {

using detail::DecimalNumber;

// One pattern element; consecutive literal characters are merged into a single Literal token.
struct Token {
    enum Kind { Zero, Hash, Point, Percent, Literal } kind;
    QString text; // Literal only
};

// A parsed section; grouping is set when a comma run sits between two integer placeholders.
struct Section {
    std::vector<Token> tokens;
    bool grouping = false;
    int scaleThousands = 0; // commas right after the last integer placeholder divide by 1000 each
    bool hasPlaceholders = false;
};

// Splits at ";" outside quotes and escapes.
QStringList splitSections(const QString& pattern) {
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        } else if (!quoted && c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece is always appended: a pattern without ";" gives one section, and a trailing
    // ";" gives an empty one, which formatNumber treats as absent.
    sections.append(current);
    return sections;
}

Section parseSection(const QString& pattern) {
    Section section;
    auto literal = [&](const QString& text) {
        if (!section.tokens.empty() && section.tokens.back().kind == Token::Literal)
            section.tokens.back().text += text;
        else
            section.tokens.push_back({Token::Literal, text});
    };
    bool seenPoint = false;
    int pendingCommas = 0; // commas after the latest integer placeholder
    // A run of commas after an integer place groups when a digit place follows it directly and scales when the
    // point or the end of the section follows; before anything else the commas are literal text ("###, ###").
    auto flushCommas = [&] {
        if (pendingCommas > 0)
            literal(QString(pendingCommas, u','));
        pendingCommas = 0;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Any other character, or a second point, first turns pending commas into literal text. In
        // "#, ###" the blank makes the comma literal, so no grouping is set.
        if ((c != u'0' && c != u'#' && c != u',' && c != u'.') || (c == u'.' && seenPoint))
            flushCommas();
        if (c == u'0' || c == u'#') {
            if (!seenPoint && pendingCommas > 0)
                section.grouping = true;
            pendingCommas = 0;
            section.tokens.push_back({c == u'0' ? Token::Zero : Token::Hash, {}});
            section.hasPlaceholders = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            section.scaleThousands = pendingCommas;
            pendingCommas = 0;
            section.tokens.push_back({Token::Point, {}});
        } else if (c == u',' && !seenPoint && section.hasPlaceholders) {
            ++pendingCommas;
        } else if (c == u'%') {
            section.tokens.push_back({Token::Percent, {}});
        } else if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section; i jumps to the closing quote so it
            // is not read again.
            const qsizetype stop = close < 0 ? pattern.size() : close;
            literal(pattern.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            literal(pattern.mid(++i, 1));
        } else {
            literal(QString(c));
        }
    }
    // With no point, trailing commas scale, so "0,," divides by a million.
    if (!seenPoint)
        section.scaleThousands = pendingCommas;
    return section;
}

// Rounds |number| to the given decimals, halves away from zero; gives the integer digits (no leading
// zeros, empty for zero) and exactly `decimals` fraction digits.
void roundDigits(const DecimalNumber& number, int decimals, std::string& integerDigits, std::string& fraction) {
    std::string r;
    if (!number.isZero()) {
        const int n = static_cast<int>(number.digits.size());
        // For 12.345 (digits "12345", exponent -3) at 2 decimals, shift is -1 and keep is 4:
        // "1234" and the dropped '5' round up to "1235", giving "12" and "35".
        const int shift = number.exponent + decimals;
        if (shift >= 0) {
            r = number.digits + std::string(static_cast<std::size_t>(shift), '0');
        } else {
            const int keep = n + shift;
            // When keep is below zero the value lies below half a unit of the last place, and r
            // stays empty (all zeros). When keep is 0, only the first digit decides: 0.6 at 0
            // decimals becomes "1".
            if (keep >= 0) {
                r = number.digits.substr(0, static_cast<std::size_t>(keep));
                if (number.digits[static_cast<std::size_t>(keep)] >= '5') {
                    int k = keep - 1;
                    while (k >= 0 && r[static_cast<std::size_t>(k)] == '9')
                        r[static_cast<std::size_t>(k--)] = '0';
                    if (k >= 0)
                        ++r[static_cast<std::size_t>(k)];
                    else
                        r.insert(r.begin(), '1');
                }
            }
        }
    }
    if (static_cast<int>(r.size()) < decimals)
        r.insert(0, static_cast<std::size_t>(decimals) - r.size(), '0');
    integerDigits = r.substr(0, r.size() - static_cast<std::size_t>(decimals));
    fraction = r.substr(r.size() - static_cast<std::size_t>(decimals));
    const std::size_t first = integerDigits.find_first_not_of('0');
    // When every integer digit is zero the result is empty, so a lone "0" comes only from a "0"
    // placeholder.
    integerDigits = first == std::string::npos ? std::string() : integerDigits.substr(first);
}

// Inserts a comma before each group of three counted from the right: "1234567" gives "1,234,567";
// an empty string stays empty.
QString groupThousands(const std::string& digits) {
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0)
            out += u',';
        out += QLatin1Char(digits[static_cast<std::size_t>(k)]);
    }
    return out;
}

QString formatMagnitude(DecimalNumber magnitude, const Section& section) {
    // The sign is handled by formatNumber, through a "-" prefix or a negative section.
    magnitude.negative = false;
    if (!magnitude.isZero()) {
        for (const Token& t : section.tokens) {
            if (t.kind == Token::Percent)
                magnitude.exponent += 2;
        }
        // Each % multiplies by 100 and each scaling comma divides by 1000, both only by moving the
        // exponent.
        magnitude.exponent -= 3 * section.scaleThousands;
    }

    int pointAt = -1;
    int decimals = 0;
    int integerPlaces = 0;
    int minimumInteger = 0;
    int firstIntegerPlace = -1;
    for (int k = 0; k < static_cast<int>(section.tokens.size()); ++k) {
        const Token::Kind kind = section.tokens[static_cast<std::size_t>(k)].kind;
        if (kind == Token::Point) {
            pointAt = k;
        } else if (kind == Token::Zero || kind == Token::Hash) {
            if (pointAt >= 0) {
                ++decimals;
            } else {
                if (firstIntegerPlace < 0)
                    firstIntegerPlace = k;
                ++integerPlaces;
                if (kind == Token::Zero && minimumInteger == 0)
                    minimumInteger = integerPlaces; // counted back from the end below
            }
        }
    }
    // A "0" makes every integer place from it to the point obligatory.
    if (minimumInteger > 0)
        minimumInteger = integerPlaces - minimumInteger + 1;

    std::string integerDigits;
    std::string fraction;
    roundDigits(magnitude, decimals, integerDigits, fraction);
    if (static_cast<int>(integerDigits.size()) < minimumInteger)
        integerDigits.insert(0, static_cast<std::size_t>(minimumInteger) - integerDigits.size(), '0');

    // Fraction digits under "#" places are dropped from the right while they are 0.
    std::vector<bool> fractionShown(fraction.size(), true);
    {
        // With "0.0#", 1.50 has the fraction "50": the trailing '#' hides its '0', giving "1.5".
        // The scan stops at the first '0' placeholder or nonzero digit.
        int place = decimals - 1;
        for (int k = static_cast<int>(section.tokens.size()) - 1; k > pointAt && place >= 0; --k) {
            const Token::Kind kind = section.tokens[static_cast<std::size_t>(k)].kind;
            if (kind != Token::Zero && kind != Token::Hash)
                continue;
            if (kind == Token::Hash && fraction[static_cast<std::size_t>(place)] == '0')
                fractionShown[static_cast<std::size_t>(place--)] = false;
            else
                break;
        }
    }

    QString out;
    int integerPlace = 0; // placeholders passed so far
    int fractionPlace = 0;
    const int digitCount = static_cast<int>(integerDigits.size());
    for (int k = 0; k < static_cast<int>(section.tokens.size()); ++k) {
        const Token& t = section.tokens[static_cast<std::size_t>(k)];
        const bool inInteger = pointAt < 0 || k < pointAt;
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Percent:
            out += u'%';
            break;
        case Token::Point:
            // Without integer places the integer digits go right before the point.
            if (integerPlaces == 0)
                out += section.grouping ? groupThousands(integerDigits) : QString::fromStdString(integerDigits);
            out += u'.';
            break;
        case Token::Zero:
        case Token::Hash:
            if (inInteger) {
                if (section.grouping) {
                    // When grouping, the first integer place writes the whole grouped digit string
                    // and the later places write nothing.
                    if (integerPlace == 0)
                        out += groupThousands(integerDigits);
                } else {
                    // Places are filled from the right; the first place takes every digit left over.
                    const int fromRight = integerPlaces - integerPlace; // 1 for the last place
                    // With "#0", 123 puts "12" in the first place and "3" in the last; 5 leaves
                    // the first place empty (index -1) and puts "5" in the last.
                    const int index = digitCount - fromRight;
                    if (integerPlace == 0) {
                        if (index >= 0)
                            out += QString::fromLatin1(integerDigits.data(), index + 1);
                    } else if (index >= 0) {
                        out += QLatin1Char(integerDigits[static_cast<std::size_t>(index)]);
                    }
                }
                ++integerPlace;
            } else {
                if (fractionShown[static_cast<std::size_t>(fractionPlace)])
                    out += QLatin1Char(fraction[static_cast<std::size_t>(fractionPlace)]);
                ++fractionPlace;
            }
            break;
        }
    }
    return out;
}

QString formatNumber(const DecimalNumber& number, const QString& pattern, const QString& general) {
    if (pattern.isEmpty())
        return general;
    const QStringList sections = splitSections(pattern);
    // The zero section is used only when it is present and not empty; otherwise zero goes through
    // the first section.
    if (number.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatMagnitude(number, parseSection(sections[2]));
    if (number.negative) {
        // A negative section formats the magnitude without a sign, so its own literals, such as
        // parentheses, mark the sign.
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return formatMagnitude(number, parseSection(sections[1]));
        return u'-' + formatMagnitude(number, parseSection(sections[0]));
    }
    return formatMagnitude(number, parseSection(sections[0]));
}

} // namespace

QString Format(double value, const QString& pattern) {
    // The decimal text of the value (15 significant digits) is what gets rounded.
    return formatNumber(detail::decimalOfDouble(value, 15), pattern, CStr(value));
}

QString Format(float value, const QString& pattern) {
    // A float keeps 7 significant digits, the same precision CStr uses for a single.
    return formatNumber(detail::decimalOfDouble(value, 7), pattern, CStr(value));
}

QString Format(const Currency& value, const QString& pattern) {
    DecimalNumber n = detail::decimalOfInteger(value.raw());
    // The raw count is in ten-thousandths: raw 12345 becomes digits of 12345 with the exponent
    // lowered by four, which is 1.2345.
    n.exponent -= 4;
    return formatNumber(n, pattern, value.toString());
}

QString Format(int value, const QString& pattern) {
    return Format(static_cast<qint64>(value), pattern);
}

QString Format(qint64 value, const QString& pattern) {
    return formatNumber(detail::decimalOfInteger(value), pattern, QString::number(value));
}

} // namespace platform::vb
