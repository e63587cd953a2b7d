#pragma once

// What a record gives the boxes of a slip, as the record source of a layout value hands it out without a window: the
// values of a block, looked up by the box each reaches (itemBoxOf), as the slip builder would write them in order.

#include "datafiles/item_box_map.h"
#include "datafiles/read_layout.h"
#include "datafiles/record_source.h"

#include <QByteArray>
#include <QString>
#include <QtTest>
#include <memory>

namespace datafilestest {

// A record of the bytes as the source's fill reads it (a CSV line split into its fields).
inline datafiles::Record recordOf(datafiles::RecordSource& source, const QByteArray& bytes) {
    datafiles::Record record;
    record.bytes = bytes;
    record.at = 1;
    source.classify(record, datafiles::Pass::Fill);
    return record;
}

// The values a record of the bytes gives block `block`, through the layout's record source.
inline datafiles::BlockValues valuesOf(const datafiles::ReadLayout& layout, datafiles::ItemBlock block,
                                       const QByteArray& bytes) {
    const std::unique_ptr<datafiles::RecordSource> source = datafiles::RecordSource::of(layout);
    if (!source)
        qFatal("the layout reads no records");
    return source->values(recordOf(*source, bytes), block);
}

// What the values put into box `box` of the block of slip kind `kind` (for a detail block, the offset on its line; the
// department store's sub-type box takes its digit), the last value written there winning: the value, "<left>" for a
// box left with its own text, "<unreadable>" for a value that could not be made, "<none>" for a box no value reaches.
inline QString boxValue(const datafiles::BlockValues& values, int kind, datafiles::ItemBlock block, int box) {
    using Put = datafiles::ItemValue::Put;
    QString found = QStringLiteral("<none>");
    for (const datafiles::ItemValue& value : values.items) {
        if (value.put == Put::SubType) {
            if (kind == 0 && block == datafiles::ItemBlock::Head1 && box == slipmodel::SubTypeBoxIndex)
                found = value.value;
            continue;
        }
        const datafiles::ItemBox where = datafiles::itemBoxOf(kind, value.item);
        if (where.block != block || where.box != box)
            continue;
        found = value.put == Put::Leave        ? QStringLiteral("<left>")
                : value.put == Put::Unreadable ? QStringLiteral("<unreadable>")
                                               : value.value;
    }
    return found;
}

// The value of a layout item among a block's values (none: a default ItemValue of item -1).
inline datafiles::ItemValue itemValue(const datafiles::BlockValues& values, int item) {
    for (const datafiles::ItemValue& value : values.items) {
        if (value.item == item)
            return value;
    }
    return {};
}

} // namespace datafilestest
