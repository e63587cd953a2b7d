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

// What a walk found: how it ended, the fields the line holds as far as the walk went (commas outside quotes plus one,
// an empty last field counted; at most 81), and the first field whose closing quote is followed by more of the field
// (`"りんご"赤`): the field's number and where its bytes or characters stand in the line, quotes and all (-1: none).
struct CsvWalk {
    CsvWalkEnd end = CsvWalkEnd::LineEnd;
    int fields = 0;
    int strayQuoteField = -1;
    qsizetype strayFrom = 0;
    qsizetype straySize = 0;
};

// The walk over the fields of a CSV line, a QByteArray or a QString: take(i, from, size) for each field in turn,
// and the walk stops early when take returns false. The line is trimmed of blanks as a whole, then cut at the commas
// outside double quotes; quotes are dropped but for a doubled quote inside quotes, which is one quote of the field,
// as spreadsheets write one; a field is never trimmed, and text after a closing quote stays in its field (the walk
// says where: a quote closed before its field ends). A line without quotes gives every field up to the 81st,
// `getCount` aside; in a line with quotes a count n > 0 stops the walk after n fields, and an empty last field is not
// taken. The double quote at index `plainQuoteAt` of the line, if any, is read as any other character.
template <class Text, class Take>
CsvWalk walkCsvFields(const Text& line, qint32 getCount, Take take, qsizetype plainQuoteAt = -1) {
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
    CsvWalk walk;
    // Comma and double quote never occur inside a double-byte Shift-JIS character, so bytes split as text does.
    if (std::find(begin, end, quoteMark) == end) {
        int i = 0;
        const Char* from = begin;
        for (const Char* p = begin; p <= end && i <= CsvFieldLast; ++p) {
            if (p == end || *p == comma) {
                walk.fields = i + 1;
                if (!take(i++, from, p - from)) {
                    walk.end = CsvWalkEnd::Stopped;
                    return walk;
                }
                from = p + 1;
            }
        }
        walk.end = i > CsvFieldLast ? CsvWalkEnd::Stopped : CsvWalkEnd::LineEnd;
        return walk;
    }
    const auto isQuote = [&line, plainQuoteAt, quoteMark](const Char* p) {
        return *p == quoteMark && p - line.constData() != plainQuoteAt;
    };
    // The field's first character, and whether a quote that closed in it was followed by more of it.
    const Char* fieldFrom = begin;
    bool closed = false;
    bool stray = false;
    const auto fieldEnds = [&](const Char* at) {
        if (stray && walk.strayQuoteField < 0) {
            walk.strayQuoteField = walk.fields - 1;
            walk.strayFrom = fieldFrom - line.constData();
            walk.straySize = at - fieldFrom;
        }
        fieldFrom = at + 1;
        closed = stray = false;
    };
    Text field;
    int i = 0;
    int quotes = 0;
    walk.fields = 1;
    for (const Char* p = begin; p < end; ++p) {
        const Char c = *p;
        const bool quote = isQuote(p);
        if (closed && !(c == comma && quotes == 0))
            stray = true;
        closed = false;
        if (quote && quotes == 1 && p + 1 < end && isQuote(p + 1)) {
            field.append(quoteMark);
            ++p;
            continue;
        }
        if (quote)
            ++quotes;
        if (c == comma && quotes == 0) {
            fieldEnds(p);
            if (!take(i, field.constData(), field.size())) {
                walk.end = CsvWalkEnd::Stopped;
                return walk;
            }
            field.clear();
            ++i;
            if (i > CsvFieldLast || (getCount != 0 && i >= getCount)) {
                walk.end = CsvWalkEnd::Stopped;
                return walk;
            }
            walk.fields = i + 1;
        } else if (quotes == 0) {
            field.append(c);
        } else if (quotes == 1) {
            if (!quote)
                field.append(c);
        } else {
            // The closing quote.
            quotes = 0;
            closed = true;
        }
    }
    fieldEnds(end);
    if (!field.isEmpty())
        take(i, field.constData(), field.size());
    walk.end = quotes == 0 ? CsvWalkEnd::LineEnd : CsvWalkEnd::QuoteOpen;
    return walk;
}

} // namespace common
