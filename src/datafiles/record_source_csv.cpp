#include "datafiles/record_source_csv.h"

#include "common/text/csv_fields.h"
#include "common/text/sjis_text.h"
#include "datafiles/data_reader.h"
#include "datafiles/read_texts.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/vb/strings.h"
#include "slipmodel/tables/layout_item_names.h"
#include "slipmodel/tables/slip_catalogue_tables.h"
#include "slipmodel/tables/std_layouts.h"

#include <algorithm>
#include <utility>

namespace datafiles {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

namespace {

bool inFields(qint32 column) {
    return column >= 0 && column <= ReadDataFieldLast;
}

std::size_t blockIndex(ItemBlock block) {
    return block == ItemBlock::Meisai ? 1 : block == ItemBlock::Head2 ? 2 : 0;
}

} // namespace

// ---- Both CSV sources ----

CsvSource::CsvSource(const ReadLayout& layout, qint32 countFields)
    : RecordSource(layout)
    , countFields_(countFields) {
    if (!layout_.readsKind())
        return;
    // The columns of each block's items: every item the column map counts (a line that carries the whole slip, and
    // the header record of a marked file), or, after the record's mark in column 0, only those of the block (the
    // detail and footer records of a marked file).
    const std::vector<ItemColumn> every = csvItemColumns(layout_);
    for (const ItemBlock block : {ItemBlock::Head1, ItemBlock::Meisai, ItemBlock::Head2}) {
        const bool own = layout_.header.LayOutStyle == 1 && block != ItemBlock::Head1;
        BlockColumns& columns = blocks_[blockIndex(block)];
        for (const ItemColumn& at : own ? csvItemColumns(layout_, block) : every) {
            if (!at.used || itemBoxOf(layout_.kind, at.item).block != block)
                continue;
            columns.items.push_back(at);
            columns.last = std::max(columns.last, at.column);
        }
    }
}

const CsvSource::BlockColumns& CsvSource::columnsOf(ItemBlock block) const {
    return blocks_[blockIndex(block)];
}

QString CsvSource::headerValue(const HeaderItem& item, const Record& record) const {
    const vb::Array<QString>& fields = record.fields;
    return fields.isAllocated() && item.column >= 0 && item.column <= fields.ubound() ? fields[item.column] : QString();
}

QString CsvSource::slipNumber(const Record& record) const {
    const HeaderItem& item = slipNumberItem();
    if (item.item < 0)
        return QString();
    if (record.quoteOpen && inFields(item.column))
        return csvKeyOf(record.bytes, 0, item.column);
    return headerValue(item, record);
}

BlockValues CsvSource::values(const Record& record, ItemBlock block) const {
    BlockValues values;
    try {
        if (!layout_.readsKind())
            return values;
        if (block == ItemBlock::Head2 && layout_.header.LayOutStyle == 1 && layout_.items(1).FooterPresent == 0)
            return values;
        const std::vector<ItemColumn>& columns = columnsOf(block).items;
        values.items.reserve(columns.size() + 1);
        for (const ItemColumn& at : columns) {
            const QString& field = record.fields[at.column];
            ItemValue& value = values.items.emplace_back();
            value.item = at.item;
            value.value = field;
            value.read = field;
            value.given = true;
            value.sendsNumber = true;
            // A quote closed before its field ends leaves the field otherwise than it was written.
            if (at.column == record.csv.strayQuoteColumn)
                value.faults.push_back({record.csv.strayQuoteText, texts::strayQuoteWords()});
        }
        if (layout_.kind == 0 && block == ItemBlock::Head1)
            addSubTypeDigit(slipmodel::subTypeDigitOf(layout_.printDenpyou), values.items);
    } catch (const std::exception& fault) {
        values.fail(fault);
    }
    return values;
}

void CsvSource::measure(Record& record) const {
    if (!layout_.readsKind() || record.role == Role::Stray || record.role == Role::PassedOver)
        return;
    record.reach.read = lastColumnRead(record) + 1;
    measureFields(record);
    findNulColumn(record);
    if (record.utf8 || !std::any_of(record.bytes.cbegin(), record.bytes.cend(), [](char c) { return c & 0x80; }))
        return;
    common::walkCsvFields(record.bytes, 0, [&record](int i, const char* from, qsizetype size) {
        if (!common::isUtf8Text(from, size))
            return true;
        record.reach.utf8Field = i;
        return false;
    });
}

bool CsvSource::countLine(Record& record, Pass pass) {
    if (!layout_.readsKind() || record.role == Role::Stray || record.role == Role::PassedOver)
        return false;
    // The count reads a line's key alone: its fields are counted here.
    if (pass == Pass::Count)
        record.csv.fields = std::min(csvFieldCount(record.bytes), ReadDataFieldLast + 1);
    record.reach.read = lastColumnRead(record) + 1;
    return countFields(record, pass);
}

void CsvSource::findNulColumn(Record& record) const {
    if (!record.bytes.contains('\0') || !record.fields.isAllocated())
        return;
    // A NUL in a field whose value the slip takes is refused with its item by the slip's boxes, as every control
    // character is; one in any other field is the line's: a CSV line holds no padding.
    std::array<bool, ReadDataFieldLast + 1> taken{};
    const auto take = [&](ItemBlock block) {
        for (const ItemColumn& at : columnsOf(block).items) {
            if (inFields(at.column))
                taken[std::size_t(at.column)] = true;
        }
    };
    // The first line of a slip told by its key gives every block; a later one only its detail line, its header
    // and footer values being compared with the first line's. A marked record gives its own block.
    if (layout_.header.LayOutStyle == 0) {
        take(ItemBlock::Meisai);
        if (record.role == Role::Start) {
            take(ItemBlock::Head1);
            take(ItemBlock::Head2);
        }
    } else {
        take(record.role == Role::Start    ? ItemBlock::Head1
             : record.role == Role::Detail ? ItemBlock::Meisai
                                           : ItemBlock::Head2);
    }
    qsizetype inColumns = 0;
    for (qint32 c = record.fields.lbound(); c <= record.fields.ubound(); ++c) {
        const QString& field = record.fields[c];
        const qsizetype nuls = field.count(QChar(u'\0'));
        inColumns += nuls;
        if (nuls > 0 && !(inFields(c) && taken[std::size_t(c)])) {
            record.reach.nulColumn = c;
            record.reach.nulValue = field;
            return;
        }
    }
    // The fields after the last the split keeps are not read at all.
    if (record.bytes.count('\0') > inColumns)
        record.reach.nulColumn = ReadDataFieldLast + 1;
}

qint32 CsvSource::lastColumnRead(const Record& record) const {
    qint32 last = -1;
    if (layout_.header.LayOutStyle == 0) {
        for (const BlockColumns& columns : blocks_)
            last = std::max(last, columns.last);
        return last;
    }
    return columnsOf(record.role == Role::Start    ? ItemBlock::Head1
                     : record.role == Role::Detail ? ItemBlock::Meisai
                                                   : ItemBlock::Head2)
        .last;
}

QString CsvSource::itemOfColumn(qint32 column) const {
    for (const BlockColumns& columns : blocks_) {
        for (const ItemColumn& at : columns.items) {
            if (at.column == column)
                return itemName(at.item);
        }
    }
    return QString();
}

void CsvSource::keyOf(Record& record, qint32 column, Pass pass) {
    const qint32 getCount = pass == Pass::Count ? countFields_ : 0;
    if (pass == Pass::Count && inFields(column)) {
        record.mark = csvKeyOf(record.bytes, getCount, column);
        return;
    }
    record.quoteOpen = splitter_.split(record.bytes, getCount, record.fields, &record.csv);
    record.mark =
        record.quoteOpen && inFields(column) ? csvKeyOf(record.bytes, getCount, column) : record.fields[column];
}

QString CsvSource::numberField(const QByteArray& line, qint32 column) {
    return inFields(column) ? csvKeyOf(line, 0, column) : QString();
}

// ---- By slip key ----

CsvKeySource::CsvKeySource(const ReadLayout& layout)
    : CsvSource(layout, 0) {
    // The slip key: the field of the slip number of the read's slip kind, or the first field.
    if (layout_.header.DenpyouNoCheck != 0)
        keyColumn_ = csvColumnOfItem(layout_, layout_.slipNumberItem());
    if (!layout_.readsKind())
        return;
    // The expected title of each column: the names of the layout's items, as the layout editor's sample writes them
    // in its first line ("ダミー列" for an item that takes a column unused).
    const slipmodel::DataLayOutItemList& list = layout_.items(0);
    for (const ItemColumn& at : csvItemColumns(layout_)) {
        if (at.column < 0)
            continue;
        const qint16 item = at.item;
        QStringList names;
        if (!at.used) {
            names << slipmodel::dummyColumnTitle();
        } else if (item >= list.Items.lbound() && item <= list.Items.ubound()) {
            names << common::Fnc_StrNullCut(list.Items[item].ItemName.text(), common::TrimBoth)
                  << slipmodel::Fnc_GetLayOutItemName(layout_.kind, item, 0, 0);
            if (item == 0)
                names << slipmodel::dataCheckTitle();
        }
        names.removeAll(QString());
        titles_.push_back(names);
    }
}

bool CsvKeySource::isTitleLine(const Record& record) const {
    // Every field that holds something is the name of the item of its column, two of them at least (one, for a
    // layout of one column).
    if (titles_.empty())
        return false;
    const QStringList fields = csvFieldsOf(record.bytes);
    qsizetype named = 0;
    for (qsizetype c = 0; c < fields.size(); ++c) {
        const QString field = vb::Trim(fields[c]);
        if (field.isEmpty())
            continue;
        if (std::size_t(c) >= titles_.size() || !titles_[std::size_t(c)].contains(field))
            return false;
        ++named;
    }
    return named >= std::min<qsizetype>(2, qsizetype(titles_.size()));
}

void CsvKeySource::classify(Record& record, Pass pass) {
    keyOf(record, keyColumn_, pass);
    record.slipUnread = record.fileEndsInside && inFields(keyColumn_) && !csvFieldEnded(record.bytes, keyColumn_);
    if (pass == Pass::Fill)
        record.moreKey = keyAfterNul(record);
    // Every line of the file is a line of a slip here, whichever role its key gives it.
    record.role = Role::Detail;
    const bool longer = countLine(record, pass);
    byKey(record, longer && !record.quoteOpen);
    fieldsOfSlip(record, pass);
    if (pass == Pass::Fill) {
        measure(record);
        record.reach.shortLine = shortLine(record);
        readJoinedRest(record, keyColumn_);
    }
}

QString CsvKeySource::keyAfterNul(const Record& record) const {
    if (record.quoteOpen || !record.fields.isAllocated() || !record.bytes.contains('\0'))
        return QString();
    // NUL bytes written over a line end join the line after it to this one: its fields go on from the field that
    // holds the last of them, the rest of that field being its first.
    qint32 last = -1;
    for (qint32 c = record.fields.lbound(); c <= record.fields.ubound(); ++c) {
        if (record.fields[c].contains(QChar(u'\0')))
            last = c;
    }
    if (last < 1 || last + keyColumn_ > record.fields.ubound())
        return QString();
    const QString& field = record.fields[last + keyColumn_];
    return keyColumn_ == 0 ? field.mid(field.lastIndexOf(QChar(u'\0')) + 1) : field;
}

std::optional<ShortLine> CsvKeySource::shortLine(const Record& record) const {
    const qint32 fields = record.csv.fields;
    if (record.fileEndsInside || record.quoteOpen || !record.fields.isAllocated() || fields <= 0 ||
        fields > lastColumnRead(record) || fields - 1 > record.fields.ubound())
        return std::nullopt;
    const QString& value = record.fields[fields - 1];
    if (vb::Trim(value).isEmpty())
        return std::nullopt;
    return ShortLine{record.at, fields, fields - 1, value, record.mark, itemOfColumn(fields - 1)};
}

QString CsvKeySource::countedNumberText(const Record& record) const {
    const HeaderItem& item = slipNumberItem();
    if (item.column == keyColumn_ && layout_.header.DenpyouNoCheck != 0)
        return record.mark;
    return numberField(record.bytes, item.column);
}

// ---- By record mark ----

CsvMarkSource::CsvMarkSource(const ReadLayout& layout)
    : CsvSource(layout, 1) {
    marksFault_ = marks_.read(layout_, false);
}

void CsvMarkSource::classify(Record& record, Pass pass) {
    keyOf(record, 0, pass);
    byMark(record, pass);
    countLine(record, pass);
    fieldsOfSlip(record, pass);
    if (pass == Pass::Fill) {
        measure(record);
        readJoinedRest(record, 0);
    }
}

QString CsvMarkSource::countedNumberText(const Record& record) const {
    return numberField(record.bytes, slipNumberItem().column);
}

} // namespace datafiles
