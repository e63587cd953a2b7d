#pragma once

#include "platform/printer/printer.h"

#include <QSet>
#include <QString>

namespace platform::printer {

// Paper size and bin ids that stay the same across runs. Sizes the original print system knew get its
// standard numbers (A4 9, Letter 1, B5 (JIS) 13, ...), found by PPD keyword or PWG media name; bins
// with a standard meaning likewise (upper 1, lower 2, manual 4, auto 7, ...). Every other size or bin gets
// a number from 257 to 32767 derived from a hash of its keyword, so adding or removing another choice
// never renumbers it; a clash takes the next free number in the print system's order.

// The standard id of a paper keyword, 0 when it has none.
qint16 standardPaperId(const QString& keyword);
// The standard id of a bin keyword (PPD InputSlot or IPP media-source), 0 when it has none.
qint16 standardBinId(const QString& keyword);
// A free id in 257..32767 from the key's hash; the id is added to used.
qint16 hashedId(const QString& key, QSet<qint16>& used);

// Gives every size its id (standard first, hashed where the standard one is taken or missing).
void assignPaperIds(QList<PaperSize>& sizes);
void assignBinIds(QList<PaperBin>& bins);

// Standard sizes offered by the built-in PDF printer, with their ids, in thousandths of a millimetre.
QList<PaperSize> standardPaperSizes();

} // namespace platform::printer
