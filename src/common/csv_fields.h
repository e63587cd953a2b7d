#pragma once

#include <QtGlobal>
#include <algorithm>
#include <type_traits>

// The one reading of a CSV line's fields, for the data read (on the line's Shift-JIS bytes) and for the layout
// editor's sample (on the decoded text): a sample shows the fields the read will take.
namespace common {

// Fields of a CSV line: 0..80.
inline constexpr int CsvFieldLast = 80;

// How a walk over the fields of a line ended: stopped before the line's end (by `take`, the field count or the
// 81st field), at the line's end, or at the line's end inside a quoted field (a quote opened and never closed).
enum class CsvWalkEnd { Stopped, LineEnd, QuoteOpen };

// The walk over the fields of a CSV line, a QByteArray or a QString: take(i, from, size) for each field in turn,
// and the walk stops early when take returns false. The line is trimmed of blanks as a whole, then cut at the commas
// outside double quotes; quotes are dropped but for a doubled quote inside quotes, which is one quote of the field,
// as spreadsheets write one; a field is never trimmed, and text after a closing quote stays in its field. A line
// without quotes gives every field up to the 81st, `getCount` aside; in a line with quotes a count n > 0 stops the
// walk after n fields, and an empty last field is not taken. The double quote at index `plainQuoteAt` of the line,
// if any, is read as any other character.
template <class Text, class Take>
CsvWalkEnd walkCsvFields(const Text& line, qint32 getCount, Take take, qsizetype plainQuoteAt = -1) {
    using Char = std::remove_cvref_t<decltype(*line.constData())>;
    constexpr Char blank = Char(u' ');
    constexpr Char comma = Char(u',');
    constexpr Char quoteMark = Char(u'"');
    const Char* begin = line.constData();
    const Char* end = begin + line.size();
    while (begin < end && *begin == blank)
        ++begin;
    while (end > begin && end[-1] == blank)
        --end;
    // Comma and double quote never occur inside a double-byte Shift-JIS character, so bytes split as text does.
    if (std::find(begin, end, quoteMark) == end) {
        int i = 0;
        const Char* from = begin;
        for (const Char* p = begin; p <= end && i <= CsvFieldLast; ++p) {
            if (p == end || *p == comma) {
                if (!take(i++, from, p - from))
                    return CsvWalkEnd::Stopped;
                from = p + 1;
            }
        }
        return i > CsvFieldLast ? CsvWalkEnd::Stopped : CsvWalkEnd::LineEnd;
    }
    const auto isQuote = [&line, plainQuoteAt, quoteMark](const Char* p) {
        return *p == quoteMark && p - line.constData() != plainQuoteAt;
    };
    Text field;
    int i = 0;
    int quotes = 0;
    for (const Char* p = begin; p < end; ++p) {
        const Char c = *p;
        const bool quote = isQuote(p);
        if (quote && quotes == 1 && p + 1 < end && isQuote(p + 1)) {
            field.append(quoteMark);
            ++p;
            continue;
        }
        if (quote)
            ++quotes;
        if (c == comma && quotes == 0) {
            if (!take(i, field.constData(), field.size()))
                return CsvWalkEnd::Stopped;
            field.clear();
            ++i;
            if (i > CsvFieldLast || (getCount != 0 && i >= getCount))
                return CsvWalkEnd::Stopped;
        } else if (quotes == 0) {
            field.append(c);
        } else if (quotes == 1) {
            if (!quote)
                field.append(c);
        } else {
            // The closing quote.
            quotes = 0;
        }
    }
    if (!field.isEmpty())
        take(i, field.constData(), field.size());
    return quotes == 0 ? CsvWalkEnd::LineEnd : CsvWalkEnd::QuoteOpen;
}

} // namespace common
