#pragma once

#include "platform/vb/currency.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_records.h"
#include "slipprinters/layout_rows.h"

#include <QString>
#include <QtGlobal>
#include <span>

namespace slipmodel {
struct DenpyouPrintInfoRecord;
}

// The values a slip printer places, read and formatted from a slip, apart from any printer: the slip printers
// hand them to Fnc_PrintItem, the print image draws them on the form's picture, the print-fit check tries them.
namespace slipprinters {

// The slip a layout reads: a header record and its detail lines, from index 0.
struct SlipSource {
    const slipmodel::DenpyouHeadRecord* head = nullptr;
    std::span<const slipmodel::DenpyouMeisaiRecord> lines;
};

// Detail lines of a buffer as a span; empty for an array that is not dimensioned from 0.
std::span<const slipmodel::DenpyouMeisaiRecord>
linesOf(const platform::vb::Array<slipmodel::DenpyouMeisaiRecord>& lines);
// The slip of a slip buffer: its header record and its detail lines.
SlipSource slipSourceOf(const slipmodel::SlipBuffer& slip);

// The block of the print rows that prints the items of a block of the slip model: header 1, the detail lines
// (Meisai), the footer (Head2).
Block blockOf(slipmodel::HeadKind block);

// Byte offset of box b of an item in its packed area: the slot of the print form type's slip kind, through the
// position table of the layout's slip kind. A slot that does not exist is run-time error 9.
qint32 itemOffset(qint32 kind, qint32 printDenpyou, Block block, int item, int box);
// The stored text of the box (right-trimmed; the empty text when it cannot be read).
QString itemText(const SlipSource& slip, qint32 kind, qint32 printDenpyou, Block block, int line, int item, int box);
// The stored amount of the item (0 when it cannot be read).
platform::vb::Currency itemAmount(const SlipSource& slip, qint32 kind, qint32 printDenpyou, Block block, int line,
                                  int item);

// The stored characters of a date field: DenpyouDate(k) or Type4Date.
QString dateFieldText(const slipmodel::DenpyouHeadRecord& head, DateField field);
// "yyyy/mm/dd" of a stored date, or the empty text for a blank or invalid one.
QString normalisedDate(const QString& stored);
// The year of a normalised date by rule and date style: the last two digits, the era year ("ee") or the era
// letter with it ("gee"). Empty for an empty date.
QString dateYearText(const QString& normalised, DateRule rule, qint16 dateStyle);
// The month and day of a normalised date (two digits each).
QString dateMonthText(const QString& normalised);
QString dateDayText(const QString& normalised);
// A stored date printed in one value by rule and date style.
QString wholeDateText(const QString& stored, DateRule rule, qint16 dateStyle);
// A stored date as six digits: year (Western or era, by rule and style), month and day without separators.
QString sixDigitDateText(const QString& stored, DateRule rule, qint16 dateStyle);
// Whether a row with this date-style condition applies.
bool styleApplies(StyleIs condition, qint16 dateStyle);

// Partner line k (1..) by the data layout's source: the print setting's name lines (0), the boxes of the
// slip's trading-partner item (1), none (any other value).
QString partnerLineText(const SlipSource& slip, qint32 kind, qint32 printDenpyou, qint16 priority,
                        const slipmodel::DenpyouPrintInfoRecord& info, int partnerItem, int k);

// The own slip number's halves: its first four characters, and the rest from the fifth.
QString slipNoFirstHalf(const slipmodel::DenpyouHeadRecord& head);
QString slipNoSecondHalf(const slipmodel::DenpyouHeadRecord& head);
// The number with check digit, cut at NUL and trimmed.
QString checkDigitNoText(const slipmodel::DenpyouHeadRecord& head);

// Codes from the masters, cut at NUL and trimmed; blank when the record cannot be read.
QString customerCodeText(qint32 tokuiRecNo);
QString goodsCodeText(qint32 syouhinRecNo);

} // namespace slipprinters
