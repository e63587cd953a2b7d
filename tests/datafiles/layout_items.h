#pragma once

// Data layout items as the layout editor sets them, for the tests of what an item reads from a fixed-length record,
// with and without the window.

#include "slipmodel/tables/std_layouts.h"

#include <QString>

namespace layoutitems {

// A text item at bytes `start` .. start + length - 1.
inline slipmodel::DataLayOutItem textItem(int start, int length) {
    slipmodel::DataLayOutItem item;
    item.UseFlag = -1;
    item.StartPos = qint16(start);
    item.Length = qint16(length);
    item.FixValue = QString();
    return item;
}

// A number item there, with `decimals` decimals, written with its point or (`implied`) without it.
inline slipmodel::DataLayOutItem numericItem(int start, int length, int decimals = 0, bool implied = false) {
    slipmodel::DataLayOutItem item = textItem(start, length);
    item.NumericItem = -1;
    item.ImpliedDecimal = implied ? -1 : 0;
    item.Decimals = qint16(decimals);
    return item;
}

// The item with a second part added (its bytes, the blanks between the parts and their kind, the part's read style).
inline slipmodel::DataLayOutItem withSecond(slipmodel::DataLayOutItem item, int start, int length, int count,
                                            int separator, int style = 0) {
    item.AddDataOn = -1;
    item.StartPos2 = qint16(start);
    item.Length2 = qint16(length);
    item.AddSpaceCount = qint16(count);
    item.AddSpaceStyle = qint16(separator);
    item.GetStyle[1] = qint16(style);
    return item;
}

} // namespace layoutitems
