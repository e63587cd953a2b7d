#pragma once

#include "slipmodel/tables/std_layouts.h"

#include <QtGlobal>

// The standard data layouts as the program holds them: filled into the slip model's state at start, and the slip
// number item by the program's own calculation settings.
namespace slipmodel {

// Dimensions the items of every kind and style and fills the standard layouts (the start-up's step).
bool setAllStdDataLayOuts();

// The slip number item of a slip kind (slipNumberItemOf of tables/std_layouts.h) by the standard slip number of the
// calculation settings in force.
qint16 slipNumberItemOf(qint32 DenpyouKind);

} // namespace slipmodel
