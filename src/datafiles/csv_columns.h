#pragma once

#include "common/text/csv_fields.h"
#include "datafiles/item_box_map.h"
#include "datafiles/read_layout.h"
#include "platform/vb/array.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <vector>

// CSV lines: the quote-aware split of a line into its 81 fields, and the columns a data layout reads its items from.
namespace datafiles {

// Fields of a CSV line: 0..80.
inline constexpr int ReadDataFieldLast = common::CsvFieldLast;

// What the walk of a whole line finds of its shape: the fields it holds (an empty last field counted), and the first
// field whose closing quote is followed by more of it (`"りんご"赤`): its column (-1: none) and its text as the line
// writes it, quotes and all.
struct CsvShape {
    qint32 fields = 0;
    qint32 strayQuoteColumn = -1;
    QString strayQuoteText;
};

// Splits CSV lines (Shift-JIS bytes) into their fields: trimmed as a whole, then cut at the commas outside double
// quotes; quotes are dropped but for a doubled quote inside quotes, which is one quote of the field
// (`"りんご""赤"""` is りんご"赤"), a field is never trimmed, text after a closing quote stays in its field, fields
// after the 81st are dropped and missing ones are empty. A splitter keeps what it decoded: a field whose bytes are
// those its column held in the line split before is the text decoded then, for the lines of a slip mostly repeat their
// header's fields.
class CsvSplitter {
public:
    // The line's fields into `fields` (0..80). A count `getCount` n > 0 lets a line with quotes stop after n fields.
    // `shape`, if given, is what the walk found of the line's shape. True when the split reached the end of the line
    // inside quotes: a quote opened and never closed (a stray inch mark, say) has taken the rest of the line into its
    // field, so the line's fields are not what it was written to hold.
    bool split(const QByteArray& line, qint32 getCount, platform::vb::Array<QString>& fields,
               CsvShape* shape = nullptr);

private:
    // What each field was last decoded from, and the text it gave.
    struct Decoded {
        bool valid = false;
        QByteArray bytes;
        QString text;
    };
    std::array<Decoded, ReadDataFieldLast + 1> decoded_;
};

// Field `index` (0..80) of the line as the split would give it; of a line whose quote is left open, as the split gives
// it with that quote read as a plain character: what tells the slip of such a line, which the read then refuses whole.
QString csvKeyOf(const QByteArray& line, qint32 getCount, int index);
// Whether field `index` (0..80) of the line ends at a comma, read as csvKeyOf reads it: not at the line's end, which
// may have cut it.
bool csvFieldEnded(const QByteArray& line, int index);
// The fields of the line as the split gives them (81 at most).
QStringList csvFieldsOf(const QByteArray& line);
// How many fields the line holds, as the split counts them (an empty last field counted), past the 81st too.
qint32 csvFieldCount(const QByteArray& line);

// A layout item and the column of a CSV line its value is read from.
struct ItemColumn {
    qint16 item = 0;
    qint32 column = -1; // -1: the item takes no column
    bool used = false;  // the layout reads the item
};

// The one walk over the column map of the layout's slip kind in its layout style (the items in the layout's column
// order): each item with its column. A position takes a column when its item is used or, with the layout's dummy
// columns (DummyColumnOn), when it is not. With `ownBlock` (a detail or footer record of a file told by its record
// marks) only the items of that block are walked, and they take the columns after the record's mark in column 0.
std::vector<ItemColumn> csvItemColumns(const ReadLayout& layout, ItemBlock ownBlock = ItemBlock::None);

// The CSV field that holds item `item` of the layout's slip kind, as a line of the layout's style carries it: the
// fields taken before it in the column map (every field of the map when the map holds no such item).
qint32 csvColumnOfItem(const ReadLayout& layout, qint16 item);

} // namespace datafiles
