/*
 * Reads CSV lines as records for both layout styles, in two passes over a file. In the count pass
 * a line is never split: only the wanted field is cut from the raw bytes with csvKeyOf, and the
 * last line counted is kept. The fill pass splits each line into readState().ReadDataDimString,
 * which the block setters here then write into the slip's boxes for the current slip kind.
 * endCount and settle leave the array as a full split of the last counted line would leave it,
 * unless a fill follows and splits its own lines. CsvKeySource tells slips apart by a key column
 * and recognises a title line; CsvMarkSource tells records apart by the mark in field 0.
 */
#include "dataimport/read/record_source_csv.h"

#include "common/sjis_text.h"
#include "dataimport/read/csv_columns.h"
#include "dataimport/read/data_reader.h"
#include "dataimport/read/fixed_values.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/item_box_map.h"
#include "dataimport/read/read_state.h"
#include "dataimport/read/read_texts.h"
#include "platform/text/cp932.h"
#include "platform/vb/strings.h"
#include "slipmodel/layout_item_names.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"

#include <algorithm>
#include <utility>

namespace dataimport {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

namespace {

// Columns 0..80, the fields a split fills; only these are cut from the raw line with csvKeyOf.
bool inFields(qint32 column) {
    return column >= 0 && column <= ReadDataFieldLast;
}

// A line of a file told by record mark (layout style 1) carries only its own block's items, after its mark, and
// a footer record is read only where the layout has a footer.
WriteResult headerOf(slipwindow::Form1& form, const CsvShape& line = {}) {
    const qint32 kind = slipmodel::state().NowDenpyouKind;
    // A kind outside 0..8 has no layout lists, so the setter writes nothing and returns an empty
    // result.
    if (kind < 0 || kind > 8)
        return {};
    // The 0 stands where detailOf passes its detail line number.
    return setCsvBlock(form, kind, ItemBlock::Head1, 0, CsvColumns::EveryItem, line);
}

WriteResult footerOf(slipwindow::Form1& form, bool marked, const CsvShape& line = {}) {
    try {
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        if (kind < 0 || kind > 8)
            return {};
        // Marked layout whose style-1 item list says there is no footer: nothing is written.
        if (marked && slipmodel::state().DataLayOutItemLists(kind, 1).FooterPresent == 0)
            return {};
        // A marked record holds only its own block's columns after the mark (OwnBlock); a style-0
        // line holds every item's column.
        return setCsvBlock(form, kind, ItemBlock::Head2, 0, marked ? CsvColumns::OwnBlock : CsvColumns::EveryItem,
                           line);
    } catch (const std::exception& fault) {
        // The exception becomes a failed result instead of unwinding through the read.
        return WriteResult().fail(fault);
    }
}

WriteResult detailOf(slipwindow::Form1& form, qint32 line, bool marked, const CsvShape& shape = {}) {
    try {
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        if (kind < 0 || kind > 8)
            return {};
        if (line < 1 || line > slipmodel::state().MeisaiGyouMax[kind])
            return {};
        return setCsvBlock(form, kind, ItemBlock::Meisai, line, marked ? CsvColumns::OwnBlock : CsvColumns::EveryItem,
                           shape);
    } catch (const std::exception& fault) {
        return WriteResult().fail(fault);
    }
}

bool markedLayout() {
    // Style 1 is the marked layout; any other value is read as keyed.
    return slipmodel::state().LayOutHeader.LayOutStyle == 1;
}

} // namespace

WriteResult Fnc_SetHeaderData(slipwindow::Form1& form) {
    // These setters pass no line shape (a default CsvShape) and work from the field array as it
    // stands.
    return headerOf(form);
}

WriteResult Fnc_SetFooterData(slipwindow::Form1& form) {
    // The style is taken from the loaded layout header here, whereas the source methods below use
    // their own style_.
    return footerOf(form, markedLayout());
}

WriteResult Fnc_SetMeisaiData(slipwindow::Form1& form, qint32 LngPara_LineNo) {
    return detailOf(form, LngPara_LineNo, markedLayout());
}

// ---- Both CSV sources ----

CsvSource::~CsvSource() {
    // Whatever ends the read, the field array is left as splitting every line read would leave it.
    settle();
}

QString CsvSource::recordName(qint64 number) const {
    return texts::lineName(number);
}

bool CsvSource::isText(const QByteArray& record) const {
    // Text means the whole line is valid CP932 (Shift-JIS).
    return platform::text::isValidCp932(record);
}

bool CsvSource::isBlank(const QByteArray& record) const {
    return isBlankLine(record);
}

qint32 CsvSource::skipped() const {
    return header_.SkipLines;
}

QString CsvSource::headerValue(const HeaderItem& item, const QByteArray&) const {
    const vb::Array<QString>& fields = readState().ReadDataDimString;
    // Reads the field array of the last split, not `record`; a column outside the array's bounds
    // gives "".
    return item.column >= 0 && item.column <= fields.ubound() ? fields[item.column] : QString();
}

QString CsvSource::slipNumber(const QByteArray& record, bool quoteOpen) const {
    const HeaderItem& item = slipNumberItem();
    // A layout with no slip number item (item < 0) has no number to give.
    if (item.item < 0)
        return QString();
    // A line that ended inside quotes has its number cut from the raw bytes, reading that quote as
    // a plain character, rather than taken from the split array.
    if (quoteOpen && inFields(item.column))
        return csvKeyOf(record, 0, item.column);
    return headerValue(item, record);
}

WriteResult CsvSource::writeHeader(slipwindow::Form1& form, const QByteArray& record) const {
    return headerOf(form, csvShapeOf(record));
}

WriteResult CsvSource::writeDetail(slipwindow::Form1& form, const QByteArray& record, qint32 line) const {
    // The record's CSV shape goes with the write, and the source's own style_ chooses OwnBlock or
    // EveryItem.
    return detailOf(form, line, style_ == 1, csvShapeOf(record));
}

WriteResult CsvSource::writeFooter(slipwindow::Form1& form, const QByteArray& record) const {
    return footerOf(form, style_ == 1, csvShapeOf(record));
}

QString CsvSource::cutFault(const QByteArray& record, const Record& found) const {
    const qint32 kind = slipmodel::state().NowDenpyouKind;
    // Only a record that the file ends inside can be cut short; any other record has no fault
    // here.
    if (!found.fileEndsInside || kind < 0 || kind > 8)
        return QString();
    // The last column the layout reads from a record of its kind: every block's of a line that carries the whole
    // slip, the block's own of a marked record.
    qint32 last = -1;
    // Style 0: one line carries header, details and footer, so the last column is the highest over
    // all three blocks.
    if (style_ == 0) {
        for (const ItemBlock block : {ItemBlock::Head1, ItemBlock::Meisai, ItemBlock::Head2})
            last = std::max(last, lastCsvColumn(kind, block, CsvColumns::EveryItem));
    } else if (found.role == Role::Start) {
        // A marked header record is still read by every Head1 item's column.
        last = lastCsvColumn(kind, ItemBlock::Head1, CsvColumns::EveryItem);
    } else {
        last = lastCsvColumn(kind, found.role == Role::Detail ? ItemBlock::Meisai : ItemBlock::Head2,
                             CsvColumns::OwnBlock);
    }
    const qint32 fields = csvShapeOf(record).fields;
    // Example: last column 9 and a line cut to 7 fields: 7 <= 9, so the fault text gets 7 and 10;
    // a line with 10 fields has none.
    return fields <= last ? texts::fileEndsInLine(fields, last + 1) : QString();
}

QString CsvSource::fieldOf(const QByteArray& line, qint32 column, Pass pass, bool& quoteOpen) {
    quoteOpen = false;
    // The count splits only up to countFields_ fields (0: all, 1 for the mark source); the fill
    // always splits the whole line.
    const qint32 getCount = pass == Pass::Count ? countFields_ : 0;
    if (pass == Pass::Count && inFields(column)) {
        // The line is kept so that endCount can leave the array as if it had been split.
        lastCounted_ = line;
        return csvKeyOf(line, getCount, column);
    }
    // The split replaces every field: a split still waiting is not needed.
    pendingSplit_ = QByteArray();
    // Fills ReadDataDimString from the line and sets quoteOpen when the line ends inside quotes.
    Fnc_SetReadDataToDimString(line, getCount, quoteOpen);
    // With an open quote the key is cut from the raw line, as in slipNumber; otherwise it is taken
    // from the split array.
    return quoteOpen && inFields(column) ? csvKeyOf(line, getCount, column) : readState().ReadDataDimString[column];
}

QString CsvSource::numberField(const QByteArray& line, qint32 column) {
    // Cut from the whole line (limit 0) whatever the pass; a column outside 0..80 gives "".
    return inFields(column) ? csvKeyOf(line, 0, column) : QString();
}

void CsvSource::endCount(bool fillFollows) {
    // Nothing counted since countBegins: there is no line to carry.
    if (lastCounted_.isNull())
        return;
    // The last counted line waits to be split: a fill that follows drops it in fieldOf, and
    // without a fill settle splits it now.
    pendingSplit_ = std::exchange(lastCounted_, QByteArray());
    if (!fillFollows)
        settle();
}

void CsvSource::settle() {
    if (!pendingSplit_.isNull())
        Fnc_SetReadDataToDimString(std::exchange(pendingSplit_, QByteArray()), countFields_);
}

// ---- By slip key ----

void CsvKeySource::prepare(qint32 kind) {
    // With DenpyouNoCheck on, the key is the column Fnc_GetDenpyouNoBuffStateNo gives; otherwise
    // it is the first field.
    keyColumn_ = header_.DenpyouNoCheck != 0 ? Fnc_GetDenpyouNoBuffStateNo() : 0;
    RecordSource::prepare(kind);
    if (kind < 0 || kind > 8)
        return;
    // The expected title of each column: the names of the layout's items, as the layout editor's sample writes them
    // in its first line ("ダミー列" for an item that takes a column unused).
    const slipmodel::DataLayOutItemList& list = slipmodel::state().DataLayOutItemLists(kind, 0);
    vb::Array<qint16> map;
    // map: column position -> layout item number for the kind's style-0 item list.
    slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), list, map, 0);
    const bool dummy = header_.DummyColumnOn != 0;
    for (int p = 0; p <= map.ubound(); ++p) {
        const qint16 item = map[p];
        const bool used = slipmodel::Fnc_GetLayOutItemUse(list, item) != 0;
        // With dummy columns off, an unused item is skipped and gets no entry in titles_.
        if (!used && !dummy)
            continue;
        QStringList names;
        if (!used) {
            names << u"ダミー列"_s;
        } else if (item >= list.Items.lbound() && item <= list.Items.ubound()) {
            // Accepted names: the item's own name with NULs cut and trimmed, the standard layout
            // name, and for item 0 also "データ確認".
            names << common::Fnc_StrNullCut(list.Items[item].ItemName.text(), common::TrimBoth)
                  << slipmodel::Fnc_GetLayOutItemName(kind, item, 0, 0);
            if (item == 0)
                names << u"データ確認"_s;
        }
        // An item with no names left keeps an empty list, which no field matches.
        names.removeAll(QString());
        titles_.push_back(names);
    }
}

bool CsvKeySource::isTitleLine(const QByteArray& record) const {
    // Every field that holds something is the name of the item of its column, two of them at least (one, for a
    // layout of one column).
    if (titles_.empty())
        return false;
    const QStringList fields = csvFieldsOf(record);
    qsizetype named = 0;
    for (qsizetype c = 0; c < fields.size(); ++c) {
        const QString field = vb::Trim(fields[c]);
        if (field.isEmpty())
            continue;
        // A field past the known columns, or not among its column's names, makes the line a data
        // line.
        if (std::size_t(c) >= titles_.size() || !titles_[std::size_t(c)].contains(field))
            return false;
        ++named;
    }
    // Example: three columns and the line "A,,B" with both names right: named 2 >= 2, a title
    // line; a one-column layout needs only 1.
    return named >= std::min<qsizetype>(2, qsizetype(titles_.size()));
}

Record CsvKeySource::classify(const QByteArray& record, Pass pass) {
    bool quoteOpen = false;
    const QString key = fieldOf(record, keyColumn_, pass, quoteOpen);
    // byKey classes the line by its key; quoteOpen is kept on the record so the slip can be
    // refused later.
    Record found = byKey(key);
    found.quoteOpen = quoteOpen;
    return found;
}

WriteResult CsvKeySource::writeFixedValues(slipwindow::Form1& form) const {
    // Style 0 writes the layout's fixed header values for the current kind.
    return setDefDataHeader(form, slipmodel::state().NowDenpyouKind);
}

QString CsvKeySource::countedNumberText(const QByteArray& record, const QString& key) const {
    const HeaderItem& item = slipNumberItem();
    // When the slip number lies in the checked key column, the key already read is the number;
    // otherwise it is cut from its own column.
    if (item.column == keyColumn_ && header_.DenpyouNoCheck != 0)
        return key;
    return numberField(record, item.column);
}

// ---- By record mark ----

void CsvMarkSource::prepare(qint32 kind) {
    // The kind's marks are read for CSV (false); a fault is kept in marksFault_.
    marksFault_ = marks_.read(kind, false);
    RecordSource::prepare(kind);
}

Record CsvMarkSource::classify(const QByteArray& record, Pass pass) {
    bool quoteOpen = false;
    // The mark is field 0; the count cuts only that field and splits at most one field
    // (countFields_ 1).
    const QString mark = fieldOf(record, 0, pass, quoteOpen);
    Record found = byMark(mark, pass);
    found.quoteOpen = quoteOpen;
    return found;
}

QString CsvMarkSource::passedOverNote() {
    // The passed-over records are named as lines.
    return marks_.passedOverNote(false, [this](qint64 n) { return recordName(n); });
}

QString CsvMarkSource::countedNumberText(const QByteArray& record, const QString&) const {
    // The number always comes from its own column, never from the mark.
    return numberField(record, slipNumberItem().column);
}

} // namespace dataimport
