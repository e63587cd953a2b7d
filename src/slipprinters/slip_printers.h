#pragma once

#include "slipprinters/layout_rows.h"
#include "slipprinters/slip_layout.h"
#include "slipprinters/slip_values.h"

#include <QString>
#include <QtGlobal>

// The slip printers: one per form layout, each a layout table run by the one interpreter on the slip handed
// over, every value handed to Fnc_PrintItem.
namespace slipprinters {

// A slip printer: (the slip, print form type, print straight from the buffer, printer pattern of the print
// setting or -1 for the current one) -> True when it reached its end, False when a run-time error stopped it
// (what was placed stays on the page).
using SlipPrinter = bool (*)(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo);

// Print form types 0, 1, 3, 4, 5 and 15, the department-store purchase slip.
bool Fnc_PrintDenpyouData_0(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo);
// Print form types 2 and 6, the department-store purchase slip on six lines.
bool Fnc_PrintDenpyouData_2(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo);
// Print form type 7, the department-store purchase slip type II.
bool Fnc_PrintDenpyouData_7(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo);
// Print form type 8, the furniture slip.
bool Fnc_PrintDenpyouData_8(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo);
// Print form type 9, the confectionery slip.
bool Fnc_PrintDenpyouData_9(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                            qint16 IntPara_UsePrinterInfoNo);
// Print form type 10, the cross-industry slip.
bool Fnc_PrintDenpyouData_10(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo);
// Print form type 11, the C format.
bool Fnc_PrintDenpyouData_11(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo);
// Print form type 12, the E format.
bool Fnc_PrintDenpyouData_12(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo);
// Print form type 13, the sports goods slip type I.
bool Fnc_PrintDenpyouData_13(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo);
// Print form type 14, the sports goods slip type II.
bool Fnc_PrintDenpyouData_14(const SlipSource& Para_Slip, qint16 PrintDenpyou, bool BlnPara_DirectBuffPrint,
                             qint16 IntPara_UsePrinterInfoNo);

// The slip printer of a print form type; null for a type without one (nothing is placed on the page).
SlipPrinter slipPrinterOfType(qint32 printDenpyou);
// Runs the slip printer of the type, if any, on the slip; True when there is none.
bool printSlipOfType(const SlipSource& slip, qint32 printDenpyou, bool directBuffPrint, qint16 usePrinterInfoNo);
// Runs the layout of the type's slip printer on the slip as that printer does, into another sink (a dry run of the
// print); True when the type has none.
bool runSlipOfType(const SlipSource& slip, qint32 printDenpyou, bool directBuffPrint, qint16 usePrinterInfoNo,
                   ItemSink& sink);

// Where the data layout in force takes the partner lines from the print setting (取引先名の優先順位 0, the lines of
// 取引先名設定) and that setting of the pattern (-1: the current one) and print form type leaves every line the form
// prints empty, the note that says so: the slips print without their partner, which is no fault of a slip. The empty
// text otherwise.
QString emptyPartnerLinesNote(qint32 printDenpyou, qint16 usePrinterInfoNo);

// The frame shared by every slip printer: the context from the slip, the print settings of the pattern, the
// data layout's print options, then the layout through Fnc_PrintItem.
bool printLayout(const LayoutTable& layout, const SlipSource& slip, qint16 printDenpyou, bool directBuffPrint,
                 qint16 usePrinterInfoNo);
// The same frame with the values handed to another sink.
bool runPaperLayout(const LayoutTable& layout, const SlipSource& slip, qint16 printDenpyou, bool directBuffPrint,
                    qint16 usePrinterInfoNo, ItemSink& sink);

// The sink of the print road: each value through Fnc_PrintItem.
class PrintItemSink : public ItemSink {
public:
    void place(const PlacedItem& item) override;
};

} // namespace slipprinters
