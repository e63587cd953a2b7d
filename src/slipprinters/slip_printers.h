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

// Print form types 0, 1, 3, 4, 5 and 15, the department-store purchase slip.
bool Fnc_PrintDenpyouData_0(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form types 2 and 6, the department-store purchase slip on six lines.
bool Fnc_PrintDenpyouData_2(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form type 7, the department-store purchase slip type II.
bool Fnc_PrintDenpyouData_7(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form type 8, the furniture slip.
bool Fnc_PrintDenpyouData_8(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form type 9, the confectionery slip.
bool Fnc_PrintDenpyouData_9(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form type 10, the cross-industry slip.
bool Fnc_PrintDenpyouData_10(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form type 11, the C format.
bool Fnc_PrintDenpyouData_11(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form type 12, the E format.
bool Fnc_PrintDenpyouData_12(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form type 13, the sports goods slip type I.
bool Fnc_PrintDenpyouData_13(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
// Print form type 14, the sports goods slip type II.
bool Fnc_PrintDenpyouData_14(qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);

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
