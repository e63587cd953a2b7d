#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rows of the print position dialog's item list and its date styles: row r is print item r, so a row's
// offsets and tick are the values the slip printers look up for that item.
namespace printing {

// The name every row has that stands for no item of its own; such a row is never ticked.
QString noItemRowName();

// Row names of a print form type: row 0, then the items of its slip kind's header-1, detail and footer item
// definitions in list order (titles cut at a NUL and trimmed, some shown under another name). Slip kind 8
// takes the header lists of slip kind 7. Empty for a type without a slip kind.
QStringList printItemRowNames(qint32 PrintDenpyou);

// The date styles offered for a print form type; the index of an entry is the stored style.
QStringList dateStyleNames(qint32 PrintDenpyou);

// Parts of a row text, widths in bytes of the Shift-JIS form: the name followed by blanks and cut to 34 bytes;
// an offset text right-aligned in 7 bytes, formatted "####0.0" first by rowOffsetPart (a text that is no number
// as it is).
QString rowNamePart(const QString& name);
QString alignedOffset(const QString& formatted);
QString rowOffsetPart(const QString& offsetText);
// The whole row: name part, X part, three blanks, Y part.
QString rowText(const QString& namePart, const QString& xText, const QString& yText);

} // namespace printing
