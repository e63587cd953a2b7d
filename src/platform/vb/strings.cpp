/*
 * String functions with 1-based positions, built on QString. They raise run-time error 5 for a
 * negative count, a start below 1 or a negative length. Positions past the end give empty text or
 * 0 rather than an error. Searching and replacing are case-sensitive, the trim functions remove
 * spaces only (not tabs), and case mapping keeps the length of the text.
 */
#include "platform/vb/strings.h"

#include "platform/vb/runtime_error.h"

namespace platform::vb {

namespace {

void requireNonNegative(int n) {
    if (n < 0)
        raise(ErrInvalidCall);
}

// Simple (one-to-one) case mapping per code point, so that lengths never change.
template <class Map>
QString mapCase(const QString& s, Map map) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A valid surrogate pair is mapped as one code point and consumes both units; every other
        // unit goes through the single-unit path.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, s[i + 1]);
            const char32_t mapped = map(code);
            if (QChar::requiresSurrogates(mapped)) {
                out += QChar(QChar::highSurrogate(mapped));
                out += QChar(QChar::lowSurrogate(mapped));
            } else {
                out += c;
                out += s[i + 1];
            }
            ++i;
        } else {
            out += QChar(static_cast<char16_t>(map(c.unicode())));
        }
    }
    return out;
}

} // namespace

QString Left(const QString& s, int n) {
    requireNonNegative(n);
    return s.left(n);
}

QString Right(const QString& s, int n) {
    requireNonNegative(n);
    return s.right(n);
}

QString Mid(const QString& s, int start) {
    if (start < 1)
        raise(ErrInvalidCall);
    // A start past the end gives empty text: Mid("abc", 4) is "", while Mid("abc", 2) is "bc".
    return start > s.size() ? QString() : s.mid(start - 1);
}

// A length of -1 is an error like any other negative one: it is what a computed length such as
// InStr(...) - 1 gives when nothing was found.
QString Mid(const QString& s, int start, int len) {
    if (start < 1 || len < 0)
        raise(ErrInvalidCall);
    return start > s.size() ? QString() : s.mid(start - 1, len);
}

int InStr(const QString& s, const QString& find) {
    return InStr(1, s, find);
}

int InStr(int start, const QString& s, const QString& find) {
    if (start < 1)
        raise(ErrInvalidCall);
    // Empty text or a start past its end finds nothing, even for an empty search string; otherwise
    // an empty search string is found at start, so InStr(2, "abc", "") is 2.
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    const qsizetype at = s.indexOf(find, start - 1, Qt::CaseSensitive);
    // indexOf works 0-based from start - 1, and its result is turned back into a 1-based position,
    // with 0 meaning not found.
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString Trim(const QString& s) {
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from] == u' ')
        ++from;
    while (to > from && s[to - 1] == u' ')
        --to;
    // When nothing is trimmed, s is returned as is.
    return from == 0 && to == s.size() ? s : s.mid(from, to - from);
}

QString LTrim(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString UCase(const QString& s) {
    return mapCase(s, [](char32_t c) { return QChar::toUpper(c); });
}

QString LCase(const QString& s) {
    return mapCase(s, [](char32_t c) { return QChar::toLower(c); });
}

// The length counts UTF-16 units, so a character outside the BMP counts as 2.
int Len(const QString& s) {
    return static_cast<int>(s.size());
}

QString Space(int n) {
    requireNonNegative(n);
    // A count of 0 gives empty text; only a negative count raises an error.
    return QString(n, u' ');
}

QString String(int n, QChar c) {
    requireNonNegative(n);
    return QString(n, c);
}

QString Replace(const QString& s, const QString& find, const QString& with) {
    // An empty search string leaves the text unchanged.
    if (find.isEmpty())
        return s;
    QString out = s;
    out.replace(find, with, Qt::CaseSensitive);
    return out;
}

} // namespace platform::vb
