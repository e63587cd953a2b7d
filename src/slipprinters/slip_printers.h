#pragma once

#include "slipprinters/layout_rows.h"
#include "slipprinters/slip_layout.h"

#include <QtGlobal>

// The slip printers: one per form layout, each a layout table run by the one interpreter on the print job's
// copies of the slip, every value handed to Fnc_PrintItem.
namespace slipprinters {

// A slip printer: (print form type, print straight from the buffer, printer pattern of the print setting or -1
// for the current one) -> True when it reached its end, False when a run-time error stopped it (what was
// placed stays on the page).
using SlipPrinter = bool (*)(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);

// Print form type 12, the E format.
bool Fnc_PrintDenpyouData_12(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);

// The slip printer of a print form type; null for a type without one (nothing is placed on the page).
SlipPrinter slipPrinterOfType(qint32 printDenpyou);
// Runs the slip printer of the type, if any; True when there is none.
bool printSlipOfType(qint32 printDenpyou, bool directBuffPrint, qint16 usePrinterInfoNo);

// The frame shared by every slip printer: the context from the print job's copies, the print settings of the
// pattern, the data layout's print options, then the layout through Fnc_PrintItem.
bool printLayout(const LayoutTable& layout, qint16 printDenpyou, bool directBuffPrint, qint16 usePrinterInfoNo);

// The sink of the print road: each value through Fnc_PrintItem.
class PrintItemSink : public ItemSink {
public:
    void place(const PlacedItem& item) override;
};

} // namespace slipprinters
