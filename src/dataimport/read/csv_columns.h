#pragma once

#include "dataimport/read/item_box_map.h"
#include "dataimport/read/write_result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace slipwindow {
class Form1;
}

// CSV lines into slips: the quote-aware split of a line into the 81 fields of ReadDataDimString, and the setters
// that walk the layout's column order and write each field into its item's entry box, followed by that box's
// leave-field processing, exactly as keyed input.
namespace dataimport {

// Splits one CSV line (Shift-JIS bytes) into ReadDataDimString: trimmed as a whole, then cut at the commas
// outside double quotes; quotes are dropped but for a doubled quote inside quotes, which is one quote of the field
// (`"りんご""赤"""` is りんご"赤"), a field is never trimmed, text after a closing quote stays in its field, fields
// after the 81st are dropped and missing ones are empty. LngPara_GetCount n > 0 lets a line with quotes stop after n
// fields.
bool Fnc_SetReadDataToDimString(const QByteArray& strPara_Data, qint32 LngPara_GetCount);
// The same split; QuoteLeftOpen tells that it reached the end of the line inside quotes: a quote opened and never
// closed (a stray inch mark, say) has taken the rest of the line into its field, so the line's fields are not
// what it was written to hold.
bool Fnc_SetReadDataToDimString(const QByteArray& strPara_Data, qint32 LngPara_GetCount, bool& QuoteLeftOpen);
// Field `index` (0..80) of the line as that split would give it, without touching ReadDataDimString; of a line
// whose quote is left open, as the split gives it with that quote read as a plain character: what tells the slip
// of such a line, which the read then refuses whole.
QString csvKeyOf(const QByteArray& line, qint32 getCount, int index);
// The fields of the line as that split gives them (81 at most), without touching ReadDataDimString.
QStringList csvFieldsOf(const QByteArray& line);

// What the walk of a whole line finds of its shape: the fields it holds (an empty last field counted), and the first
// field whose closing quote is followed by more of it (`"りんご"赤`): its column (-1: none) and its text as the line
// writes it, quotes and all.
struct CsvShape {
    qint32 fields = 0;
    qint32 strayQuoteColumn = -1;
    QString strayQuoteText;
};
CsvShape csvShapeOf(const QByteArray& line);

// Which columns a CSV line gives a block's items: every item the column map counts (a line that carries the whole
// slip, and the header record of a marked file), or, after the record's mark in column 0, only those of the block
// (the detail and footer records of a marked file).
enum class CsvColumns { EveryItem, OwnBlock };

// The last column from which a line gives a block's items a value, as setCsvBlock reads them; -1 for none.
qint32 lastCsvColumn(qint32 DenpyouKind, ItemBlock Block, CsvColumns columns);

// The walk of one block of kind `DenpyouKind` over the fields of ReadDataDimString: the per-kind setter (one walk
// serves all nine kinds, which differ only in their item-to-box map); for slip kind 0's header then the sub-type
// digit of the layout's print form type. A field holding a NUL, or the field of `line` whose quote closed before its
// end, refuses its value (noted as putReadValue notes a value its box does not keep). What the boxes did not keep of
// the values comes back with the result, and the footer values and the detail numbers written; so does a failure that
// stopped the walk (a column beyond 80, a box the kind does not have): the boxes written before keep their texts, and
// the read refuses the slip.
WriteResult setCsvBlock(slipwindow::Form1& form, qint32 DenpyouKind, ItemBlock Block, qint32 LngPara_LineNo,
                        CsvColumns columns, const CsvShape& line = {});

} // namespace dataimport
