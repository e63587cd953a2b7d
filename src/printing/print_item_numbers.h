#pragma once

#include <QtGlobal>

namespace printing {

inline constexpr int PrintItemLast = 100; // print item numbers 0..100

// Print item number of an item of a block (-1 own slip number, 0 header 1, 1 detail, 2 footer); 0 on a
// run-time error.
qint16 Fnc_GetPrintItemNo(qint32 PrintDenpyou, qint32 Block, qint16 ItemNo);

// Detail and footer bases of a print form type 0..15 (typed-in table); false outside.
bool printItemBases(qint32 PrintDenpyou, qint16& meisaiBase, qint16& footerBase);

} // namespace printing
