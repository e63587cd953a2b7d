#include "dataimport/read/csv_columns.h"

#include "dataimport/read/data_reader.h"
#include "dataimport/read/read_state.h"
#include "dataimport/read/read_texts.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <array>
#include <cstring>

namespace dataimport {

namespace vb = platform::vb;

namespace {

// Fills the field array of a split line from its first field on; whatever way the split ends (also by an
// error), the fields after the last one written are empty, as after a ReDim, without clearing them all first.
class FieldFiller {
public:
    explicit FieldFiller(vb::Array<QString>& fields)
        : fields_(fields) {
        if (!fields_.isAllocated() || fields_.lbound() != 0 || fields_.ubound() != ReadDataFieldLast)
            fields_.redim(0, ReadDataFieldLast);
    }
    ~FieldFiller() {
        for (int i = next_; i <= ReadDataFieldLast; ++i)
            fields_[i] = QString();
    }
    FieldFiller(const FieldFiller&) = delete;
    FieldFiller& operator=(const FieldFiller&) = delete;

    // Field i (ascending, each at most once); the fields skipped before it are emptied.
    void set(int i, const char* from, qsizetype size) {
        for (; next_ < i; ++next_)
            fields_[next_] = QString();
        next_ = i + 1;
        // The lines of a slip mostly repeat their header's fields, and a field left as the last split gave it
        // (the same text, not a copy) holds what decoding the same bytes again would give.
        Decoded& d = decoded()[std::size_t(i)];
        QString& field = fields_[i];
        if (d.valid && d.bytes.size() == size && std::memcmp(d.bytes.constData(), from, std::size_t(size)) == 0 &&
            field.size() == d.text.size() && field.constData() == d.text.constData())
            return;
        d.valid = false;
        field = decodeBytes(from, size);
        d.bytes.resize(size);
        if (size > 0)
            std::memcpy(d.bytes.data(), from, std::size_t(size));
        d.text = field;
        d.valid = true;
    }

private:
    // What each field was last decoded from, and the text it gave.
    struct Decoded {
        bool valid = false;
        QByteArray bytes;
        QString text;
    };
    static std::array<Decoded, ReadDataFieldLast + 1>& decoded() {
        static std::array<Decoded, ReadDataFieldLast + 1> kept;
        return kept;
    }

    vb::Array<QString>& fields_;
    int next_ = 0;
};

// How a walk over the fields of a line ended: stopped before the line's end (by `take`, the field count or the
// 81st field), at the line's end, or at the line's end inside a quoted field (a quote opened and never closed).
enum class WalkEnd { Stopped, LineEnd, QuoteOpen };

// The quote-aware walk over the fields of a CSV line: take(i, bytes, size) for each field in turn; the walk
// stops early when take returns false. Fields a line with quotes does not reach are not taken. The double quote
// at byte `plainQuoteAt` of the line, if any, is read as any other character.
template <class Take>
WalkEnd walkFields(const QByteArray& line, qint32 getCount, Take take, qsizetype plainQuoteAt = -1) {
    const char* begin = line.constData();
    const char* end = begin + line.size();
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    // Comma and double quote are single bytes that never occur inside a double-byte character, so the line is
    // split on its bytes and each field decoded on its own.
    if (std::find(begin, end, '"') == end) {
        int i = 0;
        const char* from = begin;
        for (const char* p = begin; p <= end && i <= ReadDataFieldLast; ++p) {
            if (p == end || *p == ',') {
                if (!take(i++, from, p - from))
                    return WalkEnd::Stopped;
                from = p + 1;
            }
        }
        return i > ReadDataFieldLast ? WalkEnd::Stopped : WalkEnd::LineEnd;
    }
    const auto isQuote = [&line, plainQuoteAt](const char* p) {
        return *p == '"' && p - line.constData() != plainQuoteAt;
    };
    QByteArray field;
    int i = 0;
    int quotes = 0;
    for (const char* p = begin; p < end; ++p) {
        const char c = *p;
        const bool quote = isQuote(p);
        // Inside quotes a doubled quote is one quote of the field, as spreadsheets write one.
        if (quote && quotes == 1 && p + 1 < end && isQuote(p + 1)) {
            field.append('"');
            ++p;
            continue;
        }
        if (quote)
            ++quotes;
        if (c == ',' && quotes == 0) {
            if (!take(i, field.constData(), field.size()))
                return WalkEnd::Stopped;
            field.clear();
            ++i;
            if (i > ReadDataFieldLast || (getCount != 0 && i >= getCount))
                return WalkEnd::Stopped;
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
    return quotes == 0 ? WalkEnd::LineEnd : WalkEnd::QuoteOpen;
}

// Field `index` as a walk gives it ("" when the walk does not reach it); how the walk ended.
WalkEnd fieldOf(const QByteArray& line, qint32 getCount, int index, QString& text, qsizetype plainQuoteAt = -1) {
    text.clear();
    return walkFields(
        line, getCount,
        [&text, index](int i, const char* from, qsizetype size) {
            if (i < index)
                return true;
            if (i == index)
                text = decodeBytes(from, size);
            return false;
        },
        plainQuoteAt);
}

} // namespace

bool Fnc_SetReadDataToDimString(const QByteArray& strPara_Data, qint32 LngPara_GetCount) {
    bool quoteLeftOpen = false;
    return Fnc_SetReadDataToDimString(strPara_Data, LngPara_GetCount, quoteLeftOpen);
}

bool Fnc_SetReadDataToDimString(const QByteArray& strPara_Data, qint32 LngPara_GetCount, bool& QuoteLeftOpen) {
    QuoteLeftOpen = false;
    try {
        FieldFiller fields(readState().ReadDataDimString);
        const WalkEnd end =
            walkFields(strPara_Data, LngPara_GetCount, [&fields](int i, const char* from, qsizetype size) {
                fields.set(i, from, size);
                return true;
            });
        QuoteLeftOpen = end == WalkEnd::QuoteOpen;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QStringList csvFieldsOf(const QByteArray& line) {
    QStringList fields;
    walkFields(line, 0, [&fields](int, const char* from, qsizetype size) {
        fields << decodeBytes(from, size);
        return true;
    });
    return fields;
}

QString csvKeyOf(const QByteArray& line, qint32 getCount, int index) {
    QString text;
    if (fieldOf(line, getCount, index, text) == WalkEnd::QuoteOpen) {
        // A quote is open only after the line's last double quote, which opened it.
        fieldOf(line, getCount, index, text, line.lastIndexOf('"'));
    }
    return text;
}

WriteResult setCsvBlock(slipwindow::Form1& form, qint32 DenpyouKind, ItemBlock Block, qint32 LngPara_LineNo,
                        CsvColumns columns) {
    WriteResult result;
    try {
        slipmodel::SlipModelState& sm = slipmodel::state();
        const slipmodel::DataLayOutHeader& header = sm.LayOutHeader;
        const qint32 style = header.LayOutStyle;
        const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(DenpyouKind, style);
        ReadState& rs = readState();
        const vb::Array<qint16>& map = rs.LayOutItemIndex[DenpyouKind];
        const bool dummy = header.DummyColumnOn != 0;
        const bool ownColumnsOnly = columns == CsvColumns::OwnBlock;
        fieldengine::FieldEngine& fields = form.fields();
        qint32 c = -1;
        for (int p = 0; p <= map.ubound(); ++p) {
            const qint16 item = map[p];
            const bool used = slipmodel::Fnc_GetLayOutItemUse(list, item) != 0;
            const ItemBox where = itemBoxOf(DenpyouKind, item);
            const bool own = where.block == Block;
            if (!ownColumnsOnly) {
                if (used || dummy)
                    ++c;
            } else if (own && (used || dummy)) {
                ++c;
                if (c == 0)
                    c = 1;
            }
            if (!own || !used)
                continue;
            const PlacedBox placed = placeItem(form, DenpyouKind, item, LngPara_LineNo);
            const QString& value = rs.ReadDataDimString[c];
            // A NUL in a field is no character of any value: a box would end the value at it.
            if (value.contains(QChar(u'\0')))
                noteRefusedText(placed, refusedValueText(form, placed, value, texts::nulWords()), result.notes);
            putReadValue(form, placed, value, result.notes);
            if (Block == ItemBlock::Head2)
                result.footerValues.push_back({placed.index, value, value});
        }
        if (DenpyouKind == 0 && Block == ItemBlock::Head1) {
            const QString digit = subTypeDigitOf(header.PrintDenpyou);
            if (!digit.isEmpty()) {
                platform::ui::TextBox& box = form.Txt_Head1_0(SubTypeBoxIndex);
                box.setText(digit);
                fields.Fnc_Text_T_LostFocus(box, SubTypeBoxIndex, 0);
            }
        }
    } catch (const std::exception& fault) {
        result.fail(fault);
    }
    return result;
}

} // namespace dataimport
