#include "datafiles/csv_columns.h"

#include "common/text/csv_fields.h"
#include "datafiles/data_reader.h"
#include "slipmodel/tables/std_layouts.h"

#include <cstring>

namespace datafiles {

namespace vb = platform::vb;

bool CsvSplitter::split(const QByteArray& line, qint32 getCount, vb::Array<QString>& fields, CsvShape* shape) {
    if (!fields.isAllocated() || fields.lbound() != 0 || fields.ubound() != ReadDataFieldLast)
        fields.redim(0, ReadDataFieldLast);
    // A field that holds the text already (the same line's field split into the same fields before) is left as it is.
    const auto empty = [&fields](int i) {
        if (!fields[i].isNull())
            fields[i] = QString();
    };
    int next = 0;
    const common::CsvWalk walk =
        common::walkCsvFields(line, getCount, [this, &fields, &next, &empty](int i, const char* from, qsizetype size) {
            for (; next < i; ++next)
                empty(next);
            next = i + 1;
            Decoded& d = decoded_[std::size_t(i)];
            if (!d.valid || d.bytes.size() != size || std::memcmp(d.bytes.constData(), from, std::size_t(size)) != 0) {
                d.valid = false;
                d.text = decodeField(from, size);
                d.bytes.resize(size);
                if (size > 0)
                    std::memcpy(d.bytes.data(), from, std::size_t(size));
                d.valid = true;
            }
            if (fields[i].constData() != d.text.constData() || fields[i].size() != d.text.size())
                fields[i] = d.text;
            return true;
        });
    for (; next <= ReadDataFieldLast; ++next)
        empty(next);
    if (shape) {
        shape->fields = walk.fields;
        shape->strayQuoteColumn = walk.strayQuoteField;
        shape->strayQuoteText =
            walk.strayQuoteField >= 0 ? decodeBytes(line.constData() + walk.strayFrom, walk.straySize) : QString();
    }
    return walk.end == common::CsvWalkEnd::QuoteOpen;
}

namespace {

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
                text = decodeField(from, size);
            return false;
        },
        plainQuoteAt);
}

} // namespace

QStringList csvFieldsOf(const QByteArray& line) {
    QStringList fields;
    common::walkCsvFields(line, 0, [&fields](int, const char* from, qsizetype size) {
        fields << decodeField(from, size);
        return true;
    });
    return fields;
}

qint32 csvFieldCount(const QByteArray& line) {
    // Every comma outside quotes ends a field, the 81st's too; a doubled quote inside quotes opens and closes them.
    qint32 fields = 1;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            ++fields;
    }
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

bool csvFieldEnded(const QByteArray& line, int index) {
    // The walk stops at the field after it, which it reaches only past a comma.
    QString text;
    common::CsvWalk walk = fieldOf(line, 0, index + 1, text);
    if (walk.end == common::CsvWalkEnd::QuoteOpen)
        walk = fieldOf(line, 0, index + 1, text, line.lastIndexOf('"'));
    return walk.fields > index + 1;
}

std::vector<ItemColumn> csvItemColumns(const ReadLayout& layout, ItemBlock ownBlock) {
    std::vector<ItemColumn> columns;
    if (!layout.readsKind())
        return columns;
    const qint32 kind = layout.kind;
    const qint32 style = layout.header.LayOutStyle;
    const bool dummyColumns = layout.header.DummyColumnOn != 0;
    const slipmodel::DataLayOutItemList& list = layout.items();
    vb::Array<qint16> map;
    slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), list, map, qint16(style));
    qint32 c = -1;
    for (int p = 0; p <= map.ubound(); ++p) {
        const qint16 item = map[p];
        const bool used = slipmodel::Fnc_GetLayOutItemUse(list, item) != 0;
        if (ownBlock != ItemBlock::None && itemBoxOf(kind, item).block != ownBlock)
            continue;
        const bool takes = used || dummyColumns;
        if (takes) {
            ++c;
            // A record of a block of its own carries its items after its mark.
            if (ownBlock != ItemBlock::None && c == 0)
                c = 1;
        }
        columns.push_back({item, takes ? c : -1, used});
    }
    return columns;
}

qint32 csvColumnOfItem(const ReadLayout& layout, qint16 item) {
    // Positions that take a field before the item's; an item that holds no position counts them all.
    qint32 fields = 0;
    for (const ItemColumn& at : csvItemColumns(layout)) {
        if (at.item == item)
            break;
        if (at.column >= 0)
            ++fields;
    }
    return fields;
}

} // namespace datafiles
