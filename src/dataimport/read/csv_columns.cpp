#include "dataimport/read/csv_columns.h"

#include "common/csv_fields.h"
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

#include <algorithm>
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

// Field `index` as a walk gives it ("" when the walk does not reach it); how the walk ended.
common::CsvWalk fieldOf(const QByteArray& line, qint32 getCount, int index, QString& text,
                        qsizetype plainQuoteAt = -1) {
    text.clear();
    return common::walkCsvFields(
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
        const common::CsvWalk walk =
            common::walkCsvFields(strPara_Data, LngPara_GetCount, [&fields](int i, const char* from, qsizetype size) {
                fields.set(i, from, size);
                return true;
            });
        QuoteLeftOpen = walk.end == common::CsvWalkEnd::QuoteOpen;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QStringList csvFieldsOf(const QByteArray& line) {
    QStringList fields;
    common::walkCsvFields(line, 0, [&fields](int, const char* from, qsizetype size) {
        fields << decodeBytes(from, size);
        return true;
    });
    return fields;
}

QString csvKeyOf(const QByteArray& line, qint32 getCount, int index) {
    QString text;
    if (fieldOf(line, getCount, index, text).end == common::CsvWalkEnd::QuoteOpen) {
        // A quote is open only after the line's last double quote, which opened it.
        fieldOf(line, getCount, index, text, line.lastIndexOf('"'));
    }
    return text;
}

namespace {

// The items of block `block` of kind `kind` that a line gives a value, each with its column, in the column map's
// order: each(item, column). A position takes a column when its item is used or, with the layout's dummy columns, when
// it is not; with `columns` OwnBlock only the block's own positions count, after the record's mark in column 0.
template <class Each>
void eachColumnOf(qint32 kind, ItemBlock block, CsvColumns columns, Each each) {
    const slipmodel::SlipModelState& sm = slipmodel::state();
    const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind, sm.LayOutHeader.LayOutStyle);
    const vb::Array<qint16>& map = readState().LayOutItemIndex[kind];
    const bool dummy = sm.LayOutHeader.DummyColumnOn != 0;
    qint32 c = -1;
    for (int p = 0; p <= map.ubound(); ++p) {
        const qint16 item = map[p];
        const bool used = slipmodel::Fnc_GetLayOutItemUse(list, item) != 0;
        const bool own = itemBoxOf(kind, item).block == block;
        if (columns == CsvColumns::EveryItem) {
            if (used || dummy)
                ++c;
        } else if (own && (used || dummy)) {
            ++c;
            if (c == 0)
                c = 1;
        }
        if (own && used)
            each(item, c);
    }
}

} // namespace

CsvShape csvShapeOf(const QByteArray& line) {
    const common::CsvWalk walk = common::walkCsvFields(line, 0, [](int, const char*, qsizetype) { return true; });
    CsvShape shape;
    shape.fields = walk.fields;
    shape.strayQuoteColumn = walk.strayQuoteField;
    if (walk.strayQuoteField >= 0)
        shape.strayQuoteText = decodeBytes(line.constData() + walk.strayFrom, walk.straySize);
    return shape;
}

qint32 lastCsvColumn(qint32 DenpyouKind, ItemBlock Block, CsvColumns columns) {
    qint32 last = -1;
    eachColumnOf(DenpyouKind, Block, columns, [&last](qint16, qint32 c) { last = std::max(last, c); });
    return last;
}

WriteResult setCsvBlock(slipwindow::Form1& form, qint32 DenpyouKind, ItemBlock Block, qint32 LngPara_LineNo,
                        CsvColumns columns, const CsvShape& line) {
    WriteResult result;
    try {
        const ReadState& rs = readState();
        eachColumnOf(DenpyouKind, Block, columns, [&](qint16 item, qint32 c) {
            const PlacedBox placed = placeItem(form, DenpyouKind, item, LngPara_LineNo);
            const QString& value = rs.ReadDataDimString[c];
            // A NUL in a field is no character of any value: a box would end the value at it. A quote closed before
            // its field ends leaves the field otherwise than it was written.
            if (value.contains(QChar(u'\0')))
                noteRefusedText(placed, refusedValueText(form, placed, value, texts::nulWords()), result.notes);
            if (c == line.strayQuoteColumn)
                noteRefusedText(placed, refusedValueText(form, placed, line.strayQuoteText, texts::strayQuoteWords()),
                                result.notes);
            putReadValue(form, placed, value, result.notes, false, &result.sentNumbers);
            if (Block == ItemBlock::Head2)
                result.footerValues.push_back({placed.index, value, value});
        });
        const slipmodel::DataLayOutHeader& header = slipmodel::state().LayOutHeader;
        if (DenpyouKind == 0 && Block == ItemBlock::Head1) {
            const QString digit = subTypeDigitOf(header.PrintDenpyou);
            if (!digit.isEmpty()) {
                platform::ui::TextBox& box = form.Txt_Head1_0(SubTypeBoxIndex);
                box.setText(digit);
                form.fields().Fnc_Text_T_LostFocus(box, SubTypeBoxIndex, 0);
            }
        }
    } catch (const std::exception& fault) {
        result.fail(fault);
    }
    return result;
}

} // namespace dataimport
