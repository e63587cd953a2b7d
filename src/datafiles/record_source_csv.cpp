#include "datafiles/record_source_csv.h"

#include "common/sjis_text.h"
#include "datafiles/data_reader.h"
#include "datafiles/read_texts.h"
#include "platform/text/cp932.h"
#include "platform/vb/strings.h"
#include "slipmodel/layout_item_names.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"

#include <algorithm>
#include <utility>

namespace dataimport {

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

void CsvSource::prepare() {
    RecordSource::prepare();
    if (kind_ < 0 || kind_ > 8)
        return;
    // The columns of each block's items: every item the column map counts (a line that carries the whole slip, and
    // the header record of a marked file), or, after the record's mark in column 0, only those of the block (the
    // detail and footer records of a marked file).
    const bool dummy = header_.DummyColumnOn != 0;
    const std::vector<ItemColumn> every = csvItemColumns(kind_, style_, dummy);
    for (const ItemBlock block : {ItemBlock::Head1, ItemBlock::Meisai, ItemBlock::Head2}) {
        const bool own = style_ == 1 && block != ItemBlock::Head1;
        BlockColumns& columns = blocks_[blockIndex(block)];
        for (const ItemColumn& at : own ? csvItemColumns(kind_, style_, dummy, block) : every) {
            if (!at.used || itemBoxOf(kind_, at.item).block != block)
                continue;
            columns.items.push_back(at);
            columns.last = std::max(columns.last, at.column);
        }
    }
}

const CsvSource::BlockColumns& CsvSource::columnsOf(ItemBlock block) const {
    return blocks_[blockIndex(block)];
}

QString CsvSource::recordName(qint64 number) const {
    return texts::lineName(number);
}

bool CsvSource::isText(const Record& record) const {
    return platform::text::isValidCp932(record.bytes);
}

bool CsvSource::isBlank(const QByteArray& record) const {
    return isBlankLine(record);
}

qint32 CsvSource::skipped() const {
    return header_.SkipLines;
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
        if (kind_ < 0 || kind_ > 8)
            return values;
        if (block == ItemBlock::Head2 && style_ == 1 &&
            slipmodel::state().DataLayOutItemLists(kind_, 1).FooterPresent == 0)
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
            // A NUL in a field is no character of any value: a box would end the value at it. A quote closed before
            // its field ends leaves the field otherwise than it was written.
            if (field.contains(QChar(u'\0')))
                value.faults.push_back({field, texts::nulWords()});
            if (at.column == record.csv.strayQuoteColumn)
                value.faults.push_back({record.csv.strayQuoteText, texts::strayQuoteWords()});
        }
        if (kind_ == 0 && block == ItemBlock::Head1)
            addSubTypeDigit(slipmodel::subTypeDigitOf(header_.PrintDenpyou), values.items);
    } catch (const std::exception& fault) {
        values.fail(fault);
    }
    return values;
}

QString CsvSource::cutFault(const Record& record) const {
    if (!record.fileEndsInside || kind_ < 0 || kind_ > 8)
        return QString();
    // The last column the layout reads from a record of its kind: every block's of a line that carries the whole
    // slip, the block's own of a marked record.
    qint32 last = -1;
    if (style_ == 0) {
        for (const BlockColumns& columns : blocks_)
            last = std::max(last, columns.last);
    } else {
        last = columnsOf(record.role == Role::Start    ? ItemBlock::Head1
                         : record.role == Role::Detail ? ItemBlock::Meisai
                                                       : ItemBlock::Head2)
                   .last;
    }
    const qint32 fields = record.csv.fields;
    return fields <= last ? texts::fileEndsInLine(fields, last + 1) : QString();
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

void CsvKeySource::prepare() {
    // The slip key: the field of the slip number of the layout's print form type, or the first field.
    const slipmodel::SlipModelState& sm = slipmodel::state();
    const bool dummy = header_.DummyColumnOn != 0;
    if (header_.DenpyouNoCheck != 0) {
        const qint32 numberKind = slipmodel::kindOfPrintDenpyou(sm.DispPrintDenpyou);
        keyColumn_ = csvColumnOfItem(numberKind, header_.LayOutStyle, dummy, slipmodel::slipNumberItemOf(numberKind));
    }
    CsvSource::prepare();
    if (kind_ < 0 || kind_ > 8)
        return;
    // The expected title of each column: the names of the layout's items, as the layout editor's sample writes them
    // in its first line ("ダミー列" for an item that takes a column unused).
    const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind_, 0);
    for (const ItemColumn& at : csvItemColumns(kind_, 0, dummy)) {
        if (at.column < 0)
            continue;
        const qint16 item = at.item;
        QStringList names;
        if (!at.used) {
            names << u"ダミー列"_s;
        } else if (item >= list.Items.lbound() && item <= list.Items.ubound()) {
            names << common::Fnc_StrNullCut(list.Items[item].ItemName.text(), common::TrimBoth)
                  << slipmodel::Fnc_GetLayOutItemName(kind_, item, 0, 0);
            if (item == 0)
                names << u"データ確認"_s;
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
    byKey(record);
}

QString CsvKeySource::countedNumberText(const Record& record) const {
    const HeaderItem& item = slipNumberItem();
    if (item.column == keyColumn_ && header_.DenpyouNoCheck != 0)
        return record.mark;
    return numberField(record.bytes, item.column);
}

// ---- By record mark ----

void CsvMarkSource::prepare() {
    marksFault_ = marks_.read(kind_, false);
    CsvSource::prepare();
}

void CsvMarkSource::classify(Record& record, Pass pass) {
    keyOf(record, 0, pass);
    byMark(record, pass);
}

QString CsvMarkSource::passedOverNote() {
    return marks_.passedOverNote(false, [this](qint64 n) { return recordName(n); });
}

QString CsvMarkSource::countedNumberText(const Record& record) const {
    return numberField(record.bytes, slipNumberItem().column);
}

} // namespace dataimport
