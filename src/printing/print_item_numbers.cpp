#include "printing/print_item_numbers.h"

namespace printing {

qint16 Fnc_GetPrintItemNo(qint32 PrintDenpyou, qint32 Block, qint16 ItemNo) {
    if (Block == -1)
        return 0;
    qint32 base = 1;
    qint16 meisai = 0;
    qint16 footer = 0;
    if (printItemBases(PrintDenpyou, meisai, footer)) {
        if (Block == 1)
            base = meisai;
        else if (Block == 2)
            base = footer;
    }
    const qint32 sum = base + ItemNo;
    // Beyond the 16-bit range the original overflowed; the error result is 0.
    if (sum > 32767 || sum < -32768)
        return 0;
    return qint16(sum);
}

} // namespace printing
