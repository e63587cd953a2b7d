#pragma once

#include "datafiles/csv_columns.h"
#include "datafiles/record_source.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// CSV lines as records: split at the commas outside quotes into the record's fields (csv_columns.h), whose values the
// layout's columns give the slip's items. A line whose quote is never closed is told by its key as read with that
// quote taken for a plain character, and refuses its slip.
namespace datafiles {

class CsvSource : public RecordSource {
public:
    QString headerValue(const HeaderItem& item, const Record& record) const override;
    QString slipNumber(const Record& record) const override;
    // The values of the items of the block in the layout's columns, each field as it stands (a control character in
    // it is the builder's to refuse): the field whose quote closed before its end refuses its value; for slip kind
    // 0's header then the sub-type digit of the layout's print form type. A line told by its record mark (layout
    // style 1) carries only its own block's items, after its mark, and a footer record gives nothing where the layout
    // reads no footer. A column beyond the line's 81 fields stops the values there.
    BlockValues values(const Record& record, ItemBlock block) const override;

protected:
    // `countFields`: the fields the count walks a line with quotes up to (0: all).
    CsvSource(const ReadLayout& layout, qint32 countFields);
    // The record's field `column`, its key: the count reads that field alone; the fill splits the whole line into the
    // record's fields (and finds whether its quote is left open).
    void keyOf(Record& record, qint32 column, Pass pass);
    // What the fill measures of a line told (its role known) for the checks of its bounds: the fields the layout reads
    // from a line of its kind, and the first column whose NUL no item takes.
    void measure(Record& record) const;
    // A line of a slip (its role known) counted by its fields (RecordSource::countFields): whether it holds more of
    // them than the layout reads and than every line of its kind before it.
    bool countLine(Record& record, Pass pass);
    // Field `column` of the line as the count reads the slip number there; "" for a column beyond the line's fields.
    static QString numberField(const QByteArray& line, qint32 column);
    // The last column the layout reads from a record of its kind: every block's of a line that carries the whole slip,
    // the block's own of a marked record.
    qint32 lastColumnRead(const Record& record) const;
    // The name of the item the layout reads from column `column` ("" for none).
    QString itemOfColumn(qint32 column) const;

private:
    // The items of a block with the columns a record gives them, and the last of those columns.
    struct BlockColumns {
        std::vector<ItemColumn> items;
        qint32 last = -1;
    };
    const BlockColumns& columnsOf(ItemBlock block) const;
    // The first field of the line that holds a NUL that no item of the line's block takes its value from (or
    // ReadDataFieldLast + 1 for one after the last field split) into the record's reach; none: -1.
    void findNulColumn(Record& record) const;

    const qint32 countFields_;
    CsvSplitter splitter_;
    std::array<BlockColumns, 3> blocks_; // header 1, detail, footer
};

// Layout style 0: every line carries its slip's header, and a line whose slip key (the field of the slip number, or
// the first field) is not the line before's begins a slip.
class CsvKeySource final : public CsvSource {
public:
    explicit CsvKeySource(const ReadLayout& layout);

    bool isTitleLine(const Record& record) const override;
    void classify(Record& record, Pass pass) override;

protected:
    QString countedNumberText(const Record& record) const override;

private:
    // Where NUL bytes in the line may stand over a line end, the slip key of what follows them read as a line of its
    // own ("" for a line without NUL bytes).
    QString keyAfterNul(const Record& record) const;
    // A line ended before the fields the layout reads from it, its last field not empty; none else.
    std::optional<ShortLine> shortLine(const Record& record) const;

    qint32 keyColumn_ = 0;
    std::vector<QStringList> titles_; // the names of the columns, which a title line holds
};

// Layout style 1: the first field of a line is its record mark (header, detail, footer).
class CsvMarkSource final : public CsvSource {
public:
    explicit CsvMarkSource(const ReadLayout& layout);

    void classify(Record& record, Pass pass) override;

protected:
    QString countedNumberText(const Record& record) const override;
};

} // namespace datafiles
